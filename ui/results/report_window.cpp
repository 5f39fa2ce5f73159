#include "ui/results/report_window.h"

#include "report/report_rtf.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_frame.h"
#include "ui/session/task_files.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const QString rtfFilter = QStringLiteral("*.rtf (*.rtf)");
const QString txtFilter = QStringLiteral("*.txt (*.txt)");
const QString pdfFilter = QStringLiteral("*.pdf (*.pdf)");

// A document of the view's text laid out in the view's font, for printing and PDF.
void printInFont(const QTextEdit& source, QPagedPaintDevice& device) {
    std::unique_ptr<QTextDocument> document(source.document()->clone());
    document->setDefaultFont(source.font());
    document->print(&device);
}
} // namespace

ReportWindow::ReportWindow(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent), printer_(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Отчёт"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(640, 480);

    reportView_ = new QTextEdit(this);
    reportView_->setObjectName(QStringLiteral("RichEdit1"));
    reportView_->setReadOnly(true);
    reportView_->setLineWrapMode(QTextEdit::NoWrap);
    reportView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    selectionView_ = new QTextEdit(this);
    selectionView_->setObjectName(QStringLiteral("RichEdit2"));
    selectionView_->setReadOnly(true);
    selectionView_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reportView_);
    layout->setMenuBar(buildMenu());
}

QMenuBar* ReportWindow::buildMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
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

void ReportWindow::setReport(const std::vector<std::string>& lines) {
    QStringList paragraphs;
    paragraphs.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        paragraphs.append(qtText(line));
    reportView_->setPlainText(paragraphs.join(QLatin1Char('\n')));
    reportView_->moveCursor(QTextCursor::Start);
    reportView_->ensureCursorVisible();
}

std::vector<std::string> ReportWindow::paragraphs() const {
    std::vector<std::string> lines;
    for (QTextBlock block = reportView_->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(coreTextChecked(block.text()));
    return lines;
}

bool ReportWindow::writeFile(const QString& path, const std::string& bytes) {
    return writeOutputFileOrSay(session_, this, path, bytes);
}

void ReportWindow::saveReport() {
    SaveFileRequest request;
    request.caption = QStringLiteral("Выберите имя файла");
    request.fileTypes = QStringList{rtfFilter, txtFilter};
    request.fileType = plainText_ ? txtFilter : rtfFilter;
    // The dialog gives a bare name the extension of the type chosen in it ("rtf" or "txt").
    const QString path = dialogs().saveFile(this, request);
    if (path.isEmpty()) return;
    plainText_ = request.fileType == txtFilter;
    const std::vector<std::string> lines = paragraphs();
    if (plainText_) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        writeFile(path, text);
        return;
    }
    const QFont font = reportView_->font();
    const kestrova::RtfFont rtfFont{coreTextChecked(font.family()), font.pointSizeF(), font.bold(),
                                    font.italic()};
    writeFile(path, kestrova::reportRtf(lines, rtfFont));
}

void ReportWindow::printReport() {
    const bool hasSelection = reportView_->textCursor().hasSelection();
    bool selectionOnly = false;
    printer_->setDocName(QString());
    if (!dialogs().choosePrinter(this, *printer_, hasSelection, selectionOnly)) return;
    if (hasSelection && selectionOnly) {
        selectionView_->clear();
        selectionView_->setFont(reportView_->font());
        selectionView_->setPlainText(reportView_->textCursor().selection().toPlainText());
        printInFont(*selectionView_, *printer_);
        return;
    }
    printInFont(*reportView_, *printer_);
}

void ReportWindow::exportPdf() {
    SaveFileRequest request;
    request.caption = QStringLiteral("Экспорт в PDF");
    request.fileTypes = QStringList{pdfFilter};
    request.fileType = pdfFilter;
    const QString path = dialogs().saveFile(this, request);
    if (path.isEmpty()) return;
    // Laid out in memory and written like every other file, so a failed write leaves the old
    // file whole and is reported.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QString());
        printInFont(*reportView_, writer);
    }
    writeFile(path, pdf.data().toStdString());
}

void ReportWindow::chooseFont() {
    QFont font = reportView_->font();
    if (dialogs().chooseFont(this, font)) reportView_->setFont(font);
}

void ReportWindow::keyPressEvent(QKeyEvent* event) {
    // No cancel button here: Esc leaves the window open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return;
    KestrovaWindow::keyPressEvent(event);
}
