/*
 * The report window shows report lines read-only in an unwrapped text view. Its menu saves them as
 * RTF or plain text, exports a PDF, prints the whole report or only the selection, and changes the
 * font. setReport turns core strings into one paragraph each, and paragraphs reads them back from
 * the view's blocks, so a save writes what the view holds. Printing and PDF export go through
 * printInFont, which lays out a copy of the document in the view's font. A hidden second editor
 * carries a selection to print, and plainText_ remembers the file type of the last save.
 */
#include "ui/report_window.h"

#include "report/report_rtf.h"
#include "ui/dialogs.h"
#include "ui/qt_text.h"
#include "ui/results_style.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The filter strings also serve as type tests: N2Click checks the chosen filter's prefix to pick
// text or RTF.
const QString rtfFilter = QStringLiteral("*.rtf (*.rtf)");
const QString txtFilter = QStringLiteral("*.txt (*.txt)");

// A document of the view's text laid out in the view's font, for printing and PDF.
void printInFont(const QTextEdit& source, QPrinter& printer) {
    // Cloning lets the default font change without touching the view's own document, and the
    // unique_ptr frees the clone after printing.
    std::unique_ptr<QTextDocument> document(source.document()->clone());
    document->setDefaultFont(source.font());
    document->print(&printer);
}
} // namespace

TForm13::TForm13(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent), printer_(std::make_unique<QPrinter>()) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Отчёт"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(640, 480);

    view_ = new QTextEdit(this);
    view_->setObjectName(QStringLiteral("RichEdit1"));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QTextEdit::NoWrap);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The hidden editor only holds a selection being printed and is never added to the layout.
    hidden_ = new QTextEdit(this);
    hidden_->setObjectName(QStringLiteral("RichEdit2"));
    hidden_->setReadOnly(true);
    hidden_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    buildMenu();
    // The menu bar is looked up by object name after buildMenu and set as the layout's menu bar,
    // above the view.
    layout->setMenuBar(findChild<QMenuBar*>(QStringLiteral("MainMenu1")));
}

void TForm13::buildMenu() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // WindowShortcut keeps each item's key active anywhere in this window but not in other
    // windows.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut, void (TForm13::*handler)()) {
        QAction* action = menu->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("N1"));
    item(file, "N2", QStringLiteral("С&охранить"), QKeySequence(Qt::CTRL | Qt::Key_F2),
         &TForm13::N2Click);
    item(file, "PdfExport1", QStringLiteral("Экспорт в PDF"), {}, &TForm13::PdfExportClick);
    item(file, "N3", QStringLiteral("&Печать"), QKeySequence(Qt::CTRL | Qt::Key_P),
         &TForm13::N3Click);
    item(file, "N5", QStringLiteral("&Закрыть"), QKeySequence(Qt::ALT | Qt::Key_X),
         &TForm13::N5Click);
    swallowAltF4(this); // the hidden item of the menu: Alt+F4 does nothing
    QMenu* viewMenu = bar->addMenu(QStringLiteral("&Вид"));
    viewMenu->setObjectName(QStringLiteral("N7"));
    item(viewMenu, "N8", QStringLiteral("&Шрифт"), {}, &TForm13::N8Click);
}

void TForm13::setReport(const std::vector<std::string>& lines) {
    QStringList paragraphs;
    paragraphs.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        paragraphs.append(qtText(line));
    // Joining with newlines makes each report line one block of the document, which paragraphs
    // relies on to read them back one per line.
    view_->setPlainText(paragraphs.join(QLatin1Char('\n')));
    // Moving to the start and scrolling to it shows the report from its first line.
    view_->moveCursor(QTextCursor::Start);
    view_->ensureCursorVisible();
}

std::vector<std::string> TForm13::paragraphs() const {
    std::vector<std::string> lines;
    for (QTextBlock block = view_->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(coreTextChecked(block.text()));
    return lines;
}

bool TForm13::writeFile(const QString& path, const std::string& bytes) {
    // QSaveFile writes to a temporary and replaces the target only on commit; a failed or short
    // write skips commit, so any existing file stays as it was.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                             static_cast<qint64>(bytes.size()) &&
                         file.commit();
    if (!written)
        dialogs().error(
            this, QStringLiteral("Не удалось записать файл %1:\n%2").arg(path, file.errorString()));
    return written;
}

void TForm13::N2Click() {
    // The filter of the last save is preselected: after a save as text, the dialog opens on *.txt.
    QString filter = plainText_ ? txtFilter : rtfFilter;
    QString path = dialogs().saveFileName(this, QStringLiteral("Выберите имя файла"), QString(),
                                          rtfFilter + QStringLiteral(";;") + txtFilter, &filter);
    if (path.isEmpty()) return;
    // Both filters begin with their own pattern, so anything but the text filter counts as RTF.
    plainText_ = filter.startsWith(QStringLiteral("*.txt"));
    // The default extension follows the chosen file type when the name has none.
    if (QFileInfo(path).suffix().isEmpty())
        path += plainText_ ? QStringLiteral(".txt") : QStringLiteral(".rtf");
    const std::vector<std::string> lines = paragraphs();
    if (plainText_) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        writeFile(path, text);
        return;
    }
    const QFont font = view_->font();
    // The RTF takes the view's current family, point size, bold and italic, so the file follows a
    // font change made with "&Шрифт".
    const kestrova::RtfFont rtfFont{coreTextChecked(font.family()), font.pointSizeF(), font.bold(),
                                    font.italic()};
    writeFile(path, kestrova::reportRtf(lines, rtfFont));
}

void TForm13::N3Click() {
    const bool hasSelection = view_->textCursor().hasSelection();
    bool selectionOnly = false;
    printer_->setDocName(QString());
    // A cancelled dialog prints nothing; otherwise selectionOnly, as the dialog leaves it, decides
    // what is printed.
    if (!dialogs().choosePrinter(this, *printer_, hasSelection, selectionOnly)) return;
    if (hasSelection && selectionOnly) {
        // The selection is copied as plain text into the hidden editor, in the view's font, so it
        // prints in the same font as the whole report.
        hidden_->clear();
        hidden_->setFont(view_->font());
        hidden_->setPlainText(view_->textCursor().selection().toPlainText());
        printInFont(*hidden_, *printer_);
        return;
    }
    printInFont(*view_, *printer_);
}

void TForm13::PdfExportClick() {
    QString filter = QStringLiteral("*.pdf (*.pdf)");
    QString path =
        dialogs().saveFileName(this, QStringLiteral("Экспорт в PDF"), QString(), filter, &filter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setDocName(QString());
    printInFont(*view_, pdf);
    // Success is judged by the file: if it is missing or empty after printing, an error is shown.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        dialogs().error(this, QStringLiteral("Не удалось записать файл %1").arg(path));
}

void TForm13::N5Click() {
    close();
}

void TForm13::N8Click() {
    QFont font = view_->font();
    // A cancelled font dialog leaves the font unchanged; a new font also reaches later saves and
    // prints, since they read it from the view.
    if (dialogs().chooseFont(this, font)) view_->setFont(font);
}

void TForm13::keyPressEvent(QKeyEvent* event) {
    // No cancel button here: Esc leaves the window open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return;
    KestrovaWindow::keyPressEvent(event);
}
