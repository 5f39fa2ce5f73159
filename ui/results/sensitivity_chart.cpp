/*
 * Draws every participant's total as a straight line against one weight over the range [low,
 * high], inside a plot rectangle set in from fixed margins. setChart stores the range, lines and
 * changes, then derives the totals' axis from the lines' values at both ends, rounded to steps of
 * 1, 2 or 5 times a power of ten. xOf, yOf and weightAt convert between weights or totals and
 * pixels, and painting, tooltips, clicks and the accessible item rectangles all use them. The
 * trial weight and the infeasible switch only change what is painted. Tooltips are answered in
 * event(), and a left click in the plot emits weightPicked.
 */
#include "ui/results/sensitivity_chart.h"

#include "model/base/text.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
// The plot sits inside these margins. The left one holds the totals' tick texts and the bottom one
// the weight ticks and their numbers. The top one holds the change marks, which reach 9 pixels
// above the plot; accessibleItemRect also reports that strip as each change's place.
constexpr int leftMargin = 56;
constexpr int rightMargin = 14;
constexpr int topMargin = 16;
constexpr int bottomMargin = 26;
// The same distance also widens the plot rectangle that tipAt and mousePressEvent accept, so a
// pointer just outside the frame still counts.
constexpr int pickDistance = 5; // pixels from a line that still point at it

// Distinct colours for feasible alternatives; red is kept for the infeasible ones.
const QColor lineColours[] = {{0, 0, 200},   {0, 128, 0},  {160, 0, 160}, {0, 128, 128},
                              {200, 120, 0}, {90, 60, 20}, {0, 90, 200},  {110, 110, 0},
                              {80, 0, 140},  {0, 160, 90}, {40, 40, 40},  {190, 0, 110}};
// lineColour returns this for every infeasible line whatever its index, so the table above is left
// to the feasible ones.
const QColor infeasibleColour{220, 0, 0};

// 1, 2 or 5 times a power of ten, at least `step`.
double roundStep(double step) {
    // Works from the power of ten at or below `step`. For 13 the power is 10, 10 is too small and
    // 20 is taken; for 0.3 the power is 0.1 and 0.5 is taken; for 7 the power is 1, 5 is too small
    // and 10 is returned. `step` must be above zero, since log10 of zero has no finite floor;
    // setChart makes sure of that.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= step) return factor * power;
    return 10 * power;
}

// A tick of the totals' axis in the same notation, with the decimals its step needs.
QString tickText(double total, double step) {
    // The decimals are minus the step's power of ten, clamped to 0..6. A step of 0.5 gives 1
    // decimal, a step of 20 gives 0. The 1e-9 stops a step that is an exact power of ten, whose
    // log10 may come out just under a whole number, from gaining a decimal.
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    return QString::fromStdString(kestrova::fixedText(total, decimals));
}
} // namespace

QString SensitivityChart::totalText(double total) {
    return QString::fromStdString(kestrova::fixedText(total, 1));
}

SensitivityChart::SensitivityChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    announcePaintedItems(this);
}

QSize SensitivityChart::sizeHint() const {
    return {480, 260};
}

QSize SensitivityChart::minimumSizeHint() const {
    return {240, 140};
}

