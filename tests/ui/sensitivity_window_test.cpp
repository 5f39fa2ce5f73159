// The sensitivity window over an evaluation: the stability table most sensitive first and its
// sentence, a double click opening that parameter's chart, the trial weight reordering the
// ranking, saving the table and the chart, Esc, the notices, and the two ways in (the results
// window and the main menu).

#include "../core/task_builder.h"
#include "scripted_dialogs.h"
#include "window_test.h"

#include "model/base/text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/sensitivity.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/common/qt_text.h"
#include "ui/results/evaluation_commands.h"
#include "ui/results/results_window.h"
#include "ui/results/sensitivity_chart.h"
#include "ui/results/sensitivity_window.h"
#include "ui/session/session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kestrova;
using Kind = ScriptedDialogs::Kind;

namespace {

// Three alternatives whose conclusion changes inside the range of both criterion weights, and a
// constraint Альфа breaks (its line is dashed red), evaluated by criteria and rules.
Task fixtureTask() {
    testing::TaskBuilder b;
    b.alternatives({"Альфа", "Бета", "Гамма"})
        .criterion("Цена", "Г", "60", {100, 25, 50})
        .criterion("Экран", "Г", "40", {0, 100, 80})
        .rule("R1", "Экран", "Должен быть", "Больше", 50, 0);
    Task task = b.task();
    setEvaluationMode(task, EvaluationMode::Both);
    return task;
}

// The window alone over an analysed evaluation of the fixture task.
struct Window {
    Session session;
    SensitivityWindow window{session, nullptr};
    explicit Window(bool paretoOn = false) {
        session.task = fixtureTask();
        session.decimalSeparator = ',';
        QVERIFY(window.analyse(session.task, paretoOn, nullptr));
    }
    template <typename T> T* get(const char* name) { return control<T>(&window, name); }
};

// Two alternatives of long names that tie at every weight, and a third that overtakes them:
// the sides of the table and the weight segments name several alternatives at once.
Task tiedTask() {
    testing::TaskBuilder b;
    b.alternatives({"Первая модель с длинным названием", "Вторая модель с длинным названием",
                    "Третья модель с длинным названием"})
        .criterion("Цена", "Г", "60", {100, 100, 20})
        .criterion("Экран", "Г", "40", {20, 20, 100});
    Task task = b.task();
    setEvaluationMode(task, EvaluationMode::Criteria);
    return task;
}

// The cells of `view` whose text the view does not show whole at their place: cut at the side
// or, when wrapped, below.
QStringList cutCells(const QAbstractItemView* view) {
    QStringList faults;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.font = view->font();
            option.rect = view->visualRect(index);
            const bool wraps = qobject_cast<const QTableView*>(view)
                                   ? qobject_cast<const QTableView*>(view)->wordWrap()
                                   : qobject_cast<const QListView*>(view)->wordWrap();
            if (wraps) option.features |= QStyleOptionViewItem::WrapText;
            const QSize needed = view->itemDelegateForIndex(index)->sizeHint(option, index);
            if (needed.width() > option.rect.width() || needed.height() > option.rect.height() ||
                option.rect.right() >= view->viewport()->width())
                faults << QStringLiteral("%1 \"%2\": %3x%4 in %5x%6 at %7")
                              .arg(view->objectName(), index.data().toString())
                              .arg(needed.width())
                              .arg(needed.height())
                              .arg(option.rect.width())
                              .arg(option.rect.height())
                              .arg(option.rect.left());
        }
    return faults;
}

void inside(std::function<void()> step) {
    QTimer::singleShot(0, std::move(step));
}

QString altText(const SensitivityAnalysis& a, const std::vector<int>& participants) {
    return qtText(a.alternativesText(participants));
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SensitivityWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void tableMostSensitiveFirstWithItsSentence();
    void doubleClickOpensTheChartOfThatParameter();
    void trialWeightReordersTheRanking();
    void savesTableAsTextOrCsvAndChartAsPng();
    void escapeClosesAndTheTaskStaysAsItWas();
    void noticesInPlaceOfAConclusion();
    void opensFromTheResultsWindowAndTheMainMenu();
    void nothingIsCutWhenAlternativesTie();
};

