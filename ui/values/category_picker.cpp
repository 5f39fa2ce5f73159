#include "ui/values/category_picker.h"

#include "dictionary/dictionary.h"
#include "model/task.h"
#include "model/values_edit.h"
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
constexpr int pickerWidth = 274;
constexpr int pickerHeight = 315;
constexpr int headingHeight = 20;
constexpr int markWidth = 15;
constexpr int itemHeight = 13;

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

CategoryPicker::CategoryPicker(Session& session, VerbalValuesWindow& verbal)
    : KestrovaWindow(session, &verbal), verbal_(verbal) {
    setObjectName(QStringLiteral("Form9"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(pickerWidth, pickerHeight);
    QPalette silver = palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));

    Label2 = addTitle(this, QStringLiteral("Значения"), QRect(0, 0, pickerWidth, headingHeight));
    Label2->setObjectName(QStringLiteral("Label2"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, headingHeight, pickerWidth, pickerHeight - headingHeight);
    Panel1->setEnabled(false);
    ListBox2 = new QListWidget(Panel1);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setGeometry(0, 0, pickerWidth - markWidth, Panel1->height());
    ListBox2->setPalette(silver);
    keepTextReadableWhenDisabled(ListBox2);
    ListBox2->setUniformItemSizes(true);
    ListBox2->installEventFilter(this);
    connect(ListBox2, &QListWidget::itemDoubleClicked, this,
            [this] { ListBox2KeyPress(nullptr, Qt::Key_Return); });
    StringGrid1 = new QTableWidget(0, 1, Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(pickerWidth - markWidth, 0, markWidth, Panel1->height());
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(itemHeight);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(markWidth);
    StringGrid1->setShowGrid(false);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    keepTextReadableWhenDisabled(StringGrid1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 0, pickerWidth, pickerHeight);
    Panel2->setAutoFillBackground(true);
    Label1 = addTitle(Panel2, QStringLiteral("Категории"), QRect(0, 0, pickerWidth, headingHeight));
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(Panel2);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(0, headingHeight, pickerWidth, pickerHeight - headingHeight - 36);
    ListBox1->setPalette(silver);
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemClicked, this, &CategoryPicker::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { ListBox1KeyPress(Qt::Key_Return); });
    BitBtn2 = new QPushButton(QStringLiteral("&Выбрать"), Panel2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(20, pickerHeight - 31, 100, 25);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ListBox1KeyPress(Qt::Key_Return); });
    BitBtn1 = new QPushButton(QStringLiteral("&Словарь"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(pickerWidth - 120, pickerHeight - 31, 100, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &CategoryPicker::BitBtn1Click);
    for (QPushButton* button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);
    Panel2->hide();
}

void CategoryPicker::followVerbal() {
    const QRect verbal = verbal_.frameGeometry();
    move(verbal.left() + verbal.width(), verbal.bottom() - frameGeometry().height() + 1);
}

void CategoryPicker::listWords(const kestrova::ct* category) {
    ListBox2->clear();
    StringGrid1->clearContents();
    StringGrid1->setRowCount(0);
    if (!category) return;
    for (const kestrova::W& word : category->words)
        ListBox2->addItem(qtText(word.word));
    StringGrid1->setRowCount(ListBox2->count());
    if (ListBox2->count() == 0) return;
    const int marked = kestrova::markedWordIndex(*category);
    auto* mark = new QTableWidgetItem(QStringLiteral("*"));
    mark->setTextAlignment(Qt::AlignCenter);
    StringGrid1->setItem(marked, 0, mark);
    StringGrid1->setCurrentCell(marked, 0);
}

void CategoryPicker::selectCategory(const QString& name) {
    const QList<QListWidgetItem*> found = ListBox1->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        ListBox1->setCurrentRow(-1);
    else
        ListBox1->setCurrentItem(found.first());
}

void CategoryPicker::FormShowing() {
    followVerbal();
    ListBox1->clear();
    for (const std::string& name : kestrova::sortedCategoryNames(session_.task.ctList))
        ListBox1->addItem(qtText(name));
    if (ListBox1->count() == 0) return;
    const kestrova::crit* criterion = verbal_.editedCriterion();
    if (criterion && !criterion->category.empty()) {
        Label2->setText(qtText(criterion->category));
        selectCategory(qtText(criterion->category));
        listWords(kestrova::findCategory(session_.task, criterion->category));
    } else {
        Label2->setText(QStringLiteral("Слова"));
        ListBox1->setCurrentRow(0);
        ListBox1Click();
    }
}

void CategoryPicker::ListBox1Click() {
    const QListWidgetItem* item = ListBox1->currentItem();
    listWords(item ? kestrova::findCategory(session_.task, coreTextChecked(item->text()))
                   : nullptr);
}

void CategoryPicker::ListBox1KeyPress(int key) {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!isEnter(key) || ListBox1->count() == 0 || !item) return;
    kestrova::Task& task = session_.task;
    kestrova::crit* criterion = verbal_.editedCriterion();
    if (!criterion) return;
    const std::string chosen = coreTextChecked(item->text());
    if (!kestrova::categoryChangeAsks(*criterion, chosen)) {
        kestrova::chooseCategory(task, *criterion, chosen);
    } else if (dialogs().warningYesNo(
                   this, QStringLiteral(
                             "Изменение категории приведёт к изменению модели - продолжить?"))) {
        const int removed = kestrova::chooseCategory(task, *criterion, chosen);
        verbal_.clearValueLabels();
        if (kestrova::hasRules(task) && removed != 0)
            dialogs().information(this, QStringLiteral("Удалено правил: %1").arg(removed));
    }
    const QString category = qtText(criterion->category);
    selectCategory(category);
    listWords(kestrova::findCategory(task, criterion->category));
    Label2->setText(category);
    Panel2->hide();
    verbal_.activateWindow();
}

void CategoryPicker::ListBox2KeyPress(QLineEdit* nameBox, int key) {
    if (!isEnter(key)) return;
    kestrova::crit* criterion = verbal_.editedCriterion();
    if (nameBox) {
        if (!criterion || criterion->category.empty()) {
            dialogs().information(this, QStringLiteral("Необходимо выбрать категорию"));
            return;
        }
        Panel1->setEnabled(true);
        const QLabel* shown = verbal_.valueLabelOf(nameBox);
        const QList<QListWidgetItem*> found =
            shown ? ListBox2->findItems(shown->text(), Qt::MatchExactly)
                  : QList<QListWidgetItem*>();
        if (!found.isEmpty())
            ListBox2->setCurrentItem(found.first());
        else if (ListBox2->count() > 0)
            ListBox2->setCurrentRow(0);
        activateWindow();
        ListBox2->setFocus();
        return;
    }
    QLineEdit* box = verbal_.focusedNameBox();
    const QListWidgetItem* item = ListBox2->currentItem();
    if (!box || !item || !criterion) return;
    if (QLabel* label = verbal_.valueLabelOf(box)) {
        label->setText(item->text());
        label->setToolTip(item->text());
    }
    const kestrova::ct* category = kestrova::findCategory(session_.task, criterion->category);
    if (kestrova::alt* cell = kestrova::findCell(*criterion, coreTextChecked(box->text())))
        cell->value =
            category ? kestrova::wordWeight(*category, coreTextChecked(item->text())) : -1;
    ListBox2->setCurrentRow(0);
    Panel1->setEnabled(false);
    verbal_.activateWindow();
    box->setFocus();
}

void CategoryPicker::BitBtn1Click() {
    emit dictionaryRequested();
    verbal_.refreshValueLabels();
    FormShowing();
}

void CategoryPicker::showCategories(const QString& category) {
    selectCategory(category);
    Panel2->show();
    Panel2->raise();
    activateWindow();
    ListBox1->setFocus();
}

void CategoryPicker::askForCategory() {
    Panel2->show();
    Panel2->raise();
    Panel1->setEnabled(false);
}

void CategoryPicker::FormDeactivate() {
    Panel1->setEnabled(false);
    ListBox2->clearSelection();
}

void CategoryPicker::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    FormShowing();
}

void CategoryPicker::changeEvent(QEvent* event) {
    KestrovaWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}

bool CategoryPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == ListBox1 && isEnter(key)) {
            // After the key's own handling: choosing may ask about a category change.
            QMetaObject::invokeMethod(
                this, [this, key] { ListBox1KeyPress(key); }, Qt::QueuedConnection);
            return true;
        }
        if (watched == ListBox2 && isEnter(key)) {
            ListBox2KeyPress(nullptr, key);
            return true;
        }
    }
    return KestrovaWindow::eventFilter(watched, event);
}
