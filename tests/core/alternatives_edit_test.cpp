/*
 * Tests the editing helpers for a task's alternatives and tables: the name check on a one-column
 * grid, renaming and removing an alternative's cells across every criterion, the plural form in
 * the delete question, and the row bookkeeping that EditBook keeps beside a StringGrid. Every
 * literal is written in UTF-8 and passed through cp before it reaches the code or a comparison, so
 * grid cells and expected messages are in the same encoding as task data. The table tests pair
 * each grid with a book loaded from it, then check that the grid and the book stay in step as rows
 * go.
 */
#include "model/base/codepage.h"
#include "model/editing/alternatives_edit.h"
#include "model/editing/table_edit.h"
#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::TaskBuilder;

namespace {

// Makes a one-column grid with one row for each name, in the order given, each converted with cp.
StringGrid column(std::initializer_list<const char*> utf8Names) {
    StringGrid grid(static_cast<int>(utf8Names.size()), 1);
    int row = 0;
    for (const char* name : utf8Names)
        grid.setCell(row++, 0, cp(name));
    return grid;
}

// Returns each named alternative's value in c, in the order given. A name with no cell gives -99,
// so a lost cell fails the comparison instead of being skipped.
std::vector<double> valuesByName(const crit& c, std::initializer_list<const char*> utf8Names) {
    std::vector<double> values;
    for (const char* name : utf8Names) {
        const alt* cell = findCell(c, cp(name));
        values.push_back(cell ? cell->value : -99);
    }
    return values;
}

} // namespace

// Each duplicate and empty case reports the row of the first offending name. The duplicate "Стол"
// at row 1 is reported, not "стол" at row 2. A clean grid reports row 0 and an empty message. The
// empty-name message carries a "\r" line break.
TEST(AlternativesEdit, NamesAreRefusedWhenEmptyOrDuplicatedAfterFolding) {
    using P = AlternativeNamesCheck::Problem;
    struct Case {
        StringGrid names;
        P problem;
        int row;
        const char* message;
    };
    const Case cases[] = {
        {column({"Стол", "Стул"}), P::None, 0, ""},
        {column({"Стол", "", "Стул"}), P::EmptyName, 1,
         "Необходимо удалить альтернативу\rлибо ввести название"},
        {column({"Шкаф", "Стол", "стол"}), P::Duplicate, 1, "Альтернатива дублируется"},
        {column({"Ёлка", "ёлка"}), P::None, 0, ""}, // Ё is not folded
    };
    for (const Case& c : cases) {
        const AlternativeNamesCheck check = checkAlternativeNames(c.names);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.row, c.row);
        EXPECT_EQ(check.message, cp(c.message));
    }
}

// The swap and the third rename go in one call and all act on the old names. Стул ends with Стол's
// old values (10 and 1), Стол with Стул's (20 and 2), and Полка with Шкаф's (30 and 3).
TEST(AlternativesEdit, RenamesKeepEveryValueWithItsAlternativeEvenWhenNamesAreExchanged) {
    TaskBuilder builder;
    builder.alternatives({"Стол", "Стул", "Шкаф"})
        .criterion("Цена", "Ч", "50", {10, 20, 30})
        .criterion("Вид", "Г", "50", {1, 2, 3});
    Task& task = builder.task();
    renameAlternativeCells(
        task, {{cp("Стол"), cp("Стул")}, {cp("Стул"), cp("Стол")}, {cp("Шкаф"), cp("Полка")}});
    for (const crit& c : task.critList) {
        const double base = c.name == cp("Цена") ? 10 : 1;
        EXPECT_EQ(valuesByName(c, {"Стул", "Стол", "Полка"}),
                  (std::vector<double>{base, 2 * base, 3 * base}));
    }
}

