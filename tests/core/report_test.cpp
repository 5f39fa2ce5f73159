/*
 * Checks the text report that buildReport writes for evaluated tasks: the full report with its
 * conclusion, sections switched off, ties for the top total, a task made incomplete or edited
 * after its evaluation, the placing of graphical bars and very large totals. Tests chain evaluated
 * and then reportOf. evaluated sets the mode and runs the evaluation on its own copy of the task.
 * reportOf builds the lines and converts them with toUtf8, so they compare with UTF-8 literals.
 * The report reads the evaluation's results from the task, and the first test also checks what the
 * evaluation leaves there.
 */
#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "studio_task.h"
#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::studioTask;
using kestrova::testing::TaskBuilder;

namespace {

std::vector<std::string> utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(toUtf8(l));
    return out;
}

// EXPECT rather than ASSERT, so a failed build still returns its lines for comparison; default
// options give every section, as the first test shows.
std::vector<std::string> reportOf(Task& task, ReportOptions options = {}) {
    std::vector<std::string> lines;
    EXPECT_TRUE(buildReport(task, options, lines).ok());
    return utf8(lines);
}

// Takes the task by value and returns the evaluated copy; the ResultsView is dropped, since the
// report reads the results from the task. Pareto defaults to on.
Task evaluated(Task task, EvaluationMode mode, bool pareto = true) {
    setEvaluationMode(task, mode);
    ResultsView view;
    EXPECT_TRUE(runEvaluation(task, pareto, view).ok());
    return task;
}

} // namespace

TEST(Report, WritesEverySectionAndTheConclusion) {
    // In Both mode the totals add the rule scores: А1 gets 19.990 + 24.000 + 20.100 + 0 = 64.090
    // and А2 gets 31.984 + 12.300 + 9.900 + 20 = 74.184, where 20 is R1's weight, earned because
    // 1200 is below 1300. А1 breaks the constraint P2 (screen 80 above 50, risk Минимальный), so
    // the conclusion is А2.
    Task task = evaluated(studioTask(), EvaluationMode::Both);
    const std::vector<std::string> expected = {
        "Альтернативы:",
        "     А1 - Альфа",
        "     А2 - Бета",
        "",
        "Критерии:",
        "     К1 - Цена",
        "          Тип: числовой",
        "          Вес: 40",
        "          Наиболее желательное значение: 999,5",
        "          Наименее желательное значение: 2000",
        "     К2 - Экран",
        "          Тип: графический",
        "          Вес: 30",
        "     К3 - Риск",
        "          Тип: вербальный",
        "          Вес: 30",
        "          Категория: Риск",
        "",
        "Правила:",
        "     П1 - R1",
        "          Цена Желательно Меньше 1300",
        "                              (Вес = 20)",
        "     П2 - P2",
        "          Если Экран Больше 50",
        "          То Риск Должен быть Больше Минимальный",
        "                              (Правило - ограничение)",
        "",
        "Оценки альтернатив по критериям:",
        "     К1:",
        "          А1: 1500",
        "          А2: 1200",
        "     К2:",
        "          А1: ---------------------------------------x----------  (80)",
        "          А2: -------------------x------------------------------  (41)",
        "     К3:",
        "          А1: Минимальный",
        "          А2: Допустимый",
        "",
        "Альтернативы, вошедшие в парето-оптимальное множество:",
        "     А1 (Альфа),",
        "     А2 (Бета)",
        "",
        "Оценка по критериям и по правилам:",
        "     А1:",
        "          К1: M=19.990",
        "          К2: M=24.000",
        "          К3: M=20.100",
        "          П2: Не выполняется",
        "          П1: M=0",
        "     А2:",
        "          К1: M=31.984",
        "          К2: M=12.300",
        "          К3: M=9.900",
        "          П2: Выполняется",
        "          П1: M=20",
        "",
        "Обобщенные оценки альтернатив:",
        "     A1: 64.090",
        "     A2: 74.184",
        "",
        "Вывод:",
        "     В заданных условиях рациональной является альтернатива А2 (Бета)",
    };
    EXPECT_EQ(reportOf(task), expected);
    // Afterwards the cells hold the bare criterion scores and resList only feasible results.
    EXPECT_NEAR(findCell(*findCriterion(task, cp("Цена")), cp("Бета"))->score, 31.984, 0.001);
    EXPECT_EQ(std::distance(task.resList.begin(), task.resList.end()), 1);
}

TEST(Report, WithEverySectionOffHoldsOnlyTheConclusion) {
    Task task = evaluated(studioTask(), EvaluationMode::Criteria);
    ReportOptions options;
    // The four flags switch the report's sections; with all of them off only the conclusion
    // remains.
    options.sections = {false, false, false, false};
    // By criteria alone Альфа leads (64.090 against 54.184) and no rule makes it infeasible.
    EXPECT_EQ(
        reportOf(task, options),
        (std::vector<std::string>{
            "Вывод:", "     В заданных условиях рациональной является альтернатива А1 (Альфа)"}));
}