// Replaces the whole chart. The trial weight goes back to the current weight, and the totals' axis
// is recomputed from every line, hidden ones included.
void SensitivityChart::setChart(long long low, long long high, long long current,
                                std::vector<Line> lines, std::vector<Change> changes) {
    low_ = low;
    // At least one weight wide, so xOf and weightAt never divide by a zero span.
    high_ = std::max(high, low + 1);
    current_ = current;
    trial_ = current;
    lines_ = std::move(lines);
    changes_ = std::move(changes);
    bottom_ = 0;
    top_ = 0;
    bool first = true;
    for (const Line& line : lines_)
        for (const long long x : {low_, high_}) {
            const double y = line.intercept + line.slope * static_cast<double>(x);
            bottom_ = first ? y : std::min(bottom_, y);
            top_ = first ? y : std::max(top_, y);
            first = false;
        }
    // From zero (or the lowest total) up to a round total above the highest, in round steps.
    bottom_ = std::min(bottom_, 0.0);
    // A flat chart, with all totals equal or no lines at all, gets a height of one so the step
    // below is above zero.
    if (top_ - bottom_ < 1e-9) top_ = bottom_ + 1;
    // About five ticks. Continuing the example: bottom drops to 0, the step is roundStep(12) = 20,
    // bottom stays 0 and top is ceil(3 + 1e-9) * 20 = 80. The 1e-9 lifts a top that is already an
    // exact multiple by a whole step, so the highest line never touches the frame.
    totalStep_ = roundStep((top_ - bottom_) / 5);
    bottom_ = std::floor(bottom_ / totalStep_) * totalStep_;
    top_ = std::ceil(top_ / totalStep_ + 1e-9) * totalStep_;
    update();
    // The number of accessible items depends on the new lines and changes, so the count has to be
    // announced again.
    notifyPaintedItemsChanged(this);
}

// Items are numbered lines first and then changes; accessibleItemText and accessibleItemRect split
// the index the same way.
int SensitivityChart::accessibleItemCount() const {
    return static_cast<int>(lines_.size() + changes_.size());
}

// Spoken text for a line: its total at the current weight, then at each end of the range, a note
// when the alternative is infeasible, and one clause for each whole-weight stretch in which it is
// in the conclusion.
QString SensitivityChart::spokenLine(const Line& line) const {
    const auto at = [&line](long long weight) {
        return totalText(line.intercept + line.slope * static_cast<double>(weight));
    };
    QString text = QStringLiteral("%1: %2 при весе %3, %4 при весе %5, %6 при весе %7")
                       .arg(line.name, at(current_), QString::number(current_), at(low_),
                            QString::number(low_), at(high_), QString::number(high_));
    if (!line.feasible) text += QStringLiteral(", недопустима");
    for (const auto& [from, to] : line.concluding)
        text += QStringLiteral(", рациональна при весе от %1 до %2").arg(from).arg(to);
    return text;
}

// `index` must be below accessibleItemCount. An index past the lines picks the change at index
// minus the number of lines.
QString SensitivityChart::accessibleItemText(int index) const {
    const auto lines = static_cast<int>(lines_.size());
    if (index < lines) return spokenLine(lines_[static_cast<std::size_t>(index)]);
    const Change& change = changes_[static_cast<std::size_t>(index - lines)];
    return QStringLiteral("При весе %1: %2").arg(change.weight).arg(change.text);
}

// A line has no smaller place than the whole plot. A change gets a box 7 pixels wide centred on
// its weight, reaching from the widget's top to the bottom of the top margin, where its mark is
// drawn.
QRect SensitivityChart::accessibleItemRect(int index) const {
    const auto lines = static_cast<int>(lines_.size());
    if (index < lines) return plotRect();
    const int x =
        xOf(static_cast<double>(changes_[static_cast<std::size_t>(index - lines)].weight));
    return {x - 3, 0, 7, topMargin};
}

// Only repaints. The axes stay as setChart left them.
void SensitivityChart::setTrialWeight(long long weight) {
    trial_ = weight;
    update();
}

// Hidden lines still count in the totals' axis, so toggling this never rescales the chart.
void SensitivityChart::setInfeasibleShown(bool shown) {
    infeasibleShown_ = shown;
    update();
}

QRect SensitivityChart::plotRect() const {
    return rect().adjusted(leftMargin, topMargin, -rightMargin, -bottomMargin);
}

// Linear map from weight to pixel; fractional weights are allowed and are used for the half-weight
// edges. Example: low 0, high 100, plot left 56 and width 400 put weight 25 at 56 + 100 = 156.
int SensitivityChart::xOf(double weight) const {
    const QRect plot = plotRect();
    return plot.left() +
           static_cast<int>(std::lround((weight - static_cast<double>(low_)) * plot.width() /
                                        static_cast<double>(high_ - low_)));
}

