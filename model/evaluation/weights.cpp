/*
 * Computes criteria weights from a pairwise-comparison matrix by the geometric-mean method.
 * readComparisons turns the grid into numbers, checking that every cell above the diagonal is
 * filled before it parses any cell. computeWeights then derives each row's geometric mean, the
 * rows' shares, the whole weights and, for 3 to 10 criteria, the consistency ratio. Intermediate
 * results go through rounded15, so they equal values written out as text and read back. Only
 * writeWeights and clearWeights touch the criteria table, and the computation calls neither.
 */
#include "model/evaluation/weights.h"

#include "model/base/codepage.h"
#include "model/base/task.h"
#include "model/base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kestrova {

// Row 0 of the criteria table is its header, so a table of four rows gives three criteria and a 4
// × 4 matrix labelled K1 to K3; the corner cell is left untouched.
void sizeComparisonMatrix(StringGrid& matrix, const StringGrid& criteria) {
    const int size = criteria.rowCount();
    matrix.resize(size, size);
    for (int i = 1; i < size; ++i) {
        const std::string label = "K" + integerText(i);
        matrix.setCell(i, 0, label);
        matrix.setCell(0, i, label);
        matrix.setCell(i, i, "1");
    }
}

std::optional<long double> comparisonValue(std::string_view cell) {
    // A reciprocal must be exactly three characters with a digit 1 to 9 after the slash, so "1/10"
    // and "1/0" are rejected; whole numbers have no upper limit here.
    if (cell.size() >= 2 && cell[1] == '/') {
        if (cell.size() != 3 || cell[2] < '1' || cell[2] > '9') return std::nullopt;
        return 1.0L / (cell[2] - '0');
    }
    const auto whole = parseInteger(cell);
    if (!whole || *whole <= 0) return std::nullopt;
    return static_cast<long double>(*whole);
}

namespace {

// Reads a value text of at most 15 significant digits exactly as from_chars reads it into
// extended precision, only faster: the digits m form an exact integer and 10^d an exact power
// (d up to 27), so the one rounded division or multiplication m / 10^-d or m × 10^d gives the
// nearest long double, which is what from_chars gives. Other texts go through from_chars.
long double readValueText(const std::string& text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    int significant = 0;
    int exponent = 0;
    bool point = false;
    for (; p != end && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        // A sixteenth significant digit or any other character, a lowercase 'e' included, ends the
        // scan with p short of end, so the text falls back to from_chars.
        if (*p < '0' || *p > '9' || significant == 15) break;
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        // Leading zeros leave digits at 0, so they do not count as significant: "0.00125" gives
        // digits 125 and exponent -5, read as 125 / 10^5.
        if (digits != 0) ++significant;
        if (point) --exponent;
    }
    if (p != end && *p == 'E') {
        int power = 0;
        const auto read = std::from_chars(p + 1, end, power);
        if (read.ec == std::errc()) {
            exponent += power;
            p = read.ptr;
        }
    }
    if (p != end || exponent < -27 || exponent > 27) {
        long double back = 0;
        std::from_chars(text.data(), end, back);
        return back;
    }
    static const auto powers = [] {
        std::array<long double, 28> table{};
        table[0] = 1;
        for (std::size_t k = 1; k < table.size(); ++k)
            table[k] = table[k - 1] * 10;
        return table;
    }();
    const long double power = powers[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
    const long double value = exponent < 0 ? static_cast<long double>(digits) / power
                                           : static_cast<long double>(digits) * power;
    return negative ? -value : value;
}

// Intermediate results are kept to 15 significant digits, exactly as if written as value text
// and read back; the reading keeps extended precision.
long double rounded15(long double value) {
    return readValueText(valueText(static_cast<double>(value), '.'));
}

Status unreadable(int row, int col, const std::string& text) {
    return Status::failure(StatusKind::Evaluation, cp("Недопустимое значение \"") + text +
                                                       cp("\" в строке ") + integerText(row) +
                                                       cp(", столбце ") + integerText(col) +
                                                       cp(" матрицы сравнений"));
}

// The first empty cell above the diagonal, row by row; false when there is none.
bool findEmptyUpperCell(const StringGrid& matrix, int n, int& emptyRow, int& emptyCol) {
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (matrix.cell(i, j).empty()) {
                emptyRow = i;
                emptyCol = j;
                return true;
            }
    return false;
}

std::string ratioWarningTail() {
    return "\r" + cp("Данное значение выше допустимого.") + "\r" + cp("Сохранить значения весов?");
}

} // namespace

Status readComparisons(const StringGrid& matrix, ComparisonValues& values, int& emptyRow,
                       int& emptyCol) {
    // A grid of fewer than two rows gives n = 0, with no cells and no criteria.
    const int n = std::max(0, matrix.rowCount() - 1);
    values.n = n;
    values.cells.assign(static_cast<std::size_t>(n) * n, 0);
    values.criteriaRows.clear();
    // Empty cells are looked for before any cell is parsed, so a blank upper cell reports
    // Incomplete and its position even when another cell is unreadable.
    if (findEmptyUpperCell(matrix, n, emptyRow, emptyCol))
        return Status::failure(StatusKind::Incomplete, cp("Необходимо ввести все значения") + "\r" +
                                                           cp("над главной диагональю"));
    // Every cell is parsed, including the diagonal and the lower triangle, and any failure names
    // the row and column counted from 1.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const auto value = comparisonValue(matrix.cell(i, j));
            if (!value) return unreadable(i, j, matrix.cell(i, j));
            values.at(i, j) = *value;
        }
    for (int i = 1; i <= n; ++i) {
        const std::string& header = matrix.cell(i, 0);
        // A header "K3" gives criteria row 3; a header shorter than two characters, or one whose
        // number is below 1, fails with column 0.
        const auto number =
            header.size() < 2 ? std::nullopt : parseInteger(std::string_view(header).substr(1));
        if (!number || *number < 1) return unreadable(i, 0, header);
        values.criteriaRows.push_back(*number);
    }
    return Status::success();
}