void SensitivityWindowTest::tableMostSensitiveFirstWithItsSentence() {
    ScriptedDialogs::install();
    Window w(true);
    const SensitivityAnalysis& a = w.window.analysis();
    QCOMPARE(w.window.windowTitle(),
             QStringLiteral("Анализ чувствительности: по критериям и по правилам"));
    QCOMPARE(w.get<QLabel>("SensitivityConclusion")->text(),
             qtText(a.conclusionText(a.conclusion())));
    QVERIFY(
        w.get<QLabel>("SensitivityConclusion")->text().startsWith(QStringLiteral("Рациональн")));
    QVERIFY(!w.get<QLabel>("SensitivityParetoNote")->isHidden());

    auto* table = w.get<QTableWidget>("SensitivityTable");
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Без изменений при весе"));
    const std::vector<StabilityRow> rows = a.stabilityTable();
    QCOMPARE(table->rowCount(), static_cast<int>(rows.size()));
    QCOMPARE(table->rowCount(), 2);
    for (int r = 0; r < table->rowCount(); ++r) {
        const StabilityRow& row = rows[static_cast<std::size_t>(r)];
        const SensitivityParameter& p = a.parameters()[static_cast<std::size_t>(row.parameter)];
        QVERIFY(table->item(r, 0)->text().startsWith(qtText(p.label()) + QLatin1Char(' ')));
        QCOMPARE(table->item(r, 1)->text(), QString::number(p.weight));
        QCOMPARE(table->item(r, 3)->text(),
                 row.margin ? QString::number(*row.margin) : QStringLiteral("—"));
        QCOMPARE(table->item(r, 4)->text(),
                 row.below ? altText(a, *row.below) : QStringLiteral("—"));
        QCOMPARE(table->item(r, 5)->text(),
                 row.above ? altText(a, *row.above) : QStringLiteral("—"));
    }
    // The first row has the smallest margin, and the sentence is about it.
    QVERIFY(rows[0].margin);
    QVERIFY(!rows[1].margin || *rows[0].margin <= *rows[1].margin);
    QCOMPARE(w.get<QLabel>("SensitivitySummary")->text(), qtText(a.summary(rows)));

    // Sorting by another column and back by the margin restores the order.
    const QString first = table->item(0, 0)->text();
    table->sortItems(1, Qt::DescendingOrder);
    table->sortItems(3, Qt::AscendingOrder);
    QCOMPARE(table->item(0, 0)->text(), first);
}

void SensitivityWindowTest::doubleClickOpensTheChartOfThatParameter() {
    ScriptedDialogs::install();
    Window w;
    const SensitivityAnalysis& a = w.window.analysis();
    auto* table = w.get<QTableWidget>("SensitivityTable");
    auto* tabs = w.get<QTabWidget>("SensitivityTabs");
    QCOMPARE(tabs->currentIndex(), 0);
    const int last = table->rowCount() - 1;
    const int parameter = a.stabilityTable()[static_cast<std::size_t>(last)].parameter;
    emit table->cellDoubleClicked(last, 2);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(w.window.chartParameter(), parameter);
    QCOMPARE(w.get<QComboBox>("SensitivityParameter")->currentIndex(), parameter);
    // The segments list names every segment as the analysis finds them.
    const std::vector<SensitivitySegment> segments = a.segments(parameter);
    auto* list = w.get<QListWidget>("SensitivitySegments");
    QCOMPARE(list->count(), static_cast<int>(segments.size()));
    const SensitivitySegment& s0 = segments.front();
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("%1–%2: ").arg(s0.lo).arg(s0.hi)));
    // The slider covers the parameter's range and stands at its weight.
    auto* slider = w.get<QSlider>("SensitivityTrialSlider");
    const SensitivityParameter& p = a.parameters()[static_cast<std::size_t>(parameter)];
    QCOMPARE(slider->minimum(), static_cast<int>(p.low));
    QCOMPARE(slider->maximum(), static_cast<int>(p.high));
    QCOMPARE(slider->value(), static_cast<int>(p.weight));

    // Choosing the other parameter in the chooser redraws for it.
    auto* chooser = w.get<QComboBox>("SensitivityParameter");
    chooser->setCurrentIndex(1 - parameter);
    QCOMPARE(w.window.chartParameter(), 1 - parameter);
    QCOMPARE(list->count(), static_cast<int>(a.segments(1 - parameter).size()));

    // The check box hides the infeasible line (Альфа).
    auto* chart = w.get<SensitivityChart>("SensitivityChart");
    auto* infeasible = w.get<QCheckBox>("SensitivityShowInfeasible");
    QVERIFY(chart->infeasibleShown());
    infeasible->click();
    QVERIFY(!chart->infeasibleShown());
}

