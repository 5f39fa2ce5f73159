#pragma once
// The report window: shows the report one paragraph per line; saves it as Rich Text
// (in the view's font) or as plain Windows-1251 text, prints all of it or the selection,
// exports it as PDF, and changes its font. It changes nothing in the task. The font and the
// plain-text choice of the last save stay with the window for later reports. Printing and the
// PDF export show their progress and can be stopped; a stopped export writes nothing.

#include "ui/common/window_base.h"

#include <memory>
#include <string>
#include <vector>

class QMenuBar;
class QPagedPaintDevice;
class QPrinter;
class ReportLinesView;
struct PageOptions;

class ReportWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    ReportWindow(Session& session, QWidget* parent);
    ~ReportWindow() override;

    // Replaces the text with the report's lines (Windows-1251), scrolled to the start.
    void setReport(std::vector<std::string> lines);

    // The printer the print command sets up through the print dialog; kept between prints,
    // made on first use (the print system is loaded then, not at start-up).
    QPrinter& printer();
    bool plainText() const { return plainText_; }

    // Saves the report as Rich Text or plain text, under the name and type chosen.
    void saveReport();
    // Prints all of the report or, when chosen in the print dialog, the selection.
    void printReport();
    void exportPdf();
    void chooseFont();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QMenuBar* buildMenu();
    // Replaces the file whole (or leaves it as it was) and reports a failure with the reason.
    bool writeFile(const QString& path, const std::string& bytes);
    // Paints the lines in the view's font with a progress dialog; false when stopped or failed
    // (a failure is told as `failedText` followed by its reason).
    bool paintPages(const std::vector<std::string>& lines, QPagedPaintDevice& device,
                    const PageOptions& options, const QString& caption, const QString& failedText);
    // Lays the lines out as PDF pages like `printer`'s, in memory; false when stopped or failed.
    bool pdfBytes(const std::vector<std::string>& lines, const QPrinter* like,
                  const QString& caption, const QString& path, std::string& bytes);
    void printLines(const std::vector<std::string>& lines);

    ReportLinesView* reportView_ = nullptr;
    ReportLinesView* selectionView_ = nullptr; // hidden; holds a selection while it is printed
    std::unique_ptr<QPrinter> printer_;
    bool plainText_ = false;
};
