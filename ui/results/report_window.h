#pragma once
// The report window: shows the report one paragraph per line; saves it as Rich Text
// (in the view's font) or as plain Windows-1251 text, prints all of it or the selection,
// exports it as PDF, and changes its font. It changes nothing in the task. The font and the
// plain-text choice of the last save stay with the window for later reports.

#include "ui/common/window_base.h"

#include <QPrinter>

#include <memory>
#include <string>
#include <vector>

class QMenuBar;
class QTextEdit;

class ReportWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    ReportWindow(Session& session, QWidget* parent);

    // Replaces the text with the report's lines (Windows-1251), caret at the start.
    void setReport(const std::vector<std::string>& lines);

    // The printer the print command sets up through the print dialog; kept between prints.
    QPrinter& printer() { return *printer_; }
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
    std::vector<std::string> paragraphs() const;
    // Replaces the file whole (or leaves it as it was) and reports a failure with the reason.
    bool writeFile(const QString& path, const std::string& bytes);

    QTextEdit* reportView_ = nullptr;
    QTextEdit* selectionView_ = nullptr; // hidden; holds a selection while it is printed
    std::unique_ptr<QPrinter> printer_;
    bool plainText_ = false;
};
