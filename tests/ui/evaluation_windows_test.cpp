// A whole evaluation through the windows: the Pareto window, the results window with its bars
// and fixed row, the detailed window in both layouts, and the report built from the menu.

#include "../core/studio_task.h"
#include "scripted_dialogs.h"
#include "window_test.h"

#include "model/base/codepage.h"
#include "report/report.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/common/qt_text.h"
#include "ui/results/detailed_lines.h"
#include "ui/results/detailed_window.h"
#include "ui/results/evaluation_commands.h"
#include "ui/results/pareto_window.h"
#include "ui/results/report_lines_view.h"
#include "ui/results/report_window.h"
#include "ui/results/results_rows.h"
#include "ui/results/results_window.h"
#include "ui/session/session.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kestrova;
using Kind = ScriptedDialogs::Kind;

namespace {

// The studio task with a third rule: a weighted production rule whose "Если" part (Экран above
// 50) does not apply to Бета, so Бета gains its 10 on the Экран cell.
Task fixtureTask() {
    // Starts from the studio task; emplace_front makes P3 the first rule of the list.
    Task task = testing::studioTask();
    Rule& p3 = task.ruleList.emplace_front();
    p3.name = "P3";
    p3.ifCriterion = cp("Экран");
    p3.ifComparison = op::greater;
    p3.ifValue = 50;
    p3.criterion = cp("Цена");
    p3.requirement = op::desirable;
    p3.comparison = op::less;
    p3.value = 1300;
    p3.weight = 10;
    // Grows the rules grid to nine rows; P3's three lines go into rows 6 to 8, the last holding
    // only its weight.
    task.rules.setRowCount(9);
    task.rules.setCell(6, 0, "P3");
    testing::setRuleRow(task, 6, "Если Экран Больше 50");
    testing::setRuleRow(task, 7, "То Цена Желательно Меньше 1300");
    testing::setRuleRow(task, 8, "                    (Вес = 10)");
    return task;
}

// Called by both fixtures after their windows are constructed, replacing whatever task the session
// held.
void useFixtureTask(Session& session) {
    session.task = fixtureTask();
    session.decimalSeparator = ',';
}

// The four windows of an evaluation alone, over the fixture task.
struct Evaluation {
    // Declared first, so it is constructed before the four windows that take it.
    Session session;
    ParetoWindow pareto{session, nullptr};
    ResultsWindow results{session, nullptr};
    DetailedWindow details{session, nullptr};
    ReportWindow report{session, nullptr};

    Evaluation() { useFixtureTask(session); }
    void evaluate(EvaluationMode mode) {
        // The four windows in the order Pareto, results, details, report, with no parent window.
        runEvaluationCommand(session, {&pareto, &results, &details, &report}, nullptr, mode);
    }
};

// Every window as the program creates and connects them, over the fixture task.
struct Program {
    Session session;
    ProgramWindows windows;
    // Takes ownership of the main window, so it is deleted when the Program goes.
    std::unique_ptr<MainWindow> main;

    Program() {
        createProgramWindows(session, windows);
        main.reset(windows.mainWindow);
        useFixtureTask(session);
    }
    void evaluate(EvaluationMode mode) {
        runEvaluationCommand(session,
                             {windows.paretoWindow, windows.resultsWindow, windows.detailedWindow,
                              windows.reportWindow},
                             main.get(), mode);
    }
};

// Runs `step` inside the modal window that is showing at the next turn of the event loop.
void inside(std::function<void()> step) {
    QTimer::singleShot(0, std::move(step));
}

// Grabs the whole widget afresh on each call.
QRgb pixel(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixel(at);
}

// Looks for an exact match anywhere in the inclusive rectangle; blended edge pixels do not match,
// so this suits areas painted in a solid colour.
bool hasPixelOf(QWidget* widget, const QRect& area, QColor colour) {
    const QImage image = widget->grab().toImage();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour.rgb()) return true;
    return false;
}

// Rows are numbered from 1; a click at the centre of the name selects the row.
void clickName(ResultsRows* rows, int n) {
    QTest::mouseClick(rows, Qt::LeftButton, {}, ResultsRows::nameRect(n).center());
}

} // namespace

class EvaluationWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void paretoWindowThenRankedRowsWithTheirBars();
    void fixingAndReleasingARow();
    void detailedWindowInBothLayouts();
    void detailedHeaderFitsLargeTotalsAndStaysPut();
    void reportHoldsTheBuiltReport();
    void incompleteOrBrokenTasksShowNoResults();
    void rulesOnlyWithoutWeightedRulesShowsNoBars();
};

void EvaluationWindowsTest::paretoWindowThenRankedRowsWithTheirBars() {
    ScriptedDialogs& script = ScriptedDialogs::install();
    Program p;
    bool paretoShown = false;
    bool resultsShown = false;
    // Runs in the Pareto window; the inner step is queued before Button1 is clicked, so it runs in
    // the results window that follows.
    inside([&] {
        paretoShown = p.windows.paretoWindow->isVisible();
        auto* list = control<QListWidget>(p.windows.paretoWindow, "ListBox1");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Альфа"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Бета"));
        inside([&] {
            ResultsWindow* results = p.windows.resultsWindow;
            resultsShown = results->isVisible();
            QCOMPARE(results->windowTitle(),
                     QStringLiteral("Общая оценка: по критериям и по правилам"));
            QCOMPARE(control<QLabel>(results, "Panel2")->text(), QStringLiteral("Максимум: 130  "));
            auto* rows = control<ResultsRows>(results, "Rows");
            // Ranked by total: Бета at 84.2 above Альфа at 64.1.
            QCOMPARE(rows->rowCount(), 2);
            QCOMPARE(rows->row(1).name, QStringLiteral("Бета"));
            QCOMPARE(rows->row(1).totalText, QStringLiteral("84.2"));
            QCOMPARE(rows->row(2).name, QStringLiteral("Альфа"));
            QCOMPARE(rows->row(2).totalText, QStringLiteral("64.1"));
            // Row 2's bar and name both start at y 30; the bar is 293 px wide.
            QCOMPARE(ResultsRows::barRect(2), QRect(225, 30, 293, 20));
            QCOMPARE(ResultsRows::nameRect(2), QRect(5, 30, 180, 21));
            // A 60 px rect whose left edge is 66 px in from the right, so right = width - 66 + 59.
            QCOMPARE(rows->totalRect(1).right(), rows->width() - 71 + 5 + 59);
            // Бета's bar is blue to 84 of 130, Альфа's red to 64; teal after, black frame.
            const QRect bar1 = ResultsRows::barRect(1);
            QCOMPARE(pixel(rows, bar1.topLeft() + QPoint(3, 10)), QColor(0, 0, 255).rgb());
            // The frame leaves 291 inner pixels, and 291 * 84 / 130 = 188 in integer division, so
            // two pixels before the fill's end are blue and two after it are teal.
            QCOMPARE(pixel(rows, {bar1.left() + 1 + 291 * 84 / 130 - 2, bar1.top() + 10}),
                     QColor(0, 0, 255).rgb());
            QCOMPARE(pixel(rows, {bar1.left() + 1 + 291 * 84 / 130 + 2, bar1.top() + 10}),
                     QColor(0, 128, 128).rgb());
            // The corner pixel is the black frame.
            QCOMPARE(pixel(rows, bar1.topLeft()), QColor(0, 0, 0).rgb());
            const QRect bar2 = ResultsRows::barRect(2);
            QCOMPARE(pixel(rows, bar2.topLeft() + QPoint(3, 10)), QColor(255, 0, 0).rgb());
            // Just inside the top-right corner of row 1's name: the silver behind names.
            QCOMPARE(pixel(rows, ResultsRows::nameRect(1).topRight() + QPoint(-1, 1)),
                     QColor(192, 192, 192).rgb());
            // Esc ends the results window and with it the evaluation.
            QTest::keyClick(results, Qt::Key_Escape);
        });
        QTest::mouseClick(control<QPushButton>(p.windows.paretoWindow, "Button1"), Qt::LeftButton);
    });
    auto* report = control<QAction>(p.main.get(), "N11");
    // Disabled first, so the check below proves that the evaluation turned it on.
    p.main->setReportEnabled(false);
    p.evaluate(EvaluationMode::Both);
    QVERIFY(report->isEnabled()); // closing by Esc enables the report item
    QVERIFY(paretoShown);
    QVERIFY(resultsShown);
    QVERIFY(!p.windows.resultsWindow->isVisible());
    QVERIFY(script.scriptDone());
    // Not a single message box was shown.
    QVERIFY(script.texts().isEmpty());
}