TEST(Report, NamesEveryAlternativeThatSharesTheTopTotalAndSkipsInfeasibleLeaders) {
    TaskBuilder b;
    b.alternatives({"A", "B", "C", "D"})
        .criterion("K", "Г", "100", {50, 50, 90, 50})
        .rule("No90", "K", "Не должен быть", "Больше", 80, 0);
    // With Pareto off no alternative is dropped for being dominated; the rule makes C, the only
    // value above 80, infeasible, which leaves A, B and D tied at 50.
    Task task = evaluated(b.task(), EvaluationMode::Both, false);
    ReportOptions options;
    // Only the last flag is set: the totals section and the conclusion.
    options.sections = {false, false, false, true};
    // Cells run D, C, B, A, so among equal totals D comes first.
    EXPECT_EQ(reportOf(task, options),
              (std::vector<std::string>{"Обобщенные оценки альтернатив:", "     A1: 50.000",
                                        "     A2: 50.000", "     A3: 90.000", "     A4: 50.000", "",
                                        "Вывод:",
                                        "     В заданных условиях рациональными являются "
                                        "альтернативы А4 (D), А2 (B), А1 (A)"}));
}

TEST(Report, StopsAfterTheSourceDataWhenTheTaskIsNoLongerComplete) {
    Task task = evaluated(studioTask(), EvaluationMode::Both);
    // A negative graphical value leaves the task incomplete; the report then stops after the
    // source data, so its last line is the blank one closing that data and no conclusion follows.
    findCell(*findCriterion(task, cp("Экран")), cp("Бета"))->value = -1;
    const auto lines = reportOf(task);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Вывод:"), 0);
}

TEST(Report, SurvivesATaskEditedSinceTheEvaluation) {
    Task task = evaluated(studioTask(), EvaluationMode::Both);
    task.alternatives.setRowCount(3);
    task.alternatives.setCell(2, 0, cp("Гамма")); // no cells, no Pareto record
    findCell(*findCriterion(task, cp("Риск")), cp("Альфа"))->value = 50; // no such word
    task.ctList.clear();
    task.ruleList.front().ifCriterion = "gone";
    // The report must still be built; the verbal value with no matching word is written as its
    // number, and the new alternative appears in the list.
    const auto lines = reportOf(task);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "          А1: 50"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     А3 - Гамма"), lines.end());
}

TEST(Report, GraphicalBarsPlaceTheMarkAtHalfTheValue) {
    const struct {
        double value;
        int hyphensBefore;
    } cases[] = {{0, 0}, {1, 0}, {3, 1}, {100, 49}, {41, 19}, {250, 49}, {1e300, 49}, {-1e300, 0}};
    for (const auto& c : cases) {
        TaskBuilder b;
        // No evaluation is run here; the bar comes from the section of values per criterion.
        b.alternatives({"A"}).criterion("G", "Г", "10", {c.value});
        std::vector<std::string> lines;
        ASSERT_TRUE(buildReport(b.task(), {}, lines).ok());
        const std::string prefix = "          " + cp("А") + "1: ";
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(prefix, 0) == 0;
        });
        ASSERT_NE(line, lines.end());
        // A bar is 50 characters: 49 hyphens and the single x.
        const std::string bar = line->substr(prefix.size(), 50);
        EXPECT_EQ(bar.find('x'), static_cast<std::size_t>(c.hyphensBefore)) << c.value;
        EXPECT_EQ(std::count(bar.begin(), bar.end(), '-'), 49) << c.value;
    }
}

// Totals beyond what a 64-bit integer holds are written with every digit, in the results and in
// the report.
TEST(Report, HugeTotalsKeepEveryDigit) {
    TaskBuilder b;
    b.alternatives({"A", "B"}).criterion("G", "Г", "100", {2e18, -2e18});
    Task task = b.task();
    setEvaluationMode(task, EvaluationMode::Criteria);
    ResultsView view;
    ASSERT_TRUE(runEvaluation(task, false, view).ok());
    ASSERT_EQ(view.rows.size(), 2u);
    // The results show one decimal place and the report shows three.
    EXPECT_EQ(view.rows[0].totalText, "2000000000000000000.0");
    EXPECT_EQ(view.rows[1].totalText, "-2000000000000000000.0");
    const std::vector<std::string> lines = reportOf(task);
    for (const char* total :
         {"     A1: 2000000000000000000.000", "     A2: -2000000000000000000.000"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), total), lines.end()) << total;
}
