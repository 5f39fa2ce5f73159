/*
 * Opens the value window that matches the type of the criterion in the criteria editor's current
 * row, after committing that row and giving the criterion a cell for each alternative. Graphical
 * values use form5, centred alone. Numeric values use form6 with form7 beside it, and verbal
 * values use form8 with form9 beside it; each pair is centred as one. Each window is run with
 * exec, so enterValues returns only when it closes.
 */
#include "ui/value_dispatch.h"

#include "model/values_edit.h"
#include "ui/category_picker.h"
#include "ui/criteria_editor.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/graphical_values.h"
#include "ui/numeric_values.h"
#include "ui/session.h"
#include "ui/value_range.h"
#include "ui/verbal_values.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Places `window` so that it and its companion stand centred side by side on the screen.
void centrePair(QWidget* window, const QWidget* companion) {
    // Falls back to the primary screen when the window has no screen yet.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // Only the horizontal position accounts for the companion, and the companion is not moved
    // here. Example: screen 1920 wide, widths 400 and 212 give x = 960 − 306 = 654.
    const int pairWidth = window->width() + companion->width();
    window->move(area.width() / 2 - pairWidth / 2, area.height() / 2 - window->height() / 2);
}

void centre(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    window->move(area.width() / 2 - window->width() / 2, area.height() / 2 - window->height() / 2);
}

} // namespace

void enterValues(Session& session, Forms& forms) {
    kestrova::Task& task = session.task;
    TForm3* editor = forms.form3;
    // An empty first alternative cell means no alternatives have been entered, so there is nothing
    // to give values to.
    if (task.alternatives.cell(0, 0).empty()) {
        dialogs().information(editor, QStringLiteral("Альтернативы не определены"));
        return;
    }
    const int row = editor->currentRow();
    // A row that fails to commit opens no window.
    if (!editor->CommitRow(row)) return;
    editor->registerCurrentCell();
    kestrova::crit* criterion = editor->editedCriterion();
    const std::string& name = task.criteria.cell(row, kestrova::critNameCol);
    const std::string& type = task.criteria.cell(row, kestrova::critTypeCol);
    // The type column must hold exactly one character, which is matched against the type codes
    // below. An unnamed row, or a missing criterion, opens nothing.
    if (!criterion || name.empty() || type.size() != 1) return;

    switch (type[0]) {
    case kestrova::typeGraphical:
        kestrova::ensureCells(task, *criterion, kestrova::typeGraphical);
        forms.form5->fillRows(*criterion);
        centre(forms.form5);
        forms.form5->exec();
        break;
    case kestrova::typeNumeric:
        // form7's fields take this criterion's best and worst before the pair opens.
        forms.form7->setRange(criterion->best, criterion->worst);
        kestrova::ensureCells(task, *criterion, kestrova::typeNumeric);
        forms.form6->fillRows(*criterion);
        centrePair(forms.form6, forms.form7);
        forms.form6->exec();
        break;
    case kestrova::typeVerbal:
        kestrova::ensureCells(task, *criterion, kestrova::typeVerbal);
        forms.form8->fillRows(*criterion);
        centrePair(forms.form8, forms.form9);
        forms.form8->exec();
        break;
    default:
        break;
    }
}
