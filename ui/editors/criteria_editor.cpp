/*
 * A window for editing the task's criteria grid. Row 0 of the grid holds the column titles and
 * rows 1 on hold one criterion each, with name, type and weight columns. Typed name and weight
 * cells go straight into session_.task.criteria and, through a change timer, into book_, which
 * enables Apply. The type cell cannot be typed into: a combo box laid over the current type cell
 * writes the chosen letter through the same storeTypedCell path. Apply, Values and Close commit
 * rows through commitCriterionRows, which checks each row, updates the criterion records and may
 * remove rules. Values and Weights hand off through the valuesRequested and weightsRequested
 * signals, and the window rereads the table after a weights request.
 */
#include "ui/editors/criteria_editor.h"

#include "model/base/codepage.h"
#include "model/editing/criteria_edit.h"
#include "model/evaluation/weights.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/value_table.h"
#include "ui/editors/editor_table.h"
#include "ui/session/session.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace {
// Three buttons per row; resizeEvent spaces them using this width.
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 25;
constexpr int weightColumnWidth = 26;
constexpr int cellIndent = 2; // cells are drawn 2 pixels in from their left and top edges

// The widget shows table rows from 1 on: widget row i is table row i + 1.
int tableRowOf(int widgetRow) {
    // Row 0 of the table is shown as the header, so widget rows are shifted by one.
    return widgetRow + 1;
}
int widgetRowOf(int tableRow) {
    return tableRow - 1;
}

// Tooltip for the type box; any other text, including an empty one, gives no tooltip.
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
        // Clearing the text keeps the style from drawing its own, elided copy; the text is drawn
        // below, unelided.
        cell.text.clear();
        const QWidget* widget = cell.widget;
        // With no widget in the option, the application style draws the cell.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        painter->save();
        painter->setClipRect(cell.rect);
        painter->setFont(cell.font);
        // Disabled cells use the disabled colours, and selected cells the highlighted text colour.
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
    // The style draws only the section frame; the title is drawn here, centred in the rect less
    // its last pixel column.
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
        // The width is the title plus one pixel, with none of the style's padding, so " Вес" fits
        // the 26-pixel column.
        return {fontMetrics().horizontalAdvance(sectionText(logicalIndex)) + 1, size.height()};
    }

  private:
    QString sectionText(int logicalIndex) const {
        // Without a model the section has no title.
        return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    }
};
} // namespace

CriteriaEditor::CriteriaEditor(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form3"));
    setUpEditorWindow(this, QStringLiteral("Критерии"), {250, 200}, {330, 360});
    // The type box is a child of the table's viewport, and the menu attaches to the table, so the
    // table is built first.
    buildTable();
    buildTypeBox();
    buildButtons();
    buildMenu();
    changeTimer_ = makeChangeTimer(this);
    connect(changeTimer_, &QTimer::timeout, this, &CriteriaEditor::checkChanges);
}

void CriteriaEditor::buildTable() {
    // The widget starts with one row and three columns; refreshTable sets the rows from the model.
    criteriaTable_ = new QTableWidget(1, 3, this);
    criteriaTable_->setObjectName(QStringLiteral("StringGrid1"));
    criteriaTable_->setHorizontalHeader(new CriteriaHeader(criteriaTable_));
    // The weight column is 26 pixels wide: its font is one in which a weight of 100 and the
    // column's title fit.
    criteriaTable_->setFont(
        fittedFont(font(), {{QStringLiteral("100"), weightColumnWidth - cellIndent - 1},
                            {QStringLiteral(" Вес"), weightColumnWidth - 1}}));
    setUpEditorTable(criteriaTable_, new CriteriaCellDelegate(criteriaTable_),
                     [this](int row, int column, const QString& text) {
                         // The widget row is turned into a table row, because row 0 of the table
                         // is the header.
                         storeTypedCell(tableRowOf(row), column, text);
                     });
    connect(criteriaTable_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { followCurrentCell(row, column); });
    // A double-click opens the values of the row's criterion and nothing else: it does not
    // open the name or weight cell for typing (typing, or F2, does).
    criteriaTable_->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    connect(criteriaTable_, &QTableWidget::cellDoubleClicked, this, [this] { openValues(); });
    // Scrolling moves the type box along with its cell, or hides it.
    connect(criteriaTable_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeTypeBox(); });
    criteriaTable_->installEventFilter(this);
}