void EvaluationWindowsTest::fixingAndReleasingARow() {
    ScriptedDialogs& script = ScriptedDialogs::install();
    script.expect(Kind::Information);
    Evaluation e;
    // Without the Pareto window, the first step runs in the results window.
    e.session.settings.paretoFirst = false;
    inside([&] {
        ResultsWindow* results = &e.results;
        auto* rows = control<ResultsRows>(results, "Rows");
        auto* fixButton = control<QPushButton>(results, "BitBtn2");
        auto* lock = control<QAction>(results, "Lock1");
        auto* name = control<QLabel>(results, "Label4");
        auto* total = control<QLabel>(results, "Panel5");
        auto* gauge = control<Gauge>(results, "Gauge1");
        QCOMPARE(fixButton->text(), QStringLiteral("Зафиксировать"));

        QTest::mouseClick(fixButton, Qt::LeftButton); // nothing selected: the message
        QCOMPARE(script.lastText(), QStringLiteral("Вы должны выбрать альтернатииву"));
        // The fixed strip stays hidden.
        QVERIFY(name->isHidden());

        clickName(rows, 2);
        QCOMPARE(results->selectedRow(), 2);
        // The Lock1 action fixes the selected row just as the button does.
        lock->trigger();
        QVERIFY(!name->isHidden() && !gauge->isHidden());
        QCOMPARE(name->text(), QStringLiteral("Альфа"));
        QCOMPARE(total->text(), QStringLiteral("64.1"));
        QCOMPARE(gauge->value().maximum, 130);
        // The gauge shows Альфа against the maximum 130, at 64 for its 64.1, in its row's red.
        QCOMPARE(gauge->value().position, 64);
        QCOMPARE(gauge->value().bar, QColor(255, 0, 0));
        QCOMPARE(fixButton->text(), QStringLiteral("Снять фиксацию"));
        QCOMPARE(lock->text(), QStringLiteral("Снять фиксацию"));

        // A new evaluation empties the strip and the selection.
        results->fill(makeResultsView(e.session.task));
        QVERIFY(name->isHidden() && gauge->isHidden());
        QCOMPARE(total->text(), QString());
        QCOMPARE(results->selectedRow(), 0);
        QCOMPARE(fixButton->text(), QStringLiteral("Зафиксировать"));

        // Fixed again by the button; a second click releases it and hides the strip.
        clickName(rows, 1);
        QTest::mouseClick(fixButton, Qt::LeftButton);
        QCOMPARE(name->text(), QStringLiteral("Бета"));
        QTest::mouseClick(fixButton, Qt::LeftButton); // release
        QVERIFY(name->isHidden() && gauge->isHidden());
        QCOMPARE(total->text(), QString());
        QCOMPARE(lock->text(), QStringLiteral("Зафиксировать"));
        QCOMPARE(fixButton->text(), QStringLiteral("Зафиксировать"));
        results->close(); // the close box
    });
    e.evaluate(EvaluationMode::Both);
    // Closing the results window ended the evaluation.
    QVERIFY(!e.results.isVisible());
    QVERIFY(script.scriptDone());
}

