/*
 * Shows the session's comparison grid in a table, with grid row 0 and column 0 used as the names,
 * and keeps a preference picker against the window's right edge. layoutWindow fits the columns,
 * moves the picker and spreads the buttons on every show, resize and visible move. Picker choices
 * arrive through writePreference, which repaints both mirrored cells and sets matrixChanged_. A
 * computation whose ratio is accepted clears matrixChanged_; reject reads it to offer a
 * computation before closing.
 */
#include "ui/weights/weights_window.h"

#include "model/base/codepage.h"
#include "model/evaluation/weights.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/session/session.h"
#include "ui/weights/preference_picker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Silver is the table base and the colour of input cells; teal marks the cells on and below the
// diagonal.
const QColor silver(192, 192, 192);
const QColor teal(0, 128, 128);
constexpr int defaultColumnWidth = 30;
constexpr int rowHeight = 18;
constexpr int narrowColumnWidth = 35;
constexpr int gridLineWidth = 1;
constexpr int leastWidth = 370;
constexpr int leastHeight = 320;
constexpr int buttonSpacing = 4;

} // namespace

WeightsWindow::WeightsWindow(Session& session, QWidget* parent)
    : WindowWithCompanion(session, parent) {
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("Вычисление весов критериев"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Both builders must run before setMinimumSize, because narrowestButtonBar reads the button
    // widths they set.
    buildMatrixTable();
    buildButtonBar();
    setMinimumSize(std::max(leastWidth, narrowestButtonBar()), leastHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(matrixTable_);
    layout->addWidget(buttonBar_);
    matrixChanged_ = false;
    picker_ = new PreferencePicker(session, *this);
    attachCompanion(picker_);
}

void WeightsWindow::buildMatrixTable() {
    matrixTable_ = new QTableWidget(this);
    matrixTable_->setObjectName(QStringLiteral("StringGrid1"));
    // Cells are never edited in place; their text changes only through writePreference.
    matrixTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    matrixTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    matrixTable_->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth);
    matrixTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    matrixTable_->verticalHeader()->setDefaultSectionSize(rowHeight);
    matrixTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    matrixTable_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setFixedBase(matrixTable_, silver);
    // Routes the matrix's key presses through eventFilter below, where Enter is taken.
    matrixTable_->installEventFilter(this);
    // Each move of the current cell retitles the picker's columns, or clears the titles when the
    // cell is off the upper triangle.
    connect(matrixTable_, &QTableWidget::currentCellChanged, this,
            [this] { updatePickerTitles(); });
}

void WeightsWindow::buildButtonBar() {
    buttonBar_ = new QWidget(this);
    buttonBar_->setFixedHeight(41);
    closeButton_ = new QPushButton(QStringLiteral("&Закрыть"), buttonBar_);
    closeButton_->setObjectName(QStringLiteral("BitBtn1"));
    // With autoDefault off, focusing a button never makes it the dialog's default for Enter.
    closeButton_->setAutoDefault(false);
    computeButton_ = new QPushButton(QStringLiteral("&Вычислить веса"), buttonBar_);
    computeButton_->setObjectName(QStringLiteral("BitBtn2"));
    computeButton_->setAutoDefault(false);
    consistencyButton_ = new QPushButton(QStringLiteral("&Согласованность"), buttonBar_);
    consistencyButton_->setObjectName(QStringLiteral("ConsistencyButton"));
    consistencyButton_->setAutoDefault(false);
    connect(closeButton_, &QPushButton::clicked, this, &WeightsWindow::reject);
    connect(computeButton_, &QPushButton::clicked, this, [this] { computeAndWriteWeights(false); });
    connect(consistencyButton_, &QPushButton::clicked, this, &WeightsWindow::requestConsistency);
    // The tab order follows the left-to-right placement: close, consistency, compute.
    setTabOrder(closeButton_, consistencyButton_);
    setTabOrder(consistencyButton_, computeButton_);
    // The buttons sit outside any layout and are moved by hand in spreadButtons, so they take
    // their size hints here.
    for (QPushButton* button : {closeButton_, computeButton_, consistencyButton_})
        button->resize(button->sizeHint());
}

// The narrowest button bar in which "&Согласованность" fits between the other two buttons in
// its own font: a quarter of the free width stands outside each of them, so the half between
// them holds it with its spacing.
int WeightsWindow::narrowestButtonBar() const {
    // Example: consistency 120, close 80 and compute 110 give free = 2*(120+8) = 256 and a bar of
    // 446. spreadButtons then gives gap 64 and room 120, which is exactly the consistency width.
    const int free = 2 * (consistencyButton_->width() + 2 * buttonSpacing);
    return closeButton_->width() + computeButton_->width() + free;
}

int WeightsWindow::currentMatrixRow() const {
    // Table indices are one less than grid coordinates because grid row 0 and column 0 hold the
    // names.
    return matrixTable_->currentRow() + 1;
}

int WeightsWindow::currentMatrixColumn() const {
    return matrixTable_->currentColumn() + 1;
}

bool WeightsWindow::currentCellAboveDiagonal() const {
    const int row = currentMatrixRow();
    // row >= 1 rules out having no current cell, and row < col keeps the strict upper triangle.
    // For example, (1,3) passes, while (2,2) and (3,1) fail.
    return row >= 1 && row < currentMatrixColumn();
}

void WeightsWindow::writePreference(const std::string& cell, const std::string& mirror) {
    // Makes a call off the upper triangle do nothing, whatever the picker sends.
    if (!currentCellAboveDiagonal()) return;
    const int i = currentMatrixRow();
    const int j = currentMatrixColumn();
    kestrova::StringGrid& matrix = session_.task.comparisons;
    matrix.setCell(i, j, cell);
    matrix.setCell(j, i, mirror);
    // Both cells get fresh items, so the mirror cell's text and colours are refreshed as well.
    paintCell(i, j);
    paintCell(j, i);
    matrixChanged_ = true;
}

void WeightsWindow::showJudgement(int row, int col) {
    matrixTable_->setCurrentCell(row - 1, col - 1);
    matrixTable_->setFocus();
}

void WeightsWindow::replaceJudgement(int row, int col, const std::string& cell,
                                     const std::string& mirror) {
    // Must run first, because writePreference writes at the current cell.
    showJudgement(row, col);
    writePreference(cell, mirror);
}

void WeightsWindow::focusMatrix() {
    activateWindow();
    matrixTable_->setFocus();
}

void WeightsWindow::fillMatrix() {
    const kestrova::StringGrid& matrix = session_.task.comparisons;
    // Grid row 0 holds the names. std::max keeps an empty grid from giving -1 rows.
    const int n = std::max(0, matrix.rowCount() - 1);
    // Drops the old items and labels before the table takes its new size.
    matrixTable_->clear();
    matrixTable_->setRowCount(n);
    matrixTable_->setColumnCount(n);
    QStringList labels;
    for (int i = 1; i <= n; ++i)
        labels << qtText(matrix.cell(0, i));
    matrixTable_->setHorizontalHeaderLabels(labels);
    labels.clear();
    for (int i = 1; i <= n; ++i)
        labels << qtText(matrix.cell(i, 0));
    matrixTable_->setVerticalHeaderLabels(labels);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            paintCell(i, j);
}

// Cells on and below the diagonal are teal: they are not for input.
void WeightsWindow::paintCell(int row, int col) {
    auto* item = new QTableWidgetItem(qtText(session_.task.comparisons.cell(row, col)));
    item->setTextAlignment(Qt::AlignCenter);
    // The flags leave out ItemIsEditable, so a cell can be selected but not edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const QColor background = row >= col ? teal : silver;
    item->setBackground(background);
    item->setForeground(textColourOn(background));
    matrixTable_->setItem(row - 1, col - 1, item);
}

void WeightsWindow::showEvent(QShowEvent* event) {
    WindowWithCompanion::showEvent(event);
    // Filling first lets fitColumns count the new columns and gives updatePickerTitles header
    // items to read.
    fillMatrix();
    matrixTable_->setFocus();
    if (const QScreen* screen = this->screen())
        setMaximumWidth(
            std::max(minimumWidth(), screen->availableGeometry().width() - picker_->width()));
    layoutWindow();
    updatePickerTitles();
}

void WeightsWindow::placeCompanion() {
    layoutWindow();
}

void WeightsWindow::resizeEvent(QResizeEvent* event) {
    WindowWithCompanion::resizeEvent(event);
    layoutWindow();
}

void WeightsWindow::moveEvent(QMoveEvent* event) {
    WindowWithCompanion::moveEvent(event);
    // Moves while hidden are skipped; the picker follows only while both windows are shown.
    if (isVisible() && picker_->isVisible()) layoutWindow();
}

void WeightsWindow::layoutWindow() {
    fitColumns();
    placePicker();
    spreadButtons();
}

// The columns share the matrix width; a matrix too narrow for that scrolls instead.
void WeightsWindow::fitColumns() {
    // The +1 counts the name column, which gets the same width through the vertical header.
    const int rows = matrixTable_->rowCount() + 1;
    const int width = matrixTable_->width();
    int columnWidth = narrowColumnWidth;
    const bool narrow = std::lround(static_cast<double>(width) / rows) < 36;
    if (!narrow)
        columnWidth = static_cast<int>(std::lround((width - 2.0 * gridLineWidth - 20) / rows)) - 1;
    matrixTable_->setHorizontalScrollBarPolicy(narrow ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    matrixTable_->verticalHeader()->setFixedWidth(columnWidth);
    const int last = matrixTable_->columnCount() - 1;
    for (int c = 0; c <= last; ++c)
        matrixTable_->setColumnWidth(c, c == last && !narrow ? columnWidth - 1 : columnWidth);
}

// The picker stands at the window's right edge, its bottom level with the window's.
void WeightsWindow::placePicker() {
    const QRect frame = frameGeometry();
    // frameGeometry includes the window frame, so left + width is just past the right edge of the
    // frame.
    picker_->move(frame.left() + frame.width(),
                  frame.top() + frame.height() - picker_->height() - 2);
}

// "&Закрыть" at the left, "&Вычислить веса" at the right, each a quarter of the free width in;
// "&Согласованность" centred between them (the window is never too narrow for it).
void WeightsWindow::spreadButtons() {
    // Example: a bar 446 wide with buttons of 80 and 110 gives a gap of 64.
    const int gap = (buttonBar_->width() - closeButton_->width() - computeButton_->width()) / 4;
    const int top = (buttonBar_->height() - closeButton_->height()) / 2;
    closeButton_->move(gap, top);
    computeButton_->move(buttonBar_->width() - gap - computeButton_->width(), top);
    placeConsistencyButton();
}

void WeightsWindow::placeConsistencyButton() {
    const int left = closeButton_->geometry().right() + 1 + buttonSpacing;
    const int room = computeButton_->geometry().left() - buttonSpacing - left;
    consistencyButton_->move(left + (room - consistencyButton_->width()) / 2, closeButton_->y());
}

// The picker's column titles name the pair of a cell above the diagonal, "Ki над Kj".
void WeightsWindow::updatePickerTitles() {
    if (!currentCellAboveDiagonal()) {
        picker_->setColumnTitles({}, {});
        return;
    }
    // The check above makes row and column at least 1, so both header items exist once fillMatrix
    // has set the labels.
    const QString rowHeader = matrixTable_->verticalHeaderItem(currentMatrixRow() - 1)->text();
    const QString colHeader = matrixTable_->horizontalHeaderItem(currentMatrixColumn() - 1)->text();
    picker_->setColumnTitles(rowHeader + QStringLiteral(" над ") + colHeader,
                             colHeader + QStringLiteral(" над ") + rowHeader);
}

// Enter on a cell above the diagonal hands the keyboard to the picker.
bool WeightsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == matrixTable_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentCellAboveDiagonal()) {
            activateCompanion();
            picker_->focusScale();
            // Consuming the key keeps the table from acting on Enter; other keys go to the base
            // filter.
            return true;
        }
    }
    return WindowWithCompanion::eventFilter(watched, event);
}

