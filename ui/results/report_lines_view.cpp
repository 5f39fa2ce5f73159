/*
 * Draws and selects report text line by line, without a text document. Each line is one font
 * line-spacing high and sits at textMargin + line × height in scrolled content coordinates.
 * paintEvent, positionAt, firstVisibleLine and scrollToLine therefore all map between pixels and
 * lines by the same division. The scroll ranges come from the line count and textWidth_. Selection
 * is the pair anchor_/cursor_, set through select, which clamps both into the text. Mouse presses,
 * drags with timer auto-scroll, double and triple clicks, and keys all end in select or a scroll
 * bar action.
 */
#include "ui/results/report_lines_view.h"

#include "ui/common/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace {
// Space around the text, as a text view's document margin.
constexpr int textMargin = 4;
// How many of the longest lines are measured to find the widest.
constexpr std::size_t measuredLines = 256;
// Interval of the auto-scroll timer while a drag holds the mouse outside the viewport; each tick
// moves one step.
constexpr int autoScrollMs = 50;

// Letters, digits and underscores make up a word for a double click; any other character ends it.
bool isWordCharacter(QChar ch) {
    return ch.isLetterOrNumber() || ch == QLatin1Char('_');
}

// A menu text of Qt's own text views, in Qt's translation, with its shortcut.
QString textViewCommand(const char* text, QKeySequence::StandardKey key) {
    // The QWidgetTextControl context gives the same translated texts Qt's own text edits show,
    // followed by a tab and the platform's shortcut text.
    return QCoreApplication::translate("QWidgetTextControl", text) + QLatin1Char('\t') +
           QKeySequence(key).toString(QKeySequence::NativeText);
}
} // namespace

ReportLinesView::ReportLinesView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Focus comes by Tab, click or wheel, so the key handling below reaches the view.
    setFocusPolicy(Qt::WheelFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

// The selection and any drag are reset because old positions may lie past the new text. The width
// is measured before updateScrollBars sets the ranges from it.
void ReportLinesView::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    anchor_ = cursor_ = ReportPosition{};
    selecting_ = false;
    measureWidth();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString ReportLinesView::lineText(qsizetype line) const {
    return qtText(lines_[static_cast<std::size_t>(line)]);
}

int ReportLinesView::lineHeight() const {
    // The height is at least 1, so the divisions by it in paintEvent, positionAt and
    // firstVisibleLine never divide by zero.
    return std::max(1, fontMetrics().lineSpacing());
}

void ReportLinesView::measureWidth() {
    // The longest lines in characters are the widest but for the letters' own widths.
    std::vector<const std::string*> longest;
    longest.reserve(lines_.size());
    for (const std::string& line : lines_)
        longest.push_back(&line);
    // With 256 lines or fewer, nth is the end, nth_element changes nothing, and every line is
    // measured. With 10000 lines, only the 256 longest by byte count are converted and measured,
    // in linear time.
    const std::size_t measured = std::min(measuredLines, longest.size());
    std::nth_element(
        longest.begin(), longest.begin() + static_cast<std::ptrdiff_t>(measured), longest.end(),
        [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
    textWidth_ = 0;
    const QFontMetrics metrics = fontMetrics();
    for (std::size_t i = 0; i < measured; ++i)
        textWidth_ = std::max(textWidth_, metrics.horizontalAdvance(qtText(*longest[i])));
}

void ReportLinesView::updateScrollBars() {
    const int height = lineHeight();
    const QSize view = viewport()->size();
    // qint64 keeps lines × height from overflowing int on very long reports. For example, 1000
    // lines of 16 pixels give 16008 pixels, margins included.
    const qint64 contentHeight = static_cast<qint64>(lines_.size()) * height + 2 * textMargin;
    // The last line can come to the top, as in a text view scrolled to its end.
    verticalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<qint64>(contentHeight - view.height(), 0, INT_MAX)));
    verticalScrollBar()->setSingleStep(height);
    verticalScrollBar()->setPageStep(view.height());
    // One average character of room is added after the widest line, where a selection's line-break
    // mark is painted.
    const int contentWidth = textWidth_ + 2 * textMargin + fontMetrics().averageCharWidth();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 2);
    horizontalScrollBar()->setPageStep(view.width());
}

qsizetype ReportLinesView::firstVisibleLine() const {
    return std::max(0, verticalScrollBar()->value() - textMargin) / lineHeight();
}

void ReportLinesView::scrollToLine(qsizetype line) {
    // This is the inverse of firstVisibleLine: it brings the line's top to the view's top. The
    // scroll bar clamps the value to its range, so lines near the end stop at the maximum.
    verticalScrollBar()->setValue(static_cast<int>(
        std::min<qint64>(static_cast<qint64>(line) * lineHeight() + textMargin, INT_MAX)));
}

