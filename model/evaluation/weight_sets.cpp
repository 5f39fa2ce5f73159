/*
 * Turns named weight sets into weights, runs the task's evaluation once per set, and compares the
 * outcomes. resolveWeights reads a set's typed weights, or derives criterion weights from its
 * pairwise judgement matrix. SetEvaluator writes each set's weights into its own task and reranks
 * it, building the Pareto set only once. groupWeights merges the included expert sets into one
 * group set, either by share-weighted means of whole weights or by the geometric mean of their
 * matrices. compareWeightSets drives all of this and then adds Kendall's W, tau-b per expert and
 * each alternative's best, worst and conclusion counts.
 */
#include "model/evaluation/weight_sets.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace kestrova {

// Any kind other than Expert gets the scenario text, so kindOfText(kindText(k)) gives k back for
// both kinds.
std::string kindText(WeightSetKind kind) {
    return cp(kind == WeightSetKind::Expert ? "эксперт" : "сценарий");
}

// Only the exact texts kindText writes are recognised; any other spelling, spacing or case gives
// nullopt.
std::optional<WeightSetKind> kindOfText(std::string_view text) {
    if (text == kindText(WeightSetKind::Expert)) return WeightSetKind::Expert;
    if (text == kindText(WeightSetKind::Scenario)) return WeightSetKind::Scenario;
    return std::nullopt;
}

