#include "ui/editors/criteria_editor.h"

#include "model/codepage.h"
#include "model/criteria_edit.h"
#include "model/weights.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/value_table.h"
#include "ui/session/session.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

using kestrova::cp;

namespace {
constexpr int panelHeight = 70;
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 25;
constexpr int weightColumnWidth = 26;
constexpr int cellIndent = 2; // cells are drawn 2 pixels in from their left and top edges

// The widget shows table rows from 1 on: widget row i is table row i + 1.
int tableRowOf(int widgetRow) {
    return widgetRow + 1;
}
int widgetRowOf(int tableRow) {
    return tableRow - 1;
}

QString typeHint(const QString& letter) {
    if (letter == QStringLiteral("Ч")) return QStringLiteral("Числовой");
    if (letter == QStringLiteral("Г")) return QStringLiteral("Графический");
    if (letter == QStringLiteral("В")) return QStringLiteral("Вербальный");
    return {};
}

// The cells: the type column centred, the others left-aligned 2 pixels in from the cell's
// left and top edges, clipped to the cell and never shortened with an ellipsis.
class CriteriaCellDelegate : public LiveEditDelegate {
  public:
    using LiveEditDelegate::LiveEditDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        painter->save();
        painter->setClipRect(cell.rect);
        painter->setFont(cell.font);
        const QPalette::ColorGroup group =
            cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->setPen(cell.palette.color(group, cell.state & QStyle::State_Selected
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        if (index.column() == kestrova::critTypeCol)
            painter->drawText(cell.rect, Qt::AlignCenter, text);
        else
            painter->drawText(cell.rect.adjusted(cellIndent, cellIndent, 0, 0),
                              Qt::AlignLeft | Qt::AlignTop, text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        // The indent, the text and the grid line.
        return {cellIndent + metrics.horizontalAdvance(index.data().toString()) + 1,
                LiveEditDelegate::sizeHint(option, index).height()};
    }
};

// The header row: its texts centred in their cells, without the style's margins (the weight
// column is narrow).
class CriteriaHeader : public QHeaderView {
  public:
    explicit CriteriaHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader section;
        initStyleOption(&section);
        section.rect = rect;
        section.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
        painter->save();
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(rect.adjusted(0, 0, -1, 0), Qt::AlignCenter, sectionText(logicalIndex));
        painter->restore();
    }
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        return {fontMetrics().horizontalAdvance(sectionText(logicalIndex)) + 1, size.height()};
    }

  private:
    QString sectionText(int logicalIndex) const {
        return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    }
};
} // namespace

