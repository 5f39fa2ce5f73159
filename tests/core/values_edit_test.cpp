/*
 * Tests the value-editing helpers on small tasks: making a cell for each alternative, the bar
 * scale, range tests and narrowing a range, looking up verbal words in categories, and what a
 * category change does to values and rules. Criteria come either from TaskBuilder or are built
 * directly and read back with findCell, so the tests fix both what each helper returns and how it
 * changes the crit it is given.
 */
#include "model/base/codepage.h"
#include "model/editing/values_edit.h"
#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::TaskBuilder;

namespace {

// Keeps the words in the order given, since each insert_after goes behind the previous one where
// push_front would reverse them. Weights are narrowed to std::uint8_t, so they must fit 0 to 255.
ct category(const char* utf8Name, std::initializer_list<std::pair<const char*, int>> words) {
    ct c{cp(utf8Name), {}};
    auto tail = c.words.before_begin();
    for (const auto& [word, weight] : words)
        tail = c.words.insert_after(tail, W{cp(word), static_cast<std::uint8_t>(weight)});
    return c;
}

} // namespace

TEST(ValuesEdit, CellsAreMadeOnceForEveryAlternativeWithTheirInitialValue) {
    TaskBuilder builder;
    builder.alternatives({"A", "B", "C"}).criterion("Цена", "Ч", "", {});
    Task& task = builder.task();
    crit& price = task.critList.front();
    // With worst at 7, each new numeric cell must start at 7, and a second call must still leave
    // three cells.
    price.worst = 7;
    ensureCells(task, price, typeNumeric);
    ensureCells(task, price, typeNumeric);
    ASSERT_EQ(std::distance(price.alts.begin(), price.alts.end()), 3);
    EXPECT_EQ(price.alts.front().name, "C"); // new cells go to the front
    for (const alt& cell : price.alts)
        EXPECT_EQ(cell.value, 7);

    // Built outside the task with only B's cell, at 40. ensureCells must add A at -1 for a
    // graphical criterion and leave B as it was.
    crit look{"", "Вид", 100, 0, {}};
    look.alts.push_front({{}, {}, "B", 40, 0});
    ensureCells(task, look, typeGraphical);
    EXPECT_EQ(findCell(look, "A")->value, -1);
    EXPECT_EQ(findCell(look, "B")->value, 40);
}

// barPosition rounds to a whole number and clamps to 0..100: -1 gives 0, 49.6 gives 50 and 250
// gives 100.
TEST(ValuesEdit, BarPositionIsHeldWithinTheScale) {
    EXPECT_EQ(barPosition(-1), 0);
    EXPECT_EQ(barPosition(49.6), 50);
    EXPECT_EQ(barPosition(250), 100);
}

TEST(ValuesEdit, RangeAdmitsEitherDirectionAndSendsOutsideValuesToTheLeastDesirable) {
    EXPECT_TRUE(inRange(55, 10, 100));
    EXPECT_FALSE(inRange(5, 10, 100));
    // The bounds may come in either order and are inclusive. Equal bounds admit only that exact
    // value.
    EXPECT_TRUE(inRange(0, 100, 0));
    EXPECT_TRUE(inRange(100, 100, 0));
    EXPECT_FALSE(inRange(150, 100, 0));
    EXPECT_TRUE(inRange(5, 5, 5));
    EXPECT_FALSE(inRange(5.00001, 5, 5));

    crit c{"", "Цена", 100, 0, {}};
    // push_front reverses the loop, so the cells run 90, 50, 10. Narrowing to 80..0 leaves only 90
    // outside, and it goes to the new worst bound, 0.
    for (double v : {10.0, 50.0, 90.0})
        c.alts.push_front({{}, {}, std::to_string(v), v, 0});
    EXPECT_FALSE(anyCellOutside(c, 200, -5)); // widening never asks
    EXPECT_TRUE(anyCellOutside(c, 80, 0));
    setRange(c, 80, 0);
    std::vector<double> values;
    for (const alt& cell : c.alts)
        values.push_back(cell.value);
    EXPECT_EQ(values, (std::vector<double>{0, 50, 10})); // 90 goes to 0, not to 80
    EXPECT_EQ(c.best, 80);
    EXPECT_EQ(c.worst, 0);
}

// verbalWord takes the first word, in category order, with exactly that weight, so 50 gives Может
// быть rather than Пожалуй. A weight with no word and an unknown category both give an empty
// string.
TEST(ValuesEdit, VerbalWordIsTheFirstWordOfThatWeight) {
    TaskBuilder builder;
    builder.alternatives({"A"}).criterion("Цвет", "В", "", {}, 100, 0, "Да/Нет");
    Task& task = builder.task();
    task.ctList.push_front(
        category("Да/Нет", {{"Да", 100}, {"Может быть", 50}, {"Пожалуй", 50}, {"Нет", 0}}));
    const crit& c = task.critList.front();
    EXPECT_EQ(verbalWord(task, c, 50), cp("Может быть"));
    EXPECT_EQ(verbalWord(task, c, -1), "");
    EXPECT_EQ(verbalWord(task, c, 70), "");
    crit unknown = c;
    unknown.category = "nothing";
    EXPECT_EQ(verbalWord(task, unknown, 50), "");
    EXPECT_EQ(wordWeight(task.ctList.front(), cp("Может быть")), 50);
    EXPECT_EQ(markedWordIndex(task.ctList.front()), 0);
    EXPECT_EQ(markedWordIndex(category("x", {{"a", 10}, {"b", 30}, {"c", 20}})), 2);
}

// Neither a first choice nor repeating the same category asks; both return 0 and keep the values.
// Switching asks and returns 1, sets every cell to -1 and deletes R1, the rule on this criterion,
// while R2 on Цена survives.
TEST(ValuesEdit, ChangingTheCategoryResetsValuesAndDeletesRulesButAFirstChoiceDoesNot) {
    TaskBuilder builder;
    builder.alternatives({"A", "B"})
        .criterion("Цвет", "В", "", {100, 50})
        .criterion("Цена", "Ч", "", {1, 2})
        .rule("R1", "Цвет", "Желательно", "Равен", 50, 10)
        .rule("R2", "Цена", "Желательно", "Больше", 1, 10);
    Task& task = builder.task();
    crit& colour = *findCriterion(task, cp("Цвет"));

    EXPECT_FALSE(categoryChangeAsks(colour, "first"));
    EXPECT_EQ(chooseCategory(task, colour, "first"), 0);
    EXPECT_EQ(findCell(colour, "A")->value, 100);

    EXPECT_FALSE(categoryChangeAsks(colour, "first"));
    EXPECT_TRUE(categoryChangeAsks(colour, "second"));
    EXPECT_EQ(chooseCategory(task, colour, "second"), 1);
    EXPECT_EQ(colour.category, "second");
    for (const alt& cell : colour.alts)
        EXPECT_EQ(cell.value, -1);
    ASSERT_EQ(std::distance(task.ruleList.begin(), task.ruleList.end()), 1);
    EXPECT_EQ(task.ruleList.front().name, "R2");
}