void SensitivityWindowTest::trialWeightReordersTheRanking() {
    ScriptedDialogs::install();
    Window w;
    const SensitivityAnalysis& a = w.window.analysis();
    const StabilityRow row = a.stabilityTable().front();
    QVERIFY(row.margin);
    emit w.get<QTableWidget>("SensitivityTable")->cellDoubleClicked(0, 0);
    auto* ranking = w.get<QTableWidget>("SensitivityRanking");
    auto* slider = w.get<QSlider>("SensitivityTrialSlider");
    auto* spin = w.get<QSpinBox>("SensitivityTrialWeight");
    const QString leaderNow = ranking->item(0, 1)->text();
    for (int r = 0; r < ranking->rowCount(); ++r)
        QCOMPARE(ranking->item(r, 3)->text(), QString()); // at the current weight nothing moved

    // Down (or up) to the range's end, past the nearest change: another alternative leads.
    const SensitivityParameter& p = a.parameters()[static_cast<std::size_t>(row.parameter)];
    const long long change = row.below ? p.low : p.high;
    slider->setValue(static_cast<int>(change));
    QCOMPARE(spin->value(), static_cast<int>(change));
    const std::vector<RankedTotal> expected = a.ranking(row.parameter, change);
    QCOMPARE(ranking->rowCount(), static_cast<int>(expected.size()));
    bool moved = false;
    for (int r = 0; r < ranking->rowCount(); ++r) {
        const RankedTotal& t = expected[static_cast<std::size_t>(r)];
        QCOMPARE(ranking->item(r, 0)->text(), QString::number(r + 1));
        QCOMPARE(ranking->item(r, 1)->text(),
                 qtText(a.participants()[static_cast<std::size_t>(t.participant)].name));
        // As the results window writes totals, whatever the regional separator.
        QCOMPARE(ranking->item(r, 2)->text(), QString::fromStdString(fixedText(t.total, 1)));
        moved = moved || !ranking->item(r, 3)->text().isEmpty();
    }
    QVERIFY(moved);
    QVERIFY(ranking->item(0, 1)->text() != leaderNow);
    QVERIFY(ranking->item(0, 3)->text().startsWith(QStringLiteral("▲")));
    // A move shows whole, never elided, though the column was empty when the window opened.
    QVERIFY2(ranking->columnWidth(3) >=
                 ranking->fontMetrics().horizontalAdvance(ranking->item(0, 3)->text()) + 8,
             qPrintable(QString::number(ranking->columnWidth(3))));

    // The spin box moves the slider back.
    spin->setValue(static_cast<int>(p.weight));
    QCOMPARE(slider->value(), spin->value());
    QCOMPARE(ranking->item(0, 1)->text(), leaderNow);
}

