// The weight model against the real evaluation: at any whole weight vector, every participant's
// total and the conclusion are what an evaluation of a copy of the task with those weights
// written in gives, and the coefficients are how the totals move.
#include "model/base/codepage.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weight_model.h"
#include "storage/task_text.h"

#include "evaluation_oracle.h"
#include "random_task.h"
#include "studio_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Reads the example file as raw bytes and parses it. A failed parse is only reported through
// EXPECT_TRUE, so the caller still gets whatever ReadTaskText left in the task.
Task laptopExample() {
    std::ifstream in(KESTROVA_SOURCE_DIR "/examples/laptop.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Task task;
    const Status status = ReadTaskText(text, task);
    EXPECT_TRUE(status.ok()) << toUtf8(status.message);
    return task;
}

// A weight vector made from the parameters' ranges.
struct Trial {
    // Shown through SCOPED_TRACE so that a failure names its trial.
    const char* what;
    // Gives the weight for one parameter from its range, its index and the shared generator. The
    // lambdas below capture nothing, so each converts to this plain function pointer.
    long long (*weight)(const WeightParameter& parameter, std::size_t index, std::mt19937& random);
};

// The trials cover the current vector, both range ends, ends alternating by index, a flat 50, and
// values past every high end (high + 1 + index, so each differs). They also cover uniform draws
// over the range and draws within 3 of the current weight, held at low from below but not capped
// above.
const Trial trials[] = {
    {"the current weights",
     [](const WeightParameter& p, std::size_t, std::mt19937&) { return p.weight; }},
    {"every weight at its low end",
     [](const WeightParameter& p, std::size_t, std::mt19937&) { return p.low; }},
    {"every weight at its high end",
     [](const WeightParameter& p, std::size_t, std::mt19937&) { return p.high; }},
    {"ends in turn",
     [](const WeightParameter& p, std::size_t i, std::mt19937&) { return i % 2 ? p.high : p.low; }},
    {"all equal", [](const WeightParameter&, std::size_t, std::mt19937&) { return 50LL; }},
    {"beyond every range", [](const WeightParameter& p, std::size_t i,
                              std::mt19937&) { return p.high + 1 + static_cast<long long>(i); }},
    {"random over the ranges",
     [](const WeightParameter& p, std::size_t, std::mt19937& random) {
         return std::uniform_int_distribution<long long>(p.low, p.high)(random);
     }},
    {"random near the current weights",
     [](const WeightParameter& p, std::size_t, std::mt19937& random) {
         return std::max(p.low, p.weight + std::uniform_int_distribution<long long>(-3, 3)(random));
     }},
};

// Turns participant indices into names, so the model's conclusion can be compared with the
// evaluation's.
std::vector<std::string> namesOf(const WeightModel& model, const std::vector<int>& list) {
    std::vector<std::string> names;
    for (int i : list)
        names.push_back(model.participants()[static_cast<std::size_t>(i)].name);
    return names;
}

// Every participant's total, its feasibility and the conclusion at `weights` are the evaluation's.
void expectEvaluationAgrees(const Task& task, bool paretoOn, const WeightModel& model,
                            const WeightVector& weights) {
    // Writes the weights into a copy and evaluates it. Totals are compared with EXPECT_EQ, so the
    // model must match the evaluation exactly, not within a tolerance.
    Task weighted = withWeights(task, model.parameters(), weights);
    ResultsView view;
    ASSERT_TRUE(runEvaluation(weighted, paretoOn, view).ok());
    // Keyed by name, so the order of resList does not matter. The size check then rules out
    // participants the model lacks or adds.
    std::map<std::string, std::pair<double, bool>> evaluated;
    for (const res& r : weighted.resList)
        evaluated[r.name] = {r.total, r.feasible};
    ASSERT_EQ(evaluated.size(), model.participants().size());
    for (std::size_t i = 0; i < model.participants().size(); ++i) {
        const WeightParticipant& p = model.participants()[i];
        SCOPED_TRACE(toUtf8(p.name));
        ASSERT_TRUE(evaluated.count(p.name));
        EXPECT_EQ(model.total(static_cast<int>(i), weights), evaluated[p.name].first);
        EXPECT_EQ(p.feasible, evaluated[p.name].second);
    }
    EXPECT_EQ(namesOf(model, model.conclusionAt(weights)), evaluatedConclusion(weighted, paretoOn));
}

// The totals move by the coefficients: one parameter moved by 7 from the current weights.
void expectCoefficientsMoveTheTotals(const WeightModel& model) {
    for (std::size_t q = 0; q < model.parameters().size(); ++q) {
        const WeightParameter& p = model.parameters()[q];
        // Moving one parameter by 7 must move each total by coefficient × 7. The tolerance is
        // relative, 1e-9 times one plus both magnitudes, so large totals are not held to an
        // absolute bound.
        const WeightVector moved = model.withWeight(static_cast<int>(q), p.weight + 7);
        for (std::size_t i = 0; i < model.participants().size(); ++i) {
            const int participant = static_cast<int>(i);
            const double now = model.participants()[i].total;
            const long double step = model.coefficient(participant, static_cast<int>(q)) * 7;
            EXPECT_NEAR(model.total(participant, moved), now + step,
                        1e-9 * (1 + std::fabs(now) + std::fabs(static_cast<double>(step))))
                << toUtf8(p.label()) << " " << toUtf8(model.participants()[i].name);
        }
    }
}

void checkEveryTrial(const Task& source, unsigned seed) {
    // One generator runs through every mode, Pareto setting and trial, so the seed fixes the whole
    // sequence of random weights.
    std::mt19937 random(seed);
    for (EvaluationMode mode :
         {EvaluationMode::Criteria, EvaluationMode::Rules, EvaluationMode::Both}) {
        // The rule modes need rules, so a task without any is checked in the criteria mode only.
        if (mode != EvaluationMode::Criteria && source.ruleList.empty()) continue;
        // A fresh copy for each mode, so setEvaluationMode never changes the source seen by the
        // next mode.
        Task task = source;
        setEvaluationMode(task, mode);
        for (bool paretoOn : {true, false}) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) +
                         (paretoOn ? " pareto on" : " pareto off"));
            WeightModel model;
            ASSERT_TRUE(WeightModel::build(task, paretoOn, model).ok());
            for (const Trial& trial : trials) {
                SCOPED_TRACE(trial.what);
                WeightVector weights;
                for (std::size_t q = 0; q < model.parameters().size(); ++q)
                    weights.push_back(trial.weight(model.parameters()[q], q, random));
                expectEvaluationAgrees(task, paretoOn, model, weights);
            }
            expectCoefficientsMoveTheTotals(model);
        }
    }
}

