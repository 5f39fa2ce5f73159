#pragma once
// The values of a numeric criterion: one numeric field per alternative, with the value range
// window beside it. A value is stored when its field is left or Enter is pressed in it, unless it
// lies outside the range typed in the range window; then it is refused and the field shows the
// value it had when it was entered.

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
    void reject() override { closeWindow(); }

    // Replaces the control rows with one field per alternative of `criterion`, which the window
    // edits from now on (it must outlive the window's showing).
    void fillRows(kestrova::crit& criterion);
    kestrova::crit* editedCriterion() const { return criterion_; }

    // Enter in a value field: stores its value, which becomes the one a refusal goes back to.
    // False when the value is refused.
    bool storeEnteredValue(ValueField* field);
    // After the range was narrowed: every field outside it shows `least`, and a refusal goes back
    // to `least` from now on.
    void fitValuesToRange(double best, double least);
    // "&Закрыть", the close box and Esc.
    void closeWindow();

  protected:
    void placeCompanion() override;
    void moveEvent(QMoveEvent* event) override;

  private:
    QList<ValueField*> valueFields() const;
    // The cell of the field's alternative under the criterion being edited, or nullptr.
    kestrova::alt* cellOf(const ValueField* field);
    // Refuses a value outside the range typed in the range window: "Значение вне диапазона",
    // the field goes back to the value it had when it was entered and keeps the focus. True when
    // refused.
    bool refuseOutOfRange(ValueField* field);
    // A field left: its value is stored unless refused.
    void storeLeftValue(ValueField* field);

    QScrollArea* rowsArea_;
    QPushButton* closeButton_;
    ValueRangeWindow* range_ = nullptr;
    kestrova::crit* criterion_ = nullptr;
    double enteredValue_ = 0; // the value of the field entered last, when it was entered
    bool refusing_ = false;   // a refusal is being shown: leaving the field again changes nothing
};
