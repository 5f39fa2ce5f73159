#include "ui/dictionary/dictionary_editor.h"

#include "dictionary/category_edit.h"
#include "model/base/codepage.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/value_table.h"
#include "ui/common/window_frame.h"
#include "ui/session/dictionary_file_ops.h"
#include "ui/session/session.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>
#include <functional>

using kestrova::WordRow;

namespace {

const QColor silver(192, 192, 192);
constexpr int wordCol = 0;
constexpr int weightCol = 1;

// The typing check of a word or weight cell: a character that the cell cannot take is refused
// before it reaches the cell, and the refusal is reported once the key's handling has ended
// (a message box must not run inside the cell editor's own key handling).
class CellTypingValidator : public Cp1251Validator {
  public:
    CellTypingValidator(int column, std::function<void(QString)> refuse, QObject* parent)
        : Cp1251Validator(parent), column_(column), refuse_(std::move(refuse)) {}

    State validate(QString& input, int& pos) const override {
        const State state = Cp1251Validator::validate(input, pos);
        if (state == Invalid) return state;
        const std::string text = coreTextChecked(input);
        const auto refusal = column_ == weightCol ? kestrova::weightTypingMessage(text)
                                                  : kestrova::wordTypingMessage(text);
        if (!refusal) return state;
        QMetaObject::invokeMethod(
            parent(), [refuse = refuse_, message = messageText(*refusal)] { refuse(message); },
            Qt::QueuedConnection);
        return Invalid;
    }

  private:
    int column_;
    std::function<void(QString)> refuse_;
};

} // namespace

// Cells are typed through a line edit whose every accepted change reaches the cell at once.
class TypedCellDelegate : public QStyledItemDelegate {
  public:
    TypedCellDelegate(QObject* window, std::function<void(QModelIndex, QString)> refuse)
        : QStyledItemDelegate(window), refuse_(std::move(refuse)) {}

    // The editor most recently opened (null once it is gone).
    QLineEdit* lastEditor() const { return lastEditor_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor == nullptr) return nullptr;
        const QPersistentModelIndex refusedCell(index);
        editor->setValidator(new CellTypingValidator(
            index.column(),
            [refuse = refuse_, refusedCell](const QString& message) {
                refuse(refusedCell, message);
            },
            editor));
        lastEditor_ = editor;
        QAbstractItemModel* model = const_cast<QAbstractItemModel*>(index.model());
        const QPersistentModelIndex cell(index);
        QObject::connect(editor, &QLineEdit::textEdited, editor,
                         [model, cell](const QString& text) {
                             if (cell.isValid()) model->setData(cell, text, Qt::EditRole);
                         });
        return editor;
    }
    // Enter and Esc leave the cell keeping its typing, then reach the grid (Enter moves on, Esc
    // ends the edit); Ctrl+A and the other menu shortcuts work while a cell is typed in.
    bool eventFilter(QObject* editor, QEvent* event) override {
        return handOnTableKeys(this, editor, event) ||
               QStyledItemDelegate::eventFilter(editor, event);
    }
    // The editor keeps its cursor unless the window changed the text (a refused character).
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

  private:
    std::function<void(QModelIndex, QString)> refuse_;
    mutable QPointer<QLineEdit> lastEditor_;
};

namespace {

QPushButton* panelButton(const QString& caption, const char* name, QWidget* panel, int x,
                         int width) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setGeometry(x, 4, width, 27);
    return button;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// The word and weight columns share the grid's width beside its vertical scroll bar, word to
// weight as 167 to 93, so the grid never scrolls sideways to show the weight column.
void fitWordColumns(QTableWidget* table) {
    constexpr double wordShare = 167.0 / (167 + 93);
    table->ensurePolished();
    const int room = table->maximumViewportSize().width();
    const int word = static_cast<int>(std::lround(room * wordShare));
    table->setColumnWidth(wordCol, word);
    table->setColumnWidth(weightCol, room - word);
}

QString modelChangeSummary(const kestrova::ModelChange& change) {
    return QStringLiteral("Изменено критериев: %1\nУдалено правил: %2")
        .arg(change.criteria)
        .arg(change.rules);
}

} // namespace

DictionaryEditor::DictionaryEditor(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form10"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(416, 254);
    buildCategoryList();
    buildWordsTable();
    buildPanels();
    buildCategoryMenu();
    buildSaveMenu();
    setEditing(false);
}