void ReportLinesView::layOut(QTextLayout& layout) const {
    // Each layout holds exactly one unwrapped line, so lineAt(0) always exists for the callers.
    // Wrapping would split a report line and break the line arithmetic.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFont(font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

bool ReportLinesView::selectionInLine(qsizetype line, qsizetype& from, qsizetype& to) const {
    // The ends are ordered by ReportPosition's comparison: line first, then column. Middle lines
    // get to = max to signal that the selection runs past their end. The function returns false
    // for an empty part, such as an end line reached at column 0.
    if (!hasSelection()) return false;
    const ReportPosition start = std::min(anchor_, cursor_);
    const ReportPosition end = std::max(anchor_, cursor_);
    if (line < start.line || line > end.line) return false;
    from = line == start.line ? start.column : 0;
    to = line == end.line ? end.column : std::numeric_limits<qsizetype>::max();
    return from < to;
}

void ReportLinesView::paintEvent(QPaintEvent* event) {
    if (lines_.empty()) return;
    QPainter painter(viewport());
    const int height = lineHeight();
    const int top = verticalScrollBar()->value();
    const int x = textMargin - horizontalScrollBar()->value();
    const QRect area = event->rect();
    const qint64 first = std::max<qint64>(0, (top + area.top() - textMargin) / height);
    const qint64 last = std::min<qint64>(static_cast<qint64>(lines_.size()) - 1,
                                         (top + area.bottom() - textMargin) / height);
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    // widest starts from the known width and can only grow while painting.
    int widest = textWidth_;
    for (qint64 line = first; line <= last; ++line) {
        const int y = static_cast<int>(line * height + textMargin - top);
        QTextLayout layout(lineText(line));
        layOut(layout);
        widest = std::max(widest, static_cast<int>(std::ceil(layout.lineAt(0).naturalTextWidth())));
        QList<QTextLayout::FormatRange> selections;
        qsizetype from = 0;
        qsizetype to = 0;
        if (selectionInLine(line, from, to)) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(from);
            // to may be max on middle lines, so it is cut to the line's length before the length
            // is taken.
            range.length = static_cast<int>(std::min(to, layout.text().size()) - from);
            range.format.setBackground(colours.brush(QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.append(range);
            // A selection going on past the line's end shows its line break, as a text view.
            if (to > layout.text().size()) {
                // A space-wide highlight after the text stands for the line break that
                // selectedText includes.
                const qreal end = layout.lineAt(0).naturalTextWidth();
                painter.fillRect(
                    QRectF(x + end, y, fontMetrics().horizontalAdvance(QLatin1Char(' ')), height),
                    colours.brush(QPalette::Highlight));
            }
        }
        layout.draw(&painter, QPointF(x, y), selections);
    }
    // The width only ever widens, so the horizontal range grows when a wider line is painted and
    // never shrinks back.
    if (widest > textWidth_) {
        textWidth_ = widest;
        updateScrollBars();
    }
}

void ReportLinesView::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first; the ranges and page steps then follow the new
    // viewport size.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportLinesView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes every line's width and the line height, so both are worked out again.
    if (event->type() == QEvent::FontChange) {
        measureWidth();
        updateScrollBars();
        viewport()->update();
    }
}

ReportPosition ReportLinesView::endPosition() const {
    // Gives the spot after the last character of the last line, or {0, 0} when there are no lines.
    if (lines_.empty()) return {};
    const auto last = static_cast<qsizetype>(lines_.size()) - 1;
    return {last, lineText(last).size()};
}

ReportPosition ReportLinesView::positionAt(QPoint point) const {
    if (lines_.empty()) return {};
    // A point above the text gives the start and one below it gives the end. Otherwise, xToCursor
    // turns x into the nearest character boundary of that line.
    const qint64 y = static_cast<qint64>(point.y()) + verticalScrollBar()->value() - textMargin;
    if (y < 0) return {};
    const qint64 line = y / lineHeight();
    if (line >= static_cast<qint64>(lines_.size())) return endPosition();
    QTextLayout layout(lineText(line));
    layOut(layout);
    const qreal x = point.x() + horizontalScrollBar()->value() - textMargin;
    return {static_cast<qsizetype>(line), layout.lineAt(0).xToCursor(x)};
}

void ReportLinesView::select(ReportPosition anchor, ReportPosition cursor) {
    // The line is clamped into the lines and the column into that line's length, so a column of
    // 999 on a 40-character line becomes 40.
    const auto inside = [this](ReportPosition at) {
        if (lines_.empty()) return ReportPosition{};
        at.line = std::clamp<qsizetype>(at.line, 0, static_cast<qsizetype>(lines_.size()) - 1);
        at.column = std::clamp<qsizetype>(at.column, 0, lineText(at.line).size());
        return at;
    };
    anchor_ = inside(anchor);
    cursor_ = inside(cursor);
    viewport()->update();
}

void ReportLinesView::selectAll() {
    select({}, endPosition());
}

// Parts are joined with "\n" and no trailing break. A selection ending at column 0 of a later line
// yields an empty last part, so the text ends with "\n".
QString ReportLinesView::selectedText() const {
    QStringList parts;
    for (const std::string& part : selectedLines())
        parts.append(qtText(part));
    return parts.join(QLatin1Char('\n'));
}

std::vector<std::string> ReportLinesView::selectedLines() const {
    std::vector<std::string> parts;
    if (!hasSelection()) return parts;
    const ReportPosition start = std::min(anchor_, cursor_);
    const ReportPosition end = std::max(anchor_, cursor_);
    // A column is a byte of the line: every Windows-1251 byte is one character on the screen.
    for (qsizetype line = start.line; line <= end.line; ++line) {
        const std::string& text = lines_[static_cast<std::size_t>(line)];
        const auto from = static_cast<std::size_t>(line == start.line ? start.column : 0);
        const std::size_t to =
            line == end.line ? static_cast<std::size_t>(end.column) : text.size();
        // The start is capped at the byte length, and the count drops to 0 when from passes to, so
        // substr never throws.
        parts.push_back(text.substr(std::min(from, text.size()), to - std::min(from, to)));
    }
    return parts;
}

void ReportLinesView::copy() const {
    // With nothing selected, the clipboard is left unchanged.
    if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void ReportLinesView::keyPressEvent(QKeyEvent* event) {
    // Keys handled here are accepted. Any other key, including arrows and Page Up/Down, goes to
    // QAbstractScrollArea, which scrolls.
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy ||
               (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        copy();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::ShiftModifier)) {
        // Space pages down and Shift+Space pages up; Space with any other modifier falls through
        // to the base class.
        verticalScrollBar()->triggerAction(event->modifiers() & Qt::ShiftModifier
                                               ? QAbstractSlider::SliderPageStepSub
                                               : QAbstractSlider::SliderPageStepAdd);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ReportLinesView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const ReportPosition at = positionAt(event->position().toPoint());
    // A press while the triple-click timer runs, within drag distance of the double click, is a
    // third click. It selects the whole line with its break and returns without starting a drag.
    if (tripleClick_.isActive() &&
        (event->position().toPoint() - doubleClickedAt_).manhattanLength() <
            QApplication::startDragDistance()) {
        tripleClick_.stop();
        // The line with its line break; the last line has none.
        const bool last = at.line + 1 >= static_cast<qsizetype>(lines_.size());
        select({at.line, 0}, last ? endPosition() : ReportPosition{at.line + 1, 0});
        return;
    }
    // Shift keeps the anchor and moves only the cursor. A plain press collapses both ends onto the
    // point, which clears the selection.
    select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
    selecting_ = true;
    lastMouse_ = event->position().toPoint();
}

void ReportLinesView::extendSelectionTo(QPoint point) {
    // The point is kept so timer ticks can go on extending while the mouse rests outside.
    lastMouse_ = point;
    select(anchor_, positionAt(point));
    const bool outside = !viewport()->rect().contains(point);
    // The timer runs only while the point is outside the viewport and stops as soon as it comes
    // back in.
    if (outside && !autoScroll_.isActive()) autoScroll_.start(autoScrollMs, this);
    if (!outside) autoScroll_.stop();
}

void ReportLinesView::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && (event->buttons() & Qt::LeftButton))
        extendSelectionTo(event->position().toPoint());
}

