#pragma once
// The value range of a numeric criterion, beside the numeric values window and moving only with
// it. The range is applied when a range field is left, Enter is pressed in it or the window loses
// activation; values outside the new range are changed only after the user agrees, and then take
// the least desirable value.

#include "ui/common/window_base.h"

#include <QPoint>

class NumericValuesWindow;
class ValueField;

class ValueRangeWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    // A companion of `numeric`, created by it.
    ValueRangeWindow(Session& session, NumericValuesWindow& numeric);

    // Esc and the close box.
    void reject() override;

    // Shows the criterion's range in the fields.
    void setRange(double best, double worst);
    // Whether `value` lies in the range the fields show.
    bool admits(double value) const;
    // Applies the range the fields show to the criterion being edited.
    void applyRange();
    // Enter and Esc in a field of either window: Enter applies the range or stores the value and
    // hands the keyboard to the other window; Esc applies a typed range and closes the pair.
    void moveOnFromField(ValueField* field, int key);
    // Stands beside the numeric values window: left edge at its right edge, bottom edges level.
    void followNumeric();

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    ValueField* addRangeField(const char* objectName, int top, double value);
    QPoint placeBesideNumeric() const;

    NumericValuesWindow& numeric_;
    ValueField* bestField_;  // "Наиболее желательное"
    ValueField* worstField_; // "Наименее желательное"
    bool applying_ = false;
    bool following_ = false;
};