// Both bounds are inclusive: with 1..9, "9" gives 9 while "10" and text parseInteger rejects give
// nullopt.
std::optional<int> wholeNumberIn(std::string_view text, int low, int high) {
    const auto value = parseInteger(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return *value;
}

// Accepts the single digits "1".."9" and "1/2".."1/9"; "0", "1/1" and "10" are rejected by the
// digit floors and the length checks.
bool isJudgementText(std::string_view text) {
    const auto digit = [](char c, char low) { return c >= low && c <= '9'; };
    if (text.size() == 1) return digit(text[0], '1');
    return text.size() == 3 && text.substr(0, 2) == "1/" && digit(text[2], '2');
}

// "1" stays "1", "1/5" becomes "5", and "5" becomes "1/5". Any other text is prefixed without
// checking, so callers test the result, as matrixValues does through comparisonValue.
std::string reciprocalJudgement(std::string_view text) {
    if (text == "1") return "1";
    if (text.size() == 3 && text.substr(0, 2) == "1/") return std::string(text.substr(2));
    return "1/" + std::string(text);
}

std::string incompleteMatrixMessage(const std::string& setName) {
    return cp("Матрица эксперта «") + setName + cp("» заполнена не полностью");
}

std::string noIncludedExpertsMessage() {
    return cp("Нет учитываемых экспертов");
}

// aggregationName gives a fixed identifier, while aggregationText gives the words shown to the
// user.
std::string aggregationName(Aggregation aggregation) {
    return aggregation == Aggregation::Geometric ? "geometric" : "arithmetic";
}

std::string aggregationText(Aggregation aggregation) {
    return cp(aggregation == Aggregation::Geometric ? "среднее геометрическое оценок"
                                                    : "среднее арифметическое весов");
}

// The first judgement naming the pair in either direction wins. A pair stored reversed is returned
// as its reciprocal, so ("A","B") stored as "3" reads as "1/3" when asked for ("B","A"). The
// result is empty when no judgement names the pair.
std::string judgementOf(const WeightSet& set, const std::string& first, const std::string& second) {
    for (const PairJudgement& j : set.judgements) {
        if (j.first == first && j.second == second) return j.text;
        if (j.first == second && j.second == first) return reciprocalJudgement(j.text);
    }
    return {};
}

// Criteria rows are read from 1, so the name at index i belongs to criteria row i + 1.
std::vector<std::string> criteriaNames(const Task& task) {
    std::vector<std::string> names;
    for (int k = 1; k < task.criteria.rowCount(); ++k)
        names.push_back(task.criteria.cell(k, critNameCol));
    return names;
}

std::vector<std::string> pairJudgements(const WeightSet& set,
                                        const std::vector<std::string>& names) {
    const std::size_t n = names.size();
    std::unordered_map<std::string_view, std::size_t> rowOf;
    // Walking backwards lets the earliest row overwrite later ones, so a duplicated name maps to
    // its first criterion.
    for (std::size_t i = n; i-- > 0;)
        rowOf[names[i]] = i; // the first criterion of a name, as lookups find it
    // Pair (i, j), i < j, at i * n - i * (i + 1) / 2 + (j - i - 1).
    const auto at = [n](std::size_t i, std::size_t j) {
        // Upper-triangle pairs in row-major order. With n = 4: (0,1)→0, (0,3)→2, (1,2)→3, (2,3)→5,
        // six slots in all.
        return i * n - i * (i + 1) / 2 + (j - i - 1);
    };
    // n(n-1)/2 slots, none when there are fewer than two criteria.
    std::vector<std::string> texts(n * (n > 0 ? n - 1 : 0) / 2);
    for (const PairJudgement& j : set.judgements) {
        const auto first = rowOf.find(j.first);
        const auto second = rowOf.find(j.second);
        // Judgements naming an unknown criterion, or two names that resolve to the same row, are
        // ignored.
        if (first == rowOf.end() || second == rowOf.end() || first->second == second->second)
            continue;
        // Each slot keeps the first judgement that reaches it. That judgement is stored as seen
        // from the lower row, and reversed into its reciprocal when it was given the other way
        // round.
        std::string& text = first->second < second->second
                                ? texts[at(first->second, second->second)]
                                : texts[at(second->second, first->second)];
        if (text.empty())
            text = first->second < second->second ? j.text : reciprocalJudgement(j.text);
    }
    return texts;
}

// Each non-empty name in the rules table gets a number by its first appearance, starting at 1.
// try_emplace keeps the first number when a name repeats.
std::vector<WeightedRule> weightedRules(const Task& task) {
    std::unordered_map<std::string, int> numbers; // a name's place among the rules table's names
    int count = 0;
    for (int r = 1; r < task.rules.rowCount(); ++r)
        if (!task.rules.cell(r, 0).empty()) numbers.try_emplace(task.rules.cell(r, 0), ++count);
    std::vector<WeightedRule> rules;
    int index = 0;
    for (const Rule& rule : task.ruleList) {
        const int ruleIndex = index++;
        // Only rules with a weighted requirement become parameters; the others are skipped, but
        // they still advance ruleIndex.
        if (!isWeightedRequirement(rule.requirement)) continue;
        const auto number = numbers.find(rule.name);
        rules.push_back(
            {number == numbers.end() ? 0 : number->second, ruleIndex, rule.name, rule.weight});
    }
    // Rules absent from the table have number 0 and sort last. The stable sort keeps ruleList
    // order among those and among equal numbers.
    const auto order = [](const WeightedRule& r) {
        return r.number == 0 ? std::numeric_limits<int>::max() : r.number;
    };
    std::stable_sort(rules.begin(), rules.end(),
                     [&](const auto& a, const auto& b) { return order(a) < order(b); });
    return rules;
}

namespace {

// Linear search; on duplicate names the first wins.
const NamedWeight* findWeight(const std::vector<NamedWeight>& weights, const std::string& name) {
    for (const NamedWeight& w : weights)
        if (w.name == name) return &w;
    return nullptr;
}

// The set's matrix over the task's criteria rows, as the comparison window would read it.
std::optional<ComparisonValues> matrixValues(const Task& task, const WeightSet& set) {
    ComparisonValues values;
    // One dimension per criteria row from 1; every cell starts at 1, so the diagonal stays 1.
    values.n = task.criteria.rowCount() - 1;
    values.cells.assign(static_cast<std::size_t>(values.n) * values.n, 1.0L);
    const std::vector<std::string> texts = pairJudgements(set, criteriaNames(task));
    // pair advances in the same row-major order as pairJudgements' slots, since j runs over i+1..n
    // for each i.
    std::size_t pair = 0;
    for (int i = 1; i <= values.n; ++i) {
        values.criteriaRows.push_back(i);
        for (int j = i + 1; j <= values.n; ++j) {
            const std::string& text = texts[pair++];
            const auto upper = comparisonValue(text);
            const auto lower = comparisonValue(reciprocalJudgement(text));
            // Any missing judgement, or one that comparisonValue cannot read in either direction,
            // rejects the whole matrix. resolveWeights then reports it as incomplete.
            if (text.empty() || !upper || !lower) return std::nullopt;
            values.at(i, j) = *upper;
            values.at(j, i) = *lower;
        }
    }
    return values;
}

// Each computed weight goes to the slot of its criteria row (row - 1), so out.criteria must
// already have a slot for every row the result names. Slots not named keep their value.
void takeMatrixWeights(SetWeights& out, ComparisonValues values) {
    const WeightsResult result = computeWeights(values);
    for (const CriterionWeight& w : result.weights)
        out.criteria[static_cast<std::size_t>(w.criteriaRow - 1)] = w.weight;
    out.ratio = result.ratio;
    out.ratioText = result.ratioText;
    out.priorities = result.priorities;
    out.matrix = std::move(values);
}

} // namespace

// A typed criterion weight counts only for sets without a matrix. Otherwise the table's text is
// parsed (nullopt when it is not whole), and a matrix then overwrites the rows it weights. Rules
// take the set's typed weight, else the rule's own.
SetWeights resolveWeights(const Task& task, const WeightSet& set) {
    SetWeights out;
    for (int k = 1; k < task.criteria.rowCount(); ++k) {
        const NamedWeight* typed = findWeight(set.criteriaWeights, task.criteria.cell(k, 0));
        out.criteria.push_back(typed && !set.hasMatrix()
                                   ? std::optional<int>(typed->weight)
                                   : parseInteger(task.criteria.cell(k, critWeightCol)));
    }
    for (const WeightedRule& rule : weightedRules(task)) {
        const NamedWeight* typed = findWeight(set.ruleWeights, rule.name);
        out.rules.push_back(typed ? typed->weight : rule.weight);
    }
    if (set.hasMatrix()) {
        if (auto values = matrixValues(task, set))
            takeMatrixWeights(out, std::move(*values));
        else
            out.status = Status::failure(StatusKind::Incomplete, incompleteMatrixMessage(set.name));
    }
    return out;
}

// All writes go to task_, never to the caller's const task, and index_ is built over task_.
SetEvaluator::SetEvaluator(const Task& task, bool paretoOn)
    : task_(task), index_(task_), paretoOn_(paretoOn) {
    // The table's own weight texts are kept so that writeWeights can restore rows a set leaves
    // without a whole weight.
    for (int k = 1; k < task_.criteria.rowCount(); ++k)
        tableWeights_.push_back(task_.criteria.cell(k, critWeightCol));
    // The pointers into task_.ruleList stay valid while that list is not resized. weightedRules_
    // follows weightedRules' order, the same order as SetWeights::rules.
    std::vector<Rule*> byIndex;
    for (Rule& rule : task_.ruleList)
        byIndex.push_back(&rule);
    for (const WeightedRule& rule : weightedRules(task_))
        weightedRules_.push_back(byIndex[static_cast<std::size_t>(rule.ruleIndex)]);
}

// Both loops stop at the shorter of the two sizes, so extra or missing entries are ignored rather
// than indexed.
void SetEvaluator::writeWeights(const SetWeights& weights) {
    // A row without a whole weight gets the task's own text back, whatever a set before wrote.
    for (std::size_t k = 0; k < weights.criteria.size() && k < tableWeights_.size(); ++k)
        task_.criteria.setCell(static_cast<int>(k) + 1, critWeightCol,
                               weights.criteria[k] ? integerText(*weights.criteria[k])
                                                   : tableWeights_[k]);
    for (std::size_t r = 0; r < weights.rules.size() && r < weightedRules_.size(); ++r)
        weightedRules_[r]->weight = weights.rules[r];
}

SetRanking SetEvaluator::evaluate(const SetWeights& weights) {
    SetRanking ranking;
    // A set whose weights failed to resolve is reported without touching the task.
    if (!weights.status.ok()) {
        ranking.status = weights.status;
        return ranking;
    }
    writeWeights(weights);
    // The Pareto set looks at raw values only: built once, at the first complete evaluation.
    ranking.status = checkCompleteness(task_);
    if (ranking.status.ok() && !paretoBuilt_) {
        buildParetoSet(task_, paretoOn_);
        paretoBuilt_ = true;
    }
    // Only the aggregation sees the newly written weights; the completeness check and the Pareto
    // step come first because aggregation needs both.
    if (ranking.status.ok()) ranking.status = aggregateAndRank(task_, index_);
    if (!ranking.status.ok()) return ranking;
    return rankingOfResults();
}

// places and totals are indexed by alternatives-table row; place 0 and nullopt mean the row had no
// result.
SetRanking SetEvaluator::rankingOfResults() const {
    SetRanking ranking;
    const int rows = task_.alternatives.rowCount();
    ranking.places.assign(static_cast<std::size_t>(rows), 0);
    ranking.totals.assign(static_cast<std::size_t>(rows), std::nullopt);
    std::unordered_map<std::string_view, int> rowOf;
    // Filling from the last row backwards makes a repeated name map to its first row.
    for (int i = rows - 1; i >= 0; --i)
        rowOf[task_.alternatives.cell(i, 0)] = i;
    std::optional<double> best; // the conclusion: the feasible results with the highest total
    int place = 0;
    for (const res& r : task_.resList) {
        // The place counts every result, including those with no table row, so places follow
        // resList order.
        ++place;
        const auto row = rowOf.find(r.name);
        if (row == rowOf.end()) continue;
        ranking.places[static_cast<std::size_t>(row->second)] = place;
        ranking.totals[static_cast<std::size_t>(row->second)] = r.total;
        if (!r.feasible) continue;
        // The first feasible result sets best, and later feasible results with an exactly equal
        // total join it. rational holds row + 1 numbers.
        if (!best) best = r.total;
        if (r.total == *best) ranking.rational.push_back(row->second + 1);
    }
    return ranking;
}

namespace {

// ln of a judgement's value: the scale's values 1..9 and 1/2..1/9 (as comparisonValue gives them)
// from a table made by the same std::log of the same numbers, any other value computed.
struct JudgementLogs {
    std::array<long double, 10> whole{};      // ln k
    std::array<long double, 10> reciprocal{}; // 1/k and ln(1/k)
    std::array<long double, 10> reciprocalLog{};
    JudgementLogs() {
        for (int k = 1; k <= 9; ++k) {
            const auto at = static_cast<std::size_t>(k);
            whole[at] = std::log(static_cast<long double>(k));
            reciprocal[at] = 1.0L / k;
            reciprocalLog[at] = std::log(reciprocal[at]);
        }
    }
    // Without branches on the value (random judgements would make every branch a guess), and the
    // step k found in double arithmetic, which is quick; the value itself is compared exactly.
    long double of(long double value) const {
        // Examples: 1/3 (made as 1.0L/3) gives r = 3 and k = 3, matches reciprocal[3] and takes
        // the table's log. 2.5 gives k = 3, but 3 ≠ 2.5, so std::log(2.5) is computed.
        const double near = static_cast<double>(value);
        const bool wholeValue = near >= 1;
        const double r = wholeValue ? near : 1.0 / near;
        const auto k = static_cast<std::size_t>(std::clamp(r + 0.5, 0.0, 9.0));
        const long double scaleValue = wholeValue ? static_cast<long double>(k) : reciprocal[k];
        const long double log = wholeValue ? whole[k] : reciprocalLog[k];
        // The k >= 1 guard keeps the unused entry 0 from ever being returned.
        return k >= 1 && scaleValue == value ? log : std::log(value);
    }
};

} // namespace

ComparisonValues geometricMeanMatrix(const std::vector<const ComparisonValues*>& matrices,
                                     const std::vector<double>& shares) {
    // Built once and shared by every call.
    static const JudgementLogs logs;
    // The first matrix supplies the shape and criteria rows; every matrix must have its cell
    // count, and shares must have one entry per matrix.
    ComparisonValues group = *matrices.front();
    std::vector<long double> sums(group.cells.size(), 0.0L);
    for (std::size_t e = 0; e < matrices.size(); ++e) {
        const long double share = shares[e];
        const std::vector<long double>& cells = matrices[e]->cells;
        for (std::size_t c = 0; c < sums.size(); ++c)
            sums[c] += share * logs.of(cells[c]);
    }
    for (std::size_t c = 0; c < sums.size(); ++c)
        group.cells[c] = std::exp(sums[c]);
    return group;
}

namespace {

// The share-weighted mean of whole weights, rounded half to even; nullopt when some expert has
// no whole weight there.
std::optional<int> meanWeight(const std::vector<std::optional<int>>& weights,
                              const std::vector<double>& shares) {
    double sum = 0;
    for (std::size_t e = 0; e < weights.size(); ++e) {
        if (!weights[e]) return std::nullopt;
        sum += shares[e] * *weights[e];
    }
    // Shares 0.5/0.5 with weights 3 and 4 give 3.5, which rounds to 4. With 2 and 3 the result is
    // 2.5, which rounds to 2.
    return static_cast<int>(roundHalfEven(sum));
}

void arithmeticCriteria(GroupWeights& group, const std::vector<SetWeights>& weights) {
    // The row count comes from the first included expert; the others are indexed by the same rows.
    const std::size_t rows =
        weights[static_cast<std::size_t>(group.experts.front())].criteria.size();
    for (std::size_t k = 0; k < rows; ++k) {
        std::vector<std::optional<int>> column;
        for (int e : group.experts)
            column.push_back(weights[static_cast<std::size_t>(e)].criteria[k]);
        group.weights.criteria.push_back(meanWeight(column, group.shares));
    }
}

// The rules are always averaged arithmetically, whichever way the criteria were merged.
void arithmeticRules(GroupWeights& group, const std::vector<SetWeights>& weights) {
    const std::size_t rules = weights[static_cast<std::size_t>(group.experts.front())].rules.size();
    for (std::size_t r = 0; r < rules; ++r) {
        std::vector<std::optional<int>> column;
        for (int e : group.experts)
            column.push_back(weights[static_cast<std::size_t>(e)].rules[r]);
        group.weights.rules.push_back(meanWeight(column, group.shares).value_or(0));
    }
}

void geometricCriteria(GroupWeights& group, const std::vector<SetWeights>& weights) {
    std::vector<const ComparisonValues*> matrices;
    // Every expert's matrix is dereferenced, so this runs only when groupWeights found that all of
    // them have one.
    for (int e : group.experts)
        matrices.push_back(&*weights[static_cast<std::size_t>(e)].matrix);
    // All rows start without a weight; takeMatrixWeights fills the rows the merged matrix weights.
    group.weights.criteria.assign(
        weights[static_cast<std::size_t>(group.experts.front())].criteria.size(), std::nullopt);
    takeMatrixWeights(group.weights, geometricMeanMatrix(matrices, group.shares));
}

} // namespace

std::optional<GroupWeights> groupWeights(const std::vector<WeightSet>& sets,
                                         const std::vector<SetWeights>& weights,
                                         Aggregation preferred) {
    GroupWeights group;
    double total = 0;
    bool allMatrices = true;
    // Only included sets of the Expert kind take part; scenario sets never enter the group.
    for (std::size_t s = 0; s < sets.size(); ++s)
        if (sets[s].kind == WeightSetKind::Expert && sets[s].included) {
            group.experts.push_back(static_cast<int>(s));
            total += sets[s].importance;
            allMatrices = allMatrices && weights[s].matrix.has_value();
        }
    if (group.experts.empty()) return std::nullopt;
    for (int e : group.experts)
        group.shares.push_back(sets[static_cast<std::size_t>(e)].importance / total);
    // Geometric is used only when preferred and every included expert has a matrix; otherwise the
    // group falls back to arithmetic.
    group.aggregation = preferred == Aggregation::Geometric && allMatrices
                            ? Aggregation::Geometric
                            : Aggregation::Arithmetic;
    if (group.aggregation == Aggregation::Geometric)
        geometricCriteria(group, weights);
    else
        arithmeticCriteria(group, weights);
    arithmeticRules(group, weights);
    return group;
}

namespace {

// Ranks by descending total, equal totals sharing the mean of their ranks; `ties` gets the sum
// of t^3 - t over the groups of t equal totals.
std::vector<double> meanRanks(const std::vector<double>& totals, double& ties) {
    // Example: totals {5, 7, 7, 2} give ranks {3, 1.5, 1.5, 4}, and ties is 2³ − 2 = 6 from the
    // pair; single totals add 0.
    std::vector<std::size_t> order(totals.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return totals[a] > totals[b]; });
    std::vector<double> ranks(totals.size());
    ties = 0;
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first;
        while (last + 1 < order.size() && totals[order[last + 1]] == totals[order[first]])
            ++last;
        const double t = static_cast<double>(last - first + 1);
        for (std::size_t k = first; k <= last; ++k)
            ranks[order[k]] = (static_cast<double>(first + last) / 2) + 1;
        ties += t * t * t - t;
        first = last + 1;
    }
    return ranks;
}