void CriteriaEditor::buildTypeBox() {
    typeBox_ = new QComboBox(criteriaTable_->viewport());
    typeBox_->setObjectName(QStringLiteral("TypeBox"));
    // The empty first item stands for a row without a type.
    typeBox_->addItems({QString(), QStringLiteral("В"), QStringLiteral("Г"), QStringLiteral("Ч")});
    typeBox_->setPalette(criteriaTable_->palette());
    typeBox_->resize(38, typeBox_->sizeHint().height());
    typeBox_->hide();
    typeBox_->installEventFilter(this);
    // Only choices made by the user reach chooseType; followCurrentCell blocks the box's signals
    // while it syncs the box to the cell.
    connect(typeBox_, &QComboBox::currentIndexChanged, this, &CriteriaEditor::chooseType);
}

void CriteriaEditor::buildButtons() {
    buttonPanel_ = new QWidget(this);
    applyButton_ = editorButton(buttonPanel_, "BitBtn1", QStringLiteral("&Применить"));
    closeButton_ = editorButton(buttonPanel_, "BitBtn2", QStringLiteral("&Закрыть"));
    valuesButton_ = editorButton(buttonPanel_, "BitBtn3", QStringLiteral("Вв&ести значения"));
    addButton_ = editorButton(buttonPanel_, "BitBtn5", QStringLiteral("Добавить"));
    deleteButton_ = editorButton(buttonPanel_, "BitBtn4", QStringLiteral("Удалить"));
    weightsButton_ = editorButton(buttonPanel_, "BitBtn6", QStringLiteral("Вычислить веса"));
    applyButton_->setEnabled(false);
    // Values stays disabled until showEvent or checkChanges finds a criterion.
    valuesButton_->setEnabled(false);
    // The buttons keep their width (three in a row fit the window's first width); their
    // captions take a font in which the longest fits beside the button's margins.
    const QString longest = QStringLiteral("Ввести значения");
    // The padding the style puts around a caption. Example: a hint of 130 for a 110-pixel text
    // gives 20, so the three captions must fit 80 pixels.
    const int margins =
        valuesButton_->sizeHint().width() - valuesButton_->fontMetrics().horizontalAdvance(longest);
    const QFont captionFont =
        fittedFont(buttonPanel_->font(),
                   {longest, QStringLiteral("Вычислить веса"), QStringLiteral("Применить")},
                   buttonWidth - margins);
    for (QPushButton* b :
         {applyButton_, closeButton_, valuesButton_, addButton_, deleteButton_, weightsButton_}) {
        b->setFont(captionFont);
        // The size stays fixed whatever width the fitted font gives.
        b->setFixedSize(buttonWidth, buttonHeight);
    }
    connect(applyButton_, &QPushButton::clicked, this, &CriteriaEditor::applyChanges);
    connect(closeButton_, &QPushButton::clicked, this, &CriteriaEditor::closeWindow);
    connect(valuesButton_, &QPushButton::clicked, this, &CriteriaEditor::openValues);
    connect(addButton_, &QPushButton::clicked, this, &CriteriaEditor::addCriterion);
    connect(deleteButton_, &QPushButton::clicked, this, &CriteriaEditor::deleteCriteria);
    connect(weightsButton_, &QPushButton::clicked, this, &CriteriaEditor::computeWeights);
}

void CriteriaEditor::buildMenu() {
    const EditorMenu menu = makeEditorMenu(this);
    connect(menu.add, &QAction::triggered, this, &CriteriaEditor::addCriterion);
    connect(menu.remove, &QAction::triggered, this, &CriteriaEditor::deleteCriteria);
    menu.menu->addSeparator()->setObjectName(QStringLiteral("N2"));
    QAction* weights =
        menu.menu->addAction(QStringLiteral("Веса"), this, &CriteriaEditor::computeWeights);
    weights->setObjectName(QStringLiteral("N4"));
    attachContextMenu(criteriaTable_, menu.menu, {menu.add, menu.remove});
}