CriteriaEditor::CriteriaEditor(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Критерии"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(250, 200);
    resize(330, 360);

    StringGrid1 = new QTableWidget(1, 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeader(new CriteriaHeader(StringGrid1));
    // The weight column is 26 pixels wide: its font is one in which a weight of 100 and the
    // column's title fit.
    StringGrid1->setFont(
        fittedFont(font(), {{QStringLiteral("100"), weightColumnWidth - cellIndent - 1},
                            {QStringLiteral(" Вес"), weightColumnWidth - 1}}));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    QPalette silver = StringGrid1->palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));
    StringGrid1->setPalette(silver);
    auto* editor = new CriteriaCellDelegate(StringGrid1);
    StringGrid1->setItemDelegate(editor);
    connect(editor, &LiveEditDelegate::textEdited, this,
            [this](int row, int column, const QString& text) {
                StringGrid1SetEditText(tableRowOf(row), column, text);
            });
    connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        StringGrid1SetEditText(tableRowOf(item->row()), item->column(), item->text());
    });
    connect(editor, &QAbstractItemDelegate::closeEditor, this, [this] {
        if (QTableWidgetItem* item = StringGrid1->currentItem())
            StringGrid1SetEditText(tableRowOf(item->row()), item->column(), item->text());
    });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { StringGrid1SelectCell(row, column); });
    // A double-click in the type column, where nothing is edited in place, opens the values.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn3Click(); });
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeTypeBox(); });
    StringGrid1->installEventFilter(this);

    TypeBox = new QComboBox(StringGrid1->viewport());
    TypeBox->setObjectName(QStringLiteral("TypeBox"));
    TypeBox->addItems({QString(), QStringLiteral("В"), QStringLiteral("Г"), QStringLiteral("Ч")});
    TypeBox->setPalette(silver);
    TypeBox->resize(38, TypeBox->sizeHint().height());
    TypeBox->hide();
    TypeBox->installEventFilter(this);
    connect(TypeBox, &QComboBox::currentIndexChanged, this, &CriteriaEditor::TypeBoxSelected);

    Panel1 = new QWidget(this);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFixedHeight(buttonHeight);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("&Применить"));
    BitBtn2 = button("BitBtn2", QStringLiteral("&Закрыть"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Вв&ести значения"));
    BitBtn5 = button("BitBtn5", QStringLiteral("Добавить"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Удалить"));
    BitBtn6 = button("BitBtn6", QStringLiteral("Вычислить веса"));
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(false);
    // The buttons keep their width (three in a row fit the window's first width); their
    // captions take a font in which the longest fits beside the button's margins.
    const QString longest = QStringLiteral("Ввести значения");
    const int margins =
        BitBtn3->sizeHint().width() - BitBtn3->fontMetrics().horizontalAdvance(longest);
    const QFont captionFont = fittedFont(
        Panel1->font(), {longest, QStringLiteral("Вычислить веса"), QStringLiteral("Применить")},
        buttonWidth - margins);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5, BitBtn4, BitBtn6}) {
        b->setFont(captionFont);
        b->setFixedWidth(buttonWidth);
    }
    connect(BitBtn1, &QPushButton::clicked, this, &CriteriaEditor::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &CriteriaEditor::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &CriteriaEditor::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &CriteriaEditor::N3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &CriteriaEditor::Delete1Click);
    connect(BitBtn6, &QPushButton::clicked, this, &CriteriaEditor::N4Click);

    const EditorMenu menu = makeEditorMenu(this);
    PopupMenu1 = menu.menu;
    N3 = menu.add;
    Delete1 = menu.remove;
    connect(N3, &QAction::triggered, this, &CriteriaEditor::N3Click);
    connect(Delete1, &QAction::triggered, this, &CriteriaEditor::Delete1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    N4 = PopupMenu1->addAction(QStringLiteral("Веса"), this, &CriteriaEditor::N4Click);
    N4->setObjectName(QStringLiteral("N4"));
    attachContextMenu(StringGrid1, PopupMenu1, {N3, Delete1});

    Timer1 = makeChangeTimer(this);
    connect(Timer1, &QTimer::timeout, this, &CriteriaEditor::Timer1Timer);
}

int CriteriaEditor::currentRow() const {
    return tableRowOf(std::max(StringGrid1->currentRow(), 0));
}

kestrova::crit* CriteriaEditor::editedCriterion() {
    return kestrova::findCriterion(
        session_.task, session_.task.criteria.cell(currentRow(), kestrova::critNameCol));
}

void CriteriaEditor::refreshTable() {
    const kestrova::StringGrid& table = session_.task.criteria;
    QStringList headers;
    for (int c = 0; c < table.colCount(); ++c)
        headers << qtText(table.cell(0, c));
    StringGrid1->setHorizontalHeaderLabels(headers);
    showGrid(StringGrid1, table, 1);
    const QSignalBlocker blocker(StringGrid1);
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        QTableWidgetItem* type = StringGrid1->item(r, kestrova::critTypeCol);
        type->setFlags(type->flags() & ~Qt::ItemIsEditable);
        type->setTextAlignment(Qt::AlignCenter);
    }
}

void CriteriaEditor::makeCurrent(int row, int column) {
    makeSoleCurrentCell(StringGrid1, widgetRowOf(row), column);
    if (column != kestrova::critTypeCol) StringGrid1->setFocus();
}

void CriteriaEditor::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    refreshTable();
    book_.load(session_.task.criteria, 1);
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(!session_.task.criteria.cell(1, kestrova::critNameCol).empty());
    TypeBox->hide();
    makeCurrent(1, kestrova::critNameCol);
}

void CriteriaEditor::resizeEvent(QResizeEvent* event) {
    KestrovaWindow::resizeEvent(event);
    const int w = width(), h = height();
    StringGrid1->setGeometry(0, 0, w, h - panelHeight);
    StringGrid1->setColumnWidth(kestrova::critNameCol, StringGrid1->width() - 85);
    StringGrid1->setColumnWidth(kestrova::critTypeCol, 35);
    StringGrid1->setColumnWidth(kestrova::critWeightCol, weightColumnWidth);
    Panel1->setGeometry(0, h - panelHeight, w, panelHeight);
    const int gap = std::max((w - 3 * buttonWidth) / 4, 0);
    const QPushButton* upper[] = {BitBtn5, BitBtn4, BitBtn6};
    const QPushButton* lower[] = {BitBtn1, BitBtn3, BitBtn2};
    for (int i = 0; i < 3; ++i) {
        const_cast<QPushButton*>(upper[i])->move(gap + i * (buttonWidth + gap), 6);
        const_cast<QPushButton*>(lower[i])->move(gap + i * (buttonWidth + gap), 38);
    }
    if (TypeBox->isVisible()) {
        TypeBox->hide();
        if (StringGrid1->rowCount() > 0)
            makeSoleCurrentCell(StringGrid1, StringGrid1->currentRow(), kestrova::critNameCol);
    }
}

