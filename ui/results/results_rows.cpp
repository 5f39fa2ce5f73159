/*
 * Paints every results row in one widget and keeps a one-based selection (0 for none). setRows
 * replaces the rows, resets the selection and sets the minimum height from sizeHint so that the
 * enclosing scroll area scrolls. paintEvent paints the background and the column frames, then only
 * the rows that touch the exposed area, using the static geometry helpers. A click on a name, a
 * keyboard context menu, Tab and Shift+Tab from outside, and focusNextPrevChild inside all lead to
 * select. select repaints, tells assistive technology and emits rowSelected. Tooltips show a whole
 * name or total, and Copy puts the selected name on the clipboard.
 */
#include "ui/results/results_rows.h"

#include "ui/common/readable_text.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {
// Widths of the totals column and of the names column that the frames and the size hint are
// measured against.
constexpr int totalsColumnWidth = 71;
constexpr int namesColumnWidth = 217;
} // namespace

ResultsRows::ResultsRows(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    totalFont_ = sizedFont(font(), 10, false);
    announcePaintedItems(this);
}

void ResultsRows::setRows(std::vector<ResultsRow> rows, bool showGauges) {
    rows_ = std::move(rows);
    showGauges_ = showGauges;
    selected_ = 0;
    // An empty list takes no focus, so Tab passes over it.
    setFocusPolicy(rows_.empty() ? Qt::NoFocus : Qt::StrongFocus);
    updateGeometry();
    // The minimum height is the full height of every row, so the scroll area scrolls instead of
    // squeezing the widget.
    setMinimumHeight(sizeHint().height());
    update();
    notifyPaintedItemsChanged(this);
}

QString ResultsRows::accessibleItemText(int index) const {
    // Assistive indexes start at 0 and rows at 1.
    const ResultsRow& r = row(index + 1);
    return QStringLiteral("%1. %2: %3 из %4, %5")
        .arg(index + 1)
        .arg(r.name, r.totalText, QString::number(r.gauge.maximum),
             r.feasible ? QStringLiteral("допустима") : QStringLiteral("недопустима"));
}

QRect ResultsRows::accessibleItemRect(int index) const {
    return nameRect(index + 1).united(totalRect(index + 1));
}

void ResultsRows::clearSelection() {
    selected_ = 0;
    update();
}

QSize ResultsRows::sizeHint() const {
    // The end label at 25·n − 10 keeps some room under the last row.
    const int height = rows_.empty() ? 0 : rowTop(rowCount()) + 10 + 13;
    return {barRect(1).right() + totalsColumnWidth + 8, height};
}

int ResultsRows::nameAt(const QPoint& pos) const {
    // Inverts rowTop: any y from 25·n − 20 to 25·n + 4 maps to n, and the name rectangle check
    // then rejects the 4-pixel gap under each field. For example y = 30 gives 50 / 25 = 2, the top
    // of row 2; y above the first row gives 0.
    const int n = (pos.y() + 20) / 25;
    return n >= 1 && n <= rowCount() && nameRect(n).contains(pos) ? n : 0;
}

int ResultsRows::totalAt(const QPoint& pos) const {
    const int n = (pos.y() + 20) / 25;
    return n >= 1 && n <= rowCount() && totalRect(n).contains(pos) ? n : 0;
}

void ResultsRows::select(int n) {
    if (n < 1 || n > rowCount()) return;
    selected_ = n;
    update();
    notifyPaintedItemFocused(this, n - 1);
    emit rowSelected(n);
}

void ResultsRows::paintFrames(QPainter& painter, const QRect& area) const {
    if (rows_.empty()) return;
    // The names frame covers x 0 to 217 and the bars frame runs from there to the totals column;
    // each gets a dark left edge and a light right edge.
    const QRect names(0, 0, namesColumnWidth, height());
    const QRect bars(namesColumnWidth, 0, width() - namesColumnWidth - totalsColumnWidth, height());
    for (const QRect& frame : {names, bars}) {
        if (!frame.intersects(area)) continue;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(frame.topRight(), frame.bottomRight());
    }
}

