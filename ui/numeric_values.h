#pragma once
// TForm6: the values of a numeric criterion, one numeric field per alternative, with the value
// range window TForm7 beside it. A value is stored when its field is left or Enter is pressed
// in it, unless it lies outside the range in TForm7's fields; then it is refused and the field
// shows the value it had when it was entered.

#include "ui/companion_window.h"

#include <QList>

namespace kestrova {
struct alt;
struct crit;
} // namespace kestrova
class QPushButton;
class QScrollArea;
class ValueField;

class TForm6 : public WindowWithCompanion {
    Q_OBJECT
  public:
    TForm6(Session& session, Forms& forms, QWidget* parent);

    // Esc and the close box.
    void reject() override { BitBtn1Click(); }

    // Replaces the control rows with one field per alternative of the criterion being edited.
    void fillRows(const kestrova::crit& criterion);
    QList<ValueField*> valueFields() const;

    // Refuses a value outside the range fields of TForm7: "Значение вне диапазона", the field
    // goes back to EnteredValue and keeps the focus. True when refused.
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
    bool refusing_ = false; // a refusal is being shown: leaving the field again changes nothing
};
