#include "model/evaluation/evaluation.h"

#include "model/base/codepage.h"
#include "model/base/collation.h"
#include "model/base/text.h"
#include "model/evaluation/cell_index.h"
#include "model/evaluation/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kestrova {

namespace {

// ---------------------------------------------------------------- rule check

// The score and the broken mark of the first cell of every alternative under every criterion
// (the cell the totals take), kept as the rule check writes them into the cells, so that adding
// up the totals need not reach the cells again.
class FirstCells {
  public:
    explicit FirstCells(const CellIndex& index)
        : index_(index), ids_(static_cast<std::size_t>(index.alternativeIdCount())),
          scores_(static_cast<std::size_t>(index.criterionCount()) * ids_, 0),
          broken_(scores_.size(), 0) {}

    // Notes the cell's score when it is the first cell of alternative `id` at `position`.
    void scored(const alt& cell, int position, int id) {
        if (index_.cell(position, id) == &cell) scores_[at(position, id)] = cell.score;
    }
    void broken(const alt& cell, int position, int id) {
        if (index_.cell(position, id) == &cell) broken_[at(position, id)] = 1;
    }
    double score(int position, int id) const { return scores_[at(position, id)]; }
    bool isBroken(int position, int id) const { return broken_[at(position, id)] != 0; }

  private:
    std::size_t at(int position, int id) const {
        return static_cast<std::size_t>(position) * ids_ + static_cast<std::size_t>(id);
    }

    const CellIndex& index_;
    std::size_t ids_;
    std::vector<double> scores_;
    std::vector<std::uint8_t> broken_;
};

// Applies the rule check's outcomes to the cells: a credit adds the rule's weight and names
// the rule in `gained`; a broken constraint names it in `violated`.
class CellMarks final : public RuleOutcomes {
  public:
    explicit CellMarks(FirstCells* first) : first_(first) {}

    void gain(alt& cell, int position, int id, const Rule& rule, int) override {
        cell.score = addToScore(cell.score, rule.weight);
        cell.gained.push_front({rule.name});
        if (first_) first_->scored(cell, position, id);
    }
    void broken(alt& cell, int position, int id, const Rule& rule, int) override {
        cell.violated.push_front({rule.name});
        if (first_) first_->broken(cell, position, id);
    }

  private:
    FirstCells* first_;
};

void resetCell(alt& a) {
    a.score = 0;
    a.violated.clear();
    a.gained.clear();
}

// Resets every cell and, when `normalise`, scores the cells of each criterion in the same pass.
// A criterion that cannot be scored stops the scoring, not the reset: the cells after it are
// still reset and keep a score of 0.
Status resetAndNormalise(Task& task, const CellIndex& index, bool normalise, FirstCells* first) {
    Status failure = Status::success();
    for (int position = 0; position < index.criterionCount(); ++position) {
        const std::vector<alt*>& cells = index.cellsInOrder(position);
        CriterionScale scale;
        if (normalise && failure.ok())
            failure = criterionScale(task, index.criterionAt(position), scale);
        if (!failure.ok() || scale.kind == CriterionScale::Kind::None) {
            for (alt* a : cells)
                resetCell(*a);
            continue;
        }
        const long double w = static_cast<long double>(scale.weight);
        const std::vector<int>& ids = index.cellIds(position);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            resetCell(*cells[k]);
            cells[k]->score = scale.score(cells[k]->value, w);
            if (first) first->scored(*cells[k], position, ids[k]);
        }
    }
    return failure;
}

// The rule check, noting the first cells' scores and marks in `first` when it is given.
Status checkRules(Task& task, const CellIndex& index, FirstCells* first) {
    if (Status status = resetAndNormalise(task, index, task.byCriteria, first); !status.ok())
        return status;
    if (!task.byRules) return Status::success();
    CellMarks marks(first);
    walkRuleOutcomes(task.ruleList, index, marks);
    return Status::success();
}

// ---------------------------------------------------------------- Pareto set

// The raw values of the alternatives of parList (rows, in parList order) under every criterion
// (columns, in critList order), oriented so that larger is better (values of a criterion where
// smaller is better are negated). A missing cell is NaN, which counts for neither side.
struct ValueTable {
    std::vector<par*> alternatives;
    std::size_t criteria = 0;
    std::vector<double> values; // row-major

    const double* row(std::size_t r) const { return values.data() + r * criteria; }
};

