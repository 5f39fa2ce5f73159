#include "ui/weights/weights_window.h"

#include "model/codepage.h"
#include "model/weights.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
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

const QColor silver(192, 192, 192);
const QColor teal(0, 128, 128);
constexpr int defaultColumnWidth = 30;
constexpr int rowHeight = 18;
constexpr int narrowColumnWidth = 35;
constexpr int gridLineWidth = 1;

} // namespace

WeightsWindow::WeightsWindow(Session& session, QWidget* parent)
    : WindowWithCompanion(session, parent) {
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("Вычисление весов критериев"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(370, 320);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, silver);
    grid_->setPalette(palette);
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { updatePickerTitles(); });

    panel_ = new QWidget(this);
    panel_->setFixedHeight(41);
    closeButton_ = new QPushButton(QStringLiteral("&Закрыть"), panel_);
    closeButton_->setObjectName(QStringLiteral("BitBtn1"));
    closeButton_->setAutoDefault(false);
    computeButton_ = new QPushButton(QStringLiteral("&Вычислить веса"), panel_);
    computeButton_->setObjectName(QStringLiteral("BitBtn2"));
    computeButton_->setAutoDefault(false);
    connect(closeButton_, &QPushButton::clicked, this, &WeightsWindow::reject);
    connect(computeButton_, &QPushButton::clicked, this, [this] { computeAndWriteWeights(false); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    layout->addWidget(panel_);
    matrixChanged_ = false;
    picker_ = new PreferencePicker(session, *this);
    attachCompanion(picker_);
}

int WeightsWindow::currentMatrixRow() const {
    return grid_->currentRow() + 1;
}
int WeightsWindow::currentMatrixCol() const {
    return grid_->currentColumn() + 1;
}

void WeightsWindow::writePreference(const std::string& cell, const std::string& mirror) {
    const int i = currentMatrixRow();
    const int j = currentMatrixCol();
    if (i < 1 || i >= j) return;
    kestrova::StringGrid& matrix = session_.task.comparisons;
    matrix.setCell(i, j, cell);
    matrix.setCell(j, i, mirror);
    paintCell(i, j);
    paintCell(j, i);
    matrixChanged_ = true;
}

void WeightsWindow::focusMatrix() {
    activateWindow();
    grid_->setFocus();
}

void WeightsWindow::fillMatrix() {
    const kestrova::StringGrid& matrix = session_.task.comparisons;
    const int n = std::max(0, matrix.rowCount() - 1);
    grid_->clear();
    grid_->setRowCount(n);
    grid_->setColumnCount(n);
    QStringList labels;
    for (int i = 1; i <= n; ++i)
        labels << qtText(matrix.cell(0, i));
    grid_->setHorizontalHeaderLabels(labels);
    labels.clear();
    for (int i = 1; i <= n; ++i)
        labels << qtText(matrix.cell(i, 0));
    grid_->setVerticalHeaderLabels(labels);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            paintCell(i, j);
}

// Cells on and below the diagonal are teal: they are not for input.
void WeightsWindow::paintCell(int row, int col) {
    auto* item = new QTableWidgetItem(qtText(session_.task.comparisons.cell(row, col)));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setBackground(row >= col ? teal : silver);
    grid_->setItem(row - 1, col - 1, item);
}

void WeightsWindow::showEvent(QShowEvent* event) {
    WindowWithCompanion::showEvent(event);
    fillMatrix();
    grid_->setFocus();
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
    if (isVisible() && picker_->isVisible()) layoutWindow();
}

// Column widths after the matrix width, the picker beside the window, the buttons spread.
void WeightsWindow::layoutWindow() {
    const int rows = grid_->rowCount() + 1;
    const int width = grid_->width();
    int columnWidth = narrowColumnWidth;
    bool narrow = std::lround(static_cast<double>(width) / rows) < 36;
    if (!narrow)
        columnWidth = static_cast<int>(std::lround((width - 2.0 * gridLineWidth - 20) / rows)) - 1;
    grid_->setHorizontalScrollBarPolicy(narrow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    grid_->verticalHeader()->setFixedWidth(columnWidth);
    for (int c = 0; c < grid_->columnCount(); ++c)
        grid_->setColumnWidth(c, c == grid_->columnCount() - 1 && !narrow ? columnWidth - 1
                                                                          : columnWidth);

    picker_->move(frameGeometry().left() + frameGeometry().width(),
                  frameGeometry().top() + frameGeometry().height() - picker_->height() - 2);

    const int gap = (panel_->width() - closeButton_->width() - computeButton_->width()) / 4;
    const int top = (panel_->height() - closeButton_->height()) / 2;
    closeButton_->move(gap, top);
    computeButton_->move(panel_->width() - gap - computeButton_->width(), top);
}

// The picker's column titles name the pair of a cell above the diagonal, "Ki над Kj".
void WeightsWindow::updatePickerTitles() {
    const int i = currentMatrixRow();
    const int j = currentMatrixCol();
    if (i < 1 || i >= j) {
        picker_->setTitles({}, {});
        return;
    }
    const QString rowHeader = grid_->verticalHeaderItem(i - 1)->text();
    const QString colHeader = grid_->horizontalHeaderItem(j - 1)->text();
    picker_->setTitles(rowHeader + QStringLiteral(" над ") + colHeader,
                       colHeader + QStringLiteral(" над ") + rowHeader);
}

bool WeightsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentMatrixRow() >= 1 &&
            currentMatrixRow() < currentMatrixCol()) {
            activateCompanion();
            picker_->focusScale();
            return true;
        }
    }
    return WindowWithCompanion::eventFilter(watched, event);
}

void WeightsWindow::computeAndWriteWeights(bool fromClosing) {
    const kestrova::WeightsResult result = kestrova::computeWeights(session_.task.comparisons);
    if (!result.status.ok()) {
        if (result.emptyRow > 0) grid_->setCurrentCell(result.emptyRow - 1, result.emptyCol - 1);
        if (result.status.kind == kestrova::StatusKind::Incomplete)
            dialogs().information(this, messageText(result.status.message));
        else
            dialogs().error(this, messageText(result.status.message));
        return;
    }
    kestrova::writeWeights(session_.task.criteria, result);
    const std::string message = kestrova::consistencyMessage(result);
    if (!message.empty()) {
        if (!result.ratioTooHigh) {
            dialogs().information(this, messageText(message));
        } else if (!dialogs().warningYesNo(this, messageText(message))) {
            kestrova::clearWeights(session_.task.criteria);
            return;
        }
    }
    matrixChanged_ = false;
    if (!fromClosing) reject();
}

void WeightsWindow::reject() {
    if (matrixChanged_ && dialogs().confirm(this, QStringLiteral("Вычислить веса?")))
        computeAndWriteWeights(true);
    WindowWithCompanion::reject();
}

void WeightsWindow::keyPressEvent(QKeyEvent* event) {
    if (!closeLaterOnEscape(event)) WindowWithCompanion::keyPressEvent(event);
}
