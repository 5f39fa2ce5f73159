// The report window: saving as rich text and as plain text, printing all or the selection,
// exporting PDF in the view's font, the font command and its shortcuts.

#include "../core/studio_task.h"
#include "scripted_dialogs.h"

#include "model/evaluation.h"
#include "report/report.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/report_window.h"
#include "ui/session.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace kestrova;

namespace {

std::vector<std::string> studioReport() {
    Task task = testing::studioTask();
    setEvaluationMode(task, EvaluationMode::Both);
    ResultsView view;
    runEvaluation(task, true, view);
    std::vector<std::string> lines;
    buildReport(task, ReportOptions{}, lines);
    return lines;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

    Session session_;
    Forms forms_;
    std::unique_ptr<TForm1> main_;
    TForm13* window_ = nullptr;
    QTextEdit* view_ = nullptr;
    std::vector<std::string> lines_;
    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  private slots:
    void initTestCase() {
        ScriptedDialogs::install();
        createForms(session_, forms_);
        main_.reset(forms_.form1);
        window_ = forms_.form13;
        view_ = window_->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
        QVERIFY(view_);
        QVERIFY(dir_.isValid());
        lines_ = studioReport();
        window_->setReport(lines_);
    }

    void savesRichTextWithTheViewsFont() {
        ScriptedDialogs::install().expectSaveFile(path("report"), QStringLiteral("*.rtf (*.rtf)"));
        view_->setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
        window_->N2Click();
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
        window_->N2Click();
        std::string expected;
        for (const std::string& line : lines_)
            expected += line + "\r\n";
        const QByteArray text = fileBytes(path("plain.txt"));
        QCOMPARE(text, QByteArray::fromStdString(expected));
        QVERIFY(window_->plainText());

        script.expectSaveFile(QString()); // cancelled: nothing written
        window_->N2Click();
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
        QVERIFY(script.scriptDone());
    }

    void printsAllOrTheSelectionToPdf() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        auto* hidden = window_->findChild<QTextEdit*>(QStringLiteral("RichEdit2"));
        QVERIFY(hidden);
        QPrinter& printer = window_->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);

        printer.setOutputFileName(path("all.pdf"));
        script.expectPrint(true);
        window_->N3Click();
        QVERIFY(fileBytes(path("all.pdf")).startsWith("%PDF"));

        QTextCursor cursor = view_->textCursor();
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        view_->setTextCursor(cursor);
        printer.setOutputFileName(path("range-all.pdf"));
        script.expectPrint(true, false); // a selection, but the range "all"
        window_->N3Click();
        QVERIFY(hidden->toPlainText().isEmpty());
        QVERIFY(QFileInfo(path("range-all.pdf")).size() > 0);

        printer.setOutputFileName(path("selection.pdf"));
        script.expectPrint(true, true);
        window_->N3Click();
        QCOMPARE(hidden->toPlainText(), QStringLiteral("Альтернативы:\n     А1 - Альфа\n"));
        QCOMPARE(hidden->font(), view_->font());
        QVERIFY(fileBytes(path("selection.pdf")).startsWith("%PDF"));
        QVERIFY(fileBytes(path("selection.pdf")).size() < fileBytes(path("all.pdf")).size());

        printer.setOutputFileName(path("cancelled.pdf"));
        script.expectPrint(false);
        window_->N3Click();
        QVERIFY(!QFile::exists(path("cancelled.pdf")));
        QVERIFY(script.scriptDone());
    }

    void chosenFontReachesTheViewAndThePdfExport() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        script.expectFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        window_->findChild<QAction*>(QStringLiteral("N8"))->trigger();
        QCOMPARE(view_->font().family(), QStringLiteral("DejaVu Sans Mono"));

        script.expectFont(std::nullopt); // cancelled: the font stays
        window_->N8Click();
        QCOMPARE(view_->font().family(), QStringLiteral("DejaVu Sans Mono"));

        script.expectSaveFile(path("export"));
        window_->findChild<QAction*>(QStringLiteral("PdfExport1"))->trigger();
        const QByteArray pdf = fileBytes(path("export.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.contains("DejaVuSansMono"));
        QVERIFY(script.scriptDone());
    }

    void altXClosesAndAltF4DoesNot() {
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QTest::keyClick(window_, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(window_->isVisible());
        QTest::keyClick(window_, Qt::Key_Escape);
        QVERIFY(window_->isVisible());
        QTest::keyClick(window_, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!window_->isVisible());
    }
};

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