// Filled criterion by criterion: each criterion's values are taken from its cells in list order
// (where they lie together), by alternative id, and then set out by row.
ValueTable valueTable(Task& task, const CellIndex& index) {
    constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
    ValueTable table;
    std::vector<int> ids;
    for (par& p : task.parList) {
        table.alternatives.push_back(&p);
        ids.push_back(index.alternativeId(p.name));
    }
    const std::size_t rows = table.alternatives.size();
    table.criteria = static_cast<std::size_t>(index.criterionCount());
    table.values.resize(rows * table.criteria);
    std::vector<double> byId(static_cast<std::size_t>(index.alternativeIdCount()));
    for (int position = 0; position < index.criterionCount(); ++position) {
        const crit& c = index.criterionAt(position);
        const double orientation = c.best > c.worst ? 1 : -1;
        std::fill(byId.begin(), byId.end(), noValue);
        const std::vector<alt*>& cells = index.cellsInOrder(position);
        const std::vector<int>& cellIds = index.cellIds(position);
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (index.cell(position, cellIds[k]) == cells[k])
                byId[static_cast<std::size_t>(cellIds[k])] = cells[k]->value;
        for (std::size_t r = 0; r < rows; ++r) {
            const double value = ids[r] < 0 ? noValue : byId[static_cast<std::size_t>(ids[r])];
            table.values[r * table.criteria + static_cast<std::size_t>(position)] =
                orientation > 0 ? value : -value;
        }
    }
    return table;
}

void dominanceTest(const ValueTable& table, std::size_t a, std::size_t b) {
    const double* va = table.row(a);
    const double* vb = table.row(b);
    // Only whether each side is somewhere better matters, so the scan stops once both are.
    constexpr std::size_t block = 16;
    int betterA = 0;
    int betterB = 0;
    for (std::size_t first = 0; first < table.criteria && !(betterA && betterB); first += block) {
        const std::size_t last = std::min(first + block, table.criteria);
        for (std::size_t k = first; k < last; ++k) {
            betterA |= va[k] > vb[k];
            betterB |= va[k] < vb[k];
        }
    }
    table.alternatives[b]->optimal = betterB > 0;
    table.alternatives[a]->optimal = betterA > 0 || (betterA == 0 && betterB == 0);
}

// ---------------------------------------------------------------- ranking

void rankByTotal(std::forward_list<res>& results) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (auto p = results.begin(); p != results.end() && std::next(p) != results.end(); ++p) {
            auto q = std::next(p);
            if (!(p->total >= q->total)) {
                std::swap(p->name, q->name);
                std::swap(p->total, q->total);
                std::swap(p->feasible, q->feasible);
                exchanged = true;
            }
        }
    }
}

long long criteriaWeightSum(const Task& task) {
    long long sum = 0;
    for (int r = 1; r < task.criteria.rowCount(); ++r)
        sum += parseInteger(task.criteria.cell(r, critWeightCol)).value_or(0);
    return sum;
}

bool hasWeightedRule(const Task& task) {
    for (const Rule& rule : task.ruleList)
        if (isWeightedRequirement(rule.requirement)) return true;
    return false;
}

} // namespace

Status normaliseAll(Task& task) {
    for (crit& c : task.critList) {
        CriterionScale scale;
        if (Status status = criterionScale(task, c, scale); !status.ok()) return status;
        if (scale.kind == CriterionScale::Kind::None) continue;
        const long double w = static_cast<long double>(scale.weight);
        for (alt& a : c.alts)
            a.score = scale.score(a.value, w);
    }
    return Status::success();
}

Status checkRules(Task& task) {
    return checkRules(task, CellIndex(task));
}

Status checkRules(Task& task, const CellIndex& index) {
    return checkRules(task, index, nullptr);
}

Status checkCompleteness(const Task& task) {
    const auto incomplete = [](const char* message) {
        return Status::failure(StatusKind::Incomplete, cp(message));
    };
    if (task.alternatives.cell(0, 0).empty()) return incomplete("Не определены альтернативы");
    if (task.criteria.cell(1, critNameCol).empty()) return incomplete("Не определены критерии");
    for (int r = 1; r < task.criteria.rowCount(); ++r)
        if (task.criteria.cell(r, critWeightCol).empty())
            return incomplete("Необходимо ввести все веса критериев");
    if (task.critList.empty())
        return incomplete("Определены не все значения альтернатив\rпо критериям");
    for (const crit& c : task.critList) {
        const auto naming = [&c] {
            return Status::failure(
                StatusKind::Incomplete,
                cp("Определены не все значения альтернатив\rпо критериям (критерий: ") + c.name +
                    ")");
        };
        if (c.alts.empty()) return naming();
        long long cells = 0;
        for (const alt& a : c.alts) {
            if (a.value == -1) return naming();
            ++cells;
        }
        if (cells < task.alternatives.rowCount())
            return incomplete("Определены не все значения альтернатив по критериям");
    }
    return Status::success();
}

