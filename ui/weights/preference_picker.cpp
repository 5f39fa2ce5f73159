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
constexpr int columnWidth = 80;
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
    : KestrovaWindow(session, &weights), weights_(weights) {
    setObjectName(QStringLiteral("Form17"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(247, 194);

    grid_ = new QTableWidget(scaleSteps, 2, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->horizontalHeader()->setDefaultSectionSize(columnWidth);
    grid_->horizontalHeader()->setFixedHeight(rowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid_->verticalHeader()->setFixedWidth(columnWidth);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    grid_->setPalette(palette);
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    fillScale();
}

// Column 1 row k holds k, column 2 its reciprocal "1/k" ("1" in row 1).
void PreferencePicker::fillScale() {
    // The header cell of row 0, column 0.
    grid_->setCornerButtonEnabled(false);
    // Column 0 is 80 pixels wide: its texts take a font in which the longest fits beside the
    // header's margins.
    const int margin = grid_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid_);
    const QFont labelFont =
        fittedFont(grid_->font(), {QStringLiteral("Предпочтение")}, columnWidth - 2 * margin);
    grid_->verticalHeader()->setFont(labelFont);
    auto* corner = new QLabel(QStringLiteral("Предпочтение"), grid_);
    corner->setFont(labelFont);
    corner->setAlignment(Qt::AlignCenter);
    corner->setGeometry(0, 0, columnWidth, rowHeight);
    QStringList rowLabels;
    for (int step = 1; step <= scaleSteps; ++step) {
        rowLabels << stepLabel(step);
        const QString forward = QString::number(step);
        const QString backward = step == 1 ? forward : QStringLiteral("1/") + forward;
        for (int col = 0; col < 2; ++col) {
            auto* item = new QTableWidgetItem(col == 0 ? forward : backward);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(step - 1, col, item);
        }
    }
    grid_->setVerticalHeaderLabels(rowLabels);
    setTitles({}, {});
}

void PreferencePicker::setTitles(const QString& forward, const QString& backward) {
    grid_->setHorizontalHeaderLabels({forward, backward});
}

void PreferencePicker::focusScale() {
    grid_->setFocus();
}

void PreferencePicker::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    const QRect frame = weights_.frameGeometry();
    move(frame.left() + frame.width(), frame.bottom() + 1 - height());
    grid_->setCurrentCell(0, 0);
}

// The chosen step into the matrix cell above the diagonal, its reciprocal into the mirror.
void PreferencePicker::choose() {
    const int row = grid_->currentRow();
    const int col = grid_->currentColumn();
    if (row >= 0 && col >= 0 && weights_.currentMatrixRow() >= 1 &&
        weights_.currentMatrixRow() < weights_.currentMatrixCol())
        weights_.writePreference(coreTextChecked(grid_->item(row, col)->text()),
                                 coreTextChecked(grid_->item(row, 1 - col)->text()));
    weights_.focusMatrix();
}

bool PreferencePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return KestrovaWindow::eventFilter(watched, event);
}

void PreferencePicker::reject() {
    if (weights_.isVisible())
        weights_.reject();
    else
        hide();
}

void PreferencePicker::keyPressEvent(QKeyEvent* event) {
    if (!closeLaterOnEscape(event)) KestrovaWindow::keyPressEvent(event);
}