void SensitivityWindowTest::savesTableAsTextOrCsvAndChartAsPng() {
    ScriptedDialogs& script = ScriptedDialogs::install();
    Window w;
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("table.txt"));
    const QString csv = dir.filePath(QStringLiteral("table"));
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    script.expectSaveFile(text)
        .expectSaveFile(csv, QStringLiteral("Таблица CSV (*.csv)"))
        .expectSaveFile(png, QStringLiteral("Рисунок PNG (*.png)"))
        .expectSaveFile(QString());
    auto* save = w.get<QPushButton>("SensitivitySave");
    QCOMPARE(save->text(), QStringLiteral("&Сохранить…"));
    save->click();
    save->click();
    save->click();
    save->click(); // cancelled: nothing written
    QVERIFY(script.scriptDone());
    QVERIFY(script.texts().isEmpty());
    QCOMPARE(script.savesAsked().front().request.fileType, QStringLiteral("Текст (*.txt)"));

    // Text as the report's text: Windows-1251.
    const QString written = qtText(fileBytes(text).toStdString());
    QVERIFY(written.startsWith(
        QStringLiteral("Анализ чувствительности: по критериям и по правилам\r\n")));
    QVERIFY(written.contains(QStringLiteral(
        "Параметр\tВес\tБез изменений при весе\tЗапас\tЕсли меньше\tЕсли больше\r\n")));
    QVERIFY(written.contains(w.get<QLabel>("SensitivitySummary")->text()));

    const QByteArray csvBytes = fileBytes(csv + QStringLiteral(".csv"));
    QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"));
    const QStringList csvLines = QString::fromUtf8(csvBytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(csvLines.front(), QStringLiteral("Параметр;Вес;Без изменений при весе от;до;Запас;"
                                              "Если меньше;Если больше"));
    QCOMPARE(csvLines.size(), 2 + 2); // header, two rows, the empty rest after the last CR LF
    // A range is two numbers; no margin or no side is an empty cell, not a dash.
    const std::vector<StabilityRow> rows = w.window.analysis().stabilityTable();
    for (std::size_t i = 0; i < 2; ++i) {
        const StabilityRow& row = rows[i];
        const QStringList cells = csvLines[static_cast<qsizetype>(i) + 1].split(QLatin1Char(';'));
        QCOMPARE(cells.size(), 7);
        QCOMPARE(cells[2], QString::number(row.lo));
        QCOMPARE(cells[3], QString::number(row.hi));
        QCOMPARE(cells[4], row.margin ? QString::number(*row.margin) : QString());
        QCOMPARE(cells[5].isEmpty(), !row.below.has_value());
        QCOMPARE(cells[6].isEmpty(), !row.above.has_value());
    }
    QVERIFY(!csvBytes.contains("\xE2\x80\x94")); // "—"
    QVERIFY(fileBytes(png).startsWith("\x89PNG"));
}

void SensitivityWindowTest::escapeClosesAndTheTaskStaysAsItWas() {
    ScriptedDialogs::install();
    Window w;
    const Task before = w.session.task;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    emit w.get<QTableWidget>("SensitivityTable")->cellDoubleClicked(0, 0);
    w.get<QSlider>("SensitivityTrialSlider")->setValue(0);
    QTest::keyClick(w.get<QSlider>("SensitivityTrialSlider"), Qt::Key_Escape);
    QTRY_VERIFY(!w.window.isVisible());
    QCOMPARE(w.session.task.criteria.cell(1, critWeightCol),
             before.criteria.cell(1, critWeightCol));
    QCOMPARE(w.session.task.criteria.cell(2, critWeightCol),
             before.criteria.cell(2, critWeightCol));
    QCOMPARE(w.session.task.byCriteria, before.byCriteria);

    w.window.show();
    QTest::mouseClick(w.get<QPushButton>("SensitivityClose"), Qt::LeftButton);
    QTRY_VERIFY(!w.window.isVisible());
}

void SensitivityWindowTest::noticesInPlaceOfAConclusion() {
    ScriptedDialogs& script = ScriptedDialogs::install();
    Session session;
    SensitivityWindow window(session, nullptr);
    // By rules only, and the only rule is a constraint: nothing to move.
    Task task = fixtureTask();
    setEvaluationMode(task, EvaluationMode::Rules);
    QVERIFY(window.analyse(task, false, nullptr));
    auto* conclusion = control<QLabel>(&window, "SensitivityConclusion");
    QVERIFY(conclusion->text().startsWith(QStringLiteral("Нет параметров для анализа\n")));
    QVERIFY(!control<QTabWidget>(&window, "SensitivityTabs")->isTabEnabled(1));
    QCOMPARE(control<QTableWidget>(&window, "SensitivityTable")->rowCount(), 0);
    QVERIFY(!control<QPushButton>(&window, "SensitivitySave")->isEnabled());

    // Every alternative breaks the constraint.
    task = fixtureTask();
    task.ruleList.front().value = 100;
    QVERIFY(window.analyse(task, false, nullptr));
    QCOMPARE(conclusion->text(), QStringLiteral("Допустимых альтернатив нет"));

    // An incomplete task is told as the evaluation tells it, and the window is not filled.
    task = fixtureTask();
    task.alternatives.setCell(0, 0, std::string());
    script.expect(Kind::Information);
    QVERIFY(!window.analyse(task, false, nullptr));
    QVERIFY(script.scriptDone());
}

