#pragma once
// A table of texts as a window's string grid holds it: a row count, a column count and the
// cells. Cells never filled are empty. Shrinking drops the cut cells; growing adds empty ones.
// Changing only the row count keeps the cells in place (amortised constant per added row);
// changing the column count moves every cell once.

#include <string>
#include <vector>

namespace kestrova {

class StringGrid {
  public:
    StringGrid(int rowCount = 1, int colCount = 1) { resize(rowCount, colCount); }

    int rowCount() const { return rows_; }
    int colCount() const { return cols_; }
    void setRowCount(int rows) { resize(rows, cols_); }
    void setColCount(int cols) { resize(rows_, cols); }
    void resize(int rows, int cols);

    // Out-of-range reads give an empty text; out-of-range writes are ignored.
    const std::string& cell(int row, int col) const;
    void setCell(int row, int col, std::string text);
    bool contains(int row, int col) const {
        return row >= 0 && col >= 0 && row < rows_ && col < cols_;
    }

    // Empties every cell of rows first..rowCount-1, keeping the size.
    void clearRows(int first);

    bool operator==(const StringGrid&) const = default;

  private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::string> cells_; // row-major
};

} // namespace kestrova
