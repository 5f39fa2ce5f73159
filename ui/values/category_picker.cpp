/*
 * Builds and runs CategoryPicker, a frameless tool window beside the verbal values window. It lets
 * the user pick a dictionary category for the edited criterion and a word from that category for
 * one alternative. Two panels share the window: the words panel, disabled except while a word is
 * being chosen, and the categories panel, which covers it when shown. showCategories,
 * askForCategory and openWordChoice are its entry points. It reports back by writing the
 * criterion's category and cells and by returning activation and focus to the verbal window. The
 * lists refill on each show, and loss of activation ends any word choice.
 */
#include "ui/values/category_picker.h"

#include "dictionary/dictionary.h"
#include "model/base/task.h"
#include "model/editing/values_edit.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/value_rows.h"
#include "ui/session/session.h"
#include "ui/values/verbal_values_window.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Pixel sizes: headings take the top 20 of the 315 rows, and a 15-pixel mark column stands at the
// right of the words list.
constexpr int pickerWidth = 274;
constexpr int pickerHeight = 315;
constexpr int headingHeight = 20;
constexpr int markWidth = 15;

// Both the main Return key and the keypad Enter count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

// Parented to the verbal window, which it reads for the edited criterion, name boxes and value
// labels.
CategoryPicker::CategoryPicker(Session& session, VerbalValuesWindow& verbal)
    : KestrovaWindow(session, &verbal), verbal_(verbal) {
    setObjectName(QStringLiteral("Form9"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(pickerWidth, pickerHeight);
    // Both lists use a fixed silver base.
    const QPalette silver = withFixedBase(palette(), QColor(192, 192, 192));
    buildWordsPanel(silver);
    // Built second, the categories panel lies above the words panel whenever it is shown.
    buildCategoriesPanel(silver);
}

// The word list fills the panel except for the mark column; a one-column table beside it shows a *
// next to the category's marked word.
void CategoryPicker::buildWordsPanel(const QPalette& listPalette) {
    wordsTitle_ =
        addTitle(this, QStringLiteral("Значения"), QRect(0, 0, pickerWidth, headingHeight));
    wordsTitle_->setObjectName(QStringLiteral("Label2"));
    wordsPanel_ = new QWidget(this);
    wordsPanel_->setObjectName(QStringLiteral("Panel1"));
    wordsPanel_->setGeometry(0, headingHeight, pickerWidth, pickerHeight - headingHeight);
    // Disabled until openWordChoice; keepTextReadableWhenDisabled keeps the words readable
    // meanwhile.
    wordsPanel_->setEnabled(false);
    wordList_ = new QListWidget(wordsPanel_);
    wordList_->setObjectName(QStringLiteral("ListBox2"));
    wordList_->setGeometry(0, 0, pickerWidth - markWidth, wordsPanel_->height());
    wordList_->setPalette(listPalette);
    keepTextReadableWhenDisabled(wordList_);
    wordList_->setUniformItemSizes(true);
    // Enter in the list is caught in eventFilter.
    wordList_->installEventFilter(this);
    connect(wordList_, &QListWidget::itemDoubleClicked, this, &CategoryPicker::chooseWord);
    wordMarks_ = new QTableWidget(0, 1, wordsPanel_);
    wordMarks_->setObjectName(QStringLiteral("StringGrid1"));
    // Level with the list's rows, inside its frame.
    const int listFrame = wordList_->frameWidth();
    wordMarks_->setGeometry(pickerWidth - markWidth, listFrame, markWidth,
                            wordsPanel_->height() - 2 * listFrame);
    wordMarks_->horizontalHeader()->hide();
    wordMarks_->verticalHeader()->hide();
    // The header's own minimum (wider than the column for most fonts) would widen the column past
    // the window's edge and cut the mark, drawn centred in it.
    wordMarks_->verticalHeader()->setMinimumSectionSize(1);
    wordMarks_->horizontalHeader()->setMinimumSectionSize(1);
    wordMarks_->horizontalHeader()->setDefaultSectionSize(markWidth);
    wordMarks_->setShowGrid(false);
    // The mark table takes no focus, edits or scroll bars, so it is only drawn beside the list.
    wordMarks_->setFocusPolicy(Qt::NoFocus);
    wordMarks_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wordMarks_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wordMarks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wordMarks_->setFrameShape(QFrame::NoFrame);
    keepTextReadableWhenDisabled(wordMarks_);
}

// The panel covers the whole window, title included, and fills its own background, so when shown
// it hides the words panel completely.
void CategoryPicker::buildCategoriesPanel(const QPalette& listPalette) {
    categoriesPanel_ = new QWidget(this);
    categoriesPanel_->setObjectName(QStringLiteral("Panel2"));
    categoriesPanel_->setGeometry(0, 0, pickerWidth, pickerHeight);
    categoriesPanel_->setAutoFillBackground(true);
    QLabel* title = addTitle(categoriesPanel_, QStringLiteral("Категории"),
                             QRect(0, 0, pickerWidth, headingHeight));
    title->setObjectName(QStringLiteral("Label1"));
    categoryList_ = new QListWidget(categoriesPanel_);
    categoryList_->setObjectName(QStringLiteral("ListBox1"));
    // The bottom 36 pixels are left for the two buttons, each 25 high and 31 from the bottom edge.
    categoryList_->setGeometry(0, headingHeight, pickerWidth, pickerHeight - headingHeight - 36);
    categoryList_->setPalette(listPalette);
    categoryList_->installEventFilter(this);
    // A single click only browses a category's words; a double click, Выбрать or Enter chooses it.
    connect(categoryList_, &QListWidget::itemClicked, this, &CategoryPicker::browseCategory);
    connect(categoryList_, &QListWidget::itemDoubleClicked, this,
            &CategoryPicker::chooseSelectedCategory);
    auto* choose = new QPushButton(QStringLiteral("&Выбрать"), categoriesPanel_);
    choose->setObjectName(QStringLiteral("BitBtn2"));
    choose->setGeometry(20, pickerHeight - 31, 100, 25);
    connect(choose, &QPushButton::clicked, this, &CategoryPicker::chooseSelectedCategory);
    auto* dictionary = new QPushButton(QStringLiteral("&Словарь"), categoriesPanel_);
    dictionary->setObjectName(QStringLiteral("BitBtn1"));
    dictionary->setGeometry(pickerWidth - 120, pickerHeight - 31, 100, 25);
    connect(dictionary, &QPushButton::clicked, this, &CategoryPicker::openDictionary);
    // With autoDefault off, Enter in the list is not taken by a button and reaches eventFilter.
    for (QPushButton* button : {dictionary, choose})
        button->setAutoDefault(false);
    // Hidden at first, so the words panel is what shows until showCategories or askForCategory.
    categoriesPanel_->hide();
}

void CategoryPicker::followVerbal() {
    // Left edge at the verbal window's right edge, bottom edges level.
    const QRect verbal = verbal_.frameGeometry();
    move(verbal.left() + verbal.width(), verbal.bottom() - frameGeometry().height() + 1);
}

void CategoryPicker::listWords(const kestrova::ct* category) {
    // Both columns are cleared first, so a null category leaves them empty.
    wordList_->clear();
    wordMarks_->clearContents();
    wordMarks_->setRowCount(0);
    if (!category) return;
    for (const kestrova::W& word : category->words)
        wordList_->addItem(qtText(word.word));
    wordMarks_->setRowCount(wordList_->count());
    if (wordList_->count() == 0) return;
    // Mark rows take the list's row height, e.g. 17 pixels per word gives 17 per mark, which keeps
    // each * level with its word.
    wordMarks_->verticalHeader()->setDefaultSectionSize(wordList_->sizeHintForRow(0));
    // One item is placed, at markedWordIndex, and made current.
    const int marked = kestrova::markedWordIndex(*category);
    auto* mark = new QTableWidgetItem(QStringLiteral("*"));
    mark->setTextAlignment(Qt::AlignCenter);
    wordMarks_->setItem(marked, 0, mark);
    wordMarks_->setCurrentCell(marked, 0);
}

void CategoryPicker::selectCategory(const QString& name) {
    const QList<QListWidgetItem*> found = categoryList_->findItems(name, Qt::MatchExactly);
    // Exact match only; an unknown name leaves no current row rather than the previous one.
    if (found.isEmpty())
        categoryList_->setCurrentRow(-1);
    else
        categoryList_->setCurrentItem(found.first());
}

void CategoryPicker::fillLists() {
    // Moves beside the verbal window first, then lists the dictionary's category names in sorted
    // order.
    followVerbal();
    categoryList_->clear();
    for (const std::string& name : kestrova::sortedCategoryNames(session_.task.ctList))
        categoryList_->addItem(qtText(name));
    // With no categories it stops here, and the word list is not touched.
    if (categoryList_->count() == 0) return;
    const kestrova::crit* criterion = verbal_.editedCriterion();
    // A criterion with a category shows that category and its words; otherwise the title reads
    // Слова and the first category is browsed.
    if (criterion && !criterion->category.empty()) {
        showOwnCategory(*criterion);
    } else {
        wordsTitle_->setText(QStringLiteral("Слова"));
        categoryList_->setCurrentRow(0);
        browseCategory();
    }
}

void CategoryPicker::showOwnCategory(const kestrova::crit& criterion) {
    const QString category = qtText(criterion.category);
    // The words title takes the category name, so the panel shows whose words are listed.
    wordsTitle_->setText(category);
    selectCategory(category);
    listWords(kestrova::findCategory(session_.task, criterion.category));
}

void CategoryPicker::browseCategory() {
    const QListWidgetItem* item = categoryList_->currentItem();
    // With no current item, listWords gets null and empties both columns.
    listWords(item ? kestrova::findCategory(session_.task, coreTextChecked(item->text()))
                   : nullptr);
}

void CategoryPicker::chooseSelectedCategory() {
    const QListWidgetItem* item = categoryList_->currentItem();
    kestrova::crit* criterion = verbal_.editedCriterion();
    // Without a current category or an edited criterion nothing happens and the panel stays open.
    if (!item || !criterion) return;
    giveCategory(*criterion, coreTextChecked(item->text()));
    // Read back from the criterion, so after a declined change the old category is the one shown.
    showOwnCategory(*criterion);
    categoriesPanel_->hide();
    verbal_.activateWindow();
}

void CategoryPicker::giveCategory(kestrova::crit& criterion, const std::string& chosen) {
    kestrova::Task& task = session_.task;
    // When categoryChangeAsks is false the change is made at once. Otherwise it is made only on
    // yes: the value labels are cleared, and the removed-rule count is shown when the task has
    // rules and any were removed. On no the criterion stays as it was.
    if (!kestrova::categoryChangeAsks(criterion, chosen)) {
        kestrova::chooseCategory(task, criterion, chosen);
    } else if (dialogs().warningYesNo(
                   this, QStringLiteral(
                             "Изменение категории приведёт к изменению модели - продолжить?"))) {
        const int removed = kestrova::chooseCategory(task, criterion, chosen);
        verbal_.clearValueLabels();
        if (kestrova::hasRules(task) && removed != 0)
            dialogs().information(this, QStringLiteral("Удалено правил: %1").arg(removed));
    }
}

void CategoryPicker::openWordChoice(QLineEdit* nameBox) {
    const kestrova::crit* criterion = verbal_.editedCriterion();
    if (!criterion || criterion->category.empty()) {
        // Asked for from a name box: the box is the verbal window's, and so is the keyboard
        // afterwards, not the category list standing open here, where the next Enter would
        // choose a category the user never picked.
        dialogs().information(&verbal_, QStringLiteral("Необходимо выбрать категорию"));
        verbal_.activateWindow();
        if (nameBox) nameBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A category browsed in the categories panel meanwhile is not the one the words come from;
    // the panel gives way to the words being chosen.
    showOwnCategory(*criterion);
    categoriesPanel_->hide();
    wordsPanel_->setEnabled(true);
    // The word already shown for this box is preselected; failing that, the first word is.
    const QLabel* shown = verbal_.valueLabelOf(nameBox);
    const QList<QListWidgetItem*> found =
        shown ? wordList_->findItems(shown->text(), Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (!found.isEmpty())
        wordList_->setCurrentItem(found.first());
    else if (wordList_->count() > 0)
        wordList_->setCurrentRow(0);
    // The word list takes the keyboard, so Enter chooses at once.
    activateWindow();
    wordList_->setFocus();
}

void CategoryPicker::chooseWord() {
    kestrova::crit* criterion = verbal_.editedCriterion();
    QLineEdit* box = verbal_.focusedNameBox();
    const QListWidgetItem* item = wordList_->currentItem();
    // Needs the verbal window's focused name box, a current word and the criterion.
    if (!box || !item || !criterion) return;
    if (QLabel* label = verbal_.valueLabelOf(box)) {
        label->setText(item->text());
        label->setToolTip(item->text());
    }
    const kestrova::ct* category = kestrova::findCategory(session_.task, criterion->category);
    // The cell named by the box's text gets the word's weight, or -1 when the criterion's category
    // is not found.
    if (kestrova::alt* cell = kestrova::findCell(*criterion, coreTextChecked(box->text())))
        cell->value =
            category ? kestrova::wordWeight(*category, coreTextChecked(item->text())) : -1;
    // Resetting to the first row, disabling the panel and focusing the box end the choice.
    wordList_->setCurrentRow(0);
    wordsPanel_->setEnabled(false);
    verbal_.activateWindow();
    box->setFocus();
}

void CategoryPicker::openDictionary() {
    emit dictionaryRequested();
    // fillLists runs once emit returns and rereads session_.task.ctList.
    fillLists();
}

void CategoryPicker::showCategories(const QString& category) {
    // The given category is preselected; the panel rises above the words panel and takes the
    // keyboard.
    selectCategory(category);
    categoriesPanel_->show();
    categoriesPanel_->raise();
    activateWindow();
    categoryList_->setFocus();
}

void CategoryPicker::askForCategory() {
    // Unlike showCategories, keeps the current selection and neither activates the window nor
    // moves the focus.
    categoriesPanel_->show();
    categoriesPanel_->raise();
    wordsPanel_->setEnabled(false);
}

void CategoryPicker::endWordChoice() {
    wordsPanel_->setEnabled(false);
    wordList_->clearSelection();
}

void CategoryPicker::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    // Refilled on each show, so the lists follow the current task and criterion.
    fillLists();
}

void CategoryPicker::changeEvent(QEvent* event) {
    KestrovaWindow::changeEvent(event);
    // Any word choice ends when the window loses activation while visible.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        endWordChoice();
}

bool CategoryPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Returning true for Enter keeps the key from the list's own handling.
        const bool enter = isEnter(static_cast<QKeyEvent*>(event)->key());
        if (watched == categoryList_ && enter) {
            // After the key's own handling: choosing may ask about a category change.
            QMetaObject::invokeMethod(
                this, [this] { chooseSelectedCategory(); }, Qt::QueuedConnection);
            return true;
        }
        if (watched == wordList_ && enter) {
            chooseWord();
            return true;
        }
    }
    // Other events and keys go through the base filter.
    return KestrovaWindow::eventFilter(watched, event);
}
