#include "model/evaluation/weight_model.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/cell_index.h"
#include "model/evaluation/evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace kestrova {

namespace {

Task withParetoSet(const Task& source, bool paretoOn) {
    Task task = source; // the Pareto step writes parList; the caller's task stays as it is
    buildParetoSet(task, paretoOn);
    return task;
}

// The report's rule numbers: a rule's place among the named rows of the rules table.
std::unordered_map<std::string, int> ruleNumbers(const Task& task) {
    std::unordered_map<std::string, int> numbers;
    int count = 0;
    for (int r = 1; r < task.rules.rowCount(); ++r) {
        const std::string& name = task.rules.cell(r, 0);
        if (!name.empty()) numbers.try_emplace(name, ++count);
    }
    return numbers;
}

int alternativeNumber(const Task& task, const std::string& name) {
    for (int i = 0; i < task.alternatives.rowCount(); ++i)
        if (task.alternatives.cell(i, 0) == name) return i + 1;
    return 0;
}

WeightParameter withRange(WeightParameter parameter) {
    parameter.low = std::min<long long>(0, parameter.weight);
    parameter.high = std::max<long long>(100, parameter.weight);
    return parameter;
}

// Criteria-table rows by row; a row whose weight is no whole number is read by no criterion.
std::vector<WeightParameter> criterionParameters(const Task& task) {
    std::vector<WeightParameter> parameters;
    for (int k = 1; k < task.criteria.rowCount(); ++k) {
        const auto weight = parseInteger(task.criteria.cell(k, critWeightCol));
        if (!weight) continue;
        WeightParameter parameter;
        parameter.number = k;
        parameter.name = task.criteria.cell(k, critNameCol);
        parameter.weight = *weight;
        parameters.push_back(withRange(parameter));
    }
    return parameters;
}

// Weighted rules by their report number; rules without a number come last, in list order.
std::vector<WeightParameter> ruleParameters(const Task& task) {
    const auto numbers = ruleNumbers(task);
    std::vector<WeightParameter> parameters;
    int ruleIndex = 0;
    for (const Rule& rule : task.ruleList) {
        if (isWeightedRequirement(rule.requirement)) {
            WeightParameter parameter;
            parameter.kind = WeightParameter::Kind::Rule;
            const auto number = numbers.find(rule.name);
            parameter.number = number == numbers.end() ? 0 : number->second;
            parameter.ruleIndex = ruleIndex;
            parameter.name = rule.name;
            parameter.weight = rule.weight;
            parameters.push_back(withRange(parameter));
        }
        ++ruleIndex;
    }
    const auto order = [](const WeightParameter& p) {
        return p.number == 0 ? std::numeric_limits<int>::max() : p.number;
    };
    std::stable_sort(parameters.begin(), parameters.end(),
                     [&](const auto& a, const auto& b) { return order(a) < order(b); });
    return parameters;
}

int countOf(const std::vector<int>& list) {
    return static_cast<int>(list.size());
}

// The row of the cells of alternative `id`, made when the alternative is first met.
int rowOfAlternative(std::vector<int>& rowOfId, int id, int& rows) {
    if (id >= countOf(rowOfId)) rowOfId.resize(id + 1, -1);
    if (rowOfId[id] < 0) rowOfId[id] = rows++;
    return rowOfId[id];
}

template <typename T> void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

std::string WeightParameter::label() const {
    return cp(kind == Kind::Criterion ? "К" : "П") + integerText(number);
}

struct WeightModel::Sources {
    Sources(const Task& source, bool paretoOn)
        : task(withParetoSet(source, paretoOn)), index(task) {}

    Task task;
    CellIndex index;
    std::vector<int> rowOfId; // alternative id -> its row of cells, -1 when it takes no part
    std::vector<int> idOfRow; // row -> alternative id, -1 for a participant without cells
};

// Records every credit and broken constraint that counts in a participant's total: the
// aggregation sums, per criterion, the first cell of each alternative.
class WeightModel::Recorder final : public RuleOutcomes {
  public:
    Recorder(const CellIndex& index, const std::vector<int>& rowOfId)
        : index_(index), rowOfId_(rowOfId) {}

    void gain(alt& cell, int position, int id, const Rule&, int ruleIndex) override {
        const int row = counted(cell, position, id);
        if (row >= 0) credits.push_back({row, position, ruleIndex});
    }
    void broken(alt& cell, int position, int id, const Rule&, int) override {
        const int row = counted(cell, position, id);
        if (row >= 0) brokenRows.push_back(row);
    }

    std::vector<RuleCredit> credits; // in the order the evaluation applies them
    std::vector<int> brokenRows;

  private:
    int counted(const alt& cell, int position, int id) const {
        if (id < 0 || id >= countOf(rowOfId_)) return -1;
        if (index_.cell(position, id) != &cell) return -1;
        return rowOfId_[id];
    }

