/*
 * Paints one row per detail line of the selected alternative: a name, then a value (a gauge, or
 * met/not-met text for a constraint rule), then score and weight columns, with frame lines
 * between. Given a fixed alternative's list of the same length, rows are paired and show its value
 * above the selected one's and both scores stacked. Lines are numbered from 1, and every rectangle
 * comes from fixed formulas in that number: 25·n offsets for single rows, 49·n for paired ones.
 * Painting, tool tips and accessibility items all use these same rectangles.
 */
#include "ui/results/detailed_lines.h"

#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/window_frame.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {
// Shown, hinted and spoken for constraint-rule lines in place of a score.
const QString metText = QStringLiteral("Выполняется");
const QString brokenText = QStringLiteral("Не выполняется");
} // namespace

DetailedLines::DetailedLines(QWidget* parent) : QWidget(parent) {
    // Names use the size-8 font; values, statuses, scores and weights use the size-10 one.
    nameFont_ = sizedFont(font(), 8, true);
    valueFont_ = sizedFont(font(), 10, true);
    announcePaintedItems(this);
}

void DetailedLines::setLines(std::vector<kestrova::DetailLine> selected,
                             std::optional<std::vector<kestrova::DetailLine>> fixed) {
    selected_ = std::move(selected);
    fixed_ = std::move(fixed);
    // A fixed list of another length is dropped, so line(n, true) never indexes past its end, and
    // the rows show unpaired.
    if (fixed_ && fixed_->size() != selected_.size()) fixed_.reset(); // both come from one task
    // The minimum height follows sizeHint, so the widget cannot be squeezed below its rows.
    setMinimumHeight(sizeHint().height());
    updateGeometry();
    update();
    notifyPaintedItemsChanged(this);
}

QString DetailedLines::spokenValue(int n, bool upper) const {
    const kestrova::DetailLine& l = line(n, upper);
    // Constraint rules are spoken as met or not met, and other lines by their score text.
    return l.kind == kestrova::DetailKind::ConstraintRule ? statusText(n, upper)
                                                          : qtText(l.scoreText);
}

QString DetailedLines::accessibleItemText(int index) const {
    // Item indices start at 0, while line numbers start at 1.
    const int n = index + 1;
    QString text = name(n) + QStringLiteral(": ") + spokenValue(n, false);
    if (paired()) text += QStringLiteral("; зафиксированная альтернатива: ") + spokenValue(n, true);
    if (!weightText(n).isEmpty()) text += QStringLiteral(", вес ") + weightText(n);
    return text;
}

QRect DetailedLines::accessibleItemRect(int index) const {
    const int n = index + 1;
    // The bounding rectangle of name, score and weight spans the whole row, value area included.
    return nameRect(n).united(weightRect(n)).united(scoreRect(n));
}

QSize DetailedLines::sizeHint() const {
    // The end label (25·N − 10, or 49·N − 26 when paired) keeps room under the last line.
    const int n = lineCount();
    // Three unpaired lines give 25·3 − 10 + 13 = 78 pixels; three paired ones give 49·3 − 26 + 13
    // = 134.
    const int end = n == 0 ? 0 : (paired() ? 49 * n - 26 : 25 * n - 10) + 13;
    return {namesFrameWidth() + 300 + 2 * numberColumnWidth(), end};
}

const kestrova::DetailLine& DetailedLines::line(int n, bool upper) const {
    const auto index = static_cast<std::size_t>(n - 1);
    // Without a fixed list, upper falls back to the selected line, so callers may ask for either
    // without checking paired().
    return upper && fixed_ ? (*fixed_)[index] : selected_[index];
}

QRect DetailedLines::nameRect(int n) const {
    // In a paired row the name lies between the two values: for n = 1 it spans y 11–31, while the
    // values span 5–17 and 22–34.
    return paired() ? QRect(5, 49 * n - 38, 147, 20) : QRect(5, 25 * n - 20, 147, 20);
}

QRect DetailedLines::valueRect(int n, bool upper) const {
    const bool constraint = line(n, upper).kind == kestrova::DetailKind::ConstraintRule;
    // Status text gets 200 pixels and a gauge 290; a paired constraint row is 16 high instead of
    // 12, to fit the text.
    const int width = constraint ? 200 : 290;
    if (!paired()) return {165, 25 * n - 20, width, 20};
    const int top = upper ? 49 * n - 44 : 49 * n - 27;
    return {165, top, width, constraint ? 16 : 12};
}