void CriteriaEditor::StringGrid1SetEditText(int row, int column, const QString& text) {
    session_.task.criteria.setCell(row, column, coreTextChecked(text));
    registerEdit(row, column);
}

void CriteriaEditor::registerEdit(int row, int column) {
    EditCol = column;
    EditRow = row;
    Timer1->start();
}

void CriteriaEditor::registerCurrentCell() {
    registerEdit(currentRow(), std::max(StringGrid1->currentColumn(), 0));
}

void CriteriaEditor::updateValuesButton() {
    const kestrova::StringGrid& table = session_.task.criteria;
    bool any = false;
    for (int r = 1; r < table.rowCount() && !any; ++r)
        any = !table.cell(r, kestrova::critNameCol).empty() ||
              !table.cell(r, kestrova::critTypeCol).empty();
    BitBtn3->setEnabled(any);
}

void CriteriaEditor::Timer1Timer() {
    book_.setEdited(EditRow, EditCol, session_.task.criteria.cell(EditRow, EditCol));
    BitBtn1->setEnabled(book_.check(EditRow) || book_.anyChanged());
    updateValuesButton();
    Timer1->stop();
}

void CriteriaEditor::StringGrid1SelectCell(int widgetRow, int column) {
    if (widgetRow < 0) return;
    if (column != kestrova::critTypeCol) {
        if (TypeBox->hasFocus()) StringGrid1->setFocus();
        TypeBox->hide();
        return;
    }
    {
        const QSignalBlocker blocker(TypeBox);
        TypeBox->setCurrentIndex(TypeBox->findText(StringGrid1->item(widgetRow, column)->text()));
    }
    ComboBox1Change();
    placeTypeBox();
    TypeBox->show();
    TypeBox->setFocus();
}

void CriteriaEditor::placeTypeBox() {
    if (StringGrid1->currentColumn() != kestrova::critTypeCol) return;
    const QRect cell = StringGrid1->visualRect(
        StringGrid1->model()->index(StringGrid1->currentRow(), kestrova::critTypeCol));
    if (!cell.isValid() || !StringGrid1->viewport()->rect().intersects(cell)) {
        TypeBox->hide();
        return;
    }
    TypeBox->move(cell.left() - 1, cell.top() - 1);
    if (!TypeBox->isVisible() && isVisible()) TypeBox->show();
}

void CriteriaEditor::ComboBox1Change() {
    TypeBox->setToolTip(typeHint(TypeBox->currentText()));
}

void CriteriaEditor::TypeBoxSelected(int) {
    ComboBox1Change();
    const int row = StringGrid1->currentRow();
    if (row < 0) return;
    {
        const QSignalBlocker blocker(StringGrid1);
        StringGrid1->item(row, kestrova::critTypeCol)->setText(TypeBox->currentText());
    }
    StringGrid1SetEditText(tableRowOf(row), kestrova::critTypeCol, TypeBox->currentText());
}

bool CriteriaEditor::CommitRow(int row) {
    return commitRows(row, row);
}

bool CriteriaEditor::commitRows(int first, int last) {
    const kestrova::CriteriaRowsCommit outcome =
        kestrova::commitCriterionRows(session_.task, book_, first, last);
    for (int removed : outcome.rulesRemoved)
        dialogs().information(this, qtText(kestrova::removedRulesMessage(removed)));
    if (outcome.ok) return true;
    const kestrova::CriterionRowCheck& check = outcome.check;
    makeCurrent(outcome.row, check.column);
    if (check.warning)
        dialogs().warning(this, messageText(check.message));
    else
        dialogs().information(this, messageText(check.message));
    if (check.column != kestrova::critTypeCol) StringGrid1->setFocus();
    return false;
}

void CriteriaEditor::BitBtn1Click() {
    kestrova::Task& task = session_.task;
    kestrova::dropEmptyRows(task.criteria, book_, 1, 2, 2);
    refreshTable();
    if (!commitRows(1, task.criteria.rowCount() - 1)) return;
    BitBtn1->setEnabled(false);
    book_.clearChanged();
}

void CriteriaEditor::N3Click() {
    kestrova::StringGrid& table = session_.task.criteria;
    if (table.rowCount() - 1 >= kestrova::maxCriteria) {
        dialogs().information(this, messageText(kestrova::tooManyCriteriaMessage()));
        return;
    }
    table.setRowCount(table.rowCount() + 1);
    refreshTable();
    makeCurrent(table.rowCount() - 1, kestrova::critNameCol);
}