void EvaluationWindowsTest::detailedWindowInBothLayouts() {
    ScriptedDialogs& script = ScriptedDialogs::install();
    // The one message comes from opening details with no row selected.
    script.expect(Kind::Information);
    Program p;
    p.session.settings.paretoFirst = false;
    inside([&] {
        ResultsWindow* results = p.windows.resultsWindow;
        DetailedWindow* detailed = p.windows.detailedWindow;
        auto* rows = control<ResultsRows>(results, "Rows");
        auto* lines = control<DetailedLines>(detailed, "Lines");

        QTest::mouseClick(control<QPushButton>(results, "BitBtn3"), Qt::LeftButton);
        QCOMPARE(script.lastText(), QStringLiteral("Вы должны выбрать альтернатииву"));
        // Nothing opens, and the results window stays.
        QVERIFY(results->isVisible() && !detailed->isVisible());

        clickName(rows, 1); // Бета
        QTest::mouseClick(control<QPushButton>(results, "BitBtn3"), Qt::LeftButton);
        QVERIFY(detailed->isVisible());
        // The detailed window takes the results window's place.
        QVERIFY(!results->isVisible());
        QCOMPARE(detailed->windowTitle(),
                 QStringLiteral("Детальная оценка: по критериям и по правилам"));
        QCOMPARE(control<QLabel>(detailed, "Label1")->text(), QStringLiteral("Бета"));
        QCOMPARE(control<QLabel>(detailed, "Label2")->text(), QStringLiteral("84.2"));
        // Label4 holds the maximum, 130.
        QCOMPARE(control<QLabel>(detailed, "Label4")->text(), QStringLiteral("130"));
        QCOMPARE(lines->lineCount(), 6);
        // Criteria first; the rule at the front of the list (P3) last.
        const QStringList names = {QStringLiteral("Цена"), QStringLiteral("Экран"),
                                   QStringLiteral("Риск"), QStringLiteral("R1"),
                                   QStringLiteral("P2"),   QStringLiteral("P3")};
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(lines->name(n), names[n - 1]);
        QCOMPARE(lines->scoreText(2), QStringLiteral("12.3")); // P3's 10 is not the criterion's
        QCOMPARE(lines->weightText(2), QStringLiteral("30"));
        QCOMPARE(lines->scoreText(6), QStringLiteral("10")); // gained: its "Если" part fails
        QCOMPARE(lines->weightText(6), QStringLiteral("10"));
        QCOMPARE(lines->statusText(5, false), QStringLiteral("Выполняется"));
        QCOMPARE(lines->nameRect(2), QRect(5, 30, 147, 20));
        QCOMPARE(lines->valueRect(2, false), QRect(165, 30, 290, 20));
        QCOMPARE(lines->valueRect(5, false), QRect(165, 105, 200, 20));
        QCOMPARE(lines->scoreRect(1).width(), 60);
        // P3's bar is full blue; Экран's blue to 123 of 300.
        const QRect p3 = lines->valueRect(6, false);
        QCOMPARE(pixel(lines, {p3.right() - 2, p3.center().y()}), QColor(0, 0, 255).rgb());
        const QRect screen = lines->valueRect(2, false);
        // Экран's 12.3 of its weight 30 is 123 of 300; 288 inner pixels give 288 * 123 / 300 =
        // 118, so two pixels past that are teal.
        QCOMPARE(pixel(lines, {screen.left() + 1 + 288 * 123 / 300 + 2, screen.center().y()}),
                 QColor(0, 128, 128).rgb());
        // P2's status is painted blue while it holds.
        QVERIFY(hasPixelOf(lines, lines->valueRect(5, false), QColor(0, 0, 255)));

        QTest::keyClick(detailed, Qt::Key_Escape); // back to the results window
        QVERIFY(!detailed->isVisible());
        QVERIFY(results->isVisible());

        clickName(rows, 2);
        // Альфа is fixed, then Бета selected, so N2 opens both in the paired layout, the fixed row
        // on top.
        QTest::mouseClick(control<QPushButton>(results, "BitBtn2"), Qt::LeftButton); // fix Альфа
        clickName(rows, 1);
        control<QAction>(results, "N2")->trigger();
        QVERIFY(detailed->isVisible());
        QCOMPARE(control<QLabel>(detailed, "Label1")->text(), QStringLiteral("Альфа\nБета"));
        QCOMPARE(control<QLabel>(detailed, "Label2")->text(), QStringLiteral("64.1\n84.2"));
        QVERIFY(lines->paired());
        // In the paired layout a line is 33 px tall: the fixed row's bar takes 12 px from y 5 and
        // the selected row's from y 22, with name and weight at y 11.
        QCOMPARE(lines->nameRect(1), QRect(5, 11, 147, 20));
        QCOMPARE(lines->valueRect(1, true), QRect(165, 5, 290, 12));
        QCOMPARE(lines->valueRect(1, false), QRect(165, 22, 290, 12));
        QCOMPARE(lines->scoreRect(1).top(), 5);
        QCOMPARE(lines->scoreRect(1).height(), 33);
        QCOMPARE(lines->weightRect(1).top(), 11);
        // Fixed Альфа gains nothing from P3, while Бета gains its 10.
        QCOMPARE(lines->scoreText(6), QStringLiteral("0\n10"));
        // P2 is broken by the fixed Альфа, kept by Бета.
        QCOMPARE(lines->statusText(5, true), QStringLiteral("Не выполняется"));
        QCOMPARE(lines->statusText(5, false), QStringLiteral("Выполняется"));
        QVERIFY(hasPixelOf(lines, lines->valueRect(5, true), QColor(255, 0, 0)));
        QVERIFY(!hasPixelOf(lines, lines->valueRect(5, true), QColor(0, 0, 255)));
        QVERIFY(hasPixelOf(lines, lines->valueRect(5, false), QColor(0, 0, 255)));
        // BitBtn1 goes back to the results window, whose own BitBtn1 then ends the evaluation.
        QTest::mouseClick(control<QPushButton>(detailed, "BitBtn1"), Qt::LeftButton);
        QVERIFY(results->isVisible());
        QTest::mouseClick(control<QPushButton>(results, "BitBtn1"), Qt::LeftButton);
    });
    p.evaluate(EvaluationMode::Both);
    QVERIFY(!p.windows.resultsWindow->isVisible());
    QVERIFY(script.scriptDone());
}