QRect DetailedLines::scoreRect(int n) const {
    const int left = width() - 2 * numberColumnWidth();
    // A paired score rect is 33 high, to hold the two scores that scoreText stacks.
    return paired() ? QRect(left, 49 * n - 44, 60, 33) : QRect(left, 25 * n - 20, 60, 20);
}

QRect DetailedLines::weightRect(int n) const {
    const int left = width() - numberColumnWidth();
    return paired() ? QRect(left, 49 * n - 38, 60, 20) : QRect(left, 25 * n - 20, 60, 20);
}

QString DetailedLines::name(int n) const {
    return qtText(line(n, false).name);
}

QString DetailedLines::statusText(int n, bool upper) const {
    const kestrova::DetailLine& l = line(n, upper);
    if (l.kind != kestrova::DetailKind::ConstraintRule) return {};
    return l.met ? metText : brokenText;
}

QString DetailedLines::scoreText(int n) const {
    const QString lower = qtText(line(n, false).scoreText);
    // In a paired row the fixed alternative's score comes first, on the upper line, matching the
    // upper value.
    return paired() ? qtText(line(n, true).scoreText) + QLatin1Char('\n') + lower : lower;
}

QString DetailedLines::weightText(int n) const {
    return qtText(line(n, false).weightText);
}

void DetailedLines::paintFrames(QPainter& painter) const {
    // With no lines, no frame lines are drawn either.
    if (selected_.empty()) return;
    const int numbers = width() - 2 * numberColumnWidth();
    painter.setPen(palette().color(QPalette::Dark));
    // Vertical lines go at the left edge, after the names frame, and before the score column and
    // the weight column.
    for (const int x : {0, namesFrameWidth(), numbers, numbers + numberColumnWidth()})
        painter.drawLine(x, 0, x, height());
}

void DetailedLines::paintValue(QPainter& painter, int n, bool upper) const {
    const kestrova::DetailLine& l = line(n, upper);
    const QRect rect = valueRect(n, upper);
    if (l.kind == kestrova::DetailKind::ConstraintRule) {
        painter.setFont(valueFont_);
        // The status colour is the feasible or broken gauge colour, made readable against the
        // window background.
        painter.setPen(readableOn(l.met ? gauge_colors::feasible : gauge_colors::broken,
                                  palette().color(QPalette::Window)));
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, statusText(n, upper));
        return;
    }
    // Other lines draw a gauge from the line's bar maximum and position, always in the feasible
    // colour.
    paintGauge(painter, rect, {l.barMaximum, l.barPosition, gauge_colors::feasible});
}

void DetailedLines::paintLine(QPainter& painter, int n) const {
    painter.setFont(nameFont_);
    painter.setPen(palette().color(QPalette::WindowText));
    // A name longer than its column ends in an ellipsis (its hint shows it whole).
    const QRect names = nameRect(n);
    painter.drawText(names, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name(n), Qt::ElideRight, names.width()));
    if (paired()) paintValue(painter, n, true);
    paintValue(painter, n, false);
    painter.setFont(valueFont_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(scoreRect(n), Qt::AlignCenter, scoreText(n));
    painter.drawText(weightRect(n), Qt::AlignCenter, weightText(n));
}

void DetailedLines::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Window));
    paintFrames(painter);
    const int height = lineHeight();
    // Only rows the repaint area touches are drawn: with a line height of 25, an area from y 60 to
    // 110 gives rows 2 through 5.
    const int first = std::max(1, area.top() / height);
    const int last = std::min(lineCount(), area.bottom() / height + 1);
    for (int n = first; n <= last; ++n)
        paintLine(painter, n);
}

bool DetailedLines::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint pos = help->pos();
    // Clamping keeps n within 1…lineCount so the rect helpers get a valid number; with no lines n
    // is 1, and the check below skips it.
    const int n = std::clamp(pos.y() / lineHeight() + 1, 1, std::max(1, lineCount()));
    QString hint;
    if (n <= lineCount()) {
        // Columns are tested in a fixed order, the upper value before the lower; a gauge value
        // gets no hint, because statusText is empty for it.
        if (nameRect(n).contains(pos))
            hint = name(n);
        else if (scoreRect(n).contains(pos))
            hint = scoreText(n).trimmed();
        else if (weightRect(n).contains(pos))
            hint = weightText(n);
        else if (valueRect(n, true).contains(pos))
            hint = statusText(n, true);
        else if (valueRect(n, false).contains(pos))
            hint = statusText(n, false);
    }
    // An empty hint hides any tip already shown, so moving onto a gauge or a blank area clears it.
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, this);
    // The tool-tip event counts as handled even when nothing was shown.
    return true;
}
