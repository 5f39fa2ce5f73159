/*
 * Runs the report window's commands over the lines held by the visible view. Save writes plain
 * text with CRLF line ends or Rich Text in the view's font. Print goes through the print dialog;
 * the selected lines can be copied into the hidden view, and either set of lines goes to
 * printLines. printLines paints straight on the printer or, for a printer writing a PDF file,
 * builds the PDF in memory with pdfBytes and hands it to writeFile; the PDF export does the same
 * with the writer's defaults. paintPages wraps the page painting in a progress dialog, and the
 * printer is made once and kept, so dialog settings carry over between prints.
 */
#include "ui/results/report_window.h"

#include "report/report_rtf.h"
#include "ui/common/dialogs.h"
#include "ui/common/long_work.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_frame.h"
#include "ui/results/report_lines_view.h"
#include "ui/results/report_pages.h"
#include "ui/session/task_files.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrinter>
#include <QVBoxLayout>

namespace {
const QString rtfFilter = QStringLiteral("*.rtf (*.rtf)");
const QString txtFilter = QStringLiteral("*.txt (*.txt)");
const QString pdfFilter = QStringLiteral("*.pdf (*.pdf)");
const QString pdfCaption = QStringLiteral("Экспорт в PDF");
const QString printCaption = QStringLiteral("Печать");

// The pages the print dialog asked for, and the copies the printer does not make itself.
PageOptions printedPages(const QPrinter& printer) {
    PageOptions options;
    if (printer.printRange() == QPrinter::PageRange) {
        options.fromPage = printer.fromPage();
        options.toPage = printer.toPage();
    }
    // When the printer makes copies itself the pages are painted once; otherwise they are painted
    // copyCount times.
    options.copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    return options;
}

// A printer that writes a PDF file rather than sending a job.
bool printsToPdfFile(const QPrinter& printer) {
    // A PDF output format with an empty file name does not count as a file and is printed as a
    // normal job.
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}
} // namespace

ReportWindow::ReportWindow(Session& session, QWidget* parent) : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Отчёт"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(640, 480);

    reportView_ = new ReportLinesView(this);
    reportView_->setObjectName(QStringLiteral("RichEdit1"));
    reportView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    selectionView_ = new ReportLinesView(this);
    selectionView_->setObjectName(QStringLiteral("RichEdit2"));
    selectionView_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reportView_);
    layout->setMenuBar(buildMenu());
}

ReportWindow::~ReportWindow() = default;

QPrinter& ReportWindow::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

QMenuBar* ReportWindow::buildMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Window-wide shortcuts reach their action wherever the focus is inside this window.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut, auto handler) {
        QAction* action = menu->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("N1"));
    item(file, "N2", QStringLiteral("С&охранить"), QKeySequence(Qt::CTRL | Qt::Key_F2),
         &ReportWindow::saveReport);
    item(file, "PdfExport1", QStringLiteral("Экспорт в PDF"), {}, &ReportWindow::exportPdf);
    item(file, "N3", QStringLiteral("&Печать"), QKeySequence(Qt::CTRL | Qt::Key_P),
         &ReportWindow::printReport);
    item(file, "N5", QStringLiteral("&Закрыть"), QKeySequence(Qt::ALT | Qt::Key_X),
         &QWidget::close);
    swallowAltF4(this); // the hidden item of the menu: Alt+F4 does nothing
    QMenu* viewMenu = bar->addMenu(QStringLiteral("&Вид"));
    viewMenu->setObjectName(QStringLiteral("N7"));
    item(viewMenu, "N8", QStringLiteral("&Шрифт"), {}, &ReportWindow::chooseFont);
    return bar;
}

void ReportWindow::setReport(std::vector<std::string> lines) {
    reportView_->setLines(std::move(lines));
}

bool ReportWindow::writeFile(const QString& path, const std::string& bytes) {
    return writeOutputFileOrSay(session_, this, path, bytes);
}

void ReportWindow::saveReport() {
    SaveFileRequest request;
    request.caption = QStringLiteral("Выберите имя файла");
    request.fileTypes = QStringList{rtfFilter, txtFilter};
    // The type offered first follows the last save's choice.
    request.fileType = plainText_ ? txtFilter : rtfFilter;
    // The dialog gives a bare name the extension of the type chosen in it ("rtf" or "txt").
    const QString path = dialogs().saveFile(this, request);
    if (path.isEmpty()) return;
    // Updated only after a name was chosen, so a cancelled dialog keeps the earlier choice.
    plainText_ = request.fileType == txtFilter;
    const std::vector<std::string>& lines = reportView_->lines();
    if (plainText_) {
        std::string text;
        // Every line, the last one too, ends with CRLF; the line bytes are written as they are,
        // and an empty report gives an empty file.
        for (const std::string& line : lines)
            text.append(line).append("\r\n");
        writeFile(path, text);
        return;
    }
    const QFont font = reportView_->font();
    // The RTF gets the view's current font family, point size, bold and italic.
    const kestrova::RtfFont rtfFont{coreTextChecked(font.family()), font.pointSizeF(), font.bold(),
                                    font.italic()};
    writeFile(path, kestrova::reportRtf(lines, rtfFont));
}