// The category list, with the name box in its place while a category is edited.
void DictionaryEditor::buildCategoryList() {
    auto heading = [this](const QString& text, int x) {
        (new QLabel(text, this))->setGeometry(x, 4, 120, 16);
    };
    heading(QStringLiteral("Категории"), 8);
    heading(QStringLiteral("Значения"), 146);
    heading(QStringLiteral("Веса"), 313);

    categoryList_ = new QListWidget(this);
    categoryList_->setObjectName(QStringLiteral("ListBox1"));
    categoryList_->setGeometry(8, 22, 130, 182);
    setFixedBase(categoryList_, silver);
    categoryList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Browsing follows the selection, which a mouse press sets after the current row.
    connect(categoryList_, &QListWidget::itemSelectionChanged, this,
            [this] { showSelectedWords(); });
    connect(categoryList_, &QListWidget::itemDoubleClicked, this, [this] { startEditing(true); });

    namePanel_ = new QWidget(this);
    namePanel_->setObjectName(QStringLiteral("Panel3"));
    namePanel_->setGeometry(8, 22, 130, 30);
    nameBox_ = new QLineEdit(namePanel_);
    nameBox_->setObjectName(QStringLiteral("Edit1"));
    nameBox_->setToolTip(QStringLiteral("Название категории"));
    nameBox_->setValidator(new Cp1251Validator(nameBox_));
    nameBox_->setGeometry(0, 4, 130, 22);
    nameBox_->installEventFilter(this);
    connect(nameBox_, &QLineEdit::textChanged, this, &DictionaryEditor::noteNameChange);
}

void DictionaryEditor::buildWordsTable() {
    wordsTable_ = new QTableWidget(1, 2, this);
    wordsTable_->setObjectName(QStringLiteral("StringGrid1"));
    wordsTable_->setGeometry(146, 22, 264, 182);
    wordsTable_->horizontalHeader()->hide();
    wordsTable_->verticalHeader()->hide();
    wordsTable_->verticalHeader()->setDefaultSectionSize(20);
    wordsTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wordsTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitWordColumns(wordsTable_);
    wordsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    wordsTable_->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    cellDelegate_ =
        new TypedCellDelegate(this, [this](const QModelIndex& cell, const QString& message) {
            refuseTyping(cell, message);
        });
    wordsTable_->setItemDelegate(cellDelegate_);
    wordsTable_->setContextMenuPolicy(Qt::CustomContextMenu);
    wordsTable_->installEventFilter(this);
    keepTextReadableWhenDisabled(wordsTable_);
    connect(wordsTable_, &QTableWidget::itemChanged, this, &DictionaryEditor::noteTypedChange);
}

// The buttons of browsing and those of editing share a place; "&Закрыть" stands beside both.
void DictionaryEditor::buildPanels() {
    browsePanel_ = new QWidget(this);
    browsePanel_->setObjectName(QStringLiteral("Panel1"));
    browsePanel_->setGeometry(4, 212, 316, 36);
    connect(panelButton(QStringLiteral("&Создать"), "BitBtn2", browsePanel_, 4, 100),
            &QPushButton::clicked, this, [this] { startEditing(false); });
    connect(panelButton(QStringLiteral("&Удалить"), "BitBtn5", browsePanel_, 108, 100),
            &QPushButton::clicked, this, &DictionaryEditor::deleteCategory);
    connect(panelButton(QStringLiteral("&Изменить"), "BitBtn1", browsePanel_, 212, 100),
            &QPushButton::clicked, this, [this] { startEditing(true); });

    editPanel_ = new QWidget(this);
    editPanel_->setObjectName(QStringLiteral("Panel4"));
    editPanel_->setGeometry(4, 212, 316, 36);
    connect(panelButton(QStringLiteral("&Добавить"), "BitBtn7", editPanel_, 4, 74),
            &QPushButton::clicked, this, &DictionaryEditor::addRow);
    connect(panelButton(QStringLiteral("&Удалить"), "BitBtn8", editPanel_, 82, 74),
            &QPushButton::clicked, this, &DictionaryEditor::deleteRow);
    saveButton_ = new QToolButton(editPanel_);
    saveButton_->setObjectName(QStringLiteral("BitBtn4"));
    saveButton_->setText(QStringLiteral("Сохранить"));
    saveButton_->setPopupMode(QToolButton::InstantPopup);
    saveButton_->setGeometry(160, 4, 78, 27);
    connect(panelButton(QStringLiteral("&Отмена"), "BitBtn6", editPanel_, 242, 74),
            &QPushButton::clicked, this, &DictionaryEditor::endEditing);

    closeButton_ = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton_->setObjectName(QStringLiteral("BitBtn3"));
    closeButton_->setAutoDefault(false);
    closeButton_->setGeometry(326, 216, 84, 27);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
}

