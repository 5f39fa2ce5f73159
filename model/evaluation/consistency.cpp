#include "model/evaluation/consistency.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kestrova {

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
    double log = 0;         // its logarithm, for the nearest value
};

std::vector<ScaleValue> scaleValues() {
    std::vector<ScaleValue> scale;
    for (std::string_view text : scaleTexts) {
        const long double value = *comparisonValue(text);
        scale.push_back({text, value, *comparisonValue(scaleReciprocal(text)),
                         static_cast<double>(std::log(value))});
    }
    return scale;
}

// Tries every scale value in place of the judgement (and its reciprocal) with the weight
// computation on a copy of the values; keeps the lowest ratio strictly below the current one.
// Ratios within ratioTolerance of the lowest are ties, won by the value nearest the current.
void suggestByRatio(Judgement& judgement, const ComparisonValues& values, double current,
                    const std::vector<ScaleValue>& scale) {
    ComparisonValues trial = values;
    const int i = judgement.row;
    const int j = judgement.col;
    const long double now = values.at(i, j);
    struct Tried {
        const ScaleValue* scale;
        WeightsResult result;
    };
    std::vector<Tried> tried;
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
    for (const Tried& t : tried) {
        if (*t.result.ratio > lowest + ratioTolerance) continue;
        if (!best || scaleDistance(t.scale->value, now) < scaleDistance(best->scale->value, now))
            best = &t;
    }
    if (!best) return;
    judgement.suggestion = std::string(best->scale->text);
    judgement.ratioAfter = best->result.ratio;
    judgement.ratioAfterText = best->result.ratioText;
    judgement.acceptableAfter = !best->result.ratioTooHigh;
}

// Above 10 criteria: the scale value nearest the consistent value (on the logarithmic scale of
// the comparisons), unless it is the current one.
void suggestNearest(Judgement& judgement, long double now, const std::vector<ScaleValue>& scale) {
    const double target = std::log(judgement.consistent);
    const ScaleValue* best = &scale.front();
    for (const ScaleValue& candidate : scale)
        if (std::fabs(candidate.log - target) < std::fabs(best->log - target)) best = &candidate;
    if (best->value != now) judgement.suggestion = std::string(best->text);
}

// Equal shares and deviations (up to rounding noise) sort as equal.
long long sortKey(double value) {
    return std::llround(value / ratioTolerance);
}

// What places a judgement in the table, found before the judgements themselves are built.
struct Measure {
    int row = 0;
    int col = 0;
    double consistent = 0;
    double deviation = 1;
    std::optional<double> share;
    long long shareKey = 0;
    long long deviationKey = 0;
};

// Largest share first, then largest deviation, then row and column (the order they come in).
void sortMeasures(std::vector<Measure>& measures) {
    std::stable_sort(measures.begin(), measures.end(), [](const Measure& a, const Measure& b) {
        if (a.shareKey != b.shareKey) return a.shareKey > b.shareKey;
        return a.deviationKey > b.deviationKey;
    });
}

// Triads i < j < k whose strict preferences go round. Each criterion's "beats" and "beaten
// by" sets are bit rows, so the triads closing a pair are counted a word at a time and only
// the listed ones are walked.
void findCycles(const ComparisonValues& values, ConsistencyReport& report) {
    const int n = values.n;
    const std::size_t words = static_cast<std::size_t>(n + 1 + 63) / 64;
    std::vector<std::uint64_t> beats((n + 1) * words, 0), beatenBy((n + 1) * words, 0);
    const auto set = [&](std::vector<std::uint64_t>& bits, int row, int col) {
        bits[row * words + col / 64] |= std::uint64_t{1} << (col % 64);
    };
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (values.at(i, j) > 1) {
                set(beats, i, j);
                set(beatenBy, j, i);
            }
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const long double ij = values.at(i, j);
            if (ij == 1) continue;
            // i over j: k with j over k and k over i; j over i: k with k over j and i over k.
            const std::uint64_t* first = (ij > 1 ? beats : beatenBy).data() + j * words;
            const std::uint64_t* second = (ij > 1 ? beatenBy : beats).data() + i * words;
            for (std::size_t w = static_cast<std::size_t>(j + 1) / 64; w < words; ++w) {
                std::uint64_t closing = first[w] & second[w];
                if (w == static_cast<std::size_t>(j + 1) / 64)
                    closing &= ~std::uint64_t{0} << ((j + 1) % 64);
                while (closing) {
                    if (static_cast<int>(report.cycles.size()) == maxListedCycles) {
                        report.moreCycles += std::popcount(closing);
                        break;
                    }
                    const int k = static_cast<int>(w * 64) + std::countr_zero(closing);
                    report.cycles.push_back(ij > 1 ? OrderCycle{i, j, k} : OrderCycle{i, k, j});
                    closing &= closing - 1;
                }
            }
        }
}

} // namespace

