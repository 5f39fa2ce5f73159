#pragma once
// Small random tasks for checking the weight analyses against the real evaluation: two to six
// alternatives under one to four criteria of every type, up to four rules of every kind, values
// that tie now and then, and now and then a weight beyond 0..100 as a task file may hold.

#include "model/base/task.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kestrova::testing {

class RandomTask {
  public:
    explicit RandomTask(unsigned seed) : random_(seed) {}

    Task make() {
        Task task;
        const int alternatives = pick(2, 6);
        task.alternatives.setRowCount(alternatives);
        for (int a = 0; a < alternatives; ++a)
            task.alternatives.setCell(a, 0, std::string(1, static_cast<char>('A' + a)));
        const int criteria = pick(1, 4);
        task.criteria.setRowCount(criteria + 1);
        for (int k = 0; k < criteria; ++k) {
            const int type = pick(0, 2);
            crit& c = task.critList.emplace_front();
            c.name = "K" + integerText(k + 1);
            task.criteria.setCell(k + 1, critNameCol, c.name);
            task.criteria.setCell(k + 1, critTypeCol,
                                  std::string(1, type == 0   ? typeNumeric
                                                 : type == 1 ? typeGraphical
                                                             : typeVerbal));
            // Mostly 0..100, now and then a weight beyond the range as a task file may hold.
            task.criteria.setCell(k + 1, critWeightCol,
                                  integerText(pick(0, 9) == 0 ? pick(101, 140) : pick(0, 100)));
            if (type == 0 && pick(0, 1) == 1) std::swap(c.best, c.worst); // smaller is better
            if (type == 0 && pick(0, 1) == 1) {
                c.best = c.best > c.worst ? 1 : 0.3;
                c.worst = c.best > 0.5 ? 0.1 : 0.7;
            }
            for (int a = 0; a < alternatives; ++a)
                c.alts.push_front({{}, {}, task.alternatives.cell(a, 0), valueFor(c, type), 0});
            values_.push_back(&c);
        }
        static const std::string* const requirements[] = {&op::mustBe, &op::mustNotBe,
                                                          &op::desirable, &op::undesirable};
        static const std::string* const comparisons[] = {
            &op::equal, &op::notEqual, &op::greater, &op::notLess, &op::less, &op::notGreater};
        const int rules = pick(0, 4);
        int rows = 0;
        for (int j = 0; j < rules; ++j) {
            Rule& rule = task.ruleList.emplace_front();
            rule.name = "R" + integerText(j + 1);
            const crit& main = *values_[static_cast<std::size_t>(pick(0, criteria - 1))];
            rule.criterion = main.name;
            rule.requirement = *requirements[pick(0, 3)];
            rule.comparison = *comparisons[pick(0, 5)];
            rule.value = someValue(main);
            if (isWeightedRequirement(rule.requirement)) rule.weight = pick(0, 100);
            if (pick(0, 1) == 1) {
                const crit& condition = *values_[static_cast<std::size_t>(pick(0, criteria - 1))];
                rule.ifCriterion = condition.name;
                rule.ifComparison = *comparisons[pick(0, 5)];
                rule.ifValue = someValue(condition);
            }
            task.rules.setRowCount(std::max(3, rows + (rule.isProduction() ? 3 : 2) + 1));
            task.rules.setCell(rows + 1, 0, rule.name);
            rows += rule.isProduction() ? 3 : 2;
        }
        values_.clear();
        return task;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Graphical and verbal values in steps of 25, so that exact ties happen; numeric values
    // on either side of the range, some of them not exact in binary.
    double valueFor(const crit& c, int type) {
        if (type != 0) return 25.0 * pick(0, 4);
        static const double fractions[] = {0, 0.1, 0.3, 0.5, 0.7, 1};
        const double low = std::min(c.best, c.worst);
        const double high = std::max(c.best, c.worst);
        return low + (high - low) * fractions[pick(0, 5)];
    }

    double someValue(const crit& c) {
        auto cell = c.alts.begin();
        std::advance(cell,
                     pick(0, static_cast<int>(std::distance(c.alts.begin(), c.alts.end())) - 1));
        return cell->value;
    }

    std::mt19937 random_;
    std::vector<const crit*> values_;
};

// Calls visit(task, paretoOn) for the seeded tasks 1..seeds in every mode their rules allow
// (with rules only when they have rules), with the Pareto step on and off, each under a trace
// naming the case; stops after the first case that fails.
template <typename Visit> void forEachRandomEvaluation(unsigned seeds, Visit visit) {
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        const Task task = RandomTask(seed).make();
        for (EvaluationMode mode :
             {EvaluationMode::Criteria, EvaluationMode::Rules, EvaluationMode::Both}) {
            if (mode != EvaluationMode::Criteria && task.ruleList.empty()) continue;
            for (bool paretoOn : {true, false}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " mode " +
                             std::to_string(static_cast<int>(mode)) +
                             (paretoOn ? " pareto on" : " pareto off"));
                Task moded = task;
                setEvaluationMode(moded, mode);
                visit(moded, paretoOn);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

} // namespace kestrova::testing