    const CellIndex& index_;
    const std::vector<int>& rowOfId_;
};

Status WeightModel::build(const Task& task, bool paretoOn, WeightModel& model) {
    model = WeightModel();
    if (Status status = checkCompleteness(task); !status.ok()) return status;
    Sources sources(task, paretoOn);
    model.collectParticipants(sources);
    model.collectParameters(sources.task);
    if (Status status = model.scoreCells(sources); !status.ok()) return status;
    model.recordRuleOutcomes(sources);
    model.findTwins();
    model.sumMagnitudesAndTotals();
    return Status::success();
}

// Participants in the order of the results before ranking: the reverse of parList. A name
// listed twice shares its alternative's row of cells; a name without cells gets a row of its
// own that stays empty (a participant of total 0).
void WeightModel::collectParticipants(Sources& sources) {
    std::vector<const par*> optimal;
    for (const par& p : sources.task.parList)
        if (p.optimal) optimal.push_back(&p);
    std::reverse(optimal.begin(), optimal.end());
    int rows = 0;
    for (const par* p : optimal) {
        const int id = sources.index.alternativeId(p->name);
        rowOf_.push_back(id >= 0 ? rowOfAlternative(sources.rowOfId, id, rows) : rows++);
        participants_.push_back({p->name, alternativeNumber(sources.task, p->name), true, 0});
    }
    sources.idOfRow.assign(rows, -1);
    for (int id = 0; id < countOf(sources.rowOfId); ++id)
        if (sources.rowOfId[id] >= 0) sources.idOfRow[sources.rowOfId[id]] = id;
}

void WeightModel::collectParameters(const Task& task) {
    if (task.byCriteria) parameters_ = criterionParameters(task);
    if (task.byRules) {
        const std::vector<WeightParameter> rules = ruleParameters(task);
        parameters_.insert(parameters_.end(), rules.begin(), rules.end());
    }
    for (const WeightParameter& parameter : parameters_)
        current_.push_back(parameter.weight);
}

int WeightModel::findParameter(WeightParameter::Kind kind, int number) const {
    for (int i = 0; i < parameterCount(); ++i)
        if (parameters_[i].kind == kind && parameters_[i].number == number) return i;
    return -1;
}

// Scores as the normalisation gives them, criterion by criterion in list order, and the
// criteria weights' coefficients.
Status WeightModel::scoreCells(const Sources& sources) {
    const int positions = sources.index.criterionCount();
    cells_ = DenseTable<Cell>(countOf(sources.idOfRow), positions);
    coefficients_ = DenseTable<long double>(parameterCount(), cells_.rows(), 0);
    scales_.assign(positions, CriterionScale());
    std::vector<int> parameterOfRow(sources.task.criteria.rowCount(), -1);
    for (int q = 0; q < parameterCount(); ++q)
        if (parameters_[q].kind == WeightParameter::Kind::Criterion)
            parameterOfRow[parameters_[q].number] = q;
    for (int p = 0; p < positions; ++p) {
        CriterionScale& scale = scales_[p];
        if (sources.task.byCriteria)
            if (Status status = criterionScale(sources.task, sources.index.criterionAt(p), scale);
                !status.ok())
                return status;
        const bool scored = scale.kind != CriterionScale::Kind::None;
        const int q = scored ? parameterOfRow[scale.weightRow] : -1;
        scaleParameter_.push_back(q);
        for (int row = 0; row < cells_.rows(); ++row) {
            const alt* cell = sources.index.cell(p, sources.idOfRow[row]);
            if (!cell) continue;
            Cell& counted = cells_.at(row, p);
            counted.present = true;
            counted.value = cell->value;
            if (!scored) continue;
            counted.score = scale.score(cell->value, scale.weight);
            coefficients_.at(q, row) += scale.score(cell->value, 1);
        }
    }
    return Status::success();
}

// Rule credits and broken constraints, in the evaluation's order.
void WeightModel::recordRuleOutcomes(const Sources& sources) {
    Recorder recorder(sources.index, sources.rowOfId);
    if (sources.task.byRules) walkRuleOutcomes(sources.task.ruleList, sources.index, recorder);
    markBroken(recorder.brokenRows);
    placeCredits(recorder.credits, creditSources(sources.task));
}

void WeightModel::markBroken(const std::vector<int>& brokenRows) {
    std::vector<bool> broken(cells_.rows(), false);
    for (int row : brokenRows)
        broken[row] = true;
    for (int i = 0; i < participantCount(); ++i)
        if (broken[rowOf_[i]])
            participants_[i].feasible = false;
        else
            feasible_.push_back(i);
}

// What a credit of each rule of ruleList adds (see creditSource_).
std::vector<int> WeightModel::creditSources(const Task& task) {
    std::vector<int> sourceOfRule;
    for (const Rule& rule : task.ruleList) {
        sourceOfRule.push_back(~countOf(sourceOfRule));
        ruleWeight_.push_back(rule.weight);
    }
    for (int q = 0; q < parameterCount(); ++q)
        if (parameters_[q].kind == WeightParameter::Kind::Rule)
            sourceOfRule[parameters_[q].ruleIndex] = q;
    return sourceOfRule;
}

// Groups the credits by cell, keeping their order within a cell (a counting sort), and counts
// each weighted rule's credits per row: its coefficient.
void WeightModel::placeCredits(const std::vector<RuleCredit>& credits,
                               const std::vector<int>& sourceOfRule) {
    DenseTable<int> next(cells_.rows(), cells_.columns(), 0); // first the count, then the place
    for (const RuleCredit& c : credits)
        ++next.at(c.row, c.position);
    int place = 0;
    for (int row = 0; row < cells_.rows(); ++row)
        for (int p = 0; p < cells_.columns(); ++p) {
            if (const int count = next.at(row, p); count > 0) {
                cells_.at(row, p).firstCredit = place;
                cells_.at(row, p).endCredit = place + count;
            }
            place += std::exchange(next.at(row, p), place);
        }
    creditSource_.resize(credits.size());
    DenseTable<int> creditCount(parameterCount(), cells_.rows(), 0);
    for (const RuleCredit& c : credits) {
        const int source = sourceOfRule[c.rule];
        creditSource_[next.at(c.row, c.position)++] = source;
        if (source >= 0) ++creditCount.at(source, c.row);
    }
    for (int q = 0; q < parameterCount(); ++q)
        if (parameters_[q].kind == WeightParameter::Kind::Rule)
            for (int row = 0; row < cells_.rows(); ++row)
                coefficients_.at(q, row) = creditCount.at(q, row);
}

// Twins: participants whose cells, scores and credits are the same have equal totals at every
// weight vector, so a tie between them never needs a weight vector evaluated on its own.
void WeightModel::findTwins() {
    std::unordered_map<std::string, int> classes;
    std::vector<int> classOfRow;
    for (int row = 0; row < cells_.rows(); ++row) {
        std::string key;
        key.reserve(cells_.columns() * (sizeof(Cell) + sizeof(int)));
        for (const Cell& cell : cells_.row(row)) {
            appendBytes(key, cell.present);
            appendBytes(key, cell.value);
            appendBytes(key, cell.score);
            for (int k = cell.firstCredit; k < cell.endCredit; ++k)
                appendBytes(key, creditSource_[k]);
            appendBytes(key, std::numeric_limits<int>::min()); // the end of the cell's credits
        }
        const int next = static_cast<int>(classes.size());
        classOfRow.push_back(classes.try_emplace(key, next).first->second);
    }
    for (int row : rowOf_)
        twinClass_.push_back(classOfRow[row]);
}

void WeightModel::sumMagnitudesAndTotals() {
    for (int row = 0; row < cells_.rows(); ++row) {
        double sum = 0;
        for (int p = 0; p < cells_.columns(); ++p)
            sum += std::fabs(cellScore(cells_.at(row, p), p, current_));
        magnitude_.push_back(sum);
    }
    for (int i = 0; i < participantCount(); ++i)
        participants_[i].total = total(i, current_);
}

WeightVector WeightModel::withWeight(int parameter, long long weight) const {
    WeightVector weights = current_;
    weights[parameter] = weight;
    return weights;
}

// A cell's normalised score plus its rule credits in order.
inline double WeightModel::cellScore(const Cell& cell, int position,
                                     const WeightVector& weights) const {
    double score = cell.score;
    if (const int q = scaleParameter_[position]; q >= 0 && weights[q] != current_[q])
        score = scales_[position].score(cell.value, weights[q]);
    for (int k = cell.firstCredit; k < cell.endCredit; ++k)
        score = addToScore(score, creditAmount(k, weights));
    return score;
}

// Summed over the criteria in list order, as the aggregation sums it.
double WeightModel::total(int participant, const WeightVector& weights) const {
    double sum = 0;
    int position = 0;
    for (const Cell& cell : cells_.row(rowOf_[participant])) {
        if (cell.present) sum = addToScore(sum, cellScore(cell, position, weights));
        ++position;
    }
    return sum;
}

WeightModel::Axis WeightModel::axis(int parameter) const {
    const WeightParameter& p = parameters_[parameter];
    const long double reach = std::max(p.weight - p.low, p.high - p.weight) + 1.0L;
    Axis axis;
    long double magnitude = 1;
    for (int i = 0; i < participantCount(); ++i) {
        axis.coefficients.push_back(coefficient(i, parameter));
        magnitude = std::max(magnitude,
                             magnitude_[rowOf_[i]] + std::fabs(axis.coefficients.back()) * reach);
    }
    axis.tolerance = static_cast<double>(nearTie * magnitude);
    return axis;
}

std::vector<int> WeightModel::topAmong(const std::vector<int>& candidates,
                                       const WeightVector& weights) const {
    std::vector<double> totals;
    double top = -std::numeric_limits<double>::infinity();
    for (int i : candidates) {
        totals.push_back(total(i, weights));
        top = std::max(top, totals.back());
    }
    std::vector<int> best;
    for (std::size_t k = 0; k < candidates.size(); ++k)
        if (totals[k] == top) best.push_back(candidates[k]);
    return best;
}

} // namespace kestrova