bool ReportWindow::paintPages(const std::vector<std::string>& lines, QPagedPaintDevice& device,
                              const PageOptions& options, const QString& caption,
                              const QString& failedText) {
    // The progress range is the number of lines, and the callback's count of finished lines moves
    // it; the text shows the page being reached.
    LongWork work(this, caption, static_cast<qint64>(lines.size()));
    const PagesOutcome outcome = paintReportPages(
        lines, reportView_->font(), device, options, [&work](std::size_t done, int page) {
            // The return value of advance tells the painting whether to go on.
            return work.advance(static_cast<qint64>(done), QStringLiteral("Страница %1").arg(page));
        });
    // Only a failure shows an error; a stop stays silent. True only when every page was painted.
    if (outcome.kind == PagesOutcome::Failed) dialogs().error(this, failedText + outcome.reason);
    return outcome.kind == PagesOutcome::Painted;
}

bool ReportWindow::pdfBytes(const std::vector<std::string>& lines, const QPrinter* like,
                            const QString& caption, const QString& path, std::string& bytes) {
    // The PDF goes to a memory buffer; the writer lives in an inner scope, so it is destroyed
    // before the buffer's bytes are copied out.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        PageOptions options;
        // With a printer given, the PDF takes its page layout, resolution, creator, PDF version,
        // range and copies; without one, it keeps the writer's defaults and all pages in one copy.
        if (like != nullptr) {
            writer.setPageLayout(like->pageLayout());
            writer.setResolution(like->resolution());
            writer.setCreator(like->creator());
            writer.setPdfVersion(like->pdfVersion());
            options = printedPages(*like);
        }
        writer.setTitle(QString());
        const QString failedText = QStringLiteral("Не удалось записать файл %1:\n").arg(path);
        // Returns before `bytes` is touched, so a stopped or failed layout leaves the caller's
        // buffer empty and nothing is written.
        if (!paintPages(lines, writer, options, caption, failedText)) return false;
    }
    bytes.assign(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size()));
    return true;
}

void ReportWindow::printLines(const std::vector<std::string>& lines) {
    QPrinter& device = printer();
    // A print to a file goes through the write rule like every export: whole or not at all.
    if (printsToPdfFile(device)) {
        std::string bytes;
        // The printer's output file name serves both as the path shown in an error and as the file
        // written.
        if (pdfBytes(lines, &device, printCaption, device.outputFileName(), bytes))
            writeFile(device.outputFileName(), bytes);
        return;
    }
    // A direct print that is stopped or fails has its job aborted inside paintReportPages.
    paintPages(lines, device, printedPages(device), printCaption,
               QStringLiteral("Не удалось напечатать отчёт:\n"));
}

void ReportWindow::printReport() {
    const bool hasSelection = reportView_->hasSelection();
    bool selectionOnly = false;
    // Cleared before the dialog opens, so the print dialog is shown with an empty document name.
    printer().setDocName(QString());
    if (!dialogs().choosePrinter(this, printer(), hasSelection, selectionOnly)) return;
    // hasSelection is read before the dialog, and the choice of printing only the selection counts
    // only when there was a selection.
    if (hasSelection && selectionOnly) {
        // The hidden view is emptied, given the report view's font, and then filled with the
        // selected lines, which are printed from it.
        selectionView_->setLines({});
        selectionView_->setFont(reportView_->font());
        selectionView_->setLines(reportView_->selectedLines());
        printLines(selectionView_->lines());
        return;
    }
    printLines(reportView_->lines());
}

void ReportWindow::exportPdf() {
    SaveFileRequest request;
    request.caption = pdfCaption;
    request.fileTypes = QStringList{pdfFilter};
    request.fileType = pdfFilter;
    const QString path = dialogs().saveFile(this, request);
    if (path.isEmpty()) return;
    // Laid out in memory and written like every other file, so a failed or stopped export
    // leaves the old file whole.
    std::string bytes;
    // nullptr gives default page settings, every page and one copy.
    if (pdfBytes(reportView_->lines(), nullptr, pdfCaption, path, bytes)) writeFile(path, bytes);
}

void ReportWindow::chooseFont() {
    QFont font = reportView_->font();
    // The font changes only when the dialog is accepted; later RTF saves, prints and exports read
    // it from the view.
    if (dialogs().chooseFont(this, font)) reportView_->setFont(font);
}

void ReportWindow::keyPressEvent(QKeyEvent* event) {
    // No cancel button here: Esc leaves the window open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return;
    KestrovaWindow::keyPressEvent(event);
}
