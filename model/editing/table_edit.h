#pragma once
// The bookkeeping of a table editor (alternatives, criteria): for each table row a committed
// copy of its texts (as last shown or applied), an edited copy (as after the row's last edit)
// and a changed mark, with the row operations that move the bookkeeping together with the
// table. Slots are indexed by table row; rows outside the slots are ignored.

#include "model/base/string_grid.h"

#include <string>
#include <vector>

namespace kestrova {

using RowTexts = std::vector<std::string>;

class EditBook {
  public:
    EditBook(int capacity, int columns);

    int capacity() const { return static_cast<int>(rows_.size()); }

    // Clears every slot, then copies the texts of table rows firstRow.. into both copies.
    void load(const StringGrid& table, int firstRow);

    const RowTexts& committed(int row) const;
    const RowTexts& edited(int row) const;
    bool changed(int row) const;

    void setEdited(int row, int col, const std::string& text);
    // Both copies of `row` := texts; the row is no longer changed.
    void commit(int row, const RowTexts& texts);
    // The change check of a row: changed := edited differs from committed. Returns it.
    bool check(int row);
    bool anyChanged() const;
    void clearChanged();

    // Removes slots [first, first+count): the slots below move up, the freed last ones are
    // cleared.
    void removeRows(int first, int count);

  private:
    struct Row {
        RowTexts committed;
        RowTexts edited;
        bool changed = false;
    };
    bool has(int row) const { return row >= 0 && row < capacity(); }

    int columns_;
    std::vector<Row> rows_;
    Row blank_;
};

// The texts of one table row.
RowTexts rowTexts(const StringGrid& table, int row);
bool allEmpty(const RowTexts& texts, int columns);

// Removes table rows [first, first+count) with their bookkeeping: the rows below move up, the
// freed last rows are cleared and the row count drops by count, but not below minRows.
void removeEditedRows(StringGrid& table, EditBook& book, int first, int count, int minRows);

// Removes every row from firstRow whose committed and edited texts are empty in the first
// `keyColumns` columns, keeping at least minRows rows in the table. A row whose text in the table
// is not empty stays even when its change check has not run yet.
void dropEmptyRows(StringGrid& table, EditBook& book, int firstRow, int keyColumns, int minRows);

// Rebuilds the table from the committed copies: the rows from firstRow are cleared and take the
// committed texts up to the first row whose committed texts are all empty (at most the book's
// slots); the row count is what was taken, but at least minRows.
void rebuildFromCommitted(StringGrid& table, const EditBook& book, int firstRow, int minRows);

// The question asked before deleting rows: "Вы действительно хотите удалить " with the count
// and the noun in the form that follows it.
std::string deleteQuestion(int count, const std::string& one, const std::string& few,
                           const std::string& many);

} // namespace kestrova