ConsistencyReport analyseConsistency(const StringGrid& matrix) {
    ConsistencyReport report;
    ComparisonValues values;
    report.weights.status =
        readComparisons(matrix, values, report.weights.emptyRow, report.weights.emptyCol);
    if (!report.ok()) return report;
    report.weights = computeWeights(values);
    const int n = values.n;
    report.criteria = n;
    report.headers.assign(n + 1, std::string());
    for (int i = 1; i <= n; ++i)
        report.headers[i] = matrix.cell(i, 0);

    const std::vector<double>& w = report.weights.priorities;
    const bool ratio = hasRatio(n) && report.weights.ratio;
    const long double ratioDivisor = ratio ? (n - 1) * static_cast<long double>(RandomIndex[n]) : 1;
    std::vector<Measure> measures;
    measures.reserve(static_cast<std::size_t>(n) * (n - 1) / 2);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            Measure& m = measures.emplace_back();
            m.row = i;
            m.col = j;
            const long double wi = w[i - 1];
            const long double wj = w[j - 1];
            m.consistent = static_cast<double>(wi / wj);
            // λ - n is the sum over the judgements of w_i(e - 1) + w_j(1/e - 1).
            const long double e = values.at(i, j) * wj / wi;
            m.deviation = static_cast<double>(std::max(e, 1 / e));
            m.deviationKey = sortKey(m.deviation);
            if (ratio) {
                m.share = static_cast<double>((wi * (e - 1) + wj * (1 / e - 1)) / ratioDivisor);
                m.shareKey = sortKey(*m.share);
            }
        }
    sortMeasures(measures);

    const std::vector<ScaleValue> scale = scaleValues();
    report.judgements.reserve(measures.size());
    bool someFix = false;
    for (const Measure& m : measures) {
        Judgement& judgement = report.judgements.emplace_back();
        judgement.row = m.row;
        judgement.col = m.col;
        judgement.value = matrix.cell(m.row, m.col);
        judgement.consistent = m.consistent;
        judgement.deviation = m.deviation;
        judgement.share = m.share;
        if (ratio) {
            suggestByRatio(judgement, values, *report.weights.ratio, scale);
            someFix = someFix || judgement.acceptableAfter;
        } else {
            suggestNearest(judgement, values.at(m.row, m.col), scale);
        }
    }
    report.noSingleFix = ratio && report.weights.ratioTooHigh && !someFix;
    findCycles(values, report);
    return report;
}

std::string pairText(const ConsistencyReport& report, const Judgement& judgement) {
    return report.headers.at(judgement.row) + cp(" над ") + report.headers.at(judgement.col);
}

std::string consistentText(double consistent) {
    if (consistent >= 1 || consistent <= 0) return fixedText(consistent, 2);
    return "1/" + fixedText(1 / consistent, 2);
}

std::string deviationText(double deviation) {
    return fixedText(deviation, 2);
}

std::string shareText(double share) {
    return fixedText(share, 3);
}

std::string suggestionText(const Judgement& judgement) {
    return judgement.suggestion.empty() ? cp("—") : judgement.suggestion;
}

std::string ratioAfterText(const Judgement& judgement) {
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
    return first + " > " + report.headers.at(cycle.second) + " > " +
           report.headers.at(cycle.third) + " > " + first;
}

std::string moreCyclesText(long long count) {
    return cp("и ещё ") + integerText(count);
}

} // namespace kestrova
