#include "ui/dictionary/dictionary_editor.h"

#include "dictionary/category_edit.h"
#include "model/codepage.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/session/dictionary_file_ops.h"
#include "ui/session/session.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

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
        : QStyledItemDelegate(window), window_(window), refuse_(std::move(refuse)) {}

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
        editor->installEventFilter(window_);
        lastEditor_ = editor;
        QAbstractItemModel* model = const_cast<QAbstractItemModel*>(index.model());
        const QPersistentModelIndex cell(index);
        QObject::connect(editor, &QLineEdit::textEdited, editor,
                         [model, cell](const QString& text) {
                             if (cell.isValid()) model->setData(cell, text, Qt::EditRole);
                         });
        return editor;
    }
    // The editor keeps its cursor unless the window changed the text (a refused character).
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

  private:
    QObject* window_;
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
    buildControls();
    buildMenus();
    setEditing(false);
}

void DictionaryEditor::buildControls() {
    auto heading = [this](const QString& text, int x) {
        (new QLabel(text, this))->setGeometry(x, 4, 120, 16);
    };
    heading(QStringLiteral("Категории"), 8);
    heading(QStringLiteral("Значения"), 146);
    heading(QStringLiteral("Веса"), 313);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setGeometry(8, 22, 130, 182);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, silver);
    list_->setPalette(palette);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Browsing follows the selection, which a mouse press sets after the current row.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { browse(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { startEdit(true); });

    namePanel_ = new QWidget(this);
    namePanel_->setObjectName(QStringLiteral("Panel3"));
    namePanel_->setGeometry(8, 22, 130, 30);
    nameBox_ = new QLineEdit(namePanel_);
    nameBox_->setObjectName(QStringLiteral("Edit1"));
    nameBox_->setToolTip(QStringLiteral("Название категории"));
    nameBox_->setValidator(new Cp1251Validator(nameBox_));
    nameBox_->setGeometry(0, 4, 130, 22);
    nameBox_->installEventFilter(this);
    connect(nameBox_, &QLineEdit::textChanged, this, &DictionaryEditor::nameTyped);

    grid_ = new QTableWidget(1, 2, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setGeometry(146, 22, 264, 182);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setColumnWidth(wordCol, 167);
    grid_->setColumnWidth(weightCol, 93);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    cellDelegate_ =
        new TypedCellDelegate(this, [this](const QModelIndex& cell, const QString& message) {
            refuseTyping(cell, message);
        });
    grid_->setItemDelegate(cellDelegate_);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    keepTextReadableWhenDisabled(grid_);
    connect(grid_, &QTableWidget::itemChanged, this, &DictionaryEditor::typed);

    browsePanel_ = new QWidget(this);
    browsePanel_->setObjectName(QStringLiteral("Panel1"));
    browsePanel_->setGeometry(4, 212, 316, 36);
    connect(panelButton(QStringLiteral("&Создать"), "BitBtn2", browsePanel_, 4, 100),
            &QPushButton::clicked, this, [this] { startEdit(false); });
    connect(panelButton(QStringLiteral("&Удалить"), "BitBtn5", browsePanel_, 108, 100),
            &QPushButton::clicked, this, &DictionaryEditor::deleteCategory);
    connect(panelButton(QStringLiteral("&Изменить"), "BitBtn1", browsePanel_, 212, 100),
            &QPushButton::clicked, this, [this] { startEdit(true); });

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
            &QPushButton::clicked, this, &DictionaryEditor::endEdit);

    closeButton_ = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton_->setObjectName(QStringLiteral("BitBtn3"));
    closeButton_->setAutoDefault(false);
    closeButton_->setGeometry(326, 216, 84, 27);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
}

