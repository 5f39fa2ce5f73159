#include "ui/values/value_range_window.h"

#include "model/values_edit.h"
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
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(212, 99);
    addTitle(this, QStringLiteral("Наиболее желательное"), QRect(8, 4, 196, 18));
    addTitle(this, QStringLiteral("Наименее желательное"), QRect(8, 50, 196, 18));
    auto field = [this](const char* name, int top, double value) {
        auto* edit = new ValueField(session_.decimalSeparator, this);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(8, top, 196, 22);
        edit->setValue(value);
        connect(edit, &ValueField::left, this, &ValueRangeWindow::CurrencyEdit1Exit);
        connect(edit, &ValueField::keyDown, this,
                [this, edit](int key) { CurrencyEdit1KeyDown(edit, key); });
        return edit;
    };
    CurrencyEdit1 = field("CurrencyEdit1", 24, 100);
    CurrencyEdit2 = field("CurrencyEdit2", 70, 0);
}

void ValueRangeWindow::setRange(double best, double worst) {
    CurrencyEdit1->setValue(best);
    CurrencyEdit2->setValue(worst);
}

void ValueRangeWindow::CurrencyEdit1Exit() {
    kestrova::crit* criterion = numeric_.editedCriterion();
    if (applying_ || !criterion) return;
    applying_ = true;
    const double best = CurrencyEdit1->value(), least = CurrencyEdit2->value();
    if (kestrova::anyCellOutside(*criterion, best, least)) {
        if (!dialogs().warningYesNo(
                this, QStringLiteral("Изменение диапазона приведёт к изменению значений.\n"
                                     "Продолжить?"))) {
            setRange(criterion->best, criterion->worst);
            applying_ = false;
            return;
        }
        for (ValueField* field : numeric_.valueFields())
            if (!kestrova::inRange(field->value(), best, least)) field->setValue(least);
        numeric_.EnteredValue = least;
    }
    kestrova::setRange(*criterion, best, least);
    applying_ = false;
}

void ValueRangeWindow::CurrencyEdit1KeyDown(ValueField* sender, int key) {
    const bool rangeField = sender == CurrencyEdit1 || sender == CurrencyEdit2;
    if (key == Qt::Key_Escape) {
        // Handing the focus to NumericValuesWindow deactivates this window, which applies a typed
        // range.
        if (rangeField) CurrencyEdit1Exit();
        numeric_.activateWindow();
        numeric_.BitBtn1Click();
        return;
    }
    if (rangeField) {
        CurrencyEdit1Exit();
        numeric_.activateWindow();
        return;
    }
    if (numeric_.OutOfRange(sender)) return;
    numeric_.EnteredValue = sender->value();
    if (kestrova::alt* cell = numeric_.cellOf(sender)) cell->value = sender->value();
    activateWindow();
    CurrencyEdit1->setFocus(Qt::OtherFocusReason);
}

void ValueRangeWindow::followNumeric() {
    const QRect numeric = numeric_.frameGeometry();
    following_ = true;
    move(numeric.left() + numeric.width(), numeric.bottom() - frameGeometry().height() + 1);
    following_ = false;
}

void ValueRangeWindow::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    followNumeric();
}

void ValueRangeWindow::moveEvent(QMoveEvent* event) {
    KestrovaWindow::moveEvent(event);
    // The window is not dragged on its own: a move that did not follow NumericValuesWindow is
    // undone.
    if (!following_ && isVisible() && numeric_.isVisible())
        QTimer::singleShot(0, this, [this] {
            const QRect numeric = numeric_.frameGeometry();
            const QPoint expected(numeric.left() + numeric.width(),
                                  numeric.bottom() - frameGeometry().height() + 1);
            if (pos() != expected) followNumeric();
        });
}

void ValueRangeWindow::changeEvent(QEvent* event) {
    KestrovaWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        CurrencyEdit1Exit();
}

void ValueRangeWindow::reject() {
    numeric_.BitBtn1Click();
}