void SensitivityWindowTest::opensFromTheResultsWindowAndTheMainMenu() {
    ScriptedDialogs& script = ScriptedDialogs::install();
    Session session;
    ProgramWindows windows;
    createProgramWindows(session, windows);
    std::unique_ptr<MainWindow> main(windows.mainWindow);
    session.task = fixtureTask();
    session.settings.paretoFirst = false;
    auto* item = control<QAction>(main.get(), "SensitivityItem");
    QCOMPARE(item->text(), QStringLiteral("&Анализ чувствительности"));
    QVERIFY(!item->isEnabled());

    // In the results window: its button (beside the others, which stay where they were) opens
    // the analysis of this evaluation; Esc closes it and then the results.
    bool opened = false;
    inside([&] {
        ResultsWindow* results = windows.resultsWindow;
        auto* button = control<QPushButton>(results, "SensitivityButton");
        auto* details = control<QPushButton>(results, "BitBtn3");
        QCOMPARE(details->geometry(), QRect(details->x(), 4, details->width(), 25));
        QVERIFY(button->geometry().left() > details->geometry().right());
        QVERIFY(control<QAction>(results, "SensitivityItem"));
        inside([&] {
            SensitivityWindow* sensitivity = windows.sensitivityWindow;
            opened = sensitivity->isVisible();
            QCOMPARE(sensitivity->windowTitle(),
                     QStringLiteral("Анализ чувствительности: по критериям"));
            QVERIFY(control<QLabel>(sensitivity, "SensitivityParetoNote")->isHidden());
            QTest::keyClick(sensitivity, Qt::Key_Escape);
            inside([results] { QTest::keyClick(results, Qt::Key_Escape); });
        });
        button->click();
    });
    runEvaluationCommand(
        session,
        {windows.paretoWindow, windows.resultsWindow, windows.detailedWindow, windows.reportWindow},
        main.get(), EvaluationMode::Criteria);
    QVERIFY(opened);
    QVERIFY(item->isEnabled()); // enabled with "&Отчёт" once the results closed

    // From the main menu: the same analysis, with the Pareto setting in effect.
    session.settings.paretoFirst = true;
    opened = false;
    inside([&] {
        SensitivityWindow* sensitivity = windows.sensitivityWindow;
        opened = sensitivity->isVisible();
        QVERIFY(!control<QLabel>(sensitivity, "SensitivityParetoNote")->isHidden());
        QTest::mouseClick(control<QPushButton>(sensitivity, "SensitivityClose"), Qt::LeftButton);
    });
    item->trigger();
    QVERIFY(opened);
    QVERIFY(script.scriptDone());
}

// With the Pareto step off and tied alternatives of long names, the table and the weight
// segments show every text whole, and nothing scrolls sideways.
void SensitivityWindowTest::nothingIsCutWhenAlternativesTie() {
    ScriptedDialogs::install();
    Session session;
    session.task = tiedTask();
    SensitivityWindow window{session, nullptr};
    QVERIFY(window.analyse(session.task, false, nullptr));
    window.show();
    QCoreApplication::processEvents();
    QStringList faults;
    auto* table = control<QTableWidget>(&window, "SensitivityTable");
    faults << cutCells(table);
    if (table->horizontalScrollBar()->maximum() > 0) faults << QStringLiteral("the table scrolls");
    control<QTabWidget>(&window, "SensitivityTabs")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    auto* segments = control<QListWidget>(&window, "SensitivitySegments");
    QVERIFY(segments->count() > 0);
    QVERIFY(!segments->findItems(QStringLiteral("), А"), Qt::MatchContains).isEmpty());
    faults << cutCells(segments);
    if (segments->horizontalScrollBar()->maximum() > 0)
        faults << QStringLiteral("the segments scroll");
    window.hide();
    if (!faults.isEmpty()) QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(SensitivityWindowTest)
#include "sensitivity_window_test.moc"
