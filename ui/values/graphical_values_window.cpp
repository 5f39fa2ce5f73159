/*
 * Builds and runs the graphical values window, a scroll box with one row per alternative: a name
 * label, a 0..100 slider and a value label to the slider's right. fillRows points the window at a
 * criterion and rebuilds every row from the session's alternatives table, reading each
 * alternative's cell by its name. After that, each move of a slider reaches storeBarValue, which
 * finds the row again from the slider's object name and writes into the same cell. criterion_ is
 * the state the two share, so nothing is stored before fillRows has run.
 */
#include "ui/values/graphical_values_window.h"

#include "model/base/text.h"
#include "model/editing/values_edit.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/value_rows.h"
#include "ui/session/session.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

namespace {
constexpr int areaTop = 25;
constexpr int areaHeight = 273;
constexpr int valueLeft = 543; // the value labels' left edge, right of the bars
// rowNumber reads a slider's row back from its object name with this prefix, so the number after
// the prefix must be the row index; the labels' "TLab" names follow the same rule.
const QString barPrefix = QStringLiteral("TBar");
} // namespace

GraphicalValuesWindow::GraphicalValuesWindow(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(584, 339);
    addTitle(this, QStringLiteral("Альтернативы"), QRect(0, 0, 217, areaTop));
    addTitle(this, QStringLiteral("Менее желателена --> Более желательна"),
             QRect(217, 0, 584 - 217, areaTop));
    rowsArea_ = makeScrollBox(this, QRect(0, areaTop, 584, areaHeight));
    addColumnFrame(rowsArea_, QStringLiteral("Bevel1"), 0, 217);
    closeButton_ = addBottomButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                   584 / 2 - 45, areaTop + areaHeight + 8);
    connect(closeButton_, &QPushButton::clicked, this, &GraphicalValuesWindow::closeWindow);
}

void GraphicalValuesWindow::fillRows(kestrova::crit& criterion) {
    criterion_ = &criterion;
    const kestrova::Task& task = session_.task;
    // Each call adds a fresh set of widgets to the same scroll content, so the rows of the
    // previous criterion are removed first.
    clearRows(rowsArea_);
    QWidget* area = scrollContent(rowsArea_);
    const int rows = task.alternatives.rowCount();
    // The value labels take the room right of the bars, in a font of 10 points or, where "100"
    // would not fit there, a narrower one: the text never runs into its bar.
    QFont valueFont = area->font();
    valueFont.setPointSize(10);
    valueFont = fittedFont(valueFont, {QStringLiteral("100")}, area->width() - valueLeft);
    for (int i = 0; i < rows; ++i) {
        const std::string& name = task.alternatives.cell(i, 0);
        // findCell can return nullptr when the alternative has no cell under this criterion;
        // addBarRow then places the bar as for a cell without a value.
        addBarRow(i, kestrova::findCell(criterion, name), valueFont);
        addNameLabel(rowsArea_, i, qtText(name));
    }
    // Rows are 30 high, so the spacer grows by 30 per row plus 25, e.g. 10 alternatives give 30 *
    // 10 + 25 = 325.
    addSpacer(rowsArea_, 30 * rows + 25);
    setWindowTitle(QStringLiteral("Критерий: ") + qtText(criterion.name));
    focusFirstRow(rowsArea_, barPrefix);
}

void GraphicalValuesWindow::addBarRow(int row, const kestrova::alt* cell, const QFont& valueFont) {
    QWidget* area = scrollContent(rowsArea_);
    auto* bar = new QSlider(Qt::Horizontal, area);
    bar->setObjectName(barPrefix + QString::number(row));
    bar->setGeometry(220, rowTop(row), 323, 30);
    bar->setRange(0, 100);
    // A missing cell is passed as -1, the same as a cell that has no value yet, and barPosition
    // turns either into a slider position.
    bar->setValue(kestrova::barPosition(cell ? cell->value : -1));
    // The label shows the slider's position, not the raw cell value, so for a cell holding -1 it
    // shows what the bar shows.
    auto* label = new QLabel(QString::number(bar->value()), area);
    label->setObjectName(QStringLiteral("TLab%1").arg(row));
    label->setFont(valueFont);
    label->setGeometry(valueLeft, rowTop(row), area->width() - valueLeft, 30);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Attached after the position is set: showing the window stores nothing.
    connect(bar, &QSlider::valueChanged, this, [this, bar] { storeBarValue(bar); });
    bar->show();
    label->show();
}

void GraphicalValuesWindow::storeBarValue(QSlider* bar) {
    const int row = rowNumber(bar, barPrefix);
    // A bar moved before fillRows has run, or a slider whose name gives no row, stores nothing.
    if (!criterion_ || row < 0) return;
    if (kestrova::alt* cell =
            kestrova::findCell(*criterion_, session_.task.alternatives.cell(row, 0)))
        cell->value = bar->value();
    if (auto* label = findChild<QLabel*>(QStringLiteral("TLab%1").arg(row)))
        label->setText(qtText(kestrova::valueText(bar->value(), session_.decimalSeparator)));
}

void GraphicalValuesWindow::closeWindow() {
    closeButton_->setFocus();
    KestrovaWindow::reject();
}