// Kept as a double for smooth antialiased lines. bottom_ lands on the plot's bottom edge and top_
// on its top edge.
double SensitivityChart::yOf(double total) const {
    const QRect plot = plotRect();
    return plot.bottom() - (total - bottom_) * plot.height() / (top_ - bottom_);
}

// The inverse of xOf, rounded to a whole weight and clamped, so x = 156 in the example above gives
// back 25. A pixel left of the plot gives low. The max(1, …) keeps a collapsed plot from dividing
// by zero.
long long SensitivityChart::weightAt(int x) const {
    const QRect plot = plotRect();
    const double w = static_cast<double>(low_) + static_cast<double>(x - plot.left()) *
                                                     static_cast<double>(high_ - low_) /
                                                     std::max(1, plot.width());
    return std::clamp(std::llround(w), low_, high_);
}

QColor SensitivityChart::lineColour(int line, bool feasible) {
    if (!feasible) return infeasibleColour;
    return lineColours[static_cast<std::size_t>(line) % std::size(lineColours)];
}

// A line is hidden only when it is infeasible and infeasible lines are switched off.
bool SensitivityChart::lineShown(int line) const {
    return infeasibleShown_ || lines_[static_cast<std::size_t>(line)].feasible;
}

// The pointer's x is first turned into a whole weight. Near the top edge a change mark wins; it is
// looked for at the mark's own position, half a weight before the change. Otherwise every shown
// line whose total at that weight lies within pickDistance of the pointer's y is listed, so
// crossing lines give several entries under one heading with the weight.
QString SensitivityChart::tipAt(const QPoint& pos) const {
    const QRect plot = plotRect();
    if (!plot.adjusted(-pickDistance, -pickDistance, pickDistance, pickDistance).contains(pos))
        return {};
    const long long weight = weightAt(pos.x());
    if (pos.y() < plot.top() + pickDistance)
        for (const Change& change : changes_)
            if (std::abs(xOf(static_cast<double>(change.weight) - 0.5) - pos.x()) <= pickDistance)
                return change.text;
    QStringList tips;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!lineShown(static_cast<int>(i))) continue;
        const double total = lines_[i].intercept + lines_[i].slope * static_cast<double>(weight);
        if (std::abs(yOf(total) - pos.y()) <= pickDistance)
            tips.append(QStringLiteral("%1: %2").arg(lines_[i].name, totalText(total)));
    }
    if (tips.isEmpty()) return {};
    return QStringLiteral("Вес %1\n").arg(weight) + tips.join(QLatin1Char('\n'));
}

// Tooltip events are answered here and consumed. An empty tip hides any tooltip still showing, so
// it does not linger over empty plot.
bool SensitivityChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// The accepted area is widened only sideways. A click just outside the left or right edge is
// clamped by weightAt to low or high. Clicks on an empty chart and other buttons go to QWidget.
void SensitivityChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !lines_.empty() &&
        plotRect()
            .adjusted(-pickDistance, 0, pickDistance, 0)
            .contains(event->position().toPoint())) {
        emit weightPicked(weightAt(event->position().toPoint().x()));
        return;
    }
    QWidget::mousePressEvent(event);
}