void ResultsRows::paintRow(QPainter& painter, int n) const {
    const ResultsRow& r = row(n);
    const QRect name = nameRect(n);
    painter.fillRect(name, gauge_colors::silver);
    const QRect text = name.adjusted(2, 0, -2, 0);
    painter.setFont(font());
    // The highlight shows only while the widget has the focus; it is as wide as the name's text,
    // clipped to the field.
    if (n == selected_ && hasFocus()) {
        const int textWidth =
            std::min(painter.fontMetrics().horizontalAdvance(r.name), text.width());
        const QRect highlight(text.left(), name.top() + 2, textWidth, name.height() - 4);
        painter.fillRect(highlight, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
        painter.setPen(textColourOn(gauge_colors::silver));
    }
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, r.name);
    if (showGauges_) paintGauge(painter, barRect(n), r.gauge);
    painter.setFont(totalFont_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(totalRect(n), Qt::AlignHCenter | Qt::AlignVCenter, r.totalText);
}

void ResultsRows::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Window));
    paintFrames(painter, area);
    // Only the rows the exposed area touches are painted.
    const int first = std::max(1, (area.top() + 20) / 25 - 1);
    const int last = std::min(rowCount(), (area.bottom() + 20) / 25 + 1);
    for (int n = first; n <= last; ++n)
        paintRow(painter, n);
}

void ResultsRows::mousePressEvent(QMouseEvent* event) {
    const int n = nameAt(event->position().toPoint());
    if (n == 0) return;
    // Focus comes before select, so the selected row is painted already highlighted.
    setFocus(Qt::MouseFocusReason);
    select(n);
}

void ResultsRows::contextMenuEvent(QContextMenuEvent* event) {
    const int n = nameAt(event->pos());
    if (n == 0) return;
    // A mouse press has already selected the row in mousePressEvent; a menu opened from the
    // keyboard selects the name under the position here.
    if (event->reason() != QContextMenuEvent::Mouse) select(n);
    emit contextMenuOnName(event->globalPos());
}

void ResultsRows::keyPressEvent(QKeyEvent* event) {
    // Without a selection, Copy falls through to the base class.
    if (event->matches(QKeySequence::Copy) && selected_ > 0) {
        QApplication::clipboard()->setText(row(selected_).name);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ResultsRows::focusInEvent(QFocusEvent* event) {
    // Tabbing in reaches the first name field, Shift+Tab the last. A window shown again sends
    // its focus widget a focus-in "by Tab" without giving it the focus (the results window back
    // from the detailed window): that one keeps the selection.
    if (hasFocus() && event->reason() == Qt::TabFocusReason) select(1);
    if (hasFocus() && event->reason() == Qt::BacktabFocusReason) select(rowCount());
    update();
}

void ResultsRows::focusOutEvent(QFocusEvent*) {
    update();
}

bool ResultsRows::focusNextPrevChild(bool next) {
    // Tab inside the widget moves between names. For 3 rows with row 3 selected, Tab aims at 4,
    // fails the bounds check and passes the focus on as usual; with no selection the focus also
    // leaves.
    const int target = selected_ + (next ? 1 : -1);
    if (hasFocus() && selected_ > 0 && target >= 1 && target <= rowCount()) {
        select(target);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

bool ResultsRows::event(QEvent* event) {
    // The tip stays while the pointer is in the name's or total's rectangle; elsewhere any tip is
    // hidden. The event is always consumed.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint pos = help->pos();
        if (const int n = nameAt(pos))
            QToolTip::showText(help->globalPos(), row(n).name, this, nameRect(n));
        else if (const int t = totalAt(pos))
            QToolTip::showText(help->globalPos(), row(t).totalText, this, totalRect(t));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