// Five-digit totals of a five-digit maximum show whole in the header, with a row fixed and
// without, and the header's columns stand where they stood at the first opening.
void EvaluationWindowsTest::detailedHeaderFitsLargeTotalsAndStaysPut() {
    Evaluation e;
    // The evaluation steps run directly, without the windows, to get a ranked view.
    setEvaluationMode(e.session.task, EvaluationMode::Both);
    buildParetoSet(e.session.task, false);
    QVERIFY(aggregateAndRank(e.session.task).ok());
    ResultsView view = makeResultsView(e.session.task);
    QVERIFY(view.rows.size() >= 2);
    // Five-digit totals and maximum are written into the view by hand.
    view.rows[0].totalText = "15438.4";
    view.rows[1].totalText = "25220.9";
    view.maximumText = cp("Максимум: 25221  ");
    // A plain widget passed as the window the details open from.
    QWidget results;
    QList<QList<QRect>> openings;
    // Four openings of row 1: unfixed twice, then with row 2 fixed, then unfixed again.
    for (int fixed : {0, 0, 2, 0}) {
        e.details.openDetails(view, 1, fixed, &results);
        // Lets the layout settle before the geometry is read.
        QCoreApplication::processEvents();
        QList<QRect> header;
        for (const char* name : {"Label1", "Label2", "Label4"}) {
            auto* label = control<QLabel>(&e.details, name);
            QVERIFY(label);
            // Each label's rectangle in the detailed window's coordinates.
            header << QRect(label->mapTo(&e.details, QPoint()), label->size());
            const QRect room = label->contentsRect();
            // Every line of a label, one per row in the paired layout, must fit its contents
            // width.
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= room.width(),
                         qPrintable(QStringLiteral("%1 \"%2\" in %3 px")
                                        .arg(QString::fromLatin1(name), line)
                                        .arg(room.width())));
        }
        // Name, total and maximum stand left to right without overlapping.
        QVERIFY(header[1].left() > header[0].right() && header[2].left() > header[1].right());
        // Only unfixed openings are kept, and each must match the first; Label1 is left out of the
        // comparison.
        if (fixed == 0) openings << header;
        // reject closes the details before the next opening.
        e.details.reject();
    }
    for (const QList<QRect>& header : openings)
        QCOMPARE(header.mid(1), openings.front().mid(1));
}

