/*
 * A window for editing the task's alternatives as a one-column table. Every typed name goes
 * straight into session_.task.alternatives; a change timer then reports the edited cell to book_,
 * which keeps the names as last applied and enables Apply while anything differs. Apply drops
 * blank rows, checks the names, renames the value cells from each row's committed name to its
 * current one, and then reloads book_ so the current names become the committed ones. Delete
 * removes the value cells of the selected rows and the rows themselves at once. Closing offers to
 * apply, then rebuilds the table from the committed names.
 */
#include "ui/editors/alternatives_editor.h"

#include "model/base/codepage.h"
#include "model/editing/alternatives_edit.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/value_table.h"
#include "ui/editors/editor_table.h"
#include "ui/session/session.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {
// All four buttons share this size; resizeEvent lines them up in two columns using this width.
constexpr int buttonWidth = 90;
constexpr int buttonHeight = 25;

// The names as they were last applied and as they stand now, for the rows renamed since.
std::vector<std::pair<std::string, std::string>>
renamedAlternatives(const kestrova::StringGrid& table, const kestrova::EditBook& book) {
    std::vector<std::pair<std::string, std::string>> renames;
    for (int r = 0; r < table.rowCount(); ++r) {
        const std::string& committed = book.committed(r)[0];
        const std::string& now = table.cell(r, 0);
        // A row with an empty committed name was added since the last Apply and has nothing to
        // rename, so it is skipped; so is an unchanged row. Example: committed "A", now "B" gives
        // the pair ("A", "B").
        if (!committed.empty() && committed != now) renames.emplace_back(committed, now);
    }
    return renames;
}
} // namespace

AlternativesEditor::AlternativesEditor(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form2"));
    setUpEditorWindow(this, QStringLiteral("Альтернативы"), {220, 220}, {260, 360});
    // buildMenu attaches its menu to the table, so the table has to exist first.
    buildTable();
    buildButtons();
    buildMenu();
    // Each typed edit restarts this timer; checkChanges runs when it fires and stops it.
    changeTimer_ = makeChangeTimer(this);
    connect(changeTimer_, &QTimer::timeout, this, &AlternativesEditor::checkChanges);
}

void AlternativesEditor::buildTable() {
    alternativesTable_ = new QTableWidget(1, 1, this);
    alternativesTable_->setObjectName(QStringLiteral("StringGrid1"));
    alternativesTable_->horizontalHeader()->hide();
    alternativesTable_->horizontalHeader()->setDefaultSectionSize(200);
    alternativesTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont tableFont(QStringLiteral("MS Sans Serif"));
    tableFont.setPixelSize(13);
    alternativesTable_->setFont(tableFont);
    // The callback gets each typed text as it is entered; the column is ignored because the table
    // has only one.
    setUpEditorTable(alternativesTable_, new LiveEditDelegate(alternativesTable_),
                     [this](int row, int, const QString& text) { storeTypedName(row, text); });
    // Key presses on the table go through eventFilter below before the table handles them.
    alternativesTable_->installEventFilter(this);
}

void AlternativesEditor::buildButtons() {
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName(QStringLiteral("Panel1"));
    auto button = [this](const char* name, const QString& caption) {
        QPushButton* b = editorButton(buttonPanel_, name, caption);
        b->resize(buttonWidth, buttonHeight);
        return b;
    };
    addButton_ = button("BitBtn1", QStringLiteral("Добавить"));
    deleteButton_ = button("BitBtn4", QStringLiteral("Удалить"));
    applyButton_ = button("BitBtn3", QStringLiteral("&Применить"));
    closeButton_ = button("BitBtn2", QStringLiteral("&Закрыть"));
    // Apply stays disabled until checkChanges finds a difference from the committed names.
    applyButton_->setEnabled(false);
    connect(addButton_, &QPushButton::clicked, this, &AlternativesEditor::addAlternative);
    connect(deleteButton_, &QPushButton::clicked, this, &AlternativesEditor::deleteAlternatives);
    connect(applyButton_, &QPushButton::clicked, this, &AlternativesEditor::applyChanges);
    connect(closeButton_, &QPushButton::clicked, this, &AlternativesEditor::closeWindow);
}

void AlternativesEditor::buildMenu() {
    const EditorMenu menu = makeEditorMenu(this);
    connect(menu.add, &QAction::triggered, this, &AlternativesEditor::addAlternative);
    connect(menu.remove, &QAction::triggered, this, &AlternativesEditor::deleteAlternatives);
    attachContextMenu(alternativesTable_, menu.menu, {menu.add, menu.remove});
}

void AlternativesEditor::refreshTable() {
    showGrid(alternativesTable_, session_.task.alternatives, 0);
}

void AlternativesEditor::makeCurrent(int row) {
    makeSoleCurrentCell(alternativesTable_, row, 0);
    alternativesTable_->setFocus();
}

void AlternativesEditor::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    refreshTable();
    // Each time the window opens, the table as it stands becomes the committed state, so changes
    // are counted from that moment.
    book_.load(session_.task.alternatives, 0);
    applyButton_->setEnabled(false);
    makeCurrent(0);
}

void AlternativesEditor::resizeEvent(QResizeEvent* event) {
    KestrovaWindow::resizeEvent(event);
    const int w = width(), h = height();
    alternativesTable_->setGeometry(0, 0, w, h - editorPanelHeight);
    alternativesTable_->setColumnWidth(0, w - 30);
    buttonPanel_->setGeometry(0, h - editorPanelHeight, w, editorPanelHeight);
    // Each column of buttons is inset by gap from its side, leaving 2*gap between the columns.
    // Example: w = 260 gives gap = 20, so Add is at x = 20 and Delete at 260 - 20 - 90 = 150.
    const int gap = (w - 2 * buttonWidth) / 4;
    addButton_->move(gap, 6);
    applyButton_->move(gap, 38);
    deleteButton_->move(w - gap - buttonWidth, 6);
    closeButton_->move(w - gap - buttonWidth, 38);
}