// The pop-up menu of the list and the table; its items also work by their shortcuts.
void DictionaryEditor::buildCategoryMenu() {
    categoryMenu_ = new QMenu(this);
    categoryMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    changeItem_ = menuItem(categoryMenu_, "N2", QStringLiteral("Изменить"),
                           QKeySequence(Qt::CTRL | Qt::Key_E));
    createItem_ = menuItem(categoryMenu_, "N3", QStringLiteral("Создать"),
                           QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* deleteItem = menuItem(categoryMenu_, "N1", QStringLiteral("Удалить"),
                                   QKeySequence(Qt::CTRL | Qt::Key_D));
    addActions({changeItem_, createItem_, deleteItem});
    connect(changeItem_, &QAction::triggered, this, [this] {
        if (!editing_) startEditing(true);
    });
    connect(createItem_, &QAction::triggered, this,
            [this] { editing_ ? addRow() : startEditing(false); });
    connect(deleteItem, &QAction::triggered, this,
            [this] { editing_ ? deleteRow() : deleteCategory(); });
    connect(categoryMenu_, &QMenu::aboutToShow, this, [this] {
        changeItem_->setVisible(!editing_);
        createItem_->setText(editing_ ? QStringLiteral("Добавить") : QStringLiteral("Создать"));
    });
    for (QWidget* owner :
         {static_cast<QWidget*>(categoryList_), static_cast<QWidget*>(wordsTable_)})
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { categoryMenu_->popup(owner->mapToGlobal(at)); });
}

// "Сохранить" drops down its menu: "В словарь", "В текущую задачу".
void DictionaryEditor::buildSaveMenu() {
    auto* saveMenu = new QMenu(this);
    saveMenu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* toDictionary = menuItem(saveMenu, "N4", QStringLiteral("В словарь"));
    QAction* toTask = menuItem(saveMenu, "N5", QStringLiteral("В текущую задачу"));
    for (QAction* item : {toDictionary, toTask})
        item->setCheckable(true);
    connect(saveMenu, &QMenu::aboutToShow, this, [toDictionary, toTask] {
        toDictionary->setChecked(false);
        toTask->setChecked(false);
    });
    connect(toDictionary, &QAction::triggered, this, [this] { saveCategory(true); });
    connect(toTask, &QAction::triggered, this, [this] { saveCategory(false); });
    saveButton_->setMenu(saveMenu);
}

// Centred before it is shown: a borderless window moved from its own show handler may be
// placed by the window system without the program learning where it really stands.
void DictionaryEditor::setVisible(bool visible) {
    if (visible && !isVisible()) centreOnScreen(this);
    KestrovaWindow::setVisible(visible);
}

void DictionaryEditor::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    showCategories();
}

// The window is moved by dragging anywhere on its body.
void DictionaryEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    KestrovaWindow::mousePressEvent(event);
}

void DictionaryEditor::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
    KestrovaWindow::mouseMoveEvent(event);
}

bool DictionaryEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == nameBox_) {
            wordsTable_->setFocus();
            return true;
        }
        // Enter in a cell's line edit reaches the grid here once the cell has been committed.
        if (enter && watched == wordsTable_) {
            advanceFromCell();
            return true;
        }
    }
    return KestrovaWindow::eventFilter(watched, event);
}

void DictionaryEditor::reject() {
    if (editing_)
        endEditing();
    else
        KestrovaWindow::reject();
}

// Every return to browsing: the list of all categories and the words of the first of them.
void DictionaryEditor::showCategories() {
    modified_ = false;
    {
        const QSignalBlocker blocker(categoryList_);
        categoryList_->clear();
        for (const std::string& name : kestrova::sortedCategoryNames(session_.task.ctList))
            categoryList_->addItem(qtText(name));
        categoryList_->setCurrentRow(-1);
    }
    const kestrova::ct* first = nullptr;
    if (categoryList_->count() > 0)
        first =
            kestrova::findCategory(session_.task, coreTextChecked(categoryList_->item(0)->text()));
    showWords(first);
}

void DictionaryEditor::showWords(const kestrova::ct* category) {
    std::vector<WordRow> rows;
    if (category != nullptr)
        for (const kestrova::W& word : category->words)
            rows.push_back({word.word, std::to_string(word.weight)});
    setTableRows(rows);
    wordsTable_->setCurrentCell(0, 0);
}

