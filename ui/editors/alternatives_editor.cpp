#include "ui/editors/alternatives_editor.h"

#include "model/alternatives_edit.h"
#include "model/codepage.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/value_table.h"
#include "ui/session/session.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using kestrova::cp;

namespace {
constexpr int panelHeight = 70;
constexpr int buttonWidth = 90;
constexpr int buttonHeight = 25;
} // namespace

AlternativesEditor::AlternativesEditor(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Альтернативы"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(220, 220);
    resize(260, 360);

    StringGrid1 = new QTableWidget(1, 1, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(200);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    QFont gridFont(QStringLiteral("MS Sans Serif"));
    gridFont.setPixelSize(13);
    StringGrid1->setFont(gridFont);
    QPalette silver = StringGrid1->palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));
    StringGrid1->setPalette(silver);
    auto* editor = new LiveEditDelegate(StringGrid1);
    StringGrid1->setItemDelegate(editor);
    connect(editor, &LiveEditDelegate::textEdited, this,
            [this](int row, int, const QString& text) { StringGrid1SetEditText(row, text); });
    connect(StringGrid1, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { StringGrid1SetEditText(item->row(), item->text()); });
    // An edit given up with Esc leaves the cell as it was before the edit.
    connect(editor, &QAbstractItemDelegate::closeEditor, this, [this] {
        if (QTableWidgetItem* item = StringGrid1->currentItem())
            StringGrid1SetEditText(item->row(), item->text());
    });
    StringGrid1->installEventFilter(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->resize(buttonWidth, buttonHeight);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("Добавить"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Удалить"));
    BitBtn3 = button("BitBtn3", QStringLiteral("&Применить"));
    BitBtn2 = button("BitBtn2", QStringLiteral("&Закрыть"));
    BitBtn3->setEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this, &AlternativesEditor::N3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &AlternativesEditor::Delete1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &AlternativesEditor::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &AlternativesEditor::BitBtn2Click);

    const EditorMenu menu = makeEditorMenu(this);
    PopupMenu1 = menu.menu;
    N3 = menu.add;
    Delete1 = menu.remove;
    connect(N3, &QAction::triggered, this, &AlternativesEditor::N3Click);
    connect(Delete1, &QAction::triggered, this, &AlternativesEditor::Delete1Click);
    attachContextMenu(StringGrid1, PopupMenu1, {N3, Delete1});

    Timer1 = makeChangeTimer(this);
    connect(Timer1, &QTimer::timeout, this, &AlternativesEditor::Timer1Timer);
}

void AlternativesEditor::refreshTable() {
    showGrid(StringGrid1, session_.task.alternatives, 0);
}

void AlternativesEditor::makeCurrent(int row) {
    makeSoleCurrentCell(StringGrid1, row, 0);
    StringGrid1->setFocus();
}

void AlternativesEditor::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    refreshTable();
    book_.load(session_.task.alternatives, 0);
    BitBtn3->setEnabled(false);
    makeCurrent(0);
}

void AlternativesEditor::resizeEvent(QResizeEvent* event) {
    KestrovaWindow::resizeEvent(event);
    const int w = width(), h = height();
    StringGrid1->setGeometry(0, 0, w, h - panelHeight);
    StringGrid1->setColumnWidth(0, w - 30);
    Panel1->setGeometry(0, h - panelHeight, w, panelHeight);
    const int gap = (w - 2 * buttonWidth) / 4;
    BitBtn1->move(gap, 6);
    BitBtn3->move(gap, 38);
    BitBtn4->move(w - gap - buttonWidth, 6);
    BitBtn2->move(w - gap - buttonWidth, 38);
}

void AlternativesEditor::StringGrid1SetEditText(int row, const QString& text) {
    if (row < 0) return;
    session_.task.alternatives.setCell(row, 0, coreTextChecked(text));
    registerEdit(row);
}

