#include "ui/results/detailed_window.h"

#include "model/evaluation/detail_view.h"
#include "model/evaluation/evaluation.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/window_frame.h"
#include "ui/results/detailed_lines.h"
#include "ui/session/session.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int clientWidth = 598;
constexpr int clientHeight = 369;
constexpr int totalsColumnWidth = 54;
constexpr int maximumColumnWidth = 57;

QLabel* headerLabel(QWidget* parent, const char* name, int width, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(sizedFont(parent->font(), 13, true));
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0) label->setFixedWidth(width);
    return label;
}

// Shows `text` in `label`, widened beyond its `width` when a line of it needs more.
void setWholeText(QLabel* label, const QString& text, int width) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    label->setFixedWidth(std::max(width, widest + 2 * label->margin()));
    label->setText(text);
}

QFrame* raisedPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

// The digits of the maximum text ("Максимум: 125  " gives "125").
QString maximumDigits(const QString& maximumText) {
    QString digits = maximumText.mid(maximumText.indexOf(QLatin1Char(':')) + 1);
    digits.remove(QLatin1Char(' '));
    return digits;
}
} // namespace

DetailedWindow::DetailedWindow(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form12"));
    setFixedDialogFrame(this, clientWidth, clientHeight);
    setWindowModality(Qt::ApplicationModal);
    swallowAltF4(this);

    lines_ = new DetailedLines;
    lines_->setObjectName(QStringLiteral("Lines"));
    linesArea_ = new QScrollArea(this);
    linesArea_->setObjectName(QStringLiteral("ScrollBox1"));
    linesArea_->setWidget(lines_);
    linesArea_->setWidgetResizable(true);
    linesArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(linesArea_, 1);
    layout->addWidget(buildBottom());
}

QWidget* DetailedWindow::buildHeader() {
    QFrame* panel = raisedPanel(this, "Panel1");
    panel->setMinimumHeight(49);
    auto* title = headerLabel(panel, "Label3", 0, Qt::AlignRight);
    title->setText(QStringLiteral("Оценка      Вес     "));
    namesLabel_ = headerLabel(panel, "Label1", 175, Qt::AlignLeft);
    totalsLabel_ = headerLabel(panel, "Label2", totalsColumnWidth, Qt::AlignHCenter);
    maximumLabel_ = headerLabel(panel, "Label4", maximumColumnWidth, Qt::AlignHCenter);
    columnSpacer_ = new QWidget(panel);
    columnSpacer_->setObjectName(QStringLiteral("Panel6"));
    auto* values = new QHBoxLayout;
    values->setSpacing(0);
    values->addStretch(1);
    values->addWidget(namesLabel_);
    values->addWidget(totalsLabel_);
    values->addWidget(maximumLabel_);
    values->addWidget(columnSpacer_);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addLayout(values);
    return panel;
}

QWidget* DetailedWindow::buildBottom() {
    QFrame* panel = raisedPanel(this, "Panel3");
    panel->setFixedHeight(41);
    auto* close = new QPushButton(QStringLiteral("&Закрыть"), panel);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setGeometry(8, 8, 90, 25);
    connect(close, &QPushButton::clicked, this, &DetailedWindow::reject);
    return panel;
}

// The names take the bold 13-point font, or a smaller one down to 10 points; a name longer
// still is shortened with an ellipsis and shows whole in the label's hint, so no name runs
// up to the total beside it. A total or a maximum of many digits widens its column.
void DetailedWindow::fillHeader(const QString& names, const QString& totals,
                                const QString& maximum) {
    setFittedText(namesLabel_, names, sizedFont(font(), 13, true), 10);
    setWholeText(totalsLabel_, totals, totalsColumnWidth);
    setWholeText(maximumLabel_, maximumDigits(maximum), maximumColumnWidth);
}

// The spacer lines the header's columns up with the number columns below: the window width
// less the names frame, the bars frame and both number columns, less 6.
void DetailedWindow::setSpacerWidth() {
    const int barsFrame = linesArea_->viewport()->width() - DetailedLines::namesFrameWidth() -
                          2 * DetailedLines::numberColumnWidth();
    const int width = clientWidth - DetailedLines::namesFrameWidth() - barsFrame -
                      2 * DetailedLines::numberColumnWidth() - 6;
    columnSpacer_->setFixedWidth(std::max(0, width));
}

void DetailedWindow::openDetails(const kestrova::ResultsView& view, int selected, int fixed,
                                 QWidget* resultsWindow) {
    if (selected == 0) return;
    const kestrova::ResultRow& s = view.rows[static_cast<std::size_t>(selected - 1)];
    const kestrova::Task& task = session_.task;
    const QString maximum = qtText(view.maximumText);
    if (fixed == 0) {
        lines_->setLines(kestrova::detailLines(task, s.name), std::nullopt);
        fillHeader(qtText(s.name), qtText(s.totalText), maximum);
    } else {
        const kestrova::ResultRow& f = view.rows[static_cast<std::size_t>(fixed - 1)];
        lines_->setLines(kestrova::detailLines(task, s.name), kestrova::detailLines(task, f.name));
        fillHeader(qtText(f.name) + QLatin1Char('\n') + qtText(s.name),
                   qtText(f.totalText) + QLatin1Char('\n') + qtText(s.totalText), maximum);
    }
    linesArea_->verticalScrollBar()->setValue(0);
    resultsWindow_ = resultsWindow;
    move(resultsWindow->pos());
    show();
    // The lines changed while the window was hidden, so the scroll area has not yet decided
    // whether they need its scroll bar; the spacer depends on that decision.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(linesArea_, &layoutRequest);
    setSpacerWidth();
    resultsWindow->hide();
}

void DetailedWindow::reject() {
    if (resultsWindow_) resultsWindow_->show();
    KestrovaWindow::reject();
}