namespace {

void buildParetoSet(Task& task, bool paretoOn, const CellIndex* index) {
    task.parList.clear();
    if (!task.critList.empty())
        for (const alt& cell : task.critList.front().alts)
            task.parList.push_front({cell.name, true});
    if (!paretoOn) return;
    const ValueTable table = index ? valueTable(task, *index) : valueTable(task, CellIndex(task));
    const std::size_t count = table.alternatives.size();
    for (std::size_t p = 0; p < count; ++p)
        for (std::size_t q = p + 1; q < count && table.alternatives[p]->optimal; ++q)
            if (table.alternatives[q]->optimal) dominanceTest(table, p, q);
}

} // namespace

void buildParetoSet(Task& task, bool paretoOn) {
    buildParetoSet(task, paretoOn, nullptr);
}

std::vector<std::string> optimalNames(const Task& task) {
    std::vector<std::string> names;
    for (const par& p : task.parList)
        if (p.optimal) names.push_back(p.name);
    sortNames(names);
    return names;
}

Status aggregateAndRank(Task& task) {
    return aggregateAndRank(task, CellIndex(task));
}

Status aggregateAndRank(Task& task, const CellIndex& index) {
    FirstCells first(index);
    if (Status status = checkRules(task, index, &first); !status.ok()) return status;
    task.resList.clear();
    for (const par& p : task.parList)
        if (p.optimal) task.resList.push_front({true, p.name, 0});
    std::vector<res*> results;
    std::vector<int> ids;
    for (res& r : task.resList) {
        results.push_back(&r);
        ids.push_back(index.alternativeId(r.name));
    }
    // Criterion by criterion, so that each criterion's cells are reached together; every total
    // still adds its parts in the order of the criteria.
    for (int position = 0; position < index.criterionCount(); ++position)
        for (std::size_t k = 0; k < results.size(); ++k) {
            if (!index.cell(position, ids[k])) continue; // completeness keeps this from happening
            if (first.isBroken(position, ids[k])) results[k]->feasible = false;
            results[k]->total = addToScore(results[k]->total, first.score(position, ids[k]));
        }
    rankByTotal(task.resList);
    return Status::success();
}

ResultsView makeResultsView(const Task& task) {
    ResultsView view;
    if (task.byCriteria) view.maximum += criteriaWeightSum(task);
    if (task.byRules)
        for (const Rule& rule : task.ruleList)
            view.maximum += rule.weight;
    view.maximumText = cp("Максимум: ") + integerText(view.maximum) + "  ";
    view.showGauges = !task.byRules || task.byCriteria || hasWeightedRule(task);
    int number = 0;
    for (const res& r : task.resList)
        view.rows.push_back(
            {++number, r.name, fixedText(r.total, 1), roundHalfEven(r.total), r.feasible});
    if (task.byCriteria && task.byRules) {
        view.summaryCaption = cp("Общая оценка: по критериям и по правилам");
        view.detailedCaption = cp("Детальная оценка: по критериям и по правилам");
    } else if (task.byCriteria) {
        view.summaryCaption = cp("Общая оценка: только по критериям");
        view.detailedCaption = cp("Детальная оценка: только по критериям");
    } else {
        view.summaryCaption = cp("Общая оценка: только по правилам");
        view.detailedCaption = cp("Детальная оценка: только по правилам");
    }
    return view;
}

Status runEvaluation(Task& task, bool paretoOn, ResultsView& view) {
    if (Status status = checkCompleteness(task); !status.ok()) return status;
    // One index serves the Pareto set and the aggregation: neither changes the criteria's lists.
    const CellIndex index(task);
    buildParetoSet(task, paretoOn, &index);
    if (Status status = aggregateAndRank(task, index); !status.ok()) return status;
    view = makeResultsView(task);
    return Status::success();
}

void setEvaluationMode(Task& task, EvaluationMode mode) {
    task.byCriteria = mode != EvaluationMode::Rules;
    task.byRules = mode != EvaluationMode::Criteria;
}

} // namespace kestrova
