/*
 * Builds the numeric values window, with one ValueField per alternative in a scroll box and a
 * ValueRangeWindow created as its companion. Entering a field records enteredValue_, and leaving
 * it goes to storeLeftValue. The field's keys go to the range window's moveOnFromField, which
 * calls back storeEnteredValue. Both store paths first check the value against the range window in
 * refuseOutOfRange; a refused field gets enteredValue_ back and keeps the focus. The range window
 * reads editedCriterion and calls fitValuesToRange and closeWindow.
 */
#include "ui/values/numeric_values_window.h"

#include "model/editing/values_edit.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/value_field.h"
#include "ui/common/value_rows.h"
#include "ui/session/session.h"
#include "ui/values/value_range_window.h"

#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
constexpr int areaTop = 25;
constexpr int areaHeight = 273;
const QString fieldPrefix = QStringLiteral("Cur");
} // namespace

NumericValuesWindow::NumericValuesWindow(Session& session, QWidget* parent)
    : WindowWithCompanion(session, parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(331, 339);
    addTitle(this, QStringLiteral("Альтернативы"), QRect(0, 0, 217, areaTop));
    addTitle(this, QStringLiteral("Значения"), QRect(217, 0, 331 - 217, areaTop));
    rowsArea_ = makeScrollBox(this, QRect(0, areaTop, 331, areaHeight));
    addColumnFrame(rowsArea_, QStringLiteral("Bevel1"), 0, 217);
    closeButton_ = addBottomButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                   331 / 2 - 45, areaTop + areaHeight + 8);
    connect(closeButton_, &QPushButton::clicked, this, &NumericValuesWindow::closeWindow);
    // The range window keeps a reference to this window, and attachCompanion lets placeCompanion
    // keep it beside this one.
    range_ = new ValueRangeWindow(session, *this);
    attachCompanion(range_);
}

void NumericValuesWindow::fillRows(kestrova::crit& criterion) {
    criterion_ = &criterion;
    const kestrova::Task& task = session_.task;
    clearRows(rowsArea_);
    const int rows = task.alternatives.rowCount();
    for (int i = 0; i < rows; ++i) {
        const std::string& name = task.alternatives.cell(i, 0);
        const kestrova::alt* cell = kestrova::findCell(criterion, name);
        auto* field = new ValueField(session_.decimalSeparator, scrollContent(rowsArea_));
        field->setObjectName(fieldPrefix + QString::number(i));
        field->setGeometry(225, rowTop(i), 85, 22);
        // A field without a cell shows the criterion's worst value, but cellOf finds no cell for
        // it, so nothing it holds is ever stored.
        field->setValue(cell ? cell->value : criterion.worst);
        connect(field, &ValueField::entered, this,
                [this, field] { enteredValue_ = field->value(); });
        connect(field, &ValueField::left, this, [this, field] { storeLeftValue(field); });
        connect(field, &ValueField::keyDown, this,
                [this, field](int key) { range_->moveOnFromField(field, key); });
        field->show();
        addNameLabel(rowsArea_, i, qtText(name));
    }
    // 30 per row plus 15, e.g. 5 alternatives give 165.
    addSpacer(rowsArea_, 30 * rows + 15);
    setWindowTitle(QStringLiteral("Критерий: ") + qtText(criterion.name));
    focusFirstRow(rowsArea_, fieldPrefix);
}

QList<ValueField*> NumericValuesWindow::valueFields() const {
    QList<ValueField*> fields;
    for (ValueField* field : scrollContent(rowsArea_)->findChildren<ValueField*>())
        if (rowNumber(field, fieldPrefix) >= 0) fields.append(field);
    return fields;
}

kestrova::alt* NumericValuesWindow::cellOf(const ValueField* field) {
    const int row = rowNumber(field, fieldPrefix);
    if (!criterion_ || row < 0) return nullptr;
    return kestrova::findCell(*criterion_, session_.task.alternatives.cell(row, 0));
}

bool NumericValuesWindow::refuseOutOfRange(ValueField* field) {
    if (range_->admits(field->value())) return false;
    // refusing_ is set while the modal message is shown. If the field reports being left again
    // during that time, storeLeftValue returns at once instead of refusing a second time.
    refusing_ = true;
    dialogs().information(this, QStringLiteral("Значение вне диапазона"));
    field->setValue(enteredValue_);
    refusing_ = false;
    // Given back once the focus change under way has ended.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    return true;
}

void NumericValuesWindow::storeLeftValue(ValueField* field) {
    // The refusing_ test comes first, so a second leave during the refusal message neither refuses
    // again nor stores.
    if (refusing_ || refuseOutOfRange(field)) return;
    if (kestrova::alt* cell = cellOf(field)) cell->value = field->value();
}

bool NumericValuesWindow::storeEnteredValue(ValueField* field) {
    if (refuseOutOfRange(field)) return false;
    // Unlike leaving a field, Enter also moves the refusal point, so a later refusal goes back to
    // this value.
    enteredValue_ = field->value();
    if (kestrova::alt* cell = cellOf(field)) cell->value = field->value();
    return true;
}

void NumericValuesWindow::fitValuesToRange(double best, double least) {
    for (ValueField* field : valueFields())
        if (!kestrova::inRange(field->value(), best, least)) field->setValue(least);
    enteredValue_ = least;
}

void NumericValuesWindow::closeWindow() {
    // The focus moves only while the window is shown. Taking it from a field being edited makes
    // that field report being left, so its value is stored or refused before the window closes.
    if (isVisible()) closeButton_->setFocus(Qt::OtherFocusReason);
    WindowWithCompanion::reject();
}

void NumericValuesWindow::placeCompanion() {
    range_->followNumeric();
}

void NumericValuesWindow::moveEvent(QMoveEvent* event) {
    WindowWithCompanion::moveEvent(event);
    // Keeps the range window beside this one while both are shown; followNumeric marks that move
    // as its own, so the range window does not undo it.
    if (isVisible() && range_->isVisible()) range_->followNumeric();
}