int sign(double x) {
    return (x > 0) - (x < 0);
}

} // namespace

std::optional<double> kendallW(const std::vector<std::vector<double>>& totals) {
    // Agreement needs at least two rankings, each with as many totals as the first.
    if (totals.size() < 2) return std::nullopt;
    const double m = static_cast<double>(totals.size());
    const std::size_t count = totals.front().size();
    const double n = static_cast<double>(count);
    std::vector<double> sums(count, 0);
    double ties = 0;
    for (const auto& ranking : totals) {
        double t = 0;
        const std::vector<double> ranks = meanRanks(ranking, t);
        ties += t;
        for (std::size_t i = 0; i < count; ++i)
            sums[i] += ranks[i];
    }
    const double mean = m * (n + 1) / 2;
    double s = 0;
    for (double r : sums)
        s += (r - mean) * (r - mean);
    // This is Kendall's W with the tie correction. For example, two identical untied rankings of 3
    // give s = 8 and a denominator of 96, so W = 1. A denominator of zero or less, as with a
    // single alternative, gives nullopt.
    const double denominator = m * m * (n * n * n - n) - m * ties;
    if (denominator <= 0) return std::nullopt;
    return 12 * s / denominator;
}

std::optional<double> kendallTauB(const std::vector<double>& a, const std::vector<double>& b) {
    long long concordant = 0, discordant = 0, tiedA = 0, tiedB = 0, pairs = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = i + 1; j < a.size(); ++j) {
            // A pair counts as concordant or discordant only when both sides are untied; a pair
            // tied on both sides counts in tiedA and tiedB.
            const int product = sign(a[i] - a[j]) * sign(b[i] - b[j]);
            concordant += product > 0;
            discordant += product < 0;
            tiedA += a[i] == a[j];
            tiedB += b[i] == b[j];
            ++pairs;
        }
    const double denominator = std::sqrt(static_cast<double>(pairs - tiedA)) *
                               std::sqrt(static_cast<double>(pairs - tiedB));
    // nullopt when either side is entirely tied or has fewer than two items. a = {1,2,3} against b
    // = {3,2,1} gives (0 − 3)/3 = −1.
    if (denominator == 0) return std::nullopt;
    return static_cast<double>(concordant - discordant) / denominator;
}

