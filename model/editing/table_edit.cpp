/*
 * Keeps the slots of an EditBook in step with a StringGrid. load fills both copies of each slot
 * from the table, and setEdited and check record an edit and the changed mark; commit then makes a
 * slot current again. The free functions move table rows and slots together: removeEditedRows
 * shifts the table cells up and calls removeRows, and dropEmptyRows uses it for rows that are
 * empty in all three views. rebuildFromCommitted writes the committed copies back into the table.
 * A row outside the slots reads as the blank row, and writes to it do nothing.
 */
#include "model/editing/table_edit.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <algorithm>

namespace kestrova {

// A negative capacity gives no slots. blank_ holds one empty text per column and is what every
// missing row reads as.
EditBook::EditBook(int capacity, int columns)
    : columns_(columns), rows_(static_cast<std::size_t>(std::max(capacity, 0))) {
    blank_.committed.assign(static_cast<std::size_t>(columns), {});
    blank_.edited = blank_.committed;
    for (Row& row : rows_)
        row = blank_;
}

void EditBook::load(const StringGrid& table, int firstRow) {
    for (Row& row : rows_)
        row = blank_;
    // The walk stops at the first table row past the slots, so those rows are never tracked; a
    // negative firstRow starts at 0.
    for (int r = std::max(firstRow, 0); r < table.rowCount() && has(r); ++r)
        commit(r, rowTexts(table, r));
}

const RowTexts& EditBook::committed(int row) const {
    return has(row) ? rows_[static_cast<std::size_t>(row)].committed : blank_.committed;
}
const RowTexts& EditBook::edited(int row) const {
    return has(row) ? rows_[static_cast<std::size_t>(row)].edited : blank_.edited;
}
bool EditBook::changed(int row) const {
    return has(row) && rows_[static_cast<std::size_t>(row)].changed;
}

void EditBook::setEdited(int row, int col, const std::string& text) {
    if (!has(row) || col < 0 || col >= columns_) return;
    rows_[static_cast<std::size_t>(row)].edited[static_cast<std::size_t>(col)] = text;
}

void EditBook::commit(int row, const RowTexts& texts) {
    if (!has(row)) return;
    Row& slot = rows_[static_cast<std::size_t>(row)];
    // Shorter texts are padded with empty strings and longer ones are cut to columns_, so each
    // copy keeps exactly columns_ entries.
    for (int c = 0; c < columns_; ++c)
        slot.committed[static_cast<std::size_t>(c)] =
            c < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(c)] : std::string();
    slot.edited = slot.committed;
    slot.changed = false;
}

bool EditBook::check(int row) {
    if (!has(row)) return false;
    Row& slot = rows_[static_cast<std::size_t>(row)];
    slot.changed = slot.edited != slot.committed;
    return slot.changed;
}

bool EditBook::anyChanged() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.changed; });
}

void EditBook::clearChanged() {
    for (Row& row : rows_)
        row.changed = false;
}

void EditBook::removeRows(int first, int count) {
    if (!has(first) || count <= 0) return;
    const int end = std::min(first + count, capacity());
    const auto begin = rows_.begin();
    // Erasing and then appending blank slots keeps the capacity fixed. For example, with capacity
    // 10, first 8 and count 5, end clamps to 10, so two slots go and two blank ones are added.
    rows_.erase(begin + first, begin + end);
    rows_.resize(rows_.size() + static_cast<std::size_t>(end - first), blank_);
}

RowTexts rowTexts(const StringGrid& table, int row) {
    RowTexts texts;
    for (int c = 0; c < table.colCount(); ++c)
        texts.push_back(table.cell(row, c));
    return texts;
}

bool allEmpty(const RowTexts& texts, int columns) {
    for (int c = 0; c < columns && c < static_cast<int>(texts.size()); ++c)
        if (!texts[static_cast<std::size_t>(c)].empty()) return false;
    return true;
}

void removeEditedRows(StringGrid& table, EditBook& book, int first, int count, int minRows) {
    const int rows = table.rowCount();
    if (first < 0 || first >= rows || count <= 0) return;
    // With 5 rows, first 3 and count 4, count becomes 2, the rows left below first.
    count = std::min(count, rows - first);
    for (int r = first + count; r < rows; ++r)
        for (int c = 0; c < table.colCount(); ++c)
            table.setCell(r - count, c, table.cell(r, c));
    // Blanks the tail whose texts were copied up; rows kept only by minRows stay empty.
    table.clearRows(rows - count);
    table.setRowCount(std::max(rows - count, minRows));
    book.removeRows(first, count);
}

void dropEmptyRows(StringGrid& table, EditBook& book, int firstRow, int keyColumns, int minRows) {
    // Walking bottom-up means removing row r never shifts a row that has not been visited yet.
    for (int r = table.rowCount() - 1; r >= firstRow; --r) {
        if (table.rowCount() <= minRows) break;
        if (allEmpty(book.committed(r), keyColumns) && allEmpty(book.edited(r), keyColumns) &&
            allEmpty(rowTexts(table, r), keyColumns))
            removeEditedRows(table, book, r, 1, minRows);
    }
}

void rebuildFromCommitted(StringGrid& table, const EditBook& book, int firstRow, int minRows) {
    table.clearRows(firstRow);
    int row = firstRow;
    // Stops at the first all-empty committed slot, so committed rows after such a gap are not
    // restored.
    while (row < book.capacity() && !allEmpty(book.committed(row), table.colCount()))
        ++row;
    table.setRowCount(std::max(row, minRows));
    for (int r = firstRow; r < row; ++r) {
        const RowTexts& texts = book.committed(r);
        for (int c = 0; c < table.colCount(); ++c)
            table.setCell(r, c, texts[static_cast<std::size_t>(c)]);
    }
}

std::string deleteQuestion(int count, const std::string& one, const std::string& few,
                           const std::string& many) {
    return cp("Вы действительно хотите удалить ") + integerText(count) + " " +
           pluralForm(count, one, few, many);
}

} // namespace kestrova