void ReportLinesView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    selecting_ = false;
    autoScroll_.stop();
    // The X selection takes the selected text, as in every text view.
    if (hasSelection() && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

void ReportLinesView::timerEvent(QTimerEvent* event) {
    // When the triple-click window ends, the next press is an ordinary one again.
    if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
        return;
    }
    if (event->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    const QRect view = viewport()->rect();
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // Each tick scrolls one line height toward each side the mouse has left by. It then extends
    // the selection to the same point, which now maps to newly shown text.
    if (lastMouse_.y() < view.top()) vertical->setValue(vertical->value() - lineHeight());
    if (lastMouse_.y() > view.bottom()) vertical->setValue(vertical->value() + lineHeight());
    if (lastMouse_.x() < view.left()) horizontal->setValue(horizontal->value() - lineHeight());
    if (lastMouse_.x() > view.right()) horizontal->setValue(horizontal->value() + lineHeight());
    extendSelectionTo(lastMouse_);
}

void ReportLinesView::selectWordAt(QPoint point) {
    const ReportPosition at = positionAt(point);
    const QString text = lines_.empty() ? QString() : lineText(at.line);
    qsizetype from = at.column;
    qsizetype to = at.column;
    // The word is widened left and right from the clicked column while the characters are word
    // characters.
    while (from > 0 && isWordCharacter(text[from - 1]))
        --from;
    while (to < text.size() && isWordCharacter(text[to]))
        ++to;
    if (from == to && to < text.size()) ++to; // a blank or a sign alone
    select({at.line, from}, {at.line, to});
}

void ReportLinesView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    selectWordAt(event->position().toPoint());
    doubleClickedAt_ = event->position().toPoint();
    // This starts the window in which the next press counts as a third click; timerEvent ends it.
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void ReportLinesView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction =
        menu.addAction(textViewCommand("&Copy", QKeySequence::Copy), this, &ReportLinesView::copy);
    // Copy is disabled without a selection, and Select All is disabled when there are no lines.
    copyAction->setEnabled(hasSelection());
    menu.addSeparator();
    menu.addAction(textViewCommand("Select All", QKeySequence::SelectAll), this,
                   &ReportLinesView::selectAll)
        ->setEnabled(!lines_.empty());
    menu.exec(event->globalPos());
}
