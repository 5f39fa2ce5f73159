// The robustness radius against the real evaluation: every vector of B(radius) must conclude as
// today, the witness of B(radius + 1) must not, and each participant's reach must be a d at
// which the real evaluation concludes it and below which no vector does.
#include "evaluation_oracle.h"
#include "model/base/codepage.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/robustness.h"
#include "model/evaluation/sensitivity.h"
#include "random_task.h"
#include "task_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kestrova;
using kestrova::testing::evaluatedConclusion;
using kestrova::testing::RandomTask;
using kestrova::testing::TaskBuilder;
using kestrova::testing::withWeights;

namespace {

// Enumerating B(d) through the real evaluation is affordable up to this many vectors.
constexpr long long enumerable = 1500;

// Turns participant indices into names, so the analysis's conclusions compare with the names
// evaluatedConclusion gives.
std::vector<std::string> namesOf(const WeightModel& model, const std::vector<int>& list) {
    std::vector<std::string> names;
    for (int i : list)
        names.push_back(model.participants()[static_cast<std::size_t>(i)].name);
    return names;
}

// Counts the integer vectors of B(d): the product over parameters of how many integers lie in
// [max(low, weight − d), min(high, weight + d)]. With weight 50 in 0..100 and d = 3 a factor is 7
// (47..53); with weight 1 it is 5 (0..4). Returns as soon as the running product passes
// enumerable.
long long boxSize(const WeightModel& model, long long d) {
    long long size = 1;
    for (const WeightParameter& p : model.parameters()) {
        size *= std::min(p.high, p.weight + d) - std::max(p.low, p.weight - d) + 1;
        if (size > enumerable) return size;
    }
    return size;
}

// Calls `visit` with every vector of B(d) until it returns false.
void forEachInBox(const WeightModel& model, long long d,
                  const std::function<bool(const WeightVector&)>& visit) {
    // Walks B(d) like an odometer from the lower corner. The first coordinate below its upper end
    // steps up, and every coordinate before it resets to its lower end; the walk ends once all
    // have wrapped. Two parameters with two values each give (l,l), (l+1,l), (l,l+1), (l+1,l+1).
    // With no parameters the empty vector is visited once.
    const auto& parameters = model.parameters();
    WeightVector weights;
    for (const WeightParameter& p : parameters)
        weights.push_back(std::max(p.low, p.weight - d));
    while (visit(weights)) {
        std::size_t q = 0;
        for (; q < parameters.size(); ++q) {
            if (weights[q] < std::min(parameters[q].high, parameters[q].weight + d)) {
                ++weights[q];
                break;
            }
            weights[q] = std::max(parameters[q].low, parameters[q].weight - d);
        }
        if (q == parameters.size()) return;
    }
}

// A vector lies in B(d) when each coordinate is within d of its current weight and inside its
// parameter's range.
bool withinBox(const WeightModel& model, const WeightVector& weights, long long d) {
    for (std::size_t q = 0; q < weights.size(); ++q) {
        const WeightParameter& p = model.parameters()[q];
        if (weights[q] < std::max(p.low, p.weight - d) ||
            weights[q] > std::min(p.high, p.weight + d))
            return false;
    }
    return true;
}

// How often each costly check actually ran, so the test can require that it did not pass by
// skipping everything.
struct Counts {
    int enumerated = 0;
    int witnesses = 0;
    int reaches = 0;
};

void checkRadius(const Task& task, bool paretoOn, const RobustnessAnalysis& analysis,
                 Counts& counts) {
    const WeightModel& model = analysis.model();
    // The conclusion the real evaluation reaches at today's weights, which the analysis must name
    // too.
    const std::vector<std::string> today = evaluatedConclusion(task, paretoOn);
    ASSERT_EQ(namesOf(model, analysis.conclusion()), today);
    const RobustnessRadius radius = analysis.radius();
    // Without a radius, the whole widest box must keep today's conclusion.
    const long long kept = radius.radius ? *radius.radius : analysis.widest();
    if (boxSize(model, kept) <= enumerable) {
        forEachInBox(model, kept, [&](const WeightVector& w) {
            EXPECT_EQ(evaluatedConclusion(withWeights(task, model.parameters(), w), paretoOn),
                      today);
            // Stops the walk at the first failing vector rather than repeating the failure across
            // the box.
            return !::testing::Test::HasFailure();
        });
        ++counts.enumerated;
    }
    if (!radius.radius) return;
    // The witness must lie one step beyond the radius and change the conclusion there, as the real
    // evaluation sees it.
    ASSERT_TRUE(withinBox(model, radius.witness, *radius.radius + 1));
    const auto there =
        evaluatedConclusion(withWeights(task, model.parameters(), radius.witness), paretoOn);
    EXPECT_NE(there, today);
    EXPECT_EQ(namesOf(model, radius.witnessConclusion), there);
    ++counts.witnesses;
}

// Each reach must be tight: the vector found lies in B(reach) and puts the participant in the real
// conclusion, and when reach > 0 no vector of B(reach − 1) does.
void checkReach(const Task& task, bool paretoOn, const RobustnessAnalysis& analysis,
                Counts& counts) {
    const WeightModel& model = analysis.model();
    for (int j = 0; j < model.participantCount(); ++j) {
        WeightVector found;
        const auto reach = analysis.reach(j, &found);
        if (!reach) continue;
        const std::string name = model.participants()[static_cast<std::size_t>(j)].name;
        const auto in = [&](const WeightVector& w) {
            const auto names =
                evaluatedConclusion(withWeights(task, model.parameters(), w), paretoOn);
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        ASSERT_TRUE(withinBox(model, found, *reach));
        EXPECT_TRUE(in(found)) << name;
        if (*reach > 0 && boxSize(model, *reach - 1) <= enumerable) {
            forEachInBox(model, *reach - 1, [&](const WeightVector& w) {
                EXPECT_FALSE(in(w)) << name << " enters below its reach " << *reach;
                return !::testing::Test::HasFailure();
            });
            ++counts.reaches;
        }
    }
}

TEST(Robustness, RadiusAndReachHoldAgainstTheRealEvaluation) {
    Counts counts;
    kestrova::testing::forEachRandomEvaluation(120, [&](const Task& task, bool paretoOn) {
        RobustnessAnalysis analysis;
        ASSERT_TRUE(RobustnessAnalysis::analyse(task, paretoOn, analysis).ok());
        // A task with no weight to vary has nothing to check.
        if (!analysis.hasParameters()) return;
        checkRadius(task, paretoOn, analysis, counts);
        checkReach(task, paretoOn, analysis, counts);
    });
    // Lower bounds show that enumerations, witnesses and tightness checks took place on a good
    // share of the cases.
    EXPECT_GT(counts.enumerated, 100);
    EXPECT_GT(counts.witnesses, 100);
    EXPECT_GT(counts.reaches, 30);
}

// A single weight moved by the margin is a vector of B(margin); when that changes the conclusion,
// no box of that size keeps it, so the radius must be at most margin − 1.
TEST(Robustness, RadiusIsBelowEveryOneWeightMargin) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Task task = RandomTask(seed).make();
        setEvaluationMode(task,
                          task.ruleList.empty() ? EvaluationMode::Criteria : EvaluationMode::Both);
        RobustnessAnalysis robustness;
        SensitivityAnalysis sensitivity;
        ASSERT_TRUE(RobustnessAnalysis::analyse(task, true, robustness).ok());
        ASSERT_TRUE(SensitivityAnalysis::analyse(task, true, sensitivity).ok());
        // Only seeds whose sensitivity analysis is ready and whose first stability row has a
        // margin are compared.
        if (sensitivity.outcome() != SensitivityAnalysis::Outcome::Ready) continue;
        const auto table = sensitivity.stabilityTable();
        const RobustnessRadius radius = robustness.radius();
        if (!table.front().margin) continue;
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(radius.radius.has_value());
        EXPECT_LE(*radius.radius, *table.front().margin - 1);
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

TEST(Robustness, TiesInfeasibleLeadersAndNoConclusion) {
    // A and B tie at the current weights: any move that favours one breaks the tie.
    TaskBuilder tie;
    tie.alternatives({"A", "B", "C"})
        .criterion("K1", "Г", "50", {100, 0, 10})
        .criterion("K2", "Г", "50", {0, 100, 10});
    Task tied = tie.task();
    setEvaluationMode(tied, EvaluationMode::Criteria);
    RobustnessAnalysis analysis;
    ASSERT_TRUE(RobustnessAnalysis::analyse(tied, false, analysis).ok());
    // A and B each score 100 on one criterion weighted 50 and 0 on the other, so they tie and both
    // are concluded; moving either weight by one separates them, hence radius 0 and a witness
    // naming one alternative.
    ASSERT_EQ(analysis.conclusion().size(), 2U);
    EXPECT_EQ(analysis.radius().radius, 0);
    EXPECT_EQ(analysis.radius().witnessConclusion.size(), 1U);
    // C is beaten wherever a weight counts: it ties in only when both weights are 0.
    const auto& participants = analysis.model().participants();
    const auto c = std::find_if(participants.begin(), participants.end(),
                                [](const WeightParticipant& p) { return p.name == "C"; });
    ASSERT_NE(c, participants.end());
    // C's 10 under both weights trails A's 100 under the first and B's 100 under the second unless
    // both weights are 0, and taking both from 50 to 0 needs d = 50.
    EXPECT_EQ(analysis.reach(static_cast<int>(c - participants.begin())), 50);

    // Every alternative breaks a constraint: no conclusion at any weight, nothing changes it.
    TaskBuilder broken;
    // Both values are above 0, so the rule breaks for both alternatives whatever the weights, and
    // neither a radius nor a reach exists.
    broken.alternatives({"A", "B"})
        .criterion("K1", "Г", "60", {100, 50})
        .rule("R1", "K1", "Не должен быть", "Больше", 0, 0);
    Task allBroken = broken.task();
    setEvaluationMode(allBroken, EvaluationMode::Both);
    ASSERT_TRUE(RobustnessAnalysis::analyse(allBroken, false, analysis).ok());
    EXPECT_FALSE(analysis.radius().radius.has_value());
    EXPECT_FALSE(analysis.reach(0).has_value());
}

} // namespace

namespace {

// Every alternative's exact share of the conclusion over B(spread), by enumeration.
std::vector<double> exactRationalShares(const RobustnessAnalysis& analysis, long long spread,
                                        int alternatives) {
    // For each alternative, counts the vectors of B(spread) whose conclusion includes it, then
    // divides by the number of vectors; participant numbers start at 1, hence number − 1. The walk
    // visits at least one vector, so the divisor is never zero.
    const WeightModel& model = analysis.model();
    std::vector<double> shares(static_cast<std::size_t>(alternatives));
    long long vectors = 0;
    forEachInBox(model, spread, [&](const WeightVector& w) {
        for (int i : model.conclusionAt(w))
            shares[static_cast<std::size_t>(model.participants()[i].number - 1)] += 1;
        ++vectors;
        return true;
    });
    for (double& share : shares)
        share /= static_cast<double>(vectors);
    return shares;
}

TEST(Robustness, SampledSharesAreWithinTheirBoundAndIndependentOfThreads) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Task task = RandomTask(seed).make();
        setEvaluationMode(task, EvaluationMode::Both);
        RobustnessAnalysis analysis;
        ASSERT_TRUE(RobustnessAnalysis::analyse(task, seed % 2 == 0, analysis).ok());
        // Only tasks with weights and a B(3) small enough to enumerate.
        if (!analysis.hasParameters() || boxSize(analysis.model(), 3) > 3000) continue;
        SCOPED_TRACE("seed " + std::to_string(seed));
        SamplingSettings settings;
        settings.spread = 3;
        settings.samples = 4000;
        settings.seed = seed;
        settings.threads = 1;
        const SamplingResult one = analysis.sample(settings);
        // With a fixed seed the sample must be the same for 1, 2 and 8 threads, share for share.
        for (int threads : {2, 8}) {
            settings.threads = threads;
            const SamplingResult many = analysis.sample(settings);
            EXPECT_EQ(many.unchanged, one.unchanged);
            for (std::size_t a = 0; a < one.alternatives.size(); ++a) {
                EXPECT_EQ(many.alternatives[a].rational, one.alternatives[a].rational);
                EXPECT_EQ(many.alternatives[a].third, one.alternatives[a].third);
            }
        }
        const auto exact = exactRationalShares(analysis, settings.spread,
                                               static_cast<int>(one.alternatives.size()));
        for (std::size_t a = 0; a < exact.size(); ++a) {
            const AlternativeShares& shares = one.alternatives[a];
            // The sampled share may differ from the exact one by at most the sample's epsilon.
            EXPECT_NEAR(shares.rational, exact[a], one.epsilon) << "alternative " << a + 1;
            // An alternative concluded alone is also concluded; the rational, infeasible and
            // outside-Pareto shares together stay within 1, with 1e-12 left for rounding.
            EXPECT_LE(shares.alone, shares.rational);
            EXPECT_LE(shares.rational + shares.infeasible + shares.outsidePareto, 1 + 1e-12);
        }
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

} // namespace
