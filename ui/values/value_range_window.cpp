/*
 * Runs the small range window paired with the numeric values window. Its two ValueFields hold the
 * most and least desirable values; admits reads them to check each value the numeric window
 * stores, and applyRange writes them into the criterion. applyRange runs when a range field is
 * left, on Enter or Esc in a range field and when the window loses activation. It asks before
 * changing the range past existing values, and after a yes has the numeric window set those fields
 * to the least value. The window's position is tied to the numeric window: any move not made by
 * followNumeric is put back.
 */
#include "ui/values/value_range_window.h"

#include "model/editing/values_edit.h"
#include "ui/common/dialogs.h"
#include "ui/common/value_field.h"
#include "ui/common/value_rows.h"
#include "ui/session/session.h"
#include "ui/values/numeric_values_window.h"

#include <QEvent>
#include <QTimer>

ValueRangeWindow::ValueRangeWindow(Session& session, NumericValuesWindow& numeric)
    : KestrovaWindow(session, &numeric), numeric_(numeric) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Диапазон значений"));
    // Its close box, and no minimise or maximise.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(212, 99);
    addTitle(this, QStringLiteral("Наиболее желательное"), QRect(8, 4, 196, 18));
    addTitle(this, QStringLiteral("Наименее желательное"), QRect(8, 50, 196, 18));
    // 100 and 0 are only starting values; enterValues calls setRange with the criterion's own
    // range before the numeric window opens.
    bestField_ = addRangeField("CurrencyEdit1", 24, 100);
    worstField_ = addRangeField("CurrencyEdit2", 70, 0);
}

ValueField* ValueRangeWindow::addRangeField(const char* objectName, int top, double value) {
    auto* field = new ValueField(session_.decimalSeparator, this);
    field->setObjectName(QLatin1String(objectName));
    field->setGeometry(8, top, 196, 22);
    field->setValue(value);
    connect(field, &ValueField::left, this, &ValueRangeWindow::applyRange);
    connect(field, &ValueField::keyDown, this,
            [this, field](int key) { moveOnFromField(field, key); });
    return field;
}

void ValueRangeWindow::setRange(double best, double worst) {
    bestField_->setValue(best);
    worstField_->setValue(worst);
}

bool ValueRangeWindow::admits(double value) const {
    return kestrova::inRange(value, bestField_->value(), worstField_->value());
}

void ValueRangeWindow::applyRange() {
    kestrova::crit* criterion = numeric_.editedCriterion();
    // applying_ stops re-entry: the yes/no dialog takes activation from this window, and
    // changeEvent would call applyRange again.
    if (applying_ || !criterion) return;
    applying_ = true;
    const double best = bestField_->value(), least = worstField_->value();
    // E.g. the fields were 100 and 0 and the best field now holds 50, while one cell holds 80. On
    // no, the fields go back to the criterion's stored range and nothing changes.
    if (kestrova::anyCellOutside(*criterion, best, least)) {
        if (!dialogs().warningYesNo(
                this, QStringLiteral("Изменение диапазона приведёт к изменению значений.\n"
                                     "Продолжить?"))) {
            setRange(criterion->best, criterion->worst);
            applying_ = false;
            return;
        }
        numeric_.fitValuesToRange(best, least);
    }
    // Reached when no value lay outside or the user agreed.
    kestrova::setRange(*criterion, best, least);
    applying_ = false;
}

void ValueRangeWindow::moveOnFromField(ValueField* field, int key) {
    const bool rangeField = field == bestField_ || field == worstField_;
    if (key == Qt::Key_Escape) {
        // Handing the focus to the numeric values window deactivates this window, which applies
        // a typed range.
        if (rangeField) applyRange();
        numeric_.activateWindow();
        numeric_.closeWindow();
        return;
    }
    if (rangeField) {
        applyRange();
        numeric_.activateWindow();
        return;
    }
    // A field of the numeric window. A refused value keeps the focus there; a stored value moves
    // the keyboard to the best field of this window.
    if (!numeric_.storeEnteredValue(field)) return;
    activateWindow();
    bestField_->setFocus(Qt::OtherFocusReason);
}

QPoint ValueRangeWindow::placeBesideNumeric() const {
    const QRect numeric = numeric_.frameGeometry();
    // E.g. a numeric frame at x 100, width 331 and bottom 438, with a range frame 120 high, gives
    // (431, 438 - 120 + 1) = (431, 319).
    return {numeric.left() + numeric.width(), numeric.bottom() - frameGeometry().height() + 1};
}

void ValueRangeWindow::followNumeric() {
    // Marks the move as its own, so moveEvent does not queue a correction for it.
    following_ = true;
    move(placeBesideNumeric());
    following_ = false;
}

void ValueRangeWindow::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    followNumeric();
}

void ValueRangeWindow::moveEvent(QMoveEvent* event) {
    KestrovaWindow::moveEvent(event);
    // The window is not dragged on its own: a move that did not follow the numeric values window
    // is undone.
    if (!following_ && isVisible() && numeric_.isVisible())
        QTimer::singleShot(0, this, [this] {
            // Checked once the event loop has turned, so only a position still off the computed
            // one is put back.
            if (pos() != placeBesideNumeric()) followNumeric();
        });
}

void ValueRangeWindow::changeEvent(QEvent* event) {
    KestrovaWindow::changeEvent(event);
    // Losing activation while shown applies the typed range, e.g. when the user clicks into the
    // numeric values window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) applyRange();
}

void ValueRangeWindow::reject() {
    // Esc or the close box here closes the numeric values window instead.
    numeric_.closeWindow();
}
