#pragma once
// The report's lines on printed pages, as a text view prints its text: margins of 2 cm, one
// paragraph per line in the given font, a line wider than the page wrapped at a word, the
// page's number at the foot on the right. The pages are laid out and painted one by one, so a
// report of any length prints whole. (A text document laid out in one piece keeps its
// positions in 26.6 fixed point: past 33,554,432 device units, some 2,390 A4 pages at the PDF
// writer's 1200 dpi, its height turns negative and it prints a single empty page.)

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QFont;
class QPagedPaintDevice;

struct PageOptions {
    int fromPage = 0; // the first page to paint, from 1; 0 with toPage 0: every page
    int toPage = 0;
    int copies = 1; // copies the device does not make itself
};

struct PagesOutcome {
    enum Kind { Painted, Stopped, Failed } kind = Painted;
    int pages = 0;  // pages painted
    QString reason; // why it failed
};

// Paints `lines` (Windows-1251) on `device`. After each page `progress(linesDone, page)` is
// asked whether to go on; false stops the work (what the device holds then is to be dropped).
PagesOutcome paintReportPages(const std::vector<std::string>& lines, const QFont& font,
                              QPagedPaintDevice& device, const PageOptions& options,
                              const std::function<bool(std::size_t, int)>& progress);