void EvaluationWindowsTest::reportHoldsTheBuiltReport() {
    ScriptedDialogs::install();
    Evaluation e;
    // Sections one, three and four on, the second off.
    e.session.settings.reportSections = {true, false, true, true};
    inside([&] {
        // The inner step closes the results window after the outer one rejects the Pareto window.
        inside([&] { e.results.reject(); });
        e.pareto.reject();
    });
    e.evaluate(EvaluationMode::Both);

    // A copy of the task after the evaluation, so the expected report is built from the same state
    // without touching the session.
    Task same = e.session.task;
    ReportOptions options;
    options.sections = {true, false, true, true};
    std::vector<std::string> expected;
    QVERIFY(buildReport(same, options, expected).ok());

    std::vector<std::string> shown;
    inside([&] {
        auto* view = control<ReportLinesView>(&e.report, "RichEdit1");
        shown = view->lines();
        // The report opens at its top with nothing selected.
        QCOMPARE(view->firstVisibleLine(), 0);
        QVERIFY(!view->hasSelection());
        e.report.close();
    });
    // Builds the report from the session settings and shows it; the queued step reads its lines
    // and closes the window.
    buildAndShowReport(e.session, e.report, nullptr);
    QCOMPARE(shown, expected);
    QCOMPARE(
        qtText(shown.back()),
        QStringLiteral("     В заданных условиях рациональной является альтернатива А2 (Бета)"));
}

void EvaluationWindowsTest::incompleteOrBrokenTasksShowNoResults() {
    ScriptedDialogs& script = ScriptedDialogs::install();
    // An information message for the empty task, then an error for the broken criterion.
    script.expect(Kind::Information).expect(Kind::Error);
    Evaluation e;
    e.session.settings.paretoFirst = false;
    Task complete = e.session.task;
    // An empty task has no alternatives.
    e.session.task = Task();
    e.evaluate(EvaluationMode::Criteria);
    QCOMPARE(script.lastText(), QStringLiteral("Не определены альтернативы"));

    // A numeric criterion whose best equals its worst cannot be normalised.
    e.session.task = complete;
    for (crit& c : e.session.task.critList)
        if (c.name == cp("Цена")) c.best = c.worst;
    e.evaluate(EvaluationMode::Criteria);
    QVERIFY(script.lastText().contains(QStringLiteral("Цена")));
    // Neither failed evaluation showed the results window.
    QVERIFY(!e.results.isVisible());
    QVERIFY(script.scriptDone());
}

void EvaluationWindowsTest::rulesOnlyWithoutWeightedRulesShowsNoBars() {
    ScriptedDialogs::install();
    Evaluation e;
    e.session.settings.paretoFirst = false;
    Task& task = e.session.task;
    // Removes every rule but P2.
    task.ruleList.remove_if([](const Rule& r) { return r.name != "P2"; });
    bool checked = false;
    inside([&] {
        auto* rows = control<ResultsRows>(&e.results, "Rows");
        // No gauges: the maximum is 0, totals read 0.0, and the bar area shows the palette's
        // Window colour.
        QVERIFY(!rows->showGauges());
        QCOMPARE(control<QLabel>(&e.results, "Panel2")->text(), QStringLiteral("Максимум: 0  "));
        QCOMPARE(rows->row(1).totalText, QStringLiteral("0.0"));
        QCOMPARE(pixel(rows, ResultsRows::barRect(1).topLeft() + QPoint(3, 3)),
                 rows->palette().color(QPalette::Window).rgb());
        // Proves the step ran before the evaluation returned.
        checked = true;
        e.results.reject();
    });
    e.evaluate(EvaluationMode::Rules);
    QVERIFY(checked);
}

QTEST_MAIN(EvaluationWindowsTest)
#include "evaluation_windows_test.moc"
