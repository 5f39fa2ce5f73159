/*
 * Runs the rules window: a two-column table that mirrors the task's rules grid, a bar of four
 * buttons, and two menus that share the same commands. Creating and changing rules go through the
 * shared rule editor, which writes into session_.task. Deleting goes straight to the model through
 * deleteRuleAt. After each command, fillTable rebuilds the table from the grid, and showWholeRule
 * or setCurrentTaskRow then restores the current row by task row number; the table's row r-1 holds
 * the grid's row r. Column widths and button positions are recomputed from the window's size on
 * every show and every resize.
 */
#include "ui/rules/rules_list.h"

#include "model/editing/rules_table.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/rules/rule_editor.h"
#include "ui/session/session.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The number of entries in layoutWindow's order array, one per button in the bar.
constexpr int buttonCount = 4;

QPushButton* barButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, giving the button focus does not make it the button that Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace

RulesList::RulesList(Session& session, RuleEditor& editor, QWidget* parent)
    : KestrovaWindow(session, parent), ruleEditor_(editor) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Правила"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(535, 300);
    buildRulesTable();
    buildButtonBar();
    buildMenus();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rulesTable_);
    layout->addWidget(buttonBar_);
    fillTable();
}

void RulesList::buildRulesTable() {
    rulesTable_ = new QTableWidget(this);
    rulesTable_->setObjectName(QStringLiteral("StringGrid1"));
    rulesTable_->setColumnCount(2);
    rulesTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rulesTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    rulesTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rulesTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rulesTable_->verticalHeader()->hide();
    rulesTable_->verticalHeader()->setDefaultSectionSize(18);
    rulesTable_->setWordWrap(false);
    setFixedBase(rulesTable_, QColor(192, 192, 192));
    // A double-click on any cell does the same as "&Изменить".
    connect(rulesTable_, &QTableWidget::cellDoubleClicked, this, &RulesList::changeSelectedRule);
}

void RulesList::buildButtonBar() {
    buttonBar_ = new QWidget(this);
    buttonBar_->setFixedHeight(41);
    closeButton_ = barButton(QStringLiteral("&Закрыть"), "BitBtn2", buttonBar_);
    createButton_ = new QToolButton(buttonBar_);
    createButton_->setObjectName(QStringLiteral("BitBtn1"));
    createButton_->setText(QStringLiteral("Создать"));
    createButton_->setToolTip(QStringLiteral("Создать новое правило"));
    createButton_->setPopupMode(QToolButton::InstantPopup);
    deleteButton_ = barButton(QStringLiteral("&Удалить"), "BitBtn3", buttonBar_);
    changeButton_ = barButton(QStringLiteral("&Изменить"), "BitBtn4", buttonBar_);
    connect(closeButton_, &QPushButton::clicked, this, &RulesList::reject);
    connect(deleteButton_, &QPushButton::clicked, this, &RulesList::deleteSelectedRule);
    connect(changeButton_, &QPushButton::clicked, this, &RulesList::changeSelectedRule);
}

QAction* RulesList::addMenuAction(QMenu* menu, const char* name, const QString& caption,
                                  const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        addAction(action); // the shortcut works anywhere in the window
    }
    return action;
}

void RulesList::addRuleKinds(QMenu* menu, const char* simpleName, const char* productionName) {
    connect(addMenuAction(menu, simpleName, QStringLiteral("Простое правило")), &QAction::triggered,
            this, [this] { createRule(RuleKind::Simple); });
    connect(addMenuAction(menu, productionName, QStringLiteral("Продукционное правило")),
            &QAction::triggered, this, [this] { createRule(RuleKind::Production); });
}

// The drop-down menu of "Создать" and the table's context menu.
void RulesList::buildMenus() {
    createMenu_ = new QMenu(this);
    createMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    addRuleKinds(createMenu_, "Simplerule1", "IfThenrule1");
    createButton_->setMenu(createMenu_);

    tableMenu_ = new QMenu(this);
    tableMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    auto* add = new QMenu(QStringLiteral("Добавить"), tableMenu_);
    addRuleKinds(add, "N1", "N6");
    QAction* addItem = tableMenu_->addMenu(add);
    addItem->setObjectName(QStringLiteral("N5"));
    addItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addAction(addItem);
    // The submenu's own action holds Ctrl+A and is added to the window, so the shortcut works
    // while no menu is open. Triggering it drops down the "Создать" button's menu rather than this
    // submenu.
    connect(addItem, &QAction::triggered, createButton_, &QToolButton::showMenu);
    connect(addMenuAction(tableMenu_, "N4", QStringLiteral("Изменить"),
                          QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &RulesList::changeSelectedRule);
    connect(addMenuAction(tableMenu_, "Delete1", QStringLiteral("Удалить"),
                          QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, &RulesList::deleteSelectedRule);
    tableMenu_->addSeparator()->setObjectName(QStringLiteral("N2"));
    connect(addMenuAction(tableMenu_, "N3", QStringLiteral("Шрифт")), &QAction::triggered, this,
            &RulesList::chooseFont);
    rulesTable_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rulesTable_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The requested position is in the viewport's coordinates, not the table's, so it is
        // mapped to the screen from the viewport.
        tableMenu_->popup(rulesTable_->viewport()->mapToGlobal(at));
    });
}