// After the removal each criterion keeps exactly one cell and none named Стол. Rule R1 on Цена is
// still in the task.
TEST(AlternativesEdit, RemovingAnAlternativeTakesItsCellsAndLeavesTheRules) {
    TaskBuilder builder;
    builder.alternatives({"Стол", "Стул"})
        .criterion("Цена", "Ч", "50", {10, 20})
        .criterion("Вид", "Г", "50", {1, 2})
        .rule("R1", "Цена", "Желательно", "Больше", 5, 10);
    Task& task = builder.task();
    removeAlternativeCells(task, cp("Стол"));
    for (const crit& c : task.critList) {
        EXPECT_EQ(std::distance(c.alts.begin(), c.alts.end()), 1);
        EXPECT_EQ(findCell(c, cp("Стол")), nullptr);
    }
    EXPECT_FALSE(task.ruleList.empty());
}

// The form follows the count's last digits: 1 and 21 take "альтернативу", 2 and 22 take
// "альтернативы", and 5 takes "альтернатив". 11 also takes "альтернатив", although it ends in 1.
TEST(AlternativesEdit, DeleteQuestionTakesThePluralOfTheCount) {
    const std::pair<int, const char*> cases[] = {{1, "альтернативу"},  {2, "альтернативы"},
                                                 {5, "альтернатив"},   {11, "альтернатив"},
                                                 {21, "альтернативу"}, {22, "альтернативы"}};
    for (const auto& [count, noun] : cases)
        EXPECT_EQ(deleteAlternativesQuestion(count),
                  cp("Вы действительно хотите удалить ") + std::to_string(count) + " " + cp(noun));
}

// Row 2 is edited to "B2" and marked as changed. Dropping the empty rows 1 and 3 moves B up to row
// 1, and its changed flag and edited text move with it. Removing both remaining rows leaves a
// single empty row and no changes. A grid whose rows are all empty is also cut down to one row.
TEST(TableEdit, EmptyRowsGoAndDeletedRowsTakeTheirBookkeepingAlong) {
    StringGrid table = column({"A", "", "B", ""});
    EditBook book(255, 1);
    book.load(table, 0);
    book.setEdited(2, 0, "B2");
    book.check(2);
    dropEmptyRows(table, book, 0, 1, 1);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cell(1, 0), "B");
    EXPECT_TRUE(book.changed(1));
    EXPECT_EQ(book.edited(1)[0], "B2");

    removeEditedRows(table, book, 0, 2, 1); // deleting every row leaves one empty row
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.cell(0, 0), "");
    EXPECT_FALSE(book.anyChanged());

    StringGrid empties = column({"", "", ""});
    EditBook emptyBook(255, 1);
    emptyBook.load(empties, 0);
    dropEmptyRows(empties, emptyBook, 0, 1, 1);
    EXPECT_EQ(empties.rowCount(), 1);
}

// The cell edit goes to the grid only, not to the book. The rebuild restores "A3" from the
// committed copy and keeps all 255 rows, the book's full capacity.
TEST(TableEdit, RebuildingFromCommittedDropsUnappliedRowsAndKeepsAll255) {
    StringGrid table(255, 1);
    for (int r = 0; r < 255; ++r)
        table.setCell(r, 0, "A" + std::to_string(r));
    EditBook book(255, 1);
    book.load(table, 0);
    table.setCell(3, 0, "edited");
    rebuildFromCommitted(table, book, 0, 1);
    EXPECT_EQ(table.rowCount(), 255);
    EXPECT_EQ(table.cell(3, 0), "A3");

    // Row 2 is added to the grid after the load, so the book never committed it, and the rebuild
    // drops it, leaving 2 rows.
    StringGrid fresh = column({"A", "B"});
    EditBook freshBook(255, 1);
    freshBook.load(fresh, 0);
    fresh.setRowCount(3);
    fresh.setCell(2, 0, "new");
    rebuildFromCommitted(fresh, freshBook, 0, 1);
    EXPECT_EQ(fresh.rowCount(), 2);
}
