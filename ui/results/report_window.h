#pragma once
// ReportWindow: the report window: shows the report one paragraph per line; saves it as Rich Text
// (in the view's font) or as plain Windows-1251 text, prints all of it or the selection,
// exports it as PDF, and changes its font. It changes nothing in the task. The font and the
// plain-text choice of the last save stay with the window for later reports.

#include "ui/common/window_base.h"

#include <QPrinter>

#include <memory>
#include <string>
#include <vector>

class QAction;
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

    void N2Click(); // save
    void N3Click(); // print
    void N5Click(); // close
    void N8Click(); // font
    void PdfExportClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildMenu();
    std::vector<std::string> paragraphs() const;
    // Replaces the file whole (or leaves it as it was) and reports a failure with the reason.
    bool writeFile(const QString& path, const std::string& bytes);

    QTextEdit* view_ = nullptr;   // RichEdit1
    QTextEdit* hidden_ = nullptr; // RichEdit2, prints a selection
    std::unique_ptr<QPrinter> printer_;
    bool plainText_ = false;
};
