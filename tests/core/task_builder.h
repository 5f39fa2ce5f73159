#pragma once
// A small builder of tasks for tests, filling the tables and the records the way the editors
// do: criteria and cells go to the front of their lists, in table order.

#include "model/base/codepage.h"
#include "model/base/task.h"

#include <string>
#include <vector>

namespace kestrova::testing {

class TaskBuilder {
  public:
    TaskBuilder& alternatives(std::initializer_list<const char*> utf8Names) {
        task_.alternatives.setRowCount(static_cast<int>(utf8Names.size()));
        int row = 0;
        for (const char* name : utf8Names) {
            names_.push_back(cp(name));
            task_.alternatives.setCell(row++, 0, cp(name));
        }
        return *this;
    }

    // A criterion with its table row and one cell per alternative, values in table order.
    TaskBuilder& criterion(const char* utf8Name, const char* utf8Type, const char* weight,
                           std::vector<double> values, double best = 100, double worst = 0,
                           const char* utf8Category = "") {
        const int row = critRows_++ + 1;
        task_.criteria.setRowCount(row + 1);
        task_.criteria.setCell(row, critNameCol, cp(utf8Name));
        task_.criteria.setCell(row, critTypeCol, cp(utf8Type));
        task_.criteria.setCell(row, critWeightCol, weight);
        crit& c = task_.critList.emplace_front();
        c.name = cp(utf8Name);
        c.best = best;
        c.worst = worst;
        c.category = cp(utf8Category);
        for (std::size_t i = 0; i < values.size() && i < names_.size(); ++i)
            c.alts.push_front({{}, {}, names_[i], values[i], 0});
        return *this;
    }

    // A rule record, with a name row in the rules table so that the task "has rules".
    TaskBuilder& rule(const char* name, const char* utf8Criterion, const char* utf8Requirement,
                      const char* utf8Comparison, double value, int weight,
                      const char* utf8IfCriterion = "", const char* utf8IfComparison = "",
                      double ifValue = 0) {
        Rule& r = task_.ruleList.emplace_front();
        r.name = name;
        r.criterion = cp(utf8Criterion);
        r.requirement = cp(utf8Requirement);
        r.comparison = cp(utf8Comparison);
        r.value = value;
        r.weight = weight;
        r.ifCriterion = cp(utf8IfCriterion);
        r.ifComparison = cp(utf8IfComparison);
        r.ifValue = ifValue;
        const int first = ruleRows_ + 1;
        ruleRows_ += r.isProduction() ? 3 : 2;
        task_.rules.setRowCount(std::max(3, ruleRows_ + 1));
        task_.rules.setCell(first, 0, name);
        return *this;
    }

    Task& task() { return task_; }

  private:
    Task task_;
    std::vector<std::string> names_;
    int critRows_ = 0;
    int ruleRows_ = 0;
};

} // namespace kestrova::testing