// The frame is always drawn; without lines nothing else is.
void SensitivityChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect plot = plotRect();
    const QColor axis = palette().color(QPalette::Text);
    painter.setPen(QPen(axis, 1));
    painter.drawRect(plot);
    if (lines_.empty()) return;

    // Weight ticks every ten (or at the ends of a short range) and five total ticks.
    const QFontMetrics metrics(font());
    const long long span = high_ - low_;
    // Weight tick spacing: 1 for spans up to 20, 10 up to 200, and beyond that (span / 100 + 1) *
    // 10, which keeps the ticks to about ten. A span of 350 gives 40 and a span of 1000 gives 110.
    const long long step = span <= 20 ? 1 : span <= 200 ? 10 : (span / 100 + 1) * 10;
    // The first tick is the first multiple of the step not below low. For low 3 and step 10 that
    // is (3 + 9) / 10 * 10 = 10.
    for (long long w = (low_ + step - 1) / step * step; w <= high_; w += step) {
        const int x = xOf(static_cast<double>(w));
        painter.setPen(QPen(axis, 1));
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + 4);
        const QString text = QString::number(w);
        painter.drawText(x - metrics.horizontalAdvance(text) / 2,
                         plot.bottom() + 6 + metrics.ascent(), text);
    }
    // setChart made both bounds multiples of the step, so this is a whole count; lround absorbs
    // floating error. A 0..80 axis with step 20 gives 4, with labels at 0, 20, 40, 60 and 80.
    const int totalTicks = static_cast<int>(std::lround((top_ - bottom_) / totalStep_));
    for (int i = 0; i <= totalTicks; ++i) {
        const double total = bottom_ + totalStep_ * i;
        const int y = static_cast<int>(std::lround(yOf(total)));
        painter.setPen(QPen(QColor(220, 220, 220), 1));
        // The grid skips the first and last tick because the frame already draws those edges.
        if (i > 0 && i < totalTicks) painter.drawLine(plot.left() + 1, y, plot.right() - 1, y);
        painter.setPen(QPen(axis, 1));
        const QString text = tickText(total, totalStep_);
        painter.drawText(plot.left() - 6 - metrics.horizontalAdvance(text),
                         y + metrics.ascent() / 2 - 1, text);
    }

    painter.save();
    // Clipped just inside the frame so the wide pens of the concluding stretches at the range's
    // ends cannot spill over the frame or into the margins.
    painter.setClipRect(plot.adjusted(1, 1, 0, 0));
    // Thin lines first, the concluding stretches bold over them.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!lineShown(static_cast<int>(i))) continue;
        const Line& line = lines_[i];
        QPen pen(lineColour(static_cast<int>(i), line.feasible), 1.5,
                 line.feasible ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        const auto at = [&](double w) {
            return QPointF(xOf(w), yOf(line.intercept + line.slope * w));
        };
        painter.drawLine(at(static_cast<double>(low_)), at(static_cast<double>(high_)));
        pen.setWidthF(4);
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        for (const auto& [first, last] : line.concluding) {
            // A whole-weight stretch [first, last] is drawn half a weight wider on each side,
            // clamped to the range, so neighbouring stretches meet where the change mark sits and
            // a one-weight stretch still has length. Example: [10, 20] is drawn from 9.5 to 20.5,
            // and [0, 5] in a range from 0 from 0 to 5.5.
            const double from = std::max(static_cast<double>(low_), first - 0.5);
            const double to = std::min(static_cast<double>(high_), last + 0.5);
            painter.drawLine(at(from), at(to));
        }
    }
    painter.restore();

    // The current weight solid, the trial weight dashed.
    const int current = xOf(static_cast<double>(current_));
    painter.setPen(QPen(axis, 1.5, Qt::SolidLine));
    painter.drawLine(current, plot.top(), current, plot.bottom());
    const int trial = xOf(static_cast<double>(trial_));
    painter.setPen(QPen(QColor(90, 90, 90), 1.5, Qt::DashLine));
    painter.drawLine(trial, plot.top(), trial, plot.bottom());

    // A mark on the top edge between the last weight of a segment and the first of the next.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 140, 0));
    for (const Change& change : changes_) {
        // Half a weight before the change's first weight, so the mark sits between two whole
        // weights. Example: a change at 31 puts the mark at 30.5. The triangle points down from
        // inside the top margin to just inside the frame.
        const int x = xOf(static_cast<double>(change.weight) - 0.5);
        const QPointF mark[] = {{x - 5.0, plot.top() - 9.0},
                                {x + 5.0, plot.top() - 9.0},
                                {static_cast<double>(x), plot.top() + 1.0}};
        painter.drawPolygon(mark, 3);
    }
}