void WeightsWindow::computeAndWriteWeights(bool fromClosing) {
    const kestrova::WeightsResult result = kestrova::computeWeights(session_.task.comparisons);
    // On failure nothing is written and matrixChanged_ stays set.
    if (reportFailure(result)) return;
    kestrova::writeWeights(session_.task.criteria, result);
    // The weights are written and signalled before the consistency check, so a refused ratio
    // clears them and signals a second time.
    emit weightsWritten();
    if (!acceptConsistency(result)) return;
    matrixChanged_ = false;
    // When called from reject, closing is left to reject, so reject is not entered twice.
    if (!fromClosing) reject();
}

bool WeightsWindow::reportFailure(const kestrova::WeightsResult& result) {
    if (result.status.ok()) return false;
    // Turns the grid coordinates of the first empty cell into table indices.
    if (result.emptyRow > 0) matrixTable_->setCurrentCell(result.emptyRow - 1, result.emptyCol - 1);
    if (result.status.kind == kestrova::StatusKind::Incomplete)
        dialogs().information(this, messageText(result.status.message));
    else
        dialogs().error(this, messageText(result.status.message));
    return true;
}

void WeightsWindow::requestConsistency() {
    const kestrova::StringGrid& matrix = session_.task.comparisons;
    // One name row plus two criteria.
    if (matrix.rowCount() - 1 == 2) {
        dialogs().information(this, QStringLiteral("Для двух критериев оценки всегда согласованы"));
        return;
    }
    // The result is computed only to check the matrix and is then dropped.
    if (reportFailure(kestrova::computeWeights(matrix))) return;
    emit consistencyRequested();
}

bool WeightsWindow::acceptConsistency(const kestrova::WeightsResult& result) {
    const std::string message = kestrova::consistencyMessage(result);
    if (message.empty()) return true;
    // A ratio that is not too high is only reported, and the weights stay.
    if (!result.ratioTooHigh) {
        dialogs().information(this, messageText(message));
        return true;
    }
    // Yes keeps the weights; No clears them and signals the change.
    if (dialogs().warningYesNo(this, messageText(message))) return true;
    kestrova::clearWeights(session_.task.criteria);
    emit weightsWritten();
    return false;
}

void WeightsWindow::reject() {
    if (matrixChanged_ && dialogs().confirm(this, QStringLiteral("Вычислить веса?")))
        computeAndWriteWeights(true);
    WindowWithCompanion::reject();
}

void WeightsWindow::keyPressEvent(QKeyEvent* event) {
    // Esc is deferred by closeLaterOnEscape; other keys get the default handling.
    if (!closeLaterOnEscape(event)) WindowWithCompanion::keyPressEvent(event);
}
