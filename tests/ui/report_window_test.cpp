// The report window: saving as rich text and as plain text, printing all or the selection,
// exporting PDF in the view's font, writes that fail, the font command and its shortcuts.

#include "../core/studio_task.h"
#include "scripted_dialogs.h"
#include "window_test.h"

#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "storage/faulty_file_system.h"
#include "storage/file_system.h"
#include "ui/common/qt_text.h"
#include "ui/results/report_window.h"
#include "ui/session/session.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace kestrova;

namespace {

std::vector<std::string> studioReport() {
    Task task = testing::studioTask();
    setEvaluationMode(task, EvaluationMode::Both);
    ResultsView view;
    std::vector<std::string> lines;
    if (!runEvaluation(task, true, view).ok() || !buildReport(task, ReportOptions{}, lines).ok())
        return {};
    return lines;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How a write of the report fails in the tests.
enum Fault { DiskFull, RenameRefused, FolderGone, FolderInTheWay };

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

    FaultyFileSystem files_; // healthy unless a test says otherwise
    Session session_{files_};
    std::unique_ptr<ReportWindow> window_;
    QTextEdit* view_ = nullptr;
    std::vector<std::string> lines_;
    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  private slots:
    void initTestCase() {
        ScriptedDialogs::install();
        window_ = std::make_unique<ReportWindow>(session_, nullptr);
        view_ = control<QTextEdit>(window_.get(), "RichEdit1");
        QVERIFY(dir_.isValid());
        lines_ = studioReport();
        window_->setReport(lines_);
    }

    void savesRichTextWithTheViewsFont() {
        ScriptedDialogs::install().expectSaveFile(path("report"), QStringLiteral("*.rtf (*.rtf)"));
        view_->setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
        window_->saveReport();
        const QByteArray rtf = fileBytes(path("report.rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
        QVERIFY(rtf.contains("\\fcharset204 DejaVu Serif;"));
        QVERIFY(rtf.contains("\\fs22 "));
        QVERIFY(rtf.contains("\\'c2\\'fb\\'e2\\'ee\\'e4:\\par")); // "Вывод:"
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
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
        // The dialog opens on the type last chosen, whose extension it gives to a bare name.
        QCOMPARE(script.savesAsked().back().request.fileType, QStringLiteral("*.txt (*.txt)"));
        QCOMPARE(script.savesAsked().back().suffix, QStringLiteral("txt"));
        QVERIFY(script.scriptDone());
    }

    void printsAllOrTheSelectionToPdf() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        auto* hidden = control<QTextEdit>(window_.get(), "RichEdit2");
        QPrinter& printer = window_->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);

        printer.setOutputFileName(path("all.pdf"));
        script.expectPrint(true);
        window_->printReport();
        QVERIFY(fileBytes(path("all.pdf")).startsWith("%PDF"));

        QTextCursor cursor = view_->textCursor();
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        view_->setTextCursor(cursor);
        printer.setOutputFileName(path("range-all.pdf"));
        script.expectPrint(true, false); // a selection, but the range "all"
        window_->printReport();
        QVERIFY(hidden->toPlainText().isEmpty());
        QVERIFY(QFileInfo(path("range-all.pdf")).size() > 0);

        printer.setOutputFileName(path("selection.pdf"));
        script.expectPrint(true, true);
        window_->printReport();
        QCOMPARE(hidden->toPlainText(), QStringLiteral("Альтернативы:\n     А1 - Альфа\n"));
        QCOMPARE(hidden->font(), view_->font());
        QVERIFY(fileBytes(path("selection.pdf")).startsWith("%PDF"));
        QVERIFY(fileBytes(path("selection.pdf")).size() < fileBytes(path("all.pdf")).size());

        printer.setOutputFileName(path("cancelled.pdf"));
        script.expectPrint(false);
        window_->printReport();
        QVERIFY(!QFile::exists(path("cancelled.pdf")));
        QVERIFY(script.scriptDone());
    }

    void chosenFontReachesTheViewAndThePdfExport() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        script.expectFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        control<QAction>(window_.get(), "N8")->trigger();
        QCOMPARE(view_->font().family(), QStringLiteral("DejaVu Sans Mono"));

        script.expectFont(std::nullopt); // cancelled: the font stays
        window_->chooseFont();
        QCOMPARE(view_->font().family(), QStringLiteral("DejaVu Sans Mono"));

        script.expectSaveFile(path("export"));
        control<QAction>(window_.get(), "PdfExport1")->trigger();
        const QByteArray pdf = fileBytes(path("export.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.contains("DejaVuSansMono"));
        QVERIFY(script.scriptDone());
    }

    void aWriteThatFailsKeepsTheOldFileAndSaysWhy_data() {
        QTest::addColumn<QString>("type"); // the file type saved, "pdf" for the export
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("error");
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
        script.expectSaveFile(target, pdf ? QString() : QStringLiteral("*.%1 (*.%1)").arg(type));
        script.expect(ScriptedDialogs::Kind::Error);
        if (pdf)
            window_->exportPdf();
        else
            window_->saveReport();
        files_.heal();

        QVERIFY(script.scriptDone());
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
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!window_->isVisible());
    }
};

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
