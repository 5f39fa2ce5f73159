// The report window: the view's selection and copy, saving as rich text and as plain text,
// printing all or the selection, exporting PDF in the view's font (a report longer than a text
// document can lay out, an export stopped halfway), writes that fail, the font command and its
// shortcuts.

#include "../core/studio_task.h"
#include "scripted_dialogs.h"
#include "window_test.h"

#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "storage/faulty_file_system.h"
#include "storage/file_system.h"
#include "ui/common/qt_text.h"
#include "ui/results/report_lines_view.h"
#include "ui/results/report_window.h"
#include "ui/session/session.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace kestrova;

namespace {

// Evaluates the studio task in both modes and builds its report with default options. buildReport
// runs only when the evaluation succeeds, and a failure in either step returns an empty list
// instead of partial lines.
std::vector<std::string> studioReport() {
    Task task = testing::studioTask();
    setEvaluationMode(task, EvaluationMode::Both);
    ResultsView view;
    std::vector<std::string> lines;
    if (!runEvaluation(task, true, view).ok() || !buildReport(task, ReportOptions{}, lines).ok())
        return {};
    return lines;
}

// An unreadable or missing file gives an empty array. Comparisons and startsWith("%PDF") checks
// against it then fail rather than pass by accident.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a poppler tool prints about a PDF ("pdfinfo", "pdftotext").
QString popplerOutput(const QString& tool, const QStringList& arguments) {
    // findExecutable searches PATH. If the tool is missing, qFail marks the current test failed
    // but does not return from the caller, so callers go on with an empty string and pdfPages
    // reads it as 0 pages.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" is missing (poppler-utils)")), __FILE__,
                     __LINE__);
        return QString();
    }
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 seconds. Whatever the tool has written by then is what gets decoded.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& path) {
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    // For an info line "Pages:          12", mid(at + 6) skips the six characters of "Pages:",
    // section keeps the rest of that line, and trimmed().toInt() gives 12. A missing label or an
    // unparsable number gives 0.
    return at < 0 ? 0 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

QString pdfPageText(const QString& path, int page) {
    const QString number = QString::number(page);
    // Passing the same number to -f and -l limits the text to that one page. -layout keeps leading
    // spaces of indented lines, and "-" sends the text to standard output.
    return popplerOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                          QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// Numbered lines "А1" ... of a report of `count` lines.
std::vector<std::string> numberedLines(int count) {
    // For count 3 this yields "А1", "А2", "А3". Numbering starts at 1, so the last line names the
    // count itself.
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(cp("А") + std::to_string(i));
    return lines;
}

// Presses "Отмена" in the progress dialog of the work that starts next.
void stopTheNextWork(QWidget* window) {
    // The zero-delay timer fires only when events are next processed, which happens inside the
    // work that starts after this call. The window as context drops the call if the window is
    // destroyed first. A missing dialog named "LongWorkProgress" fails the test.
    QTimer::singleShot(0, window, [window] {
        if (auto* progress =
                window->findChild<QProgressDialog*>(QStringLiteral("LongWorkProgress")))
            progress->cancel();
        else
            QTest::qFail("no progress dialog", __FILE__, __LINE__);
    });
}

// How a write of the report fails in the tests.
enum Fault { DiskFull, RenameRefused, FolderGone, FolderInTheWay };

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

    FaultyFileSystem files_; // healthy unless a test says otherwise
    // Members are built in declaration order, so files_ exists before session_ is constructed over
    // it.
    Session session_{files_};
    // Created in initTestCase and shared by the tests that follow. QtTest runs the slots in
    // declaration order, so font, selection and file-type choices carry from one test into the
    // next.
    std::unique_ptr<ReportWindow> window_;
    // Points at the window's child "RichEdit1" and stays owned by the window.
    ReportLinesView* view_ = nullptr;
    std::vector<std::string> lines_;
    // Removed with every file in it when the test object is destroyed. Names from path() resolve
    // inside it.
    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  private slots:
    void initTestCase() {
        // Installed before the window exists and again at the start of each test that scripts
        // dialogs.
        ScriptedDialogs::install();
        window_ = std::make_unique<ReportWindow>(session_, nullptr);
        view_ = control<ReportLinesView>(window_.get(), "RichEdit1");
        QVERIFY(dir_.isValid());
        lines_ = studioReport();
        window_->setReport(lines_);
    }

    void theMouseAndTheKeysSelectAndCopy() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QWidget* area = view_->viewport();
        // With a line spacing of 16, the y used below is 16 + 8 + 4 = 28, inside the second line.
        // The x is the width of that line's first seven characters plus 4, i.e. just past "
        // А1".
        const int line = view_->fontMetrics().lineSpacing();
        // A drag from the start of the first line to the middle of the second.
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(
            area, QPoint(view_->fontMetrics().horizontalAdvance(qtText(lines_[1].substr(0, 7))) + 4,
                         line + line / 2 + 4));
        QTest::mouseRelease(
            area, Qt::LeftButton, {},
            QPoint(view_->fontMetrics().horizontalAdvance(qtText(lines_[1].substr(0, 7))) + 4,
                   line + line / 2 + 4));
        // The selection across two lines comes back joined by '\n', starting at the first column
        // of the first line.
        QCOMPARE(view_->selectedText(), QStringLiteral("Альтернативы:\n     А1"));
        QTest::keyClick(view_, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Альтернативы:\n     А1"));

        // A double click takes a word.
        const int letter = view_->fontMetrics().horizontalAdvance(qtText(lines_[1].substr(0, 6)));
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(letter + 2, line + line / 2 + 4));
        QCOMPARE(view_->selectedText(), QStringLiteral("А1"));
        // A third click takes the line with its line break.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(letter + 2, line + line / 2 + 4));
        QCOMPARE(view_->selectedText(), QStringLiteral("     А1 - Альфа\n"));

        QTest::keyClick(view_, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects everything and Ctrl+Insert copies. The clipboard must hold every report
        // line joined by '\n', with no break after the last.
        QTest::keyClick(view_, Qt::Key_Insert, Qt::ControlModifier);
        QStringList all;
        for (const std::string& text : lines_)
            all.append(qtText(text));
        QCOMPARE(QGuiApplication::clipboard()->text(), all.join(QLatin1Char('\n')));

        // The keys scroll; a new report comes unselected at its start.
        QTest::keyClick(view_, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(view_->firstVisibleLine() > 0);
        window_->setReport(lines_);
        QCOMPARE(view_->firstVisibleLine(), 0);
        QVERIFY(!view_->hasSelection());
        window_->hide();
    }

    void savesRichTextWithTheViewsFont() {
        // The name is given without an extension and the filter is RTF, so the file must appear as
        // report.rtf.
        ScriptedDialogs::install().expectSaveFile(path("report"), QStringLiteral("*.rtf (*.rtf)"));
        view_->setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
        window_->saveReport();
        const QByteArray rtf = fileBytes(path("report.rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
        QVERIFY(rtf.contains("\\fcharset204 DejaVu Serif;"));
        // RTF sizes are in half-points, so the 11-point font set above must appear as \fs22.
        QVERIFY(rtf.contains("\\fs22 "));
        QVERIFY(rtf.contains("\\'c2\\'fb\\'e2\\'ee\\'e4:\\par")); // "Вывод:"
        // Choosing the RTF type leaves plainText() false. The next test checks that choosing .txt
        // flips it.
        QVERIFY(!window_->plainText());
    }

    void savesPlainWindows1251TextAndKeepsTheChoice() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        script.expectSaveFile(path("plain"), QStringLiteral("*.txt (*.txt)"));
        window_->saveReport();
        std::string expected;
        for (const std::string& line : lines_)
            expected += line + "\r\n";
        const QByteArray text = fileBytes(path("plain.txt"));
        QCOMPARE(text, QByteArray::fromStdString(expected));
        QVERIFY(window_->plainText());

        script.expectSaveFile(QString()); // cancelled: nothing written
        window_->saveReport();
        // Only report.rtf and plain.txt are present, so the cancelled save created nothing.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
        // The dialog opens on the type last chosen, whose extension it gives to a bare name.
        QCOMPARE(script.savesAsked().back().request.fileType, QStringLiteral("*.txt (*.txt)"));
        QCOMPARE(script.savesAsked().back().suffix, QStringLiteral("txt"));
        QVERIFY(script.scriptDone());
    }

    void printsAllOrTheSelectionToPdf() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        // "RichEdit2" is a second view of the window. It stays empty when the whole report is
        // printed and receives the selected lines when only the selection is printed.
        auto* hidden = control<ReportLinesView>(window_.get(), "RichEdit2");
        QPrinter& printer = window_->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);

        printer.setOutputFileName(path("all.pdf"));
        script.expectPrint(true);
        window_->printReport();
        QVERIFY(fileBytes(path("all.pdf")).startsWith("%PDF"));

        view_->select({0, 0}, {2, 0});
        printer.setOutputFileName(path("range-all.pdf"));
        script.expectPrint(true, false); // a selection, but the range "all"
        window_->printReport();
        QVERIFY(hidden->lines().empty());
        QVERIFY(QFileInfo(path("range-all.pdf")).size() > 0);

        printer.setOutputFileName(path("selection.pdf"));
        script.expectPrint(true, true);
        window_->printReport();
        QCOMPARE(hidden->lines(), (std::vector<std::string>{lines_[0], lines_[1], ""}));
        QCOMPARE(hidden->font(), view_->font());
        QVERIFY(fileBytes(path("selection.pdf")).startsWith("%PDF"));
        // Two lines of the report must make a smaller PDF than the whole report printed earlier.
        QVERIFY(fileBytes(path("selection.pdf")).size() < fileBytes(path("all.pdf")).size());
        const QStringList printed = pdfPageText(path("selection.pdf"), 1).split(QLatin1Char('\n'));
        QCOMPARE(printed.value(0), QStringLiteral("Альтернативы:"));
        QCOMPARE(printed.value(1).trimmed(), QStringLiteral("А1 - Альфа"));

        printer.setOutputFileName(path("cancelled.pdf"));
        script.expectPrint(false);
        window_->printReport();
        // A refused print dialog must not create the output file.
        QVERIFY(!QFile::exists(path("cancelled.pdf")));
        QVERIFY(script.scriptDone());
    }

    void chosenFontReachesTheViewAndThePdfExport() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        script.expectFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        // "N8" is the window's font action, and triggering it opens the scripted font dialog.
        control<QAction>(window_.get(), "N8")->trigger();
        QCOMPARE(view_->font().family(), QStringLiteral("DejaVu Sans Mono"));

        script.expectFont(std::nullopt); // cancelled: the font stays
        window_->chooseFont();
        QCOMPARE(view_->font().family(), QStringLiteral("DejaVu Sans Mono"));

        script.expectSaveFile(path("export"));
        // With no filter given, the export adds .pdf to the bare name "export". The font set
        // through "N8" must be embedded, and PDF font names carry no spaces.
        control<QAction>(window_.get(), "PdfExport1")->trigger();
        const QByteArray pdf = fileBytes(path("export.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.contains("DejaVuSansMono"));
        QVERIFY(script.scriptDone());
    }

    // Laid out as one text document, a report of more than about 2,400 pages at the PDF
    // writer's 1200 dpi came out as one empty page, reported as done.
    void aReportOfThousandsOfPagesExportsEveryPage() {
        // A window of its own, so the 20000 numbered lines and the 72-point font leave the shared
        // window_ untouched.
        ReportWindow window(session_, nullptr);
        const int count = 20000;
        window.setReport(numberedLines(count));
        control<ReportLinesView>(&window, "RichEdit1")
            ->setFont(QFont(QStringLiteral("DejaVu Sans"), 72));
        ScriptedDialogs& script = ScriptedDialogs::install();
        script.expectSaveFile(path("long"));
        window.exportPdf();
        QVERIFY(script.scriptDone());
        const int pages = pdfPages(path("long.pdf"));
        // The page count is printed on failure. Checking both the first page and the last page
        // shows that the whole report was laid out, not just a count of pages.
        QVERIFY2(pages > 2400, qPrintable(QString::number(pages)));
        QVERIFY(pdfPageText(path("long.pdf"), 1).startsWith(QStringLiteral("А1\n")));
        const QString last = pdfPageText(path("long.pdf"), pages);
        QVERIFY2(last.contains(QStringLiteral("А20000\n")), qPrintable(last));
    }

    void aStoppedExportOrPrintToFileLeavesTheOldFile_data() {
        // Runs the same stop check once for the PDF export and once for printing to a PDF file.
        QTest::addColumn<bool>("print");
        QTest::newRow("export") << false;
        QTest::newRow("print to a file") << true;
    }
    void aStoppedExportOrPrintToFileLeavesTheOldFile() {
        QFETCH(bool, print);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("old.pdf"));
        QFile old(target);
        // A file of known bytes that a stopped write must leave unchanged.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
        old.close();
        ReportWindow window(session_, nullptr);
        // 200000 lines give the progress dialog a long run of work in which the scripted stop
        // lands.
        window.setReport(numberedLines(200000));
        ScriptedDialogs& script = ScriptedDialogs::install();
        if (print) {
            window.printer().setOutputFormat(QPrinter::PdfFormat);
            window.printer().setOutputFileName(target);
            script.expectPrint(true);
        } else {
            script.expectSaveFile(target);
        }
        stopTheNextWork(&window);
        if (print)
            window.printReport();
        else
            window.exportPdf();
        // No error dialog is scripted, so scriptDone() shows that stopping raised no message.
        QVERIFY(script.scriptDone()); // no message: the user stopped it
        QCOMPARE(fileBytes(target), QByteArray("the old file"));
        // Hidden files are listed too, so a leftover temporary file beside old.pdf also fails the
        // check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("old.pdf")});
    }

    void aWriteThatFailsKeepsTheOldFileAndSaysWhy_data() {
        QTest::addColumn<QString>("type"); // the file type saved, "pdf" for the export
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("error");
        // Each of pdf, rtf and txt gets a disk-full row and a refused-rename row. Three more rows
        // cover the folder faults, nine rows in all.
        for (const char* type : {"pdf", "rtf", "txt"}) {
            QTest::addRow("%s, disk full", type)
                << QString::fromLatin1(type) << int(DiskFull) << ENOSPC;
            QTest::addRow("%s, rename refused", type)
                << QString::fromLatin1(type) << int(RenameRefused) << EIO;
        }
        QTest::newRow("pdf, folder gone") << QStringLiteral("pdf") << int(FolderGone) << ENOENT;
        QTest::newRow("txt, folder gone") << QStringLiteral("txt") << int(FolderGone) << ENOENT;
        QTest::newRow("pdf, a folder in the way")
            << QStringLiteral("pdf") << int(FolderInTheWay) << EISDIR;
    }
    void aWriteThatFailsKeepsTheOldFileAndSaysWhy() {
        QFETCH(QString, type);
        QFETCH(int, fault);
        QFETCH(int, error);
        QTemporaryDir dir;
        // Only the disk-full and rename faults start with an old file. "gone/old.pdf" lies in a
        // subfolder that is never created, and FolderInTheWay puts a directory at the target path
        // itself.
        const bool oldFileKept = fault == DiskFull || fault == RenameRefused;
        const QString target = dir.filePath(
            (fault == FolderGone ? QStringLiteral("gone/old.") : QStringLiteral("old.")) + type);
        if (fault == FolderInTheWay) QVERIFY(QDir().mkpath(target));
        if (oldFileKept) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        if (fault == DiskFull) files_.failWritesAfter(100);
        if (fault == RenameRefused) files_.failRenames(error);

        ScriptedDialogs& script = ScriptedDialogs::install();
        const bool pdf = type == QLatin1String("pdf");
        // The export asks with no file type, while the saves pass "*.rtf (*.rtf)" or "*.txt
        // (*.txt)". One error dialog is expected after the save dialog.
        script.expectSaveFile(target, pdf ? QString() : QStringLiteral("*.%1 (*.%1)").arg(type));
        script.expect(ScriptedDialogs::Kind::Error);
        if (pdf)
            window_->exportPdf();
        else
            window_->saveReport();
        // Healed before any check, because a failing QCOMPARE returns from the slot and would
        // otherwise leave files_ faulty for the later tests.
        files_.heal();

        QVERIFY(script.scriptDone());
        // The message names the target path, then on the next line the system text for the same
        // errno the fault used.
        QCOMPARE(script.lastText(), QStringLiteral("Не удалось записать файл %1:\n%2")
                                        .arg(target, messageText(kestrova::systemReason(error))));
        if (oldFileKept) QCOMPARE(fileBytes(target), QByteArray("the old file"));
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 oldFileKept ? QStringList{QFileInfo(target).fileName()} : QStringList{});
    }

    void aReadOnlyReportFileIsReplacedWhole() {
        const QString target = path("locked.pdf");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
        old.close();
        // The owner may only read the old file, yet the export must still leave a complete PDF at
        // the same path.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        ScriptedDialogs& script = ScriptedDialogs::install();
        script.expectSaveFile(path("locked"));
        window_->exportPdf();
        QVERIFY(script.scriptDone());
        QVERIFY(fileBytes(target).startsWith("%PDF"));
    }

    void altXClosesAndEscDoesNot() {
        QWidget* window = window_.get();
        window->show();
        window->activateWindow();
        // Waits until the window is active so the key clicks below reach it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        // Escape left the window visible, and Alt+X hides it.
        QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!window_->isVisible());
    }
};

// Builds the application object and runs every private slot in order. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