void DictionaryEditor::buildMenus() {
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    changeItem_ =
        menuItem(listMenu_, "N2", QStringLiteral("Изменить"), QKeySequence(Qt::CTRL | Qt::Key_E));
    createItem_ =
        menuItem(listMenu_, "N3", QStringLiteral("Создать"), QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* deleteItem =
        menuItem(listMenu_, "N1", QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_D));
    addActions({changeItem_, createItem_, deleteItem});
    connect(changeItem_, &QAction::triggered, this, [this] {
        if (!editing_) startEdit(true);
    });
    connect(createItem_, &QAction::triggered, this,
            [this] { editing_ ? addRow() : startEdit(false); });
    connect(deleteItem, &QAction::triggered, this,
            [this] { editing_ ? deleteRow() : deleteCategory(); });
    connect(listMenu_, &QMenu::aboutToShow, this, [this] {
        changeItem_->setVisible(!editing_);
        createItem_->setText(editing_ ? QStringLiteral("Добавить") : QStringLiteral("Создать"));
    });
    for (QWidget* owner : {static_cast<QWidget*>(list_), static_cast<QWidget*>(grid_)})
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { listMenu_->popup(owner->mapToGlobal(at)); });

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
    connect(toDictionary, &QAction::triggered, this, [this] { save(true); });
    connect(toTask, &QAction::triggered, this, [this] { save(false); });
    saveButton_->setMenu(saveMenu);
}

// Centred before it is shown: a borderless window moved from its own show handler may be
// placed by the window system without the program learning where it really stands.
void DictionaryEditor::setVisible(bool visible) {
    if (visible && !isVisible())
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    KestrovaWindow::setVisible(visible);
}

void DictionaryEditor::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    showing();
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
            grid_->setFocus();
            return true;
        }
        if (enter && watched == grid_) {
            advanceFromCell();
            return true;
        }
        // Enter in a cell's line edit: the cell is committed first, then the move follows.
        if (enter && watched->parent() == grid_->viewport()) {
            QMetaObject::invokeMethod(this, &DictionaryEditor::advanceFromCell,
                                      Qt::QueuedConnection);
            return true;
        }
    }
    return KestrovaWindow::eventFilter(watched, event);
}

void DictionaryEditor::reject() {
    if (editing_)
        endEdit();
    else
        KestrovaWindow::reject();
}

// Every return to browsing: the list of all categories and the words of the first of them.
void DictionaryEditor::showing() {
    modified_ = false;
    {
        const QSignalBlocker blocker(list_);
        list_->clear();
        for (const std::string& name : kestrova::sortedCategoryNames(session_.task.ctList))
            list_->addItem(qtText(name));
        list_->setCurrentRow(-1);
    }
    const kestrova::ct* first = nullptr;
    if (list_->count() > 0)
        first = kestrova::findCategory(session_.task, coreTextChecked(list_->item(0)->text()));
    showWords(first);
}

void DictionaryEditor::showWords(const kestrova::ct* category) {
    std::vector<WordRow> rows;
    if (category != nullptr)
        for (const kestrova::W& word : category->words)
            rows.push_back({word.word, std::to_string(word.weight)});
    setGridRows(rows);
    grid_->setCurrentCell(0, 0);
}

void DictionaryEditor::browse() {
    if (!editing_ && list_->currentRow() >= 0) showWords(selectedCategory());
}

kestrova::ct* DictionaryEditor::selectedCategory() {
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr || !item->isSelected()) return nullptr;
    const std::string name = coreTextChecked(item->text());
    for (kestrova::ct& category : session_.task.ctList)
        if (category.name == name) return &category;
    return nullptr;
}

void DictionaryEditor::startEdit(bool change) {
    if (change) {
        kestrova::ct* category = selectedCategory();
        if (category == nullptr) {
            dialogs().error(this, QStringLiteral("Необходимо выбрать категорию"));
            return;
        }
        underEdit_ = category;
        underEditName_ = list_->currentItem()->text();
        showWords(category);
    } else {
        underEdit_ = nullptr;
        underEditName_.clear();
        setGridRows({});
        grid_->setCurrentCell(0, 0);
    }
    setEditing(true);
    nameBox_->setText(underEditName_);
    nameBox_->setFocus();
}

void DictionaryEditor::endEdit() {
    underEdit_ = nullptr;
    underEditName_.clear();
    grid_->setCurrentCell(0, 0);
    setEditing(false);
    showing();
}

void DictionaryEditor::setEditing(bool editing) {
    editing_ = editing;
    closeButton_->setEnabled(!editing);
    list_->setVisible(!editing);
    namePanel_->setVisible(editing);
    grid_->setEnabled(editing);
    browsePanel_->setVisible(!editing);
    editPanel_->setVisible(editing);
}

void DictionaryEditor::addRow() {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    grid_->setCurrentCell(row, wordCol);
}

