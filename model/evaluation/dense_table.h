#pragma once
// A rectangle of values reached by (row, column), stored row after row: the one place where a
// pair of indices becomes a place in memory. Rows and columns are counted from 0; an index out
// of range is the caller's error (checked only by the standard library's debug modes).

#include <cstddef>
#include <span>
#include <vector>

namespace kestrova {

template <typename T> class DenseTable {
  public:
    DenseTable() = default;
    DenseTable(int rows, int columns, const T& fill = T())
        : rows_(rows), columns_(columns), cells_(size(rows) * size(columns), fill) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    T& at(int row, int column) { return cells_[place(row, column)]; }
    const T& at(int row, int column) const { return cells_[place(row, column)]; }
    std::span<const T> row(int r) const { return {cells_.data() + place(r, 0), size(columns_)}; }

  private:
    static std::size_t size(int count) { return static_cast<std::size_t>(count); }
    std::size_t place(int row, int column) const {
        return size(row) * size(columns_) + size(column);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> cells_;
};

} // namespace kestrova
