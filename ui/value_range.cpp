/*
 * Builds and runs TForm7, the range window of a numeric criterion, which works on the criteria
 * editor's edited criterion and on TForm6's value fields. Leaving a range field, a key in it or
 * loss of activation all lead to CurrencyEdit1Exit, which stores best and worst in the criterion.
 * The applying_ flag keeps that method from running again while its confirmation dialog is open.
 * The key handler also takes other value fields, committing the sender's value into its cell.
 * followNumeric keeps the window beside TForm6, and moves that did not come from it are undone.
 */
#include "ui/value_range.h"

#include "model/values_edit.h"
#include "ui/criteria_editor.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/numeric_values.h"
#include "ui/session.h"
#include "ui/value_field.h"
#include "ui/value_rows.h"

#include <QEvent>
#include <QTimer>

TForm7::TForm7(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Диапазон значений"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(212, 99);
    addTitle(this, QStringLiteral("Наиболее желательное"), QRect(8, 4, 196, 18));
    addTitle(this, QStringLiteral("Наименее желательное"), QRect(8, 50, 196, 18));
    // Each field reports leaving and keys to this window. The start values 100 and 0 stand until
    // setRange is called.
    auto field = [this](const char* name, int top, double value) {
        auto* edit = new ValueField(session_.decimalSeparator, this);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(8, top, 196, 22);
        edit->setValue(value);
        connect(edit, &ValueField::left, this, &TForm7::CurrencyEdit1Exit);
        connect(edit, &ValueField::keyDown, this,
                [this, edit](int key) { CurrencyEdit1KeyDown(edit, key); });
        return edit;
    };
    CurrencyEdit1 = field("CurrencyEdit1", 24, 100);
    CurrencyEdit2 = field("CurrencyEdit2", 70, 0);
}

void TForm7::setRange(double best, double worst) {
    CurrencyEdit1->setValue(best);
    CurrencyEdit2->setValue(worst);
}

void TForm7::CurrencyEdit1Exit() {
    kestrova::crit* criterion = forms_.form3->editedCriterion();
    // The question below takes activation away, and changeEvent would otherwise call this again
    // while the first call waits.
    if (applying_ || !criterion) return;
    applying_ = true;
    const double best = CurrencyEdit1->value(), least = CurrencyEdit2->value();
    // Example: for a range 100 to 0, each TForm6 field whose value inRange rejects is set to 0
    // once the user agrees.
    if (kestrova::anyCellOutside(*criterion, best, least)) {
        if (!dialogs().warningYesNo(
                this, QStringLiteral("Изменение диапазона приведёт к изменению значений.\n"
                                     "Продолжить?"))) {
            // On no, the fields go back to the criterion's stored range and nothing is applied.
            setRange(criterion->best, criterion->worst);
            applying_ = false;
            return;
        }
        for (ValueField* field : forms_.form6->valueFields())
            if (!kestrova::inRange(field->value(), best, least)) field->setValue(least);
        forms_.form6->EnteredValue = least;
    }
    // Reached with no question at all when every cell already lies inside the range.
    kestrova::setRange(*criterion, best, least);
    applying_ = false;
}

void TForm7::CurrencyEdit1KeyDown(ValueField* sender, int key) {
    TForm6* numeric = forms_.form6;
    // Only the two range fields apply a range; any other sender is a value field of TForm6.
    const bool rangeField = sender == CurrencyEdit1 || sender == CurrencyEdit2;
    if (key == Qt::Key_Escape) {
        // Handing the focus to TForm6 deactivates this window, which applies a typed range.
        if (rangeField) CurrencyEdit1Exit();
        numeric->activateWindow();
        // Esc closes through TForm6's BitBtn1Click, the same path as reject.
        numeric->BitBtn1Click();
        return;
    }
    // Any other key reported by a range field applies the range and returns activation to TForm6.
    if (rangeField) {
        CurrencyEdit1Exit();
        numeric->activateWindow();
        return;
    }
    // A value TForm6 rejects stops here. Otherwise it becomes the entered value and the sender's
    // cell value, and the focus comes to the best field.
    if (numeric->OutOfRange(sender)) return;
    numeric->EnteredValue = sender->value();
    if (kestrova::alt* cell = numeric->cellOf(sender)) cell->value = sender->value();
    activateWindow();
    CurrencyEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm7::followNumeric() {
    const QRect numeric = forms_.form6->frameGeometry();
    following_ = true;
    // following_ marks this move as the window's own, so moveEvent leaves it alone. Example:
    // TForm6 at left 100, width 400, bottom 499 and this frame 120 high give the position (500,
    // 380).
    move(numeric.left() + numeric.width(), numeric.bottom() - frameGeometry().height() + 1);
    following_ = false;
}

void TForm7::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    followNumeric();
}

void TForm7::moveEvent(QMoveEvent* event) {
    KestrovaWindow::moveEvent(event);
    // The window is not dragged on its own: a move that did not follow TForm6 is undone.
    if (!following_ && isVisible() && forms_.form6->isVisible())
        QTimer::singleShot(0, this, [this] {
            const QRect numeric = forms_.form6->frameGeometry();
            const QPoint expected(numeric.left() + numeric.width(),
                                  numeric.bottom() - frameGeometry().height() + 1);
            if (pos() != expected) followNumeric();
        });
}

void TForm7::changeEvent(QEvent* event) {
    KestrovaWindow::changeEvent(event);
    // Losing activation applies the range, like leaving a field.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        CurrencyEdit1Exit();
}

void TForm7::reject() {
    // Esc and the close box do not close this window by themselves; they go to TForm6's
    // BitBtn1Click.
    forms_.form6->BitBtn1Click();
}