// The rules table of the task: its row 0 is the header, the others the rules' rows.
void RulesList::fillTable() {
    const kestrova::StringGrid& rules = session_.task.rules;
    // The grid's row 0 becomes the horizontal header, so the table's own row 0 is the grid's first
    // rule row.
    rulesTable_->setHorizontalHeaderLabels({qtText(rules.cell(0, 0)), qtText(rules.cell(0, 1))});
    // A grid of 5 rows gives 4 table rows. An empty grid gives 0 rather than -1.
    rulesTable_->setRowCount(std::max(0, rules.rowCount() - 1));
    for (int r = 1; r < rules.rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(qtText(rules.cell(r, c)));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            rulesTable_->setItem(r - 1, c, item);
        }
}

int RulesList::currentTaskRow() const {
    // Table row 2 is task row 3. With no current row, currentRow() is -1, which gives 0.
    return rulesTable_->currentRow() + 1;
}

void RulesList::setCurrentTaskRow(int row) {
    const int last = rulesTable_->rowCount() - 1;
    // The upper bound is kept at least 0 so std::clamp gets a valid range on an empty table. Row 0
    // maps to table row 0, and a row past the end maps to the last table row.
    rulesTable_->setCurrentCell(std::clamp(row - 1, 0, std::max(0, last)), 0);
}

// The rule's rows run from its first row to the row before the next name.
void RulesList::showWholeRule(int firstRow) {
    const kestrova::StringGrid& rules = session_.task.rules;
    int lastRow = firstRow;
    // If rows 5 and 6 have empty name cells and row 7 has a name, a rule starting at 4 ends at
    // lastRow 6.
    while (lastRow + 1 < rules.rowCount() && rules.cell(lastRow + 1, 0).empty())
        ++lastRow;
    // The scroll range must already take the rows just filled in.
    rulesTable_->doItemsLayout();
    // The item is null when its row is outside the table, and then no scroll is done. Scrolling to
    // the last row before making the first row current lets the change of current row bring the
    // first row back into sight when the rule is taller than the table.
    if (QTableWidgetItem* last = rulesTable_->item(lastRow - 1, 0))
        rulesTable_->scrollToItem(last, QAbstractItemView::EnsureVisible);
    setCurrentTaskRow(firstRow);
}

void RulesList::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    fillTable();
    rulesTable_->setFocus();
    layoutWindow();
}

void RulesList::resizeEvent(QResizeEvent* event) {
    KestrovaWindow::resizeEvent(event);
    layoutWindow();
}

// Column widths by fifths of the table; the four buttons spread with equal gaps.
void RulesList::layoutWindow() {
    // For a table 500 wide, fifth is 100, so the columns are 95 and 384 wide.
    const int fifth = static_cast<int>(std::lround(rulesTable_->width() / 5.0));
    rulesTable_->setColumnWidth(0, fifth - 5);
    rulesTable_->setColumnWidth(1, 4 * fifth - 16);
    const int width = createButton_->width();
    // All four buttons take the create button's width. For a bar 535 wide and buttons 80 wide, gap
    // is round(215 / 5) = 43, so the buttons start at x = 43, 166, 289 and 412 and are centred
    // vertically in the bar.
    const int gap = static_cast<int>(std::lround((buttonBar_->width() - 4.0 * width) / 5));
    QWidget* const order[buttonCount] = {closeButton_, createButton_, deleteButton_, changeButton_};
    for (int k = 1; k <= buttonCount; ++k) {
        QWidget* button = order[k - 1];
        button->resize(width, button->height());
        button->move(k * gap + (k - 1) * width, (buttonBar_->height() - button->height()) / 2);
    }
}

void RulesList::createRule(RuleKind kind) {
    // The limit is checked before the editor opens, so a full list never shows an empty editor.
    if (kestrova::ruleCount(session_.task) >= kestrova::maxRules) {
        dialogs().information(
            this, QStringLiteral("Извините, но данная версия поддерживает только 255 правил"));
        return;
    }
    if (ruleEditor_.createRule(kind)) {
        fillTable();
        // The editor appends a new rule's rows at the end of the grid, so the rule that owns the
        // last grid row is the new one.
        showWholeRule(kestrova::ruleFirstRow(session_.task, session_.task.rules.rowCount() - 1));
    }
}

void RulesList::changeSelectedRule() {
    kestrova::Task& task = session_.task;
    const int first = kestrova::ruleFirstRow(task, currentTaskRow());
    // A result of 0 is the header row: there is no current rule row, so nothing opens.
    if (first == 0) return;
    const std::string& name = task.rules.cell(first, 0);
    // The table holds only names, so the rule is found by matching the first-row name cell, and
    // the first match in ruleList is edited. If no name matches, nothing happens.
    for (kestrova::Rule& rule : task.ruleList)
        if (rule.name == name) {
            ruleEditor_.editRule(rule, first);
            // The table is refilled and the rule shown again whatever editRule returns.
            fillTable();
            showWholeRule(first);
            return;
        }
}

void RulesList::deleteSelectedRule() {
    const int first = kestrova::deleteRuleAt(session_.task, currentTaskRow());
    if (first == 0) return;
    fillTable();
    // The row at the deleted rule's old first position becomes current, which is clamped to the
    // last row when the deleted rule was at the end.
    setCurrentTaskRow(first);
}

// The chosen font is the table's for this run only.
void RulesList::chooseFont() {
    QFont font = rulesTable_->font();
    if (dialogs().chooseFont(this, font)) rulesTable_->setFont(font);
}