void DictionaryEditor::showSelectedWords() {
    if (!editing_ && categoryList_->currentRow() >= 0) showWords(selectedCategory());
}

kestrova::ct* DictionaryEditor::selectedCategory() {
    const QListWidgetItem* item = categoryList_->currentItem();
    if (item == nullptr || !item->isSelected()) return nullptr;
    const std::string name = coreTextChecked(item->text());
    for (kestrova::ct& category : session_.task.ctList)
        if (category.name == name) return &category;
    return nullptr;
}

void DictionaryEditor::startEditing(bool change) {
    if (change) {
        kestrova::ct* category = selectedCategory();
        if (category == nullptr) {
            dialogs().error(this, QStringLiteral("Необходимо выбрать категорию"));
            return;
        }
        underEdit_ = category;
        underEditName_ = categoryList_->currentItem()->text();
        showWords(category);
    } else {
        underEdit_ = nullptr;
        underEditName_.clear();
        setTableRows({});
        wordsTable_->setCurrentCell(0, 0);
    }
    setEditing(true);
    nameBox_->setText(underEditName_);
    nameBox_->setFocus();
}

void DictionaryEditor::endEditing() {
    underEdit_ = nullptr;
    underEditName_.clear();
    wordsTable_->setCurrentCell(0, 0);
    setEditing(false);
    showCategories();
}

void DictionaryEditor::setEditing(bool editing) {
    editing_ = editing;
    closeButton_->setEnabled(!editing);
    categoryList_->setVisible(!editing);
    namePanel_->setVisible(editing);
    wordsTable_->setEnabled(editing);
    browsePanel_->setVisible(!editing);
    editPanel_->setVisible(editing);
}

void DictionaryEditor::addRow() {
    const int row = wordsTable_->rowCount();
    wordsTable_->insertRow(row);
    wordsTable_->setCurrentCell(row, wordCol);
}

// Deleting a row that held a word counts as a change to save.
void DictionaryEditor::deleteRow() {
    const int row = wordsTable_->currentRow();
    if (row < 0) return;
    std::vector<WordRow> rows = tableRows();
    if (!rows[static_cast<std::size_t>(row)].blank()) modified_ = true;
    rows.erase(rows.begin() + row);
    setTableRows(rows);
    wordsTable_->setCurrentCell(std::min(row, wordsTable_->rowCount() - 1),
                                wordsTable_->currentColumn());
}

// Enter: from the word to its weight, from the weight to the next row's word (a new row after
// the last).
void DictionaryEditor::advanceFromCell() {
    const int row = std::max(0, wordsTable_->currentRow());
    if (wordsTable_->currentColumn() == wordCol) {
        wordsTable_->setCurrentCell(row, weightCol);
        return;
    }
    if (row == wordsTable_->rowCount() - 1) wordsTable_->insertRow(row + 1);
    wordsTable_->setCurrentCell(row + 1, wordCol);
}

// A typed change of a cell; the cell editor has refused what the cell cannot take.
void DictionaryEditor::noteTypedChange(QTableWidgetItem*) {
    if (!filling_) modified_ = true;
}

// A refused character: the message, then editing goes on in the same cell, the cursor after
// the text as it was before the character.
void DictionaryEditor::refuseTyping(const QModelIndex& cell, const QString& message) {
    if (refusing_) return; // one message for a burst of refused characters
    refusing_ = true;
    dialogs().information(this, message);
    refusing_ = false;
    if (!isVisible() || !editing_ || !cell.isValid()) return;
    wordsTable_->setFocus();
    wordsTable_->setCurrentCell(cell.row(), cell.column());
    wordsTable_->editItem(wordsTable_->item(cell.row(), cell.column()));
    if (QLineEdit* editor = cellDelegate_->lastEditor()) {
        editor->deselect();
        editor->end(false);
    }
}

void DictionaryEditor::noteNameChange() {
    if (editing_ && underEdit_ != nullptr && nameBox_->text() != underEditName_) modified_ = true;
}

std::vector<WordRow> DictionaryEditor::tableRows() const {
    std::vector<WordRow> rows;
    for (int r = 0; r < wordsTable_->rowCount(); ++r) {
        WordRow row;
        if (const QTableWidgetItem* item = wordsTable_->item(r, wordCol))
            row.word = coreTextChecked(item->text());
        if (const QTableWidgetItem* item = wordsTable_->item(r, weightCol))
            row.weight = coreTextChecked(item->text());
        rows.push_back(std::move(row));
    }
    return rows;
}

