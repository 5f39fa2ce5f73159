#pragma once
// TForm7: the value range of a numeric criterion, beside TForm6 and moving only with it. The
// range is applied when a range field is left, Enter is pressed in it or the window loses
// activation; values outside the new range are changed only after the user agrees, and then
// take the least desirable value.

#include "ui/window_base.h"

class ValueField;

class TForm7 : public KestrovaWindow {
    Q_OBJECT
  public:
    TForm7(Session& session, Forms& forms, QWidget* parent);

    // Esc and the close box.
    void reject() override;

    ValueField* CurrencyEdit1; // "Наиболее желательное"
    ValueField* CurrencyEdit2; // "Наименее желательное"

    // Shows the criterion's range in the fields.
    void setRange(double best, double worst);
    void CurrencyEdit1Exit();                               // applies the range
    void CurrencyEdit1KeyDown(ValueField* sender, int key); // Enter and Esc in every field
    // Stands beside TForm6: left edge at its right edge, bottom edges level.
    void followNumeric();

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool applying_ = false;
    bool following_ = false;
};