// Deleting a row that held a word counts as a change to save.
void DictionaryEditor::deleteRow() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    std::vector<WordRow> rows = gridRows();
    if (!rows[static_cast<std::size_t>(row)].blank()) modified_ = true;
    rows.erase(rows.begin() + row);
    setGridRows(rows);
    grid_->setCurrentCell(std::min(row, grid_->rowCount() - 1), grid_->currentColumn());
}

// Enter: from the word to its weight, from the weight to the next row's word (a new row after
// the last).
void DictionaryEditor::advanceFromCell() {
    const int row = std::max(0, grid_->currentRow());
    if (grid_->currentColumn() == wordCol) {
        grid_->setCurrentCell(row, weightCol);
        return;
    }
    if (row == grid_->rowCount() - 1) grid_->insertRow(row + 1);
    grid_->setCurrentCell(row + 1, wordCol);
}

// A typed change of a cell; the cell editor has refused what the cell cannot take.
void DictionaryEditor::typed(QTableWidgetItem*) {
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
    grid_->setFocus();
    grid_->setCurrentCell(cell.row(), cell.column());
    grid_->editItem(grid_->item(cell.row(), cell.column()));
    if (QLineEdit* editor = cellDelegate_->lastEditor()) {
        editor->deselect();
        editor->end(false);
    }
}

void DictionaryEditor::nameTyped() {
    if (editing_ && underEdit_ != nullptr && nameBox_->text() != underEditName_) modified_ = true;
}

std::vector<WordRow> DictionaryEditor::gridRows() const {
    std::vector<WordRow> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        WordRow row;
        if (const QTableWidgetItem* item = grid_->item(r, wordCol))
            row.word = coreTextChecked(item->text());
        if (const QTableWidgetItem* item = grid_->item(r, weightCol))
            row.weight = coreTextChecked(item->text());
        rows.push_back(std::move(row));
    }
    return rows;
}

// The grid always keeps at least one row.
void DictionaryEditor::setGridRows(const std::vector<WordRow>& rows) {
    filling_ = true;
    grid_->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const bool filled = r < static_cast<int>(rows.size());
        setCell(r, wordCol, filled ? qtText(rows[static_cast<std::size_t>(r)].word) : QString());
        setCell(r, weightCol,
                filled ? qtText(rows[static_cast<std::size_t>(r)].weight) : QString());
    }
    filling_ = false;
}

void DictionaryEditor::setCell(int row, int col, const QString& text) {
    if (QTableWidgetItem* item = grid_->item(row, col))
        item->setText(text);
    else
        grid_->setItem(row, col, new QTableWidgetItem(text));
}

void DictionaryEditor::reportFileStatus(const kestrova::Status& status) {
    if (!status.ok()) dialogs().error(this, messageText(status.message));
}

// "Сохранить": the checks in order, the model change of a used category, the file, the
// dictionary in memory.
void DictionaryEditor::save(bool toDictionary) {
    if (!modified_) {
        endEdit();
        return;
    }
    const std::string name = coreTextChecked(nameBox_->text());
    std::vector<WordRow> rows = gridRows();
    if (underEdit_ != nullptr && !kestrova::holdsCategory(session_.task.ctList, underEdit_))
        underEdit_ = nullptr; // gone meanwhile: the save creates it anew
    const kestrova::CategorySaveCheck check =
        kestrova::checkCategorySave(session_.task.ctList, name, rows, underEdit_);
    if (rows.size() != gridRows().size()) setGridRows(rows);
    if (!check.ok()) {
        if (check.focus == kestrova::CategorySaveCheck::Focus::Name) {
            nameBox_->setFocus();
        } else {
            grid_->setFocus();
            grid_->setCurrentCell(check.row, check.col);
        }
        dialogs().information(this, messageText(check.message));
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
    endEdit();
}

// A used category changes the model: asked first; false when the user says No.
bool DictionaryEditor::changeModel(const std::string& oldName, const std::string& newName) {
    kestrova::Task& task = session_.task;
    if (!kestrova::categoryInUse(task, oldName)) return true;
    if (!dialogs().warningYesNo(
            this, QStringLiteral("Изменение категории приведёт к изменению модели.\nПродолжить?")))
        return false;
    const kestrova::ModelChange change = kestrova::changeCategoryInModel(task, oldName, newName);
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
    reportFileStatus(removeLexiconBlock(session_, name));
    kestrova::eraseCategory(task.ctList, category);
    showing();
}
