/*
 * Analyses the criteria comparison matrix for consistency. Once the comparisons are read and
 * weighted, each judgement above the diagonal is set against the value the weights imply. When a
 * consistency ratio exists, a judgement also gets its share of that ratio and the scale
 * replacement that lowers the ratio most; otherwise it gets the scale value nearest the implied
 * one. The judgements are then sorted worst first, and triads whose preferences go round are
 * listed. The text functions at the end format the report's fields for display.
 */
#include "model/consistency.h"

#include "model/codepage.h"
#include "model/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kestrova {

// Reciprocals are taken on the text itself: "1" stays "1", "1/7" becomes "7", and "5" becomes
// "1/5"; only a three-character "1/x" is unwrapped.
std::string scaleReciprocal(std::string_view text) {
    if (text == "1") return "1";
    if (text.size() == 3 && text[1] == '/') return std::string(text.substr(2));
    return "1/" + std::string(text);
}

namespace {

bool hasRatio(int n) {
    return n >= minRatioCriteria && n <= maxRatioCriteria;
}

// How far apart two comparison values are on the scale: the distance of their logarithms.
long double scaleDistance(long double a, long double b) {
    return std::fabs(std::log(a / b));
}

struct ScaleValue {
    std::string_view text;
    long double value = 0;  // as the weight computation reads the text
    long double mirror = 0; // the value of its reciprocal text
};

// Every scale text and its reciprocal must read as a comparison value, since both results are
// dereferenced without a check.
std::vector<ScaleValue> scaleValues() {
    std::vector<ScaleValue> scale;
    for (std::string_view text : scaleTexts)
        scale.push_back({text, *comparisonValue(text), *comparisonValue(scaleReciprocal(text))});
    return scale;
}

// Tries every scale value in place of the judgement (and its reciprocal) with the weight
// computation on a copy of the values; keeps the lowest ratio strictly below the current one.
// Ratios within ratioTolerance of the lowest are ties, won by the value nearest the current.
void suggestByRatio(Judgement& judgement, const ComparisonValues& values, double current,
                    const std::vector<ScaleValue>& scale) {
    // The trial copy is not reset between candidates, because each candidate overwrites both
    // mirrored cells; every trial therefore differs from the original in this pair only.
    ComparisonValues trial = values;
    const int i = judgement.row;
    const int j = judgement.col;
    const long double now = values.at(i, j);
    struct Tried {
        const ScaleValue* scale;
        WeightsResult result;
    };
    std::vector<Tried> tried;
    // Because lowest starts at current minus the tolerance and only falls, a candidate is kept
    // only if it improves the ratio by more than the tolerance.
    double lowest = current - ratioTolerance;
    for (const ScaleValue& candidate : scale) {
        if (candidate.value == now) continue;
        trial.at(i, j) = candidate.value;
        trial.at(j, i) = candidate.mirror;
        WeightsResult result = computeWeights(trial);
        if (*result.ratio >= current - ratioTolerance) continue;
        lowest = std::min(lowest, *result.ratio);
        tried.push_back({&candidate, std::move(result)});
    }
    const Tried* best = nullptr;
    // Among the kept candidates whose ratio is within the tolerance of the lowest, the one nearest
    // the current value in log distance wins, and an exact tie keeps the earlier scale value. With
    // a current value of 5, a 3 beats a 9, since log(5/3) < log(9/5).
    for (const Tried& t : tried) {
        if (*t.result.ratio > lowest + ratioTolerance) continue;
        if (!best || scaleDistance(t.scale->value, now) < scaleDistance(best->scale->value, now))
            best = &t;
    }
    if (!best) return;
    judgement.suggestion = std::string(best->scale->text);
    judgement.ratioAfter = best->result.ratio;
    judgement.ratioAfterText = best->result.ratioText;
    // analyseConsistency reads acceptableAfter to decide whether any single replacement brings the
    // ratio within the limit.
    judgement.acceptableAfter = !best->result.ratioTooHigh;
}

// Above 10 criteria: the scale value nearest the consistent value, unless it is the current one.
void suggestNearest(Judgement& judgement, long double now, const std::vector<ScaleValue>& scale) {
    // The scale must not be empty, and the strict comparison keeps the first of equally near
    // values.
    const ScaleValue* best = &scale.front();
    for (const ScaleValue& candidate : scale)
        if (scaleDistance(candidate.value, judgement.consistent) <
            scaleDistance(best->value, judgement.consistent))
            best = &candidate;
    if (best->value != now) judgement.suggestion = std::string(best->text);
}

// Equal shares and deviations (up to rounding noise) sort as equal.
long long sortKey(double value) {
    // Values that round to the same multiple of ratioTolerance compare equal, so floating noise
    // does not reorder judgements.
    return std::llround(value / ratioTolerance);
}

void sortJudgements(std::vector<Judgement>& judgements) {
    // Judgements sort by larger share, then larger deviation, then row and column. Within one
    // report either every judgement has a share or none does.
    std::stable_sort(judgements.begin(), judgements.end(),
                     [](const Judgement& a, const Judgement& b) {
                         if (a.share && b.share && sortKey(*a.share) != sortKey(*b.share))
                             return sortKey(*a.share) > sortKey(*b.share);
                         if (sortKey(a.deviation) != sortKey(b.deviation))
                             return sortKey(a.deviation) > sortKey(b.deviation);
                         return a.row != b.row ? a.row < b.row : a.col < b.col;
                     });
}

// Triads i < j < k whose strict preferences go round.
void findCycles(const ComparisonValues& values, ConsistencyReport& report) {
    const int n = values.n;
    // The table is 1-based, (n+1)×(n+1), and holds the sign of a_ij against 1; only cells with i <
    // j are filled and read.
    std::vector<std::int8_t> over(static_cast<std::size_t>(n + 1) * (n + 1), 0);
    const auto at = [&](int i, int j) -> std::int8_t& {
        return over[static_cast<std::size_t>(i) * (n + 1) + j];
    };
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            at(i, j) = values.at(i, j) > 1 ? 1 : values.at(i, j) < 1 ? -1 : 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const std::int8_t ij = at(i, j);
            if (ij == 0) continue;
            // When ij = 1, the triad i > j > k > i is listed as (i, j, k); when ij = -1, it is
            // listed from i as (i, k, j). For example, a12 = 3, a23 = 2, a13 = 1/2 gives 1 > 2 > 3
            // > 1. Each triad is tested once, and cycles beyond maxListedCycles are only counted.
            for (int k = j + 1; k <= n; ++k) {
                if (at(j, k) != ij || at(i, k) != -ij) continue;
                if (static_cast<int>(report.cycles.size()) < maxListedCycles)
                    report.cycles.push_back(ij > 0 ? OrderCycle{i, j, k} : OrderCycle{i, k, j});
                else
                    ++report.moreCycles;
            }
        }
}

} // namespace