void AlternativesEditor::registerEdit(int row) {
    EditCol = 0;
    EditRow = row;
    Timer1->start();
}

void AlternativesEditor::Timer1Timer() {
    book_.setEdited(EditRow, EditCol, session_.task.alternatives.cell(EditRow, EditCol));
    BitBtn3->setEnabled(book_.check(EditRow) || book_.anyChanged());
    Timer1->stop();
}

void AlternativesEditor::BitBtn3Click() {
    kestrova::Task& task = session_.task;
    dropEmptyRows(task.alternatives, book_, 0, 1, 1);
    refreshTable();
    const kestrova::AlternativeNamesCheck check =
        kestrova::checkAlternativeNames(task.alternatives);
    if (check.problem != kestrova::AlternativeNamesCheck::Problem::None) {
        makeCurrent(check.row);
        if (check.problem == kestrova::AlternativeNamesCheck::Problem::Duplicate)
            dialogs().warning(this, messageText(check.message));
        else
            dialogs().information(this, messageText(check.message));
        makeCurrent(check.row);
        return;
    }
    // The cells take the names as they stand in the table now.
    std::vector<std::pair<std::string, std::string>> renames;
    for (int r = 0; r < task.alternatives.rowCount(); ++r) {
        const std::string& committed = book_.committed(r)[0];
        const std::string& now = task.alternatives.cell(r, 0);
        if (!committed.empty() && committed != now) renames.emplace_back(committed, now);
    }
    kestrova::renameAlternativeCells(task, renames);
    book_.load(task.alternatives, 0);
    BitBtn3->setEnabled(false);
}

void AlternativesEditor::N3Click() {
    kestrova::StringGrid& table = session_.task.alternatives;
    if (table.rowCount() >= kestrova::maxAlternatives) {
        dialogs().information(this, messageText(kestrova::tooManyAlternativesMessage()));
        return;
    }
    table.setRowCount(table.rowCount() + 1);
    refreshTable();
    makeCurrent(table.rowCount() - 1);
}

void AlternativesEditor::Delete1Click() {
    kestrova::Task& task = session_.task;
    if (task.alternatives.rowCount() == 1 && task.alternatives.cell(0, 0).empty()) return;
    const RowRange rows = selectedRows(StringGrid1);
    if (!dialogs().confirm(this, qtText(kestrova::deleteAlternativesQuestion(rows.count)))) return;
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        kestrova::removeAlternativeCells(task, book_.committed(r)[0]);
    kestrova::removeEditedRows(task.alternatives, book_, rows.first, rows.count, 1);
    refreshTable();
    const int current = std::min(rows.first, task.alternatives.rowCount() - 1);
    makeCurrent(current);
    registerEdit(current);
}

void AlternativesEditor::BitBtn2Click() {
    if (BitBtn3->isEnabled() && dialogs().confirm(this, QStringLiteral("Применить изменения?"))) {
        BitBtn3Click();
        if (BitBtn3->isEnabled()) return;
    }
    Timer1->stop();
    KestrovaWindow::reject();
    kestrova::rebuildFromCommitted(session_.task.alternatives, book_, 0, 1);
    refreshTable();
}

bool AlternativesEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != StringGrid1 || event->type() != QEvent::KeyPress)
        return KestrovaWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = StringGrid1->currentRow();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (row + 1 < StringGrid1->rowCount()) makeSoleCurrentCell(StringGrid1, row + 1, 0);
        return true;
    case Qt::Key_Escape:
        BitBtn2Click();
        return true;
    case Qt::Key_Insert: {
        // Keys reach the table only while no cell is being edited.
        const RowRange rows = selectedRows(StringGrid1);
        const int last = std::min(rows.first + rows.count, StringGrid1->rowCount() - 1);
        selectRowRange(StringGrid1, rows.first, last);
        return true;
    }
    default:
        return KestrovaWindow::eventFilter(watched, event);
    }
}