int CriteriaEditor::currentRow() const {
    // With no current row (-1) this gives table row 1.
    return tableRowOf(std::max(criteriaTable_->currentRow(), 0));
}

kestrova::crit* CriteriaEditor::editedCriterion() {
    // The record is found by the name as it stands in the current row; openValues checks the
    // result for null.
    return kestrova::findCriterion(
        session_.task, session_.task.criteria.cell(currentRow(), kestrova::critNameCol));
}

void CriteriaEditor::refreshTable() {
    const kestrova::StringGrid& table = session_.task.criteria;
    QStringList headers;
    for (int c = 0; c < table.colCount(); ++c)
        headers << qtText(table.cell(0, c));
    criteriaTable_->setHorizontalHeaderLabels(headers);
    showGrid(criteriaTable_, table, 1);
    // The table's signals are blocked while the flags and alignment change, so its listeners do
    // not see these changes.
    const QSignalBlocker blocker(criteriaTable_);
    for (int r = 0; r < criteriaTable_->rowCount(); ++r) {
        QTableWidgetItem* type = criteriaTable_->item(r, kestrova::critTypeCol);
        // Type cells never open for typing; only the type box changes them.
        type->setFlags(type->flags() & ~Qt::ItemIsEditable);
        type->setTextAlignment(Qt::AlignCenter);
    }
}

void CriteriaEditor::makeCurrent(int row, int column) {
    makeSoleCurrentCell(criteriaTable_, widgetRowOf(row), column);
    // For the type column the focus stays where followCurrentCell puts it, in the box.
    if (column != kestrova::critTypeCol) criteriaTable_->setFocus();
}

void CriteriaEditor::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    refreshTable();
    book_.load(session_.task.criteria, 1);
    applyButton_->setEnabled(false);
    // Values is enabled when the first criterion row has a name.
    valuesButton_->setEnabled(!session_.task.criteria.cell(1, kestrova::critNameCol).empty());
    typeBox_->hide();
    makeCurrent(1, kestrova::critNameCol);
}

void CriteriaEditor::resizeEvent(QResizeEvent* event) {
    KestrovaWindow::resizeEvent(event);
    const int w = width(), h = height();
    criteriaTable_->setGeometry(0, 0, w, h - editorPanelHeight);
    // Example: a table 330 pixels wide gives a name column of 245.
    criteriaTable_->setColumnWidth(kestrova::critNameCol, criteriaTable_->width() - 85);
    criteriaTable_->setColumnWidth(kestrova::critTypeCol, 35);
    criteriaTable_->setColumnWidth(kestrova::critWeightCol, weightColumnWidth);
    buttonPanel_->setGeometry(0, h - editorPanelHeight, w, editorPanelHeight);
    // The gap never goes below 0, so a window narrower than three buttons does not move them left
    // of the edge. Example: w = 330 gives gap = 7 and buttons at x = 7, 114, 221.
    const int gap = std::max((w - 3 * buttonWidth) / 4, 0);
    QPushButton* const upper[] = {addButton_, deleteButton_, weightsButton_};
    QPushButton* const lower[] = {applyButton_, valuesButton_, closeButton_};
    for (int i = 0; i < 3; ++i) {
        upper[i]->move(gap + i * (buttonWidth + gap), 6);
        lower[i]->move(gap + i * (buttonWidth + gap), 38);
    }
    // The column widths have just changed, so the box's position is stale. Moving the current cell
    // to the name column keeps the box hidden until the user returns to the type cell.
    if (typeBox_->isVisible()) {
        typeBox_->hide();
        if (criteriaTable_->rowCount() > 0)
            makeSoleCurrentCell(criteriaTable_, criteriaTable_->currentRow(),
                                kestrova::critNameCol);
    }
}

// Here row is a table row, not a widget row.
void CriteriaEditor::storeTypedCell(int row, int column, const QString& text) {
    session_.task.criteria.setCell(row, column, coreTextChecked(text));
    registerEdit(row, column);
}

void CriteriaEditor::registerEdit(int row, int column) {
    editedColumn_ = column;
    editedRow_ = row;
    changeTimer_->start();
}