namespace {

// The participants' totals of a ranking (the alternatives that take part, in table order).
std::vector<double> participantTotals(const SetRanking& ranking) {
    // Only rows that got a total are kept, in table order, so two rankings line up by row.
    std::vector<double> totals;
    for (const auto& total : ranking.totals)
        if (total) totals.push_back(*total);
    return totals;
}

// The first of equally wide differences wins, because the comparison is strict. The result is a
// criteria row number, or 0 when no row has whole weights on both sides. Expert {5,8} against
// group {6,4} gives row 2.
int mostDifferingCriterion(const SetWeights& expert, const SetWeights& group) {
    int row = 0;
    int widest = -1;
    for (std::size_t k = 0; k < expert.criteria.size() && k < group.criteria.size(); ++k) {
        if (!expert.criteria[k] || !group.criteria[k]) continue;
        const int difference = std::abs(*expert.criteria[k] - *group.criteria[k]);
        if (difference > widest) {
            widest = difference;
            row = static_cast<int>(k) + 1;
        }
    }
    return row;
}

void addAgreement(WeightSetsComparison& out) {
    std::vector<std::vector<double>> totals;
    const std::vector<double> group = participantTotals(*out.groupRanking);
    // Each included expert's ranking is compared with the group's by tau-b. W is taken over the
    // experts' rankings only, so with a single expert it is nullopt.
    for (int e : out.group->experts) {
        totals.push_back(participantTotals(out.rankings[static_cast<std::size_t>(e)]));
        out.experts.push_back(
            {e, kendallTauB(totals.back(), group),
             mostDifferingCriterion(out.weights[static_cast<std::size_t>(e)], out.group->weights)});
    }
    out.kendallW = kendallW(totals);
}

void addPlaces(WeightSetsComparison& out, int rows) {
    out.alternatives.assign(static_cast<std::size_t>(rows), {});
    // Only the per-set rankings count here; the group ranking does not. rationalIn counts the sets
    // whose conclusion names the alternative.
    for (const SetRanking& ranking : out.rankings) {
        for (int number : ranking.rational)
            ++out.alternatives[static_cast<std::size_t>(number - 1)].rationalIn;
        for (std::size_t i = 0; i < ranking.places.size(); ++i) {
            const int place = ranking.places[i];
            AlternativePlaces& a = out.alternatives[i];
            if (place == 0) continue;
            // bestPlace 0 means the alternative was never ranked, so the first place seen is taken
            // directly.
            a.bestPlace = a.bestPlace == 0 ? place : std::min(a.bestPlace, place);
            a.worstPlace = std::max(a.worstPlace, place);
        }
    }
}

} // namespace

