// The value table in and out of CSV files from the main window's "&Файл" menu, and the
// results of an evaluation from the results window's pop-up menu.
#include "shell_fixture.h"

#include "model/evaluation/evaluation.h"
#include "storage/csv_table.h"
#include "storage/faulty_file_system.h"
#include "storage/task_text.h"
#include "ui/results/results_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using Kind = ScriptedDialogs::Kind;

namespace {

// Finds the action by object name and triggers it; the call returns after the action's handler,
// including any modal windows it opens, has finished.
void trigger(QObject* window, const char* name) {
    control<QAction>(window, name)->trigger();
}

// Two alternatives, a numeric criterion without a range (one value to round) and a verbal one
// on a category of the dictionary in effect; one cell empty.
QByteArray tableCsv(const char* weights = "Вес;60;40") {
    return QByteArray("\xEF\xBB\xBF") + "Альтернатива;Цена;Отделка\r\n" + "Тип;Ч;В\r\n" + weights +
           "\r\n" + "Категория;;Отделка\r\n" + "Первый;100,123456;Хорошая\r\n" + "Второй;200;\r\n";
}

// A dictionary category named like the verbal criterion, with "Хорошая" at 100 and "Плохая" at 0;
// the CSV's "Хорошая" is one of its words.
kestrova::ct finishCategory() {
    kestrova::ct category;
    category.name = kestrova::cp("Отделка");
    category.words = {{kestrova::cp("Хорошая"), 100}, {kestrova::cp("Плохая"), 0}};
    return category;
}

// Once the import window shows, presses its button `button` ("ImportButton" or "CancelButton").
void pressInImportWindow(const char* button) {
    // With no context object, the zero-delay timer fires in the event loop of whatever modal
    // window is open next. It must be set before `trigger`, which returns only after the import
    // window closes.
    QTimer::singleShot(0, [button] {
        QWidget* window = QApplication::activeModalWidget();
        QVERIFY(window && window->objectName() == QLatin1String("CsvImport"));
        control<QPushButton>(window, button)->click();
    });
}

// Collects column 0 of every alternatives row, in row order.
QStringList alternativeNames(const kestrova::Task& task) {
    QStringList names;
    for (int r = 0; r < task.alternatives.rowCount(); ++r)
        names << qtText(task.alternatives.cell(r, 0));
    return names;
}

} // namespace

class CsvFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void theFileMenuHasImportAndExportAfterOpen() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        const QList<QAction*> items = control<QMenu>(&main, "File1")->actions();
        // The checks below need the open item "N8" and three more items after it: import, export
        // and a separator.
        const qsizetype open = items.indexOf(control<QAction>(&main, "N8"));
        QVERIFY(open >= 0 && open + 3 < items.size());
        QCOMPARE(items[open + 1]->objectName(), QStringLiteral("ImportCsv1"));
        QCOMPARE(items[open + 1]->text(), QStringLiteral("&Импорт из CSV…"));
        QCOMPARE(items[open + 2]->objectName(), QStringLiteral("ExportCsv1"));
        QCOMPARE(items[open + 2]->text(), QStringLiteral("&Экспорт в CSV…"));
        QVERIFY(items[open + 3]->isSeparator());
        for (int i = 1; i <= 2; ++i) {
            QVERIFY(items[open + i]->isEnabled());
            QVERIFY(!items[open + i]->icon().isNull());
        }
    }

    // Before the import, the opened task has the report enabled, criteria mode on and an added
    // category. The import asks to confirm losing unsaved data, then shows a summary. Afterwards
    // the rules are gone, both modes are off, the title has no file name and the actions "N7" and
    // "N11" are disabled. The category added beforehand is kept.
    void importReplacesTheTaskAsNewDoesAndKeepsTheDictionary() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        shell.openExample(QStringLiteral("a.lyr"));
        main.setReportEnabled(true);
        shell.session->task.byCriteria = true;
        shell.session->task.ctList.push_front(finishCategory());
        const QString csv = shell.file(QStringLiteral("table.csv"));
        ShellFixture::writeBytes(csv, tableCsv());

        shell.dialogs.expectOpenFile(csv).expect(Kind::Confirm).expect(Kind::Information);
        pressInImportWindow("ImportButton");
        trigger(&main, "ImportCsv1");
        QVERIFY(shell.dialogs.scriptDone());
        QCOMPARE(shell.dialogs.texts(),
                 QStringList({QStringLiteral("Несохранённые данные будут утеряны"),
                              QStringLiteral("Импортировано альтернатив: 2, критериев: 2\n"
                                             "Пустых значений: 1\nОкруглено до 5 знаков: 1")}));
        const kestrova::Task& task = shell.session->task;
        QCOMPARE(alternativeNames(task),
                 QStringList({QStringLiteral("Первый"), QStringLiteral("Второй")}));
        // Grid row 2 is the second criterion, the verbal "Отделка".
        QCOMPARE(qtText(task.criteria.cell(2, kestrova::critNameCol)), QStringLiteral("Отделка"));
        const kestrova::crit* finish = kestrova::findCriterion(task, kestrova::cp("Отделка"));
        // The criterion's category comes from the CSV's category line.
        QVERIFY(finish && finish->category == kestrova::cp("Отделка"));
        QVERIFY(kestrova::findCategory(task, kestrova::cp("Отделка")));
        QVERIFY(task.ruleList.empty());
        QVERIFY(!task.byCriteria && !task.byRules);
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));
        QVERIFY(!control<QAction>(&main, "N7")->isEnabled());
        QVERIFY(!control<QAction>(&main, "N11")->isEnabled());
    }

    // A refused file, a cancelled import window, a "no" to losing the task and a cancelled
    // dialog all leave it whole.
    void importThatDoesNotGoThroughLeavesTheTaskUntouched() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        const QString example = shell.openExample(QStringLiteral("a.lyr"));
        shell.session->task.ctList.push_front(finishCategory());
        // The task's text with `,` as separator serves as a snapshot; it must come back byte for
        // byte equal.
        const std::string before = kestrova::WriteTaskText(shell.session->task, ',');
        const QString bad = shell.file(QStringLiteral("bad.csv"));
        ShellFixture::writeBytes(bad, tableCsv("Вес;150;40"));
        const QString good = shell.file(QStringLiteral("good.csv"));
        ShellFixture::writeBytes(good, tableCsv());

        shell.dialogs.expectOpenFile(bad).expect(Kind::Error);
        trigger(&main, "ImportCsv1");
        QVERIFY2(shell.dialogs.lastText().startsWith(
                     QStringLiteral("Файл не импортирован.\nСтрока 3, столбец 2: ")),
                 qPrintable(shell.dialogs.lastText()));
        shell.dialogs.expectOpenFile(shell.file(QStringLiteral("missing.csv"))).expect(Kind::Error);
        trigger(&main, "ImportCsv1");
        QVERIFY(shell.dialogs.lastText().contains(QStringLiteral("missing.csv")));
        shell.dialogs.expectOpenFile(good);
        pressInImportWindow("CancelButton");
        trigger(&main, "ImportCsv1");
        shell.dialogs.expectOpenFile(good).expect(Kind::Confirm, false);
        pressInImportWindow("ImportButton");
        trigger(&main, "ImportCsv1");
        shell.dialogs.expectOpenFile(QString());
        trigger(&main, "ImportCsv1");

        QVERIFY(shell.dialogs.scriptDone());
        QCOMPARE(kestrova::WriteTaskText(shell.session->task, ','), before);
        // The title still carries the example's path, so the task was neither replaced nor marked
        // new.
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + example);
        QVERIFY(control<QAction>(&main, "N7")->isEnabled());
    }

    // The exported table is the core's bytes in the user's separator, replaces an older file
    // and imports back into the same tables.
    void exportWritesTheValueTableThatImportsBack() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        shell.openExample(QStringLiteral("a.lyr"));
        shell.session->decimalSeparator = '.';
        // A copy taken before the import, which replaces the session's task.
        const kestrova::Task example = shell.session->task;
        const QString csv = shell.file(QStringLiteral("table.csv"));
        ShellFixture::writeBytes(csv, "older file");

        shell.dialogs.expectSaveFile(shell.file(QStringLiteral("table")));
        trigger(&main, "ExportCsv1");
        QVERIFY(shell.dialogs.scriptDone());
        QCOMPARE(shell.dialogs.savesAsked().size(), 1u);
        QCOMPARE(shell.dialogs.savesAsked()[0].suffix, QStringLiteral("csv"));
        QVERIFY(shell.dialogs.savesAsked()[0].request.refuseReadOnly);
        // The older contents are replaced by exactly the bytes `exportValueTable` gives for the
        // task with `.` as separator.
        QCOMPARE(ShellFixture::readBytes(csv).toStdString(),
                 kestrova::exportValueTable(example, '.'));

        shell.dialogs.expectOpenFile(csv).expect(Kind::Confirm).expect(Kind::Information);
        pressInImportWindow("ImportButton");
        trigger(&main, "ImportCsv1");
        const kestrova::Task& task = shell.session->task;
        QCOMPARE(alternativeNames(task), alternativeNames(example));
        // Every cell of the criteria grid, header row included, must survive the trip through the
        // file.
        for (int r = 0; r < example.criteria.rowCount(); ++r)
            for (int c = 0; c < example.criteria.colCount(); ++c)
                QCOMPARE(task.criteria.cell(r, c), example.criteria.cell(r, c));
    }

    // With no task open, the export shows a message and never asks for a file. After the example
    // is opened, the file system is set to fail writes, and the export then reports the path. The
    // file's older bytes are left as they were.
    void exportOfAnEmptyTaskSaysThereIsNothingAndAFailedWriteKeepsTheOldFile() {
        kestrova::FaultyFileSystem faulty;
        ShellFixture shell(faulty);
        MainWindow& main = shell.createWindows();
        shell.dialogs.expect(Kind::Information);
        trigger(&main, "ExportCsv1");
        QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Нет данных для экспорта"));

        shell.openExample(QStringLiteral("a.lyr"));
        const QString csv = shell.file(QStringLiteral("table.csv"));
        ShellFixture::writeBytes(csv, "older file");
        faulty.failWritesAfter(100);
        shell.dialogs.expectSaveFile(csv).expect(Kind::Error);
        trigger(&main, "ExportCsv1");
        QVERIFY2(shell.dialogs.lastText().startsWith(
                     QStringLiteral("Не удалось записать файл %1:\n").arg(csv)),
                 qPrintable(shell.dialogs.lastText()));
        QCOMPARE(ShellFixture::readBytes(csv), QByteArray("older file"));
        QVERIFY(shell.dialogs.scriptDone());
    }

    // Runs an evaluation in criteria mode directly, without the main window, and fills a results
    // window with its view. The window's pop-up action must write exactly what `exportResults`
    // gives for the task with `,` as separator.
    void resultsWindowWritesTheResultsOfTheEvaluation() {
        ShellFixture shell;
        Session& session = *shell.session;
        QVERIFY(kestrova::ReadTaskText(ShellFixture::exampleText(), session.task).ok());
        session.decimalSeparator = ',';
        kestrova::setEvaluationMode(session.task, kestrova::EvaluationMode::Criteria);
        kestrova::ResultsView view;
        QVERIFY(kestrova::runEvaluation(session.task, false, view).ok());
        ResultsWindow results(session, nullptr);
        results.fill(view);
        auto* item = control<QAction>(control<QMenu>(&results, "PopupMenu1"), "ResultsCsv1");
        QCOMPARE(item->text(), QStringLiteral("Результаты в CSV…"));

        const QString csv = shell.file(QStringLiteral("results.csv"));
        shell.dialogs.expectSaveFile(csv);
        item->trigger();
        QVERIFY(shell.dialogs.scriptDone());
        const QByteArray bytes = ShellFixture::readBytes(csv);
        QCOMPARE(bytes.toStdString(), kestrova::exportResults(session.task, ','));
        // The file starts with the UTF-8 BOM and the column headers.
        QVERIFY(bytes.startsWith(QByteArray("\xEF\xBB\xBF") +
                                 QStringLiteral("Место;Альтернатива;Оценка;Допустима").toUtf8()));
        // One CRLF ends the header line and one ends each result row.
        QCOMPARE(bytes.count("\r\n"), qsizetype(view.rows.size() + 1));
    }
};

QTEST_MAIN(CsvFilesTest)
#include "csv_files_test.moc"
