#pragma once
// Which judgements of the pairwise-comparison matrix make it inconsistent and what to change.
// Reads the matrix only; the weights and the ratio come from computeWeights (model/weights.h),
// the one weight computation, and every suggested replacement is tried with it on a copy of
// the matrix's values, so a ratio shown here is exactly what "&Вычислить веса" would report.
// The result is a plain value; the texts a window or the command line shows are made by the
// small functions below (Windows-1251, numbers with a point).

#include "model/base/string_grid.h"
#include "model/evaluation/weights.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The 17 values of the preference scale as the picker writes them, from "1/9" up to "9".
inline constexpr std::string_view scaleTexts[17] = {"1/9", "1/8", "1/7", "1/6", "1/5", "1/4",
                                                    "1/3", "1/2", "1",   "2",   "3",   "4",
                                                    "5",   "6",   "7",   "8",   "9"};

// Order cycles listed at most; the rest are only counted.
inline constexpr int maxListedCycles = 100;

// Two computed ratios closer than this are taken as equal (suggestion ties, sorting).
inline constexpr double ratioTolerance = 1e-12;

// The text the picker writes into the mirror cell for `text`: "k" <-> "1/k", "1" for "1".
std::string scaleReciprocal(std::string_view text);

// One judgement above the diagonal: matrix cell (row, col), row < col, both from 1.
struct Judgement {
    int row = 0;
    int col = 0;
    std::string value;     // the cell's text as it stands ("3", "1/5")
    double consistent = 0; // w_row / w_col: the value that agrees with the weights
    double deviation = 1;  // max(e, 1/e), e = value * w_col / w_row; 1 when it agrees
    // 3 to 10 criteria only: this judgement's part of the ratio (the parts sum to the ratio; a
    // negative part pulls it down).
    std::optional<double> share;
    // The scale text to write instead; empty when no value does better. For 3 to 10 criteria
    // the value giving the lowest ratio, lower than the current one by more than ratioTolerance;
    // ratios within ratioTolerance of the lowest tie, and the tie goes to the value nearest the
    // current one on the logarithmic scale, then to the smaller value. Above 10 criteria the
    // scale value nearest `consistent` on that scale, unless that is the current value.
    std::string suggestion;
    // 3 to 10 criteria with a suggestion: the ratio after writing it (and its reciprocal), its
    // text with two decimals, and whether it is no higher than 0.2.
    std::optional<double> ratioAfter;
    std::string ratioAfterText;
    bool acceptableAfter = false;
};

// Three criteria whose judgements go round: K`first` over K`second` over K`third` over
// K`first` (matrix rows; "over" means a value above 1, a 1 breaks the cycle).
struct OrderCycle {
    int first = 0;
    int second = 0;
    int third = 0;
};

struct ConsistencyReport {
    // What computeWeights reports for the matrix: status (Incomplete with its message and the
    // first empty cell, Evaluation for an unreadable cell), priorities, ratio and its text.
    // On failure nothing below is filled.
    WeightsResult weights;
    int criteria = 0;
    std::vector<std::string> headers; // the matrix's row headers by row ("K1"...), [0] unused
    // Every judgement above the diagonal. 3 to 10 criteria: by share, largest first; equal
    // shares (within ratioTolerance) by deviation, largest first; then by row and column.
    // Otherwise: by deviation, largest first, then by row and column.
    std::vector<Judgement> judgements;
    // The ratio is above 0.2 and no single replacement brings it to 0.2 or below.
    bool noSingleFix = false;
    // The first maxListedCycles order cycles by their rows (i < j < k), and how many more.
    std::vector<OrderCycle> cycles;
    long long moreCycles = 0;

    bool ok() const { return weights.status.ok(); }
};

// Analyses the sized matrix (as computeWeights takes it). Never changes anything.
ConsistencyReport analyseConsistency(const StringGrid& matrix);

// --- Texts shared by the window and the command line ---

// "K1 над K3": the judgement's row header over its column header.
std::string pairText(const ConsistencyReport& report, const Judgement& judgement);

// A ratio of two weights written like a scale value: "1.67" at 1 and above, otherwise "1/"
// and the reciprocal ("1/4.50"), two decimals.
std::string consistentText(double consistent);

// The deviation with two decimals ("1.67"). Windows-1251 has no multiplication sign: the
// window shows it after "×", the command line after "x".
std::string deviationText(double deviation);

// A share of the ratio with three decimals ("0.012", "-0.004").
std::string shareText(double share);

// The suggestion, or "—" when there is none.
std::string suggestionText(const Judgement& judgement);

// The ratio after the replacement with two decimals, or "—" when there is none.
std::string ratioAfterText(const Judgement& judgement);

// The line above the table: "Отношение согласованности: 0.34 (допустимо не больше 0.2)" for
// 3 to 10 criteria, "Для двух критериев оценки всегда согласованы" for fewer, and for more
// why there is no ratio. Empty on failure.
std::string ratioLine(const ConsistencyReport& report);

// "Одной заменой не удаётся снизить отношение до 0.2".
std::string noSingleFixText();

// "K1 > K2 > K3 > K1".
std::string cycleText(const ConsistencyReport& report, const OrderCycle& cycle);

// "и ещё 12" for the cycles not listed.
std::string moreCyclesText(long long count);

} // namespace kestrova
