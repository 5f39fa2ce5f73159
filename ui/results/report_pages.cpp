/*
 * Lays the report's lines out on a paged device one page at a time and paints only the pages in
 * the asked range. paintReportPages opens a QPainter on the device, builds one PagePainter and
 * calls paintCopy once per copy. Each copy restarts the page numbers at 1 but shares the
 * painted-page count, so newPage is called only between pages actually painted. After each filled
 * page, and once at the end, the progress callback decides whether to go on. A stop or a device
 * failure aborts a QPrinter job, and the outcome reports the kind and the pages painted.
 */
#include "ui/results/report_pages.h"

#include "ui/common/qt_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace {

// One pass over the lines, page by page, painting the pages asked for.
class PagePainter {
  public:
    PagePainter(QPainter& painter, QPagedPaintDevice& device, const QFont& font,
                const PageOptions& options)
        : painter_(painter), device_(device), font_(font, &device), options_(options) {
        // A 2 cm margin is 2/2.54 inch times the device's dots per inch: at 1200 dpi that is about
        // 945 device units on each side.
        const qreal marginX = 2 / 2.54 * device.logicalDpiX();
        const qreal marginY = 2 / 2.54 * device.logicalDpiY();
        body_ =
            QRectF(marginX, marginY, device.width() - 2 * marginX, device.height() - 2 * marginY);
        const QFontMetricsF metrics(font_, &device);
        // The page number's baseline sits under the body: the bottom margin's edge, plus the
        // font's ascent, plus 5 points (5/72 inch in device units). Its x is the body's right
        // edge, and startPage subtracts the number's width from it.
        pageNumberAt_ =
            QPointF(device.width() - marginX,
                    device.height() - marginY + metrics.ascent() + 5 * device.logicalDpiY() / 72.0);
        // Breaks at word boundaries, and inside a word only when that word alone is wider than the
        // body.
        wrap_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter_.setFont(font_);
    }

    // Paints one copy; false when the device failed or `progress` said stop.
    bool paintCopy(const std::vector<std::string>& lines,
                   const std::function<bool(std::size_t, int)>& progress) {
        // Each copy starts again at page 1 at the body's top; painted_ is not reset, so the next
        // copy's first page still asks the device for a new page.
        page_ = 1;
        y_ = body_.top();
        if (!startPage()) return false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QTextLayout layout(qtText(lines[i]), font_, &device_);
            layout.setTextOption(wrap_);
            layout.beginLayout();
            // Every wrapped line gets the full body width; the position stays 0,0 because y_
            // carries the vertical place and is given at draw time.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(body_.width());
                line.setPosition(QPointF(0, 0));
            }
            layout.endLayout();
            for (int l = 0; l < layout.lineCount(); ++l) {
                const QTextLine line = layout.lineAt(l);
                // Breaks the page only when something is already on it, so a single line taller
                // than the body is drawn anyway instead of producing empty pages forever.
                if (y_ + line.height() > body_.bottom() && y_ > body_.top()) {
                    // Asked before moving on, with i as the number of paragraphs finished before
                    // the current one.
                    if (!progress(i, page_)) return false;
                    ++page_;
                    y_ = body_.top();
                    if (!startPage()) return false;
                }
                // Pages outside the range are still laid out so that page numbers stay right; they
                // are just not drawn.
                if (inRange(page_)) line.draw(&painter_, QPointF(body_.left(), y_));
                y_ += line.height();
            }
        }
        // The final call reports every line done; its answer also decides whether another copy
        // follows.
        return progress(lines.size(), page_);
    }

    int painted() const { return painted_; }
    bool failed() const { return failed_; }

  private:
    // Both bounds 0 means every page; toPage 0 alone means from fromPage to the end. For example,
    // fromPage 3 and toPage 5 give pages 3, 4 and 5, and fromPage 0 with toPage 5 gives pages 1 to
    // 5.
    bool inRange(int page) const {
        if (options_.fromPage == 0 && options_.toPage == 0) return true;
        return page >= options_.fromPage && (options_.toPage == 0 || page <= options_.toPage);
    }

    // A page outside the range touches neither the device nor the count. The first painted page
    // uses the page the device opened with begin, so newPage is called only once painted_ is above
    // 0.
    bool startPage() {
        if (!inRange(page_)) return true;
        if (painted_ > 0 && !device_.newPage()) {
            failed_ = true;
            return false;
        }
        ++painted_;
        const QString number = QString::number(page_);
        painter_.drawText(
            QPointF(pageNumberAt_.x() - QFontMetricsF(font_, &device_).horizontalAdvance(number),
                    pageNumberAt_.y()),
            number);
        return true;
    }

    QPainter& painter_;
    QPagedPaintDevice& device_;
    QFont font_;
    PageOptions options_;
    QRectF body_;
    QPointF pageNumberAt_;
    QTextOption wrap_;
    int page_ = 1;
    qreal y_ = 0;
    int painted_ = 0;
    bool failed_ = false;
};

} // namespace

PagesOutcome paintReportPages(const std::vector<std::string>& lines, const QFont& font,
                              QPagedPaintDevice& device, const PageOptions& options,
                              const std::function<bool(std::size_t, int)>& progress) {
    // If begin fails nothing was painted, so the outcome is Failed with 0 pages.
    QPainter painter;
    if (!painter.begin(&device))
        return {PagesOutcome::Failed, 0, QStringLiteral("устройство не принимает страницы")};
    PagePainter pages(painter, device, font, options);
    bool going = true;
    // A copy count below 1 still paints one copy; the loop ends at the first copy that returns
    // false.
    for (int copy = 0; going && copy < std::max(1, options.copies); ++copy)
        going = pages.paintCopy(lines, progress);
    if (!going) {
        // A print job stopped halfway is dropped, not sent with the pages so far.
        if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
        // failed_ tells a device refusal from a stop asked for by the progress callback; only a
        // refusal carries a reason.
        if (pages.failed())
            return {PagesOutcome::Failed, pages.painted(),
                    QStringLiteral("устройство не принимает новую страницу")};
        return {PagesOutcome::Stopped, pages.painted(), {}};
    }
    // end is reached only after every copy finished; a failure here still reports the pages
    // already painted.
    if (!painter.end())
        return {PagesOutcome::Failed, pages.painted(),
                QStringLiteral("устройство не закончило страницы")};
    return {PagesOutcome::Painted, pages.painted(), {}};
}