// The table always keeps at least one row.
void DictionaryEditor::setTableRows(const std::vector<WordRow>& rows) {
    filling_ = true;
    wordsTable_->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < wordsTable_->rowCount(); ++r) {
        const bool filled = r < static_cast<int>(rows.size());
        setCell(r, wordCol, filled ? qtText(rows[static_cast<std::size_t>(r)].word) : QString());
        setCell(r, weightCol,
                filled ? qtText(rows[static_cast<std::size_t>(r)].weight) : QString());
    }
    filling_ = false;
}

void DictionaryEditor::setCell(int row, int col, const QString& text) {
    if (QTableWidgetItem* item = wordsTable_->item(row, col))
        item->setText(text);
    else
        wordsTable_->setItem(row, col, new QTableWidgetItem(text));
}

void DictionaryEditor::reportFileStatus(const kestrova::Status& status) {
    if (!status.ok()) dialogs().error(this, messageText(status.message));
}

// A refused save: the name box or the refused cell takes the focus, then the message.
void DictionaryEditor::refuseSave(const kestrova::CategorySaveCheck& check) {
    if (check.focus == kestrova::CategorySaveCheck::Focus::Name) {
        nameBox_->setFocus();
    } else {
        wordsTable_->setFocus();
        wordsTable_->setCurrentCell(check.row, check.col);
    }
    dialogs().information(this, messageText(check.message));
}

// "Сохранить": the checks in order, the model change of a used category, the file, the
// dictionary in memory.
void DictionaryEditor::saveCategory(bool toDictionary) {
    if (!modified_) {
        endEditing();
        return;
    }
    const std::string name = coreTextChecked(nameBox_->text());
    std::vector<WordRow> rows = tableRows();
    if (underEdit_ != nullptr && !kestrova::holdsCategory(session_.task.ctList, underEdit_))
        underEdit_ = nullptr; // gone meanwhile: the save creates it anew
    const kestrova::CategorySaveCheck check =
        kestrova::checkCategorySave(session_.task.ctList, name, rows, underEdit_);
    if (rows.size() != tableRows().size()) setTableRows(rows);
    if (!check.ok()) {
        refuseSave(check);
        return;
    }
    kestrova::ct saved = kestrova::categoryFromRows(name, rows);
    kestrova::ct block = saved; // the file lists the words in the rows' order
    block.words.reverse();
    if (underEdit_ != nullptr) {
        const std::string oldName = underEdit_->name;
        if (!changeModel(oldName, name)) return;
        reportFileStatus(replaceLexiconBlock(session_, oldName, block, toDictionary));
    } else if (toDictionary) {
        reportFileStatus(appendLexiconBlock(session_, block));
    }
    kestrova::storeCategory(session_.task.ctList, underEdit_, std::move(saved));
    endEditing();
}

// A used category changes the model: asked first; false when the user says No.
bool DictionaryEditor::changeModel(const std::string& oldName, const std::string& newName) {
    kestrova::Task& task = session_.task;
    if (!kestrova::categoryInUse(task, oldName)) return true;
    if (!dialogs().warningYesNo(
            this, QStringLiteral("Изменение категории приведёт к изменению модели.\nПродолжить?")))
        return false;
    const kestrova::ModelChange change = kestrova::changeCategoryInModel(task, oldName, newName);
    emit criteriaValuesReset();
    if (kestrova::hasRules(task)) dialogs().information(this, modelChangeSummary(change));
    return true;
}

void DictionaryEditor::deleteCategory() {
    kestrova::ct* category = selectedCategory();
    if (category == nullptr) {
        dialogs().error(this, QStringLiteral("Необходимо выбрать категорию"));
        return;
    }
    if (!dialogs().warningYesNo(this, QStringLiteral("Удалить данную категорию?"))) return;
    kestrova::Task& task = session_.task;
    const std::string name = category->name;
    if (kestrova::categoryInUse(task, name) &&
        !dialogs().warningYesNo(
            this, QStringLiteral("Удаление категории приведёт к изменению модели.\nПродолжить?")))
        return;
    kestrova::removeCategoryFromModel(task, name);
    emit criteriaValuesReset();
    reportFileStatus(removeLexiconBlock(session_, name));
    kestrova::eraseCategory(task.ctList, category);
    showCategories();
}