WeightsResult computeWeights(const StringGrid& matrix) {
    WeightsResult result;
    if (matrix.rowCount() < 2) return result;
    ComparisonValues values;
    result.status = readComparisons(matrix, values, result.emptyRow, result.emptyCol);
    if (!result.status.ok()) return result;
    return computeWeights(values);
}

WeightsResult computeWeights(const ComparisonValues& values) {
    WeightsResult result;
    const int n = values.n;
    if (n < 1) return result;

    // Example with two criteria judged [[1, 3], [1/3, 1]]: the row means are √3 and 1/√3 and their
    // shares 0.75 and 0.25, so the weights are 75 and 25. The weights need not sum to 100: three
    // equal criteria get 33 each, 99 in all.
    std::vector<long double> mean(n);
    long double sum = 0;
    for (int i = 1; i <= n; ++i) {
        long double product = 1;
        for (int j = 1; j <= n; ++j)
            product *= values.at(i, j);
        mean[i - 1] = rounded15(std::exp(std::log(product) / n));
        sum += mean[i - 1];
    }

    std::vector<long double> share(n);
    result.priorities.reserve(n);
    for (int i = 0; i < n; ++i) {
        share[i] = rounded15(mean[i] / sum);
        result.priorities.push_back(static_cast<double>(share[i]));
        // Extended-precision rounding, an exact half going to the even neighbour.
        result.weights.push_back(
            {values.criteriaRows[i], static_cast<int>(std::llrint(share[i] * 100))});
    }

    // lambda estimates the principal eigenvalue as the sum of each share times its column sum; in
    // the example above the columns sum to 4/3 and 4, so lambda = 0.75 × 4/3 + 0.25 × 4 = 2 = n.
    long double lambda = 0;
    for (int j = 1; j <= n; ++j) {
        long double column = 0;
        for (int i = 1; i <= n; ++i)
            column += values.at(i, j);
        lambda += rounded15(share[j - 1] * column);
    }

    if (n >= minRatioCriteria && n <= maxRatioCriteria) {
        // CR = CI / RI with CI = (lambda - n) / (n - 1); RandomIndex has entries only up to 10, so
        // the range check must come first.
        const long double ratio = ((lambda - n) / (n - 1)) / RandomIndex[n];
        result.ratio = static_cast<double>(ratio);
        result.ratioText = fixedText(static_cast<double>(ratio), 2);
        result.ratioTooHigh = ratio > maxAcceptableRatio;
    }
    return result;
}

std::string consistencyMessage(const WeightsResult& result) {
    if (!result.ratio) return {};
    std::string message = cp("Отношение согласованности: ") + result.ratioText;
    if (result.ratioTooHigh) message += ratioWarningTail();
    return message;
}

void writeWeights(StringGrid& criteria, const WeightsResult& result) {
    for (const CriterionWeight& w : result.weights)
        criteria.setCell(w.criteriaRow, critWeightCol, integerText(w.weight));
}

void clearWeights(StringGrid& criteria) {
    for (int r = 1; r < criteria.rowCount(); ++r)
        criteria.setCell(r, critWeightCol, "");
}

} // namespace kestrova
