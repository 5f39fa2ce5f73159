#pragma once
// Comparison matrices for tests, filled the way the preference picker leaves them.

#include "model/base/string_grid.h"
#include "model/evaluation/weights.h"

#include <string>
#include <vector>

namespace kestrova::testing {

// The reciprocal the preference picker writes into the mirror cell.
inline std::string reciprocal(const std::string& text) {
    if (text == "1") return "1";
    if (text.size() == 3 && text[1] == '/') return text.substr(2);
    return "1/" + text;
}

// A labelled matrix whose cells above the diagonal are `upper[i][k]` (row i+1, column i+2+k),
// with the reciprocals below it, as the picker leaves it.
inline StringGrid comparisonMatrix(const std::vector<std::vector<std::string>>& upper) {
    const int n = static_cast<int>(upper.size()) + 1;
    StringGrid criteria(n + 1, 3);
    StringGrid matrix;
    sizeComparisonMatrix(matrix, criteria);
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const std::string& text = upper[i - 1][j - i - 1];
            matrix.setCell(i, j, text);
            matrix.setCell(j, i, text.empty() ? "" : reciprocal(text));
        }
    return matrix;
}

inline StringGrid equalMatrix(int n) {
    std::vector<std::vector<std::string>> upper;
    for (int i = 1; i < n; ++i)
        upper.emplace_back(n - i, "1");
    return comparisonMatrix(upper);
}

} // namespace kestrova::testing
