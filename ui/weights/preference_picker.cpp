/*
 * Shows a frameless tool window beside the weights window with a 9-step preference scale: row k
 * holds k in the first column and 1/k in the second, and the row header names the odd steps. Enter
 * or a double-click in the scale sends the chosen cell's text and the other column's text in the
 * same row to WeightsWindow::writePreference, then returns the focus to the matrix. Each time the
 * window is shown, it is placed just right of the weights window with their bottoms aligned, and
 * its first cell becomes current.
 */
#include "ui/weights/preference_picker.h"

#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/weights/weights_window.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int scaleSteps = 9;
// 80 pixels is the width of both data columns, the row header and the corner title.
constexpr int columnWidth = 80;
// 18 pixels is the height of the column header, each scale row and the corner title.
constexpr int rowHeight = 18;

// The labels of the scale rows 1 to 9; the even steps carry none.
QString stepLabel(int step) {
    switch (step) {
    case 1:
        return QStringLiteral("Нет");
    case 3:
        return QStringLiteral("Слабое");
    case 5:
        return QStringLiteral("Предпочтение");
    case 7:
        return QStringLiteral("Сильное");
    case 9:
        return QStringLiteral("Полное");
    default:
        return {};
    }
}

} // namespace

PreferencePicker::PreferencePicker(Session& session, WeightsWindow& weights)
    : KestrovaWindow(session, &weights), weightsWindow_(weights) {
    setObjectName(QStringLiteral("Form17"));
    // A frameless tool window has no title bar of its own, so showEvent places it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(247, 194);
    buildScaleTable();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaleTable_);
    fillScale();
}

void PreferencePicker::buildScaleTable() {
    scaleTable_ = new QTableWidget(scaleSteps, 2, this);
    scaleTable_->setObjectName(QStringLiteral("StringGrid1"));
    scaleTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    scaleTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    scaleTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scaleTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scaleTable_->horizontalHeader()->setDefaultSectionSize(columnWidth);
    scaleTable_->horizontalHeader()->setFixedHeight(rowHeight);
    scaleTable_->verticalHeader()->setDefaultSectionSize(rowHeight);
    scaleTable_->verticalHeader()->setFixedWidth(columnWidth);
    scaleTable_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFixedBase(scaleTable_, QColor(192, 192, 192));
    // The filter lets Enter in the table choose the current step.
    scaleTable_->installEventFilter(this);
    // A double-click has first made the clicked cell current, so choosePreference reads that cell.
    connect(scaleTable_, &QTableWidget::cellDoubleClicked, this, [this] { choosePreference(); });
}

// Column 1 row k holds k, column 2 its reciprocal "1/k" ("1" in row 1).
void PreferencePicker::fillScale() {
    // The row labels are 80 pixels wide: their texts take a font in which the longest fits
    // beside the header's margins.
    const int margin =
        scaleTable_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, scaleTable_);
    const QFont labelFont =
        fittedFont(scaleTable_->font(), {QStringLiteral("Предпочтение")}, columnWidth - 2 * margin);
    scaleTable_->verticalHeader()->setFont(labelFont);
    addCornerTitle(labelFont);
    QStringList rowLabels;
    for (int step = 1; step <= scaleSteps; ++step) {
        rowLabels << stepLabel(step);
        const QString forward = QString::number(step);
        // Step 1 gives "1" in both columns; step 4 gives "4" and "1/4".
        const QString backward = step == 1 ? forward : QStringLiteral("1/") + forward;
        for (int col = 0; col < 2; ++col) {
            auto* item = new QTableWidgetItem(col == 0 ? forward : backward);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            scaleTable_->setItem(step - 1, col, item);
        }
    }
    scaleTable_->setVerticalHeaderLabels(rowLabels);
    // The column titles start empty.
    setColumnTitles({}, {});
}

// "Предпочтение" over the row labels, in the header corner.
void PreferencePicker::addCornerTitle(const QFont& font) {
    // The disabled corner button is covered by a label of the same size as one header cell, 80 by
    // 18 pixels.
    scaleTable_->setCornerButtonEnabled(false);
    auto* corner = new QLabel(QStringLiteral("Предпочтение"), scaleTable_);
    corner->setFont(font);
    corner->setAlignment(Qt::AlignCenter);
    corner->setGeometry(0, 0, columnWidth, rowHeight);
}

void PreferencePicker::setColumnTitles(const QString& forward, const QString& backward) {
    scaleTable_->setHorizontalHeaderLabels({forward, backward});
}

void PreferencePicker::focusScale() {
    scaleTable_->setFocus();
}

void PreferencePicker::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    const QRect frame = weightsWindow_.frameGeometry();
    // The left edge goes one pixel past the weights window's frame, and the bottom edges line up.
    move(frame.left() + frame.width(), frame.bottom() + 1 - height());
    // Every showing starts at step 1 in the first column.
    scaleTable_->setCurrentCell(0, 0);
}

// The chosen step into the matrix cell above the diagonal, its reciprocal into the mirror; the
// keyboard goes back to the matrix either way.
void PreferencePicker::choosePreference() {
    const int row = scaleTable_->currentRow();
    const int col = scaleTable_->currentColumn();
    // The value 1 - col picks the other column: column 0 writes k with mirror 1/k, and column 1
    // writes 1/k with mirror k. For example, row 3, column 1 writes "1/3" and "3". Nothing is
    // written while no cell is current, but the focus returns to the matrix either way.
    if (row >= 0 && col >= 0)
        weightsWindow_.writePreference(coreTextChecked(scaleTable_->item(row, col)->text()),
                                       coreTextChecked(scaleTable_->item(row, 1 - col)->text()));
    weightsWindow_.focusMatrix();
}

// Enter in the scale chooses its current step.
bool PreferencePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scaleTable_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter are taken here, so the table does not also handle them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choosePreference();
            return true;
        }
    }
    return KestrovaWindow::eventFilter(watched, event);
}

void PreferencePicker::reject() {
    // Esc or a close request on the picker closes the weights window while that window is shown;
    // otherwise the picker only hides itself.
    if (weightsWindow_.isVisible())
        weightsWindow_.reject();
    else
        hide();
}

void PreferencePicker::keyPressEvent(QKeyEvent* event) {
    // Keys that closeLaterOnEscape does not take go on to the base handling.
    if (!closeLaterOnEscape(event)) KestrovaWindow::keyPressEvent(event);
}