void AlternativesEditor::storeTypedName(int row, const QString& text) {
    // A negative row means there was no row to write into.
    if (row < 0) return;
    // The model cell changes at once; only book_'s committed copy waits for Apply.
    session_.task.alternatives.setCell(row, 0, coreTextChecked(text));
    registerEdit(row);
}

void AlternativesEditor::registerEdit(int row) {
    // Only the latest edited row is remembered. Because start() restarts the countdown,
    // checkChanges runs only after typing pauses.
    editedRow_ = row;
    changeTimer_->start();
}

void AlternativesEditor::checkChanges() {
    book_.setEdited(editedRow_, 0, session_.task.alternatives.cell(editedRow_, 0));
    // check reports on the edited row and anyChanged on the book as a whole, so Apply stays on
    // while any row still differs.
    applyButton_->setEnabled(book_.check(editedRow_) || book_.anyChanged());
    changeTimer_->stop();
}

void AlternativesEditor::applyChanges() {
    kestrova::Task& task = session_.task;
    // Blank rows are removed from the table and from book_ before the names are checked.
    dropEmptyRows(task.alternatives, book_, 0, 1, 1);
    refreshTable();
    const kestrova::AlternativeNamesCheck check =
        kestrova::checkAlternativeNames(task.alternatives);
    if (check.problem != kestrova::AlternativeNamesCheck::Problem::None) {
        // The offending row is made current before the message and again after it, because the box
        // can take the focus away.
        makeCurrent(check.row);
        if (check.problem == kestrova::AlternativeNamesCheck::Problem::Duplicate)
            dialogs().warning(this, messageText(check.message));
        else
            dialogs().information(this, messageText(check.message));
        makeCurrent(check.row);
        // Apply stays enabled, which tells closeWindow that applying failed.
        return;
    }
    // The cells take the names as they stand in the table now.
    kestrova::renameAlternativeCells(task, renamedAlternatives(task.alternatives, book_));
    // The names as they stand now become the committed ones, so later renames are measured against
    // them.
    book_.load(task.alternatives, 0);
    applyButton_->setEnabled(false);
}

void AlternativesEditor::addAlternative() {
    kestrova::StringGrid& table = session_.task.alternatives;
    // The limit applies before the row is added, so the table never grows past maxAlternatives
    // rows.
    if (table.rowCount() >= kestrova::maxAlternatives) {
        dialogs().information(this, messageText(kestrova::tooManyAlternativesMessage()));
        return;
    }
    table.setRowCount(table.rowCount() + 1);
    refreshTable();
    makeCurrent(table.rowCount() - 1);
}

void AlternativesEditor::deleteAlternatives() {
    kestrova::Task& task = session_.task;
    // A single empty row means there is nothing to delete, so no question is asked.
    if (task.alternatives.rowCount() == 1 && task.alternatives.cell(0, 0).empty()) return;
    const RowRange rows = selectedRows(alternativesTable_);
    if (!dialogs().confirm(this, qtText(kestrova::deleteAlternativesQuestion(rows.count)))) return;
    // Value cells are found by the committed name, which is the name they carry after the last
    // Apply, not the name typed since.
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        kestrova::removeAlternativeCells(task, book_.committed(r)[0]);
    // The rows go from the table and from book_ together, so both keep the same row indices.
    kestrova::removeEditedRows(task.alternatives, book_, rows.first, rows.count, 1);
    refreshTable();
    // The current row is kept within the table. Example: deleting rows 3–4 of 5 leaves 3 rows, so
    // the current row becomes min(3, 2) = 2.
    const int current = std::min(rows.first, task.alternatives.rowCount() - 1);
    makeCurrent(current);
    // Passing the row to the timer makes checkChanges re-evaluate Apply after the deletion.
    registerEdit(current);
}

void AlternativesEditor::closeWindow() {
    if (changeTimer_->isActive()) checkChanges(); // the last typing counts for the question
    if (applyButton_->isEnabled() &&
        dialogs().confirm(this, QStringLiteral("Применить изменения?"))) {
        applyChanges();
        // A failed check leaves Apply enabled; the window stays open on the offending row.
        if (applyButton_->isEnabled()) return;
    }
    changeTimer_->stop();
    KestrovaWindow::reject();
    // The table goes back to the committed names, dropping every edit that was never applied, and
    // is then shown again.
    kestrova::rebuildFromCommitted(session_.task.alternatives, book_, 0, 1);
    refreshTable();
}

bool AlternativesEditor::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are handled here; everything else goes to the base class.
    if (watched != alternativesTable_ || event->type() != QEvent::KeyPress)
        return KestrovaWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = alternativesTable_->currentRow();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves one row down and stays put on the last row; either way the key is consumed,
        // so the table's own Enter handling never runs.
        if (row + 1 < alternativesTable_->rowCount())
            makeSoleCurrentCell(alternativesTable_, row + 1, 0);
        return true;
    case Qt::Key_Escape:
        // Closing may ask "Применить изменения?": the box is shown once the key's own
        // handling has ended, never from inside it.
        QMetaObject::invokeMethod(this, &AlternativesEditor::closeWindow, Qt::QueuedConnection);
        return true;
    case Qt::Key_Insert:
        // Insert reaches the table only while no cell is being edited.
        growSelectionByOneRow(alternativesTable_);
        return true;
    default:
        return KestrovaWindow::eventFilter(watched, event);
    }
}