void CriteriaEditor::registerCurrentCell() {
    // With no current column, column 0 is used.
    registerEdit(currentRow(), std::max(criteriaTable_->currentColumn(), 0));
}

void CriteriaEditor::updateValuesButton() {
    const kestrova::StringGrid& table = session_.task.criteria;
    bool any = false;
    // Values is enabled while any row has a name or a type.
    for (int r = 1; r < table.rowCount() && !any; ++r)
        any = !table.cell(r, kestrova::critNameCol).empty() ||
              !table.cell(r, kestrova::critTypeCol).empty();
    valuesButton_->setEnabled(any);
}

void CriteriaEditor::checkChanges() {
    book_.setEdited(editedRow_, editedColumn_,
                    session_.task.criteria.cell(editedRow_, editedColumn_));
    applyButton_->setEnabled(book_.check(editedRow_) || book_.anyChanged());
    updateValuesButton();
    changeTimer_->stop();
}

void CriteriaEditor::followCurrentCell(int widgetRow, int column) {
    // -1 means no cell is current.
    if (widgetRow < 0) return;
    if (column != kestrova::critTypeCol) {
        // When the box had the focus it goes back to the table, so the keyboard keeps working
        // there.
        if (typeBox_->hasFocus()) criteriaTable_->setFocus();
        typeBox_->hide();
        return;
    }
    {
        const QSignalBlocker blocker(typeBox_);
        // A text not among the items gives index -1, which leaves the box with no current item.
        typeBox_->setCurrentIndex(
            typeBox_->findText(criteriaTable_->item(widgetRow, column)->text()));
    }
    updateTypeHint();
    placeTypeBox();
    typeBox_->show();
    // With the focus on the box, its key presses reach typeBoxKey.
    typeBox_->setFocus();
}

void CriteriaEditor::placeTypeBox() {
    if (criteriaTable_->currentColumn() != kestrova::critTypeCol) return;
    const QRect cell = criteriaTable_->visualRect(
        criteriaTable_->model()->index(criteriaTable_->currentRow(), kestrova::critTypeCol));
    // A cell scrolled out of the viewport hides the box.
    if (!cell.isValid() || !criteriaTable_->viewport()->rect().intersects(cell)) {
        typeBox_->hide();
        return;
    }
    // The box is shifted one pixel up and left, so it covers the cell's grid line.
    typeBox_->move(cell.left() - 1, cell.top() - 1);
    // Scrolling back shows the box again, but only while the window itself is shown.
    if (!typeBox_->isVisible() && isVisible()) typeBox_->show();
}

void CriteriaEditor::updateTypeHint() {
    typeBox_->setToolTip(typeHint(typeBox_->currentText()));
}

void CriteriaEditor::chooseType() {
    updateTypeHint();
    const int row = criteriaTable_->currentRow();
    if (row < 0) return;
    {
        const QSignalBlocker blocker(criteriaTable_);
        // The table's signals are blocked, so the model is written once, by storeTypedCell below,
        // and not again through the table's edit callback.
        criteriaTable_->item(row, kestrova::critTypeCol)->setText(typeBox_->currentText());
    }
    storeTypedCell(tableRowOf(row), kestrova::critTypeCol, typeBox_->currentText());
}

bool CriteriaEditor::commitRows(int first, int last) {
    // Table rows first to last are committed against book_. Each entry of rulesRemoved gets its
    // own message.
    const kestrova::CriteriaRowsCommit outcome =
        kestrova::commitCriterionRows(session_.task, book_, first, last);
    for (int removed : outcome.rulesRemoved)
        dialogs().information(this, qtText(kestrova::removedRulesMessage(removed)));
    if (outcome.ok) return true;
    const kestrova::CriterionRowCheck& check = outcome.check;
    // On failure the offending cell is made current before the message; returning false stops the
    // caller.
    makeCurrent(outcome.row, check.column);
    if (check.warning)
        dialogs().warning(this, messageText(check.message));
    else
        dialogs().information(this, messageText(check.message));
    // The dialog took the focus; it goes back to the table, except for the type column, where the
    // box keeps it.
    if (check.column != kestrova::critTypeCol) criteriaTable_->setFocus();
    return false;
}

