/*
 * Checks how ruleDisplayRows renders a Rule record as the rules table's lines and how
 * appendRuleRows places those lines. The fixture writes criteria straight into the criteria table
 * and the criterion records, and it adds one word list. The renderer can then look up each
 * criterion's type and, for a verbal one, the word whose weight equals the value. Expected texts
 * are written in plain form and passed through cp before comparing.
 */
#include "model/base/codepage.h"
#include "model/editing/rule_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova;

namespace {

// The weight line or constraint line of every rule starts with this indent.
const std::string twentyBlanks(20, ' ');

// A numeric "Цена", a graphical "Экран" and a verbal "Поставщик" of the category "Риск".
class RuleTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        addCriterion("Цена", "Ч", "");
        addCriterion("Экран", "Г", "");
        addCriterion("Поставщик", "В", "Риск");
        ct& risk = task.ctList.emplace_front();
        risk.name = cp("Риск");
        // Pushed to the front, the words end up in reverse order of weight, from "Отсутствие" down
        // to "Опасный".
        for (auto [word, weight] : {std::pair{"Опасный", 0},
                                    {"Допустимый", 33},
                                    {"Минимальный", 67},
                                    {"Отсутствие", 100}})
            risk.words.push_front({cp(word), static_cast<std::uint8_t>(weight)});
    }

    void addCriterion(const char* name, const char* type, const char* category) {
        // When row 1's name cell is empty, the last row is reused rather than a new one added. On
        // a table of a header and one blank row, the first criterion lands in row 1 and the next
        // ones in new rows 2 and 3.
        const int row = task.criteria.rowCount() - (task.criteria.cell(1, 0).empty() ? 1 : 0);
        task.criteria.setRowCount(row + 1);
        task.criteria.setCell(row, critNameCol, cp(name));
        task.criteria.setCell(row, critTypeCol, cp(type));
        task.criteria.setCell(row, critWeightCol, "10");
        // The record's category, not the table, decides which word list a verbal value is read
        // from.
        crit& record = task.critList.emplace_front();
        record.name = cp(name);
        record.category = cp(category);
    }

    static Rule simple(const char* criterion, const char* requirement, const char* comparison,
                       double value, int weight) {
        Rule rule;
        rule.name = cp("Правило");
        rule.criterion = cp(criterion);
        rule.requirement = cp(requirement);
        rule.comparison = cp(comparison);
        rule.value = value;
        rule.weight = weight;
        return rule;
    }

    // Adds a condition to a copy of the then-part, giving a rule that renders on "Если" and "То"
    // lines.
    static Rule production(const char* ifCriterion, const char* ifComparison, double ifValue,
                           Rule thenPart) {
        thenPart.ifCriterion = cp(ifCriterion);
        thenPart.ifComparison = cp(ifComparison);
        thenPart.ifValue = ifValue;
        return thenPart;
    }

    static std::vector<std::string> cpRows(std::initializer_list<const char*> rows) {
        std::vector<std::string> converted;
        for (const char* row : rows)
            converted.push_back(cp(row));
        return converted;
    }

    Task task;
};

