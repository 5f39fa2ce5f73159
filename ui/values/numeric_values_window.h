#pragma once
// NumericValuesWindow: the values of a numeric criterion, one numeric field per alternative, with
// the value range window ValueRangeWindow beside it. A value is stored when its field is left or
// Enter is pressed in it, unless it lies outside the range in ValueRangeWindow's fields; then it is
// refused and the field shows the value it had when it was entered.

#include "ui/common/companion_window.h"

#include <QList>

namespace kestrova {
struct alt;
struct crit;
} // namespace kestrova
class QPushButton;
class QScrollArea;
class ValueField;
class ValueRangeWindow;

class NumericValuesWindow : public WindowWithCompanion {
    Q_OBJECT
  public:
    // Creates its range window as its companion.
    NumericValuesWindow(Session& session, QWidget* parent);
    ValueRangeWindow* rangeWindow() const { return range_; }

    // Esc and the close box.
    void reject() override { BitBtn1Click(); }

    // Replaces the control rows with one field per alternative of `criterion`, which the window
    // edits from now on (it must outlive the window's showing).
    void fillRows(kestrova::crit& criterion);
    kestrova::crit* editedCriterion() const { return criterion_; }
    QList<ValueField*> valueFields() const;

    // Refuses a value outside the range fields of ValueRangeWindow: "Значение вне диапазона", the
    // field goes back to EnteredValue and keeps the focus. True when refused.
    bool OutOfRange(ValueField* field);
    void N3Click(ValueField* field); // a field is entered
    void N2Click(ValueField* field); // a field is left
    void BitBtn1Click();             // "&Закрыть", close box, Esc
    // The cell of the field's alternative under the criterion being edited, or nullptr.
    kestrova::alt* cellOf(const ValueField* field);

    double EnteredValue = 0;

  protected:
    void placeCompanion() override;
    void moveEvent(QMoveEvent* event) override;

  private:
    QScrollArea* ScrollBox1;
    QPushButton* BitBtn1;
    ValueRangeWindow* range_ = nullptr;
    kestrova::crit* criterion_ = nullptr;
    bool refusing_ = false; // a refusal is being shown: leaving the field again changes nothing
};