ConsistencyReport analyseConsistency(const StringGrid& matrix) {
    ConsistencyReport report;
    ComparisonValues values;
    report.weights.status =
        readComparisons(matrix, values, report.weights.emptyRow, report.weights.emptyCol);
    // An unreadable matrix returns with only the status and the empty row or column that
    // readComparisons reported.
    if (!report.ok()) return report;
    report.weights = computeWeights(values);
    const int n = values.n;
    report.criteria = n;
    // Headers are 1-based like a judgement's row and column, and index 0 stays empty.
    report.headers.assign(n + 1, std::string());
    for (int i = 1; i <= n; ++i)
        report.headers[i] = matrix.cell(i, 0);

    const std::vector<double>& w = report.weights.priorities;
    const std::vector<ScaleValue> scale = scaleValues();
    const bool ratio = hasRatio(n) && report.weights.ratio;
    // RandomIndex[n] is read only when ratio holds, which keeps n within the range hasRatio
    // accepts.
    const long double ratioDivisor = ratio ? (n - 1) * static_cast<long double>(RandomIndex[n]) : 1;
    report.judgements.reserve(static_cast<std::size_t>(n) * (n - 1) / 2);
    bool someFix = false;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            Judgement& judgement = report.judgements.emplace_back();
            judgement.row = i;
            judgement.col = j;
            judgement.value = matrix.cell(i, j);
            const long double wi = w[i - 1];
            const long double wj = w[j - 1];
            const long double a = values.at(i, j);
            // For example, a = 4, wi = 0.5 and wj = 0.25 give consistent 2, e = 2 and deviation 2;
            // a judgement that agrees with the weights has e = 1.
            judgement.consistent = static_cast<double>(wi / wj);
            // λ - n is the sum over the judgements of w_i(e - 1) + w_j(1/e - 1).
            const long double e = a * wj / wi;
            judgement.deviation = static_cast<double>(std::max(e, 1 / e));
            if (ratio) {
                // Dividing each term by (n - 1) × RandomIndex[n] makes all shares add up to (λ -
                // n) / ((n - 1) × RandomIndex[n]).
                judgement.share =
                    static_cast<double>((wi * (e - 1) + wj * (1 / e - 1)) / ratioDivisor);
                suggestByRatio(judgement, values, *report.weights.ratio, scale);
                someFix = someFix || judgement.acceptableAfter;
            } else {
                suggestNearest(judgement, a, scale);
            }
        }
    report.noSingleFix = ratio && report.weights.ratioTooHigh && !someFix;
    sortJudgements(report.judgements);
    findCycles(values, report);
    return report;
}

std::string pairText(const ConsistencyReport& report, const Judgement& judgement) {
    return report.headers.at(judgement.row) + cp(" над ") + report.headers.at(judgement.col);
}

std::string consistentText(double consistent) {
    // A value between 0 and 1 is written as a reciprocal, so 0.25 becomes "1/4.00".
    if (consistent >= 1 || consistent <= 0) return fixedText(consistent, 2);
    return "1/" + fixedText(1 / consistent, 2);
}

std::string deviationText(double deviation) { return fixedText(deviation, 2); }

std::string shareText(double share) {
    return fixedText(share, 3);
}

std::string suggestionText(const Judgement& judgement) {
    return judgement.suggestion.empty() ? cp("—") : judgement.suggestion;
}

std::string ratioAfterText(const Judgement& judgement) {
    // A dash appears where no ratio after a replacement was computed, as with nearest-value
    // suggestions.
    return judgement.ratioAfter ? judgement.ratioAfterText : cp("—");
}

std::string ratioLine(const ConsistencyReport& report) {
    if (!report.ok()) return {};
    if (report.criteria < minRatioCriteria)
        return cp("Для двух критериев оценки всегда согласованы");
    if (!report.weights.ratio)
        return cp("Отношение согласованности вычисляется только для 3 - 10 критериев");
    return cp("Отношение согласованности: ") + report.weights.ratioText +
           cp(" (допустимо не больше 0.2)");
}

std::string noSingleFixText() {
    return cp("Одной заменой не удаётся снизить отношение до 0.2");
}

std::string cycleText(const ConsistencyReport& report, const OrderCycle& cycle) {
    const std::string& first = report.headers.at(cycle.first);
    // The first criterion is repeated at the end to close the cycle.
    return first + " > " + report.headers.at(cycle.second) + " > " +
           report.headers.at(cycle.third) + " > " + first;
}

std::string moreCyclesText(long long count) {
    return cp("и ещё ") + integerText(count);
}

} // namespace kestrova