void CriteriaEditor::Delete1Click() {
    kestrova::Task& task = session_.task;
    if (task.criteria.rowCount() == 2 &&
        task.criteria.cell(currentRow(), kestrova::critNameCol).empty())
        return;
    const RowRange rows = selectedRows(StringGrid1);
    if (!dialogs().confirm(this, qtText(kestrova::deleteCriteriaQuestion(rows.count)))) return;
    const int first = tableRowOf(rows.first);
    for (int r = first; r < first + rows.count; ++r) {
        const std::string& name = book_.committed(r)[kestrova::critNameCol];
        if (name.empty()) continue;
        const int removed = kestrova::deleteCriterionRecord(task, name);
        if (removed > 0)
            dialogs().information(this, qtText(kestrova::removedRulesMessage(removed)));
    }
    kestrova::removeEditedRows(task.criteria, book_, first, rows.count, 2);
    kestrova::removeComparisonRows(task.comparisons, first, rows.count, task.criteria.rowCount());
    refreshTable();
    makeCurrent(std::min(first, task.criteria.rowCount() - 1), kestrova::critNameCol);
    registerCurrentCell();
}

void CriteriaEditor::BitBtn2Click() {
    if (BitBtn1->isEnabled() && dialogs().confirm(this, QStringLiteral("Применить изменения?"))) {
        BitBtn1Click();
        if (BitBtn1->isEnabled()) return;
    }
    Timer1->stop();
    kestrova::rebuildFromCommitted(session_.task.criteria, book_, 1, 2);
    refreshTable();
    TypeBox->hide();
    KestrovaWindow::reject();
}

void CriteriaEditor::BitBtn3Click() {
    kestrova::Task& task = session_.task;
    if (task.alternatives.cell(0, 0).empty()) {
        dialogs().information(this, QStringLiteral("Альтернативы не определены"));
        return;
    }
    const int row = currentRow();
    if (!CommitRow(row)) return;
    registerCurrentCell();
    kestrova::crit* criterion = editedCriterion();
    const std::string& name = task.criteria.cell(row, kestrova::critNameCol);
    const std::string& type = task.criteria.cell(row, kestrova::critTypeCol);
    if (!criterion || name.empty() || type.size() != 1) return;
    emit valuesRequested(criterion, type[0]);
}

void CriteriaEditor::N4Click() {
    kestrova::Task& task = session_.task;
    kestrova::dropEmptyRows(task.criteria, book_, 1, 2, 2);
    refreshTable();
    kestrova::sizeComparisonMatrix(task.comparisons, task.criteria);

    emit weightsRequested();

    refreshTable();
    makeCurrent(currentRow(), kestrova::critWeightCol);
    for (int r = 1; r < task.criteria.rowCount(); ++r) {
        book_.setEdited(r, kestrova::critWeightCol, task.criteria.cell(r, kestrova::critWeightCol));
        book_.check(r);
    }
    BitBtn1->setEnabled(book_.anyChanged());
    updateValuesButton();
}

bool CriteriaEditor::tableKey(int key) {
    const int row = StringGrid1->currentRow();
    const int column = StringGrid1->currentColumn();
    switch (key) {
    case Qt::Key_Escape:
        BitBtn2Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (column == kestrova::critNameCol)
            makeSoleCurrentCell(StringGrid1, row, kestrova::critTypeCol);
        else if (row + 1 < StringGrid1->rowCount())
            makeSoleCurrentCell(StringGrid1, row + 1, kestrova::critNameCol);
        return true;
    case Qt::Key_Insert: {
        const RowRange rows = selectedRows(StringGrid1);
        const int last = std::min(rows.first + rows.count, StringGrid1->rowCount() - 1);
        selectRowRange(StringGrid1, rows.first, last);
        return true;
    }
    default:
        return false;
    }
}

bool CriteriaEditor::typeBoxKey(int key) {
    const int row = StringGrid1->currentRow();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        StringGrid1->setFocus();
        makeSoleCurrentCell(StringGrid1, row, kestrova::critWeightCol);
        StringGrid1->editItem(StringGrid1->item(row, kestrova::critWeightCol));
        return true;
    case Qt::Key_Right:
        StringGrid1->setFocus();
        makeSoleCurrentCell(StringGrid1, row, kestrova::critWeightCol);
        return true;
    case Qt::Key_Left:
        StringGrid1->setFocus();
        makeSoleCurrentCell(StringGrid1, row, kestrova::critNameCol);
        return true;
    case Qt::Key_Up:
        if (row > 0) makeSoleCurrentCell(StringGrid1, row - 1, kestrova::critTypeCol);
        return true;
    case Qt::Key_Down:
        if (row + 1 < StringGrid1->rowCount())
            makeSoleCurrentCell(StringGrid1, row + 1, kestrova::critTypeCol);
        return true;
    case Qt::Key_Space:
        TypeBox->showPopup();
        return true;
    case Qt::Key_Escape:
        BitBtn2Click();
        return true;
    default:
        return false;
    }
}

bool CriteriaEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == StringGrid1 && tableKey(key)) return true;
        if (watched == TypeBox && typeBoxKey(key)) return true;
    }
    return KestrovaWindow::eventFilter(watched, event);
}
