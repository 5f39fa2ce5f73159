#pragma once
// ValueRangeWindow: the value range of a numeric criterion, beside NumericValuesWindow and moving
// only with it. The range is applied when a range field is left, Enter is pressed in it or the
// window loses activation; values outside the new range are changed only after the user agrees, and
// then take the least desirable value.

#include "ui/common/window_base.h"

class NumericValuesWindow;
class ValueField;

class ValueRangeWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    // A companion of `numeric`, created by it.
    ValueRangeWindow(Session& session, NumericValuesWindow& numeric);

    // Esc and the close box.
    void reject() override;

    ValueField* CurrencyEdit1; // "Наиболее желательное"
    ValueField* CurrencyEdit2; // "Наименее желательное"

    // Shows the criterion's range in the fields.
    void setRange(double best, double worst);
    void CurrencyEdit1Exit();                               // applies the range
    void CurrencyEdit1KeyDown(ValueField* sender, int key); // Enter and Esc in every field
    // Stands beside NumericValuesWindow: left edge at its right edge, bottom edges level.
    void followNumeric();

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    NumericValuesWindow& numeric_;
    bool applying_ = false;
    bool following_ = false;
};