TEST_F(RuleTextTest, RowsReadAsTheRulesTableShowsThem) {
    struct Case {
        const char* what;
        Rule rule;
        std::vector<std::string> rows;
    };
    // With ';' as the separator, 1499.75 prints as 1499;75. The requirements "Должен быть" and "Не
    // должен быть" print the constraint note whatever the weight. Graphical values get a percent
    // sign. A verbal value without a word of that weight, or a criterion absent from the table,
    // prints as a plain number.
    const std::vector<Case> cases = {
        {"weighted simple rule on a numeric criterion",
         simple("Цена", "Желательно", "Меньше", 1500, 40),
         cpRows({"Цена Желательно Меньше 1500", "                    (Вес = 40)"})},
        {"fractional value with the decimal separator",
         simple("Цена", "Нежелательно", "Больше", 1499.75, 5),
         cpRows({"Цена Нежелательно Больше 1499;75", "                    (Вес = 5)"})},
        {"constraint simple rule keeps its old weight out of the text",
         simple("Цена", "Должен быть", "Не больше", 2000, 35),
         cpRows(
             {"Цена Должен быть Не больше 2000", "                    (Правило - ограничение)"})},
        {"graphical value of 0 reads 0%", simple("Экран", "Не должен быть", "Равен", 0, 0),
         cpRows({"Экран Не должен быть Равен 0%", "                    (Правило - ограничение)"})},
        {"verbal value reads as the word of that weight",
         simple("Поставщик", "Нежелательно", "Равен", 33, 20),
         cpRows({"Поставщик Нежелательно Равен Допустимый", "                    (Вес = 20)"})},
        {"production rule ending in a graphical value",
         production("Цена", "Больше", 1500, simple("Экран", "Желательно", "Не меньше", 70, 25)),
         cpRows({"Если Цена Больше 1500", "То Экран Желательно Не меньше 70%",
                 "                    (Вес = 25)"})},
        {"production constraint with a verbal condition",
         production("Поставщик", "Не больше", 0, simple("Цена", "Должен быть", "Меньше", 900, 0)),
         cpRows({"Если Поставщик Не больше Опасный", "То Цена Должен быть Меньше 900",
                 "                    (Правило - ограничение)"})},
        {"verbal value with no word of that weight falls back to the number",
         simple("Поставщик", "Желательно", "Равен", 50, 10),
         cpRows({"Поставщик Желательно Равен 50", "                    (Вес = 10)"})},
        {"criterion missing from the table reads as a number",
         simple("Вес", "Желательно", "Меньше", 2.5, 10),
         cpRows({"Вес Желательно Меньше 2;5", "                    (Вес = 10)"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ruleDisplayRows(task, c.rule, ';'), c.rows) << c.what;
    // The note's bracket sits at column 20, right after the indent.
    EXPECT_EQ(ruleDisplayRows(task, cases[2].rule, ';')[1].find('('), 20u);
}

TEST_F(RuleTextTest, VerbalWordFollowsTheCategoryOfTheCriterionRecord) {
    // critList.front() is "Поставщик", the last record SetUp added.
    task.critList.front().category.clear(); // "Поставщик" lost its category
    EXPECT_EQ(ruleDisplayRows(task, simple("Поставщик", "Желательно", "Равен", 67, 10), ',')[0],
              cp("Поставщик Желательно Равен 67"));
}

TEST_F(RuleTextTest, FirstRuleReshapesTheEmptyTableAndLaterRulesFollow) {
    const Rule first =
        production("Цена", "Больше", 1500, simple("Экран", "Желательно", "Равен", 70, 25));
    // The empty table has room for two rule lines, so a three-line production rule grows it to
    // four rows including the header.
    EXPECT_EQ(appendRuleRows(task, first, ','), 1);
    EXPECT_EQ(task.rules.rowCount(), 4);

    Rule second = simple("Цена", "Должен быть", "Меньше", 3000, 0);
    second.name = "R2";
    // The next rule starts right after the first one, at row 4.
    EXPECT_EQ(appendRuleRows(task, second, ','), 4);
    ASSERT_EQ(task.rules.rowCount(), 6);

    const std::vector<std::string> names = {cp("Правило"), "", "", "R2", ""};
    const std::vector<std::string> texts = {
        cp("Если Цена Больше 1500"), cp("То Экран Желательно Равен 70%"),
        twentyBlanks + cp("(Вес = 25)"), cp("Цена Должен быть Меньше 3000"),
        twentyBlanks + cp("(Правило - ограничение)")};
    for (int row = 1; row < 6; ++row) {
        EXPECT_EQ(task.rules.cell(row, 0), names[row - 1]) << row;
        EXPECT_EQ(task.rules.cell(row, 1), texts[row - 1]) << row;
    }
    EXPECT_EQ(task.rules.cell(0, 1), cp("Правило")); // the header stays
}

TEST_F(RuleTextTest, SimpleFirstRuleKeepsTheEmptyTableShape) {
    EXPECT_EQ(appendRuleRows(task, simple("Цена", "Желательно", "Меньше", 1500, 40), ','), 1);
    // A two-line rule fits the empty table, so the row count stays at three.
    EXPECT_EQ(task.rules.rowCount(), 3);
    EXPECT_TRUE(hasRules(task));
}

} // namespace