void CriteriaEditor::applyChanges() {
    kestrova::Task& task = session_.task;
    kestrova::dropEmptyRows(task.criteria, book_, 1, 2, 2);
    refreshTable();
    // Rows 1 to the last are committed; a failure leaves Apply enabled for closeWindow to see.
    if (!commitRows(1, task.criteria.rowCount() - 1)) return;
    applyButton_->setEnabled(false);
    // After a successful commit, book_ holds no changes.
    book_.clearChanged();
}

void CriteriaEditor::addCriterion() {
    kestrova::StringGrid& table = session_.task.criteria;
    // The header row is not counted, so at most maxCriteria criteria fit.
    if (table.rowCount() - 1 >= kestrova::maxCriteria) {
        dialogs().information(this, messageText(kestrova::tooManyCriteriaMessage()));
        return;
    }
    table.setRowCount(table.rowCount() + 1);
    refreshTable();
    makeCurrent(table.rowCount() - 1, kestrova::critNameCol);
}

void CriteriaEditor::deleteCriteria() {
    kestrova::Task& task = session_.task;
    // With the header and one row whose name is empty there is nothing to delete, so no question
    // is asked.
    if (task.criteria.rowCount() == 2 &&
        task.criteria.cell(currentRow(), kestrova::critNameCol).empty())
        return;
    const RowRange rows = selectedRows(criteriaTable_);
    if (!dialogs().confirm(this, qtText(kestrova::deleteCriteriaQuestion(rows.count)))) return;
    const int first = tableRowOf(rows.first);
    for (int r = first; r < first + rows.count; ++r) {
        // Records go by the committed name; a row never applied has none and is skipped.
        const std::string& name = book_.committed(r)[kestrova::critNameCol];
        if (name.empty()) continue;
        // The returned count is the number of rules deleted along with the record; a message
        // follows only when there were any.
        const int removed = kestrova::deleteCriterionRecord(task, name);
        if (removed > 0)
            dialogs().information(this, qtText(kestrova::removedRulesMessage(removed)));
    }
    kestrova::removeEditedRows(task.criteria, book_, first, rows.count, 2);
    // The comparison rows of the deleted criteria go as well, sized to the criteria that remain.
    kestrova::removeComparisonRows(task.comparisons, first, rows.count, task.criteria.rowCount());
    refreshTable();
    // The current row is kept within the table. Example: deleting table rows 3–4 of rows 1–4
    // leaves 3 rows, so the current row becomes min(3, 2) = 2.
    makeCurrent(std::min(first, task.criteria.rowCount() - 1), kestrova::critNameCol);
    // Passing the current cell to the timer makes checkChanges re-evaluate Apply after the
    // deletion.
    registerCurrentCell();
}

void CriteriaEditor::closeWindow() {
    if (changeTimer_->isActive()) checkChanges(); // the last typing counts for the question
    if (applyButton_->isEnabled() &&
        dialogs().confirm(this, QStringLiteral("Применить изменения?"))) {
        applyChanges();
        if (applyButton_->isEnabled()) return;
    }
    changeTimer_->stop();
    // The table goes back to the committed rows and is hidden only after being rebuilt and
    // redrawn, with the type box hidden too.
    kestrova::rebuildFromCommitted(session_.task.criteria, book_, 1, 2);
    refreshTable();
    typeBox_->hide();
    KestrovaWindow::reject();
}

void CriteriaEditor::openValues() {
    kestrova::Task& task = session_.task;
    // An empty first alternative means no alternatives are defined.
    if (task.alternatives.cell(0, 0).empty()) {
        dialogs().information(this, QStringLiteral("Альтернативы не определены"));
        return;
    }
    const int row = currentRow();
    // The current row is committed first, so its record matches the name and type shown; if the
    // row fails its check, nothing opens.
    if (!commitRows(row, row)) return;
    // Passing the current cell to the timer makes checkChanges re-evaluate Apply after the commit.
    registerCurrentCell();
    kestrova::crit* criterion = editedCriterion();
    const std::string& name = task.criteria.cell(row, kestrova::critNameCol);
    const std::string& type = task.criteria.cell(row, kestrova::critTypeCol);
    // Values open only for a named criterion whose type is a single character, which is passed on
    // as that character.
    if (!criterion || name.empty() || type.size() != 1) return;
    emit valuesRequested(criterion, type[0]);
}

