/*
 * Keeps a grid of texts in one row-major vector with separate row and column counts. resize keeps
 * the cells where old and new shapes overlap. cell and setCell check each position with contains.
 */
#include "model/base/string_grid.h"

#include <algorithm>

namespace kestrova {

namespace {
const std::string emptyText;
}

void StringGrid::resize(int rows, int cols) {
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows == rows_ && cols == cols_) return;
    // Same width: index r*cols+c still points at the same cell, so a plain vector resize adds or
    // drops whole rows at the end.
    if (cols == cols_) {
        // Row-major cells: whole rows come and go at the end, and the vector grows
        // geometrically, so adding rows one at a time stays linear.
        cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        rows_ = rows;
        return;
    }
    // A new width changes every index: going from 3 to 4 columns moves cell (1,2) from 5 to 6, so
    // the kept cells move one by one into a fresh vector.
    std::vector<std::string> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    const int keepRows = std::min(rows, rows_);
    const int keepCols = std::min(cols, cols_);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepCols; ++c)
            cells[static_cast<std::size_t>(r) * cols + c] =
                std::move(cells_[static_cast<std::size_t>(r) * cols_ + c]);
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
}

const std::string& StringGrid::cell(int row, int col) const {
    // Returns a reference to a shared empty string, so the reference stays valid after the call.
    if (!contains(row, col)) return emptyText;
    return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

void StringGrid::setCell(int row, int col, std::string text) {
    if (!contains(row, col)) return;
    cells_[static_cast<std::size_t>(row) * cols_ + col] = std::move(text);
}

void StringGrid::clearRows(int first) {
    for (int r = std::max(first, 0); r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            cells_[static_cast<std::size_t>(r) * cols_ + c].clear();
}

} // namespace kestrova