WeightSetsComparison compareWeightSets(const Task& task, const std::vector<WeightSet>& sets,
                                       bool paretoOn, Aggregation preferred) {
    WeightSetsComparison out;
    out.aggregation = preferred;
    // With no sets, the result holds only the completeness check and empty per-alternative counts.
    if (sets.empty()) out.status = checkCompleteness(task);
    // One evaluator serves every set and the group, so the Pareto set is built once and each
    // evaluation overwrites the previous weights.
    SetEvaluator evaluator(task, paretoOn);
    for (const WeightSet& set : sets) {
        out.weights.push_back(resolveWeights(task, set));
        out.rankings.push_back(evaluator.evaluate(out.weights.back()));
        // The first failing set ends the comparison: out keeps the weights and rankings so far,
        // with no group or places.
        if (!out.rankings.back().status.ok()) {
            out.status = out.rankings.back().status;
            return out;
        }
    }
    out.group = groupWeights(sets, out.weights, preferred);
    if (out.group) {
        // This reports the aggregation actually used, which can be arithmetic even when geometric
        // was preferred.
        out.aggregation = out.group->aggregation;
        out.groupRanking = evaluator.evaluate(out.group->weights);
        if (!out.groupRanking->status.ok()) {
            out.status = out.groupRanking->status;
            return out;
        }
        addAgreement(out);
    }
    addPlaces(out, task.alternatives.rowCount());
    return out;
}

} // namespace kestrova