void CriteriaEditor::computeWeights() {
    kestrova::Task& task = session_.task;
    kestrova::dropEmptyRows(task.criteria, book_, 1, 2, 2);
    refreshTable();
    // Blank rows go first, and the comparison matrix is sized to the criteria that remain before
    // the request goes out.
    kestrova::sizeComparisonMatrix(task.comparisons, task.criteria);

    emit weightsRequested();

    // Directly connected handlers run before emit returns, so the table is reread here to show any
    // weights they wrote.
    refreshTable();
    makeCurrent(currentRow(), kestrova::critWeightCol);
    for (int r = 1; r < task.criteria.rowCount(); ++r) {
        // Each row's weight passes through book_, so new weights count as changes that need Apply.
        book_.setEdited(r, kestrova::critWeightCol, task.criteria.cell(r, kestrova::critWeightCol));
        book_.check(r);
    }
    applyButton_->setEnabled(book_.anyChanged());
    updateValuesButton();
}

// Returns true for the keys it consumes; every other key goes on to the table.
bool CriteriaEditor::tableKey(int key) {
    const int row = criteriaTable_->currentRow();
    const int column = criteriaTable_->currentColumn();
    switch (key) {
    case Qt::Key_Escape:
        // Closing may ask "Применить изменения?": the box is shown once the key's own
        // handling has ended, never from inside it.
        QMetaObject::invokeMethod(this, &CriteriaEditor::closeWindow, Qt::QueuedConnection);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the name column moves to the type column, which brings up the box. Elsewhere it
        // moves to the next row's name and stays put on the last row.
        if (column == kestrova::critNameCol)
            makeSoleCurrentCell(criteriaTable_, row, kestrova::critTypeCol);
        else if (row + 1 < criteriaTable_->rowCount())
            makeSoleCurrentCell(criteriaTable_, row + 1, kestrova::critNameCol);
        return true;
    case Qt::Key_Insert:
        growSelectionByOneRow(criteriaTable_);
        return true;
    default:
        return false;
    }
}

// Returns true for the keys it consumes; any other key goes to the box's own handling.
bool CriteriaEditor::typeBoxKey(int key) {
    const int row = criteriaTable_->currentRow();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        criteriaTable_->setFocus();
        makeSoleCurrentCell(criteriaTable_, row, kestrova::critWeightCol);
        // Enter goes on to the weight cell and opens it for typing at once.
        criteriaTable_->editItem(criteriaTable_->item(row, kestrova::critWeightCol));
        return true;
    case Qt::Key_Right:
        criteriaTable_->setFocus();
        makeSoleCurrentCell(criteriaTable_, row, kestrova::critWeightCol);
        return true;
    case Qt::Key_Left:
        criteriaTable_->setFocus();
        makeSoleCurrentCell(criteriaTable_, row, kestrova::critNameCol);
        return true;
    case Qt::Key_Up:
        // Up and Down stay in the type column, so the box follows to the new row.
        if (row > 0) makeSoleCurrentCell(criteriaTable_, row - 1, kestrova::critTypeCol);
        return true;
    case Qt::Key_Down:
        if (row + 1 < criteriaTable_->rowCount())
            makeSoleCurrentCell(criteriaTable_, row + 1, kestrova::critTypeCol);
        return true;
    case Qt::Key_Space:
        typeBox_->showPopup();
        return true;
    case Qt::Key_Escape:
        // Closing may ask "Применить изменения?": the box is shown once the key's own
        // handling has ended, never from inside it.
        QMetaObject::invokeMethod(this, &CriteriaEditor::closeWindow, Qt::QueuedConnection);
        return true;
    default:
        return false;
    }
}

// Both the table and the type box are watched; each is sent to its own key handler.
bool CriteriaEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == criteriaTable_ && tableKey(key)) return true;
        if (watched == typeBox_ && typeBoxKey(key)) return true;
    }
    return KestrovaWindow::eventFilter(watched, event);
}