TEST(WeightModel, TotalsAndConclusionAtAnyWeightVectorAreTheEvaluations) {
    {
        SCOPED_TRACE("the example task");
        checkEveryTrial(laptopExample(), 1);
    }
    {
        SCOPED_TRACE("the studio task with a weighted rule and a constraint");
        checkEveryTrial(studioTask(), 2);
    }
    // Sixty random tasks; each seed serves both RandomTask and the trials' generator.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("random task " + std::to_string(seed));
        checkEveryTrial(RandomTask(seed).make(), seed);
    }
}

TEST(WeightModel, ParametersCoefficientsAndFeasibilityFollowTheMode) {
    Task task = studioTask();
    setEvaluationMode(task, EvaluationMode::Both);
    WeightModel model;
    ASSERT_TRUE(WeightModel::build(task, false, model).ok());
    // Three criteria rows, then the weighted rule R1; the constraint P2 is no parameter.
    std::vector<std::string> labels;
    for (const WeightParameter& p : model.parameters())
        labels.push_back(toUtf8(p.label()));
    EXPECT_EQ(labels, (std::vector<std::string>{"К1", "К2", "К3", "П1"}));
    // The three criteria weights come first, then R1's weight of 20.
    EXPECT_EQ(model.currentWeights(), (WeightVector{40, 30, 30, 20}));
    // Альфа shows more than 50 on Экран without Риск above Минимальный: it breaks P2. Бета is
    // cheaper than 1300 and gains R1's weight once.
    EXPECT_EQ(namesOf(model, model.feasibleParticipants()), std::vector<std::string>{cp("Бета")});
    // Criteria parameters precede weighted rules, so the first rule sits at index 3.
    const int rule = model.findParameter(WeightParameter::Kind::Rule, 1);
    ASSERT_EQ(rule, 3);
    // The rule's coefficient is 1 for the one participant that gains R1's weight and 0 for the
    // other.
    for (std::size_t i = 0; i < model.participants().size(); ++i)
        EXPECT_EQ(model.coefficient(static_cast<int>(i), rule),
                  model.participants()[i].name == cp("Бета") ? 1 : 0);
    // Экран is graphical: its coefficient is the value as a share of 100.
    const int screen = model.findParameter(WeightParameter::Kind::Criterion, 2);
    for (std::size_t i = 0; i < model.participants().size(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<double>(model.coefficient(static_cast<int>(i), screen)),
                         model.participants()[i].name == cp("Бета") ? 0.41 : 0.80);

    // In the criteria mode the rule is no parameter, and the constraint P2 excludes no one.
    setEvaluationMode(task, EvaluationMode::Criteria);
    ASSERT_TRUE(WeightModel::build(task, false, model).ok());
    EXPECT_EQ(model.parameters().size(), 3u);
    EXPECT_EQ(model.feasibleParticipants().size(), 2u) << "constraints count only with rules";

    // Emptying the first criterion's weight cell makes build fail with Incomplete instead of
    // giving a model.
    task.criteria.setCell(1, critWeightCol, "");
    const Status incomplete = WeightModel::build(task, false, model);
    EXPECT_EQ(incomplete.kind, StatusKind::Incomplete);
}

} // namespace
