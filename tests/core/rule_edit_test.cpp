/*
 * Exercises the rule-editing helpers on one small task. checkRuleInput validates an edit form
 * control by control and reports the first failing control with its message. fillRule turns a
 * valid input into a Rule record, and appendRuleRows and writeRuleRows put a record's text into
 * the rules table, optionally with the words the form chose. The lookups behind the form's value
 * controls are checked too. Each test builds its own task from sampleTask and starts from one of
 * the two complete inputs, so a case differs from a passing input only in the fields it clears.
 */
#include "model/base/codepage.h"
#include "model/editing/rule_edit.h"
#include "model/editing/rule_text.h"

#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::TaskBuilder;

namespace {

// A numeric "Цена" (best 500, worst 2000), a graphical "Экран" and a verbal "Поставщик" of the
// category "Риск", with one weighted rule "R1" on "Цена".
Task sampleTask() {
    TaskBuilder builder;
    builder.alternatives({"A"})
        .criterion("Цена", "Ч", "10", {1000}, 500, 2000)
        .criterion("Экран", "Г", "10", {50})
        .criterion("Поставщик", "В", "10", {33}, 100, 0, "Риск")
        .rule("R1", "Цена", "Желательно", "Меньше", 1500, 40);
    Task task = builder.task();
    // The word list for "Риск" is added after the builder runs, and criterionCategory finds it
    // through the category name that "Поставщик" carries. Each word is pushed to the front, so the
    // list reads "Отсутствие", "Допустимый", "Опасный"; a later test relies on "Допустимый" being
    // second.
    ct& risk = task.ctList.emplace_front();
    risk.name = cp("Риск");
    for (auto [word, weight] : {std::pair{"Опасный", 0}, {"Допустимый", 33}, {"Отсутствие", 100}})
        risk.words.push_front({cp(word), static_cast<std::uint8_t>(weight)});
    return task;
}

// A weighted simple rule on the verbal criterion. The true flag shows the word box, so the word
// "Допустимый" (weight 33) supplies the value rather than the trailing 0. The weight 30.4 is
// stored as 30.
RuleInput completeSimple() {
    RuleInput input;
    input.name = "R2";
    input.first = {cp("Поставщик"), cp("Желательно"), cp("Равен"), true, cp("Допустимый"), 0};
    input.weight = 30.4;
    return input;
}

// A production rule with no weight set. Its condition needs no requirement, and its "Должен быть"
// then-part makes it a constraint.
RuleInput completeProduction() {
    RuleInput input;
    input.name = "P";
    input.production = true;
    input.first = {cp("Экран"), {}, cp("Больше"), false, std::nullopt, 70};
    input.then = {cp("Цена"), cp("Должен быть"), cp("Меньше"), false, std::nullopt, 900};
    return input;
}

} // namespace

TEST(RuleEdit, ChecksRunInTheirOrderWithTheirMessagesAndFocus) {
    const Task task = sampleTask();
    struct Case {
        const char* what;
        RuleInput input;
        RuleControl focus;
        const char* message;
    };
    std::vector<Case> cases;
    // input is taken by value because in is reassigned for the next case.
    auto add = [&](const char* what, RuleInput input, RuleControl focus, const char* message) {
        cases.push_back({what, std::move(input), focus, message});
    };
    // Every case clears the field it expects to fail and also a later one, so the reported focus
    // shows that the earlier check runs first. Here both the name and the criterion are empty, and
    // Name is reported.
    RuleInput in = completeSimple();
    in.name.clear();
    in.first.criterion.clear();
    add("empty name first", in, RuleControl::Name, "Необходимо ввести название правила");
    in = completeSimple();
    in.name = "R1";
    add("exact name of another rule", in, RuleControl::Name,
        "Правило с таким названием уже существует");
    in = completeSimple();
    in.first.criterion.clear();
    in.first.requirement.clear();
    add("criterion before requirement", in, RuleControl::Criterion, "Необходимо выбрать критерий");
    in = completeSimple();
    in.first.requirement.clear();
    in.first.comparison.clear();
    add("simple rule without requirement", in, RuleControl::Requirement,
        "Необходимо выбрать значение");
    in = completeSimple();
    in.first.comparison.clear();
    in.first.word.reset();
    add("comparison before word", in, RuleControl::Comparison, "Необходимо выбрать значение");
    in = completeSimple();
    in.first.word.reset();
    add("word missing", in, RuleControl::Word, "Необходимо выбрать значение");
    in = completeProduction();
    in.then.criterion.clear();
    add("then criterion", in, RuleControl::ThenCriterion, "Необходимо выбрать критерий");
    in = completeProduction();
    in.then.requirement.clear();
    add("then requirement", in, RuleControl::ThenRequirement, "Необходимо выбрать значение");
    in = completeProduction();
    in.then.comparison.clear();
    add("then comparison", in, RuleControl::ThenComparison, "Необходимо выбрать значение");
    in = completeProduction();
    // The then-part holds no word, so showing the word box leaves ThenWord empty.
    in.then.showsWords = true;
    add("then word", in, RuleControl::ThenWord, "Необходимо выбрать значение");

    for (const Case& c : cases) {
        // Row 0 is the header row, so the name check exempts no existing rule.
        const RuleCheck check = checkRuleInput(task, c.input, 0);
        EXPECT_EQ(check.focus, c.focus) << c.what;
        EXPECT_EQ(check.message, cp(c.message)) << c.what;
    }
    EXPECT_TRUE(checkRuleInput(task, completeSimple(), 0).ok());
    EXPECT_TRUE(checkRuleInput(task, completeProduction(), 0).ok());
}

TEST(RuleEdit, ARuleMayKeepItsOwnNameAndDifferOnlyInLetterCaseFromAnother) {
    const Task task = sampleTask();
    RuleInput input = completeSimple();
    input.name = "R1";
    EXPECT_TRUE(checkRuleInput(task, input, 1).ok()); // the rule under edit is R1 at row 1
    input.name = "r1";
    // Only an exact match is a duplicate: "r1" passes even with no rule exempted.
    EXPECT_TRUE(checkRuleInput(task, input, 0).ok());
}

TEST(RuleEdit, FillsARecordAndAConstraintKeepsItsFormerWeight) {
    const Task task = sampleTask();
    Rule rule;
    fillRule(task, completeSimple(), rule);
    EXPECT_EQ(rule.criterion, cp("Поставщик"));
    EXPECT_EQ(rule.value, 33); // the word's weight, not the word
    EXPECT_EQ(rule.weight, 30);
    EXPECT_TRUE(rule.ifCriterion.empty());

    // The same record is refilled, so each field the production input sets replaces the simple
    // rule's value.
    fillRule(task, completeProduction(), rule); // a constraint: the weight stays
    EXPECT_EQ(rule.weight, 30);
    EXPECT_EQ(rule.ifCriterion, cp("Экран"));
    EXPECT_EQ(rule.ifComparison, cp("Больше"));
    EXPECT_EQ(rule.ifValue, 70);
    EXPECT_EQ(rule.criterion, cp("Цена"));
    EXPECT_EQ(rule.requirement, cp("Должен быть"));
    EXPECT_EQ(rule.value, 900);
}

TEST(RuleEdit, RewritesAChangedRulesRowsInPlace) {
    Task task = sampleTask();
    Rule rule = task.ruleList.front(); // R1 already stands in rows 1 and 2
    Rule other;
    other.name = "B";
    other.criterion = cp("Экран");
    other.requirement = cp("Желательно");
    other.comparison = cp("Равен");
    other.weight = 5;
    // B is appended after R1 and takes rows 3 and 4, which leaves R1 in rows 1 and 2.
    appendRuleRows(task, other, ',');
    rule.requirement = cp("Должен быть");
    rule.name = "R9";
    writeRuleRows(task, 1, rule, ',');
    EXPECT_EQ(task.rules.cell(1, 0), "R9");
    EXPECT_EQ(task.rules.cell(1, 1), cp("Цена Должен быть Меньше 1500"));
    // Requiring "Должен быть" turns the weight line into the constraint note, indented by twenty
    // blanks.
    EXPECT_EQ(task.rules.cell(2, 1), std::string(20, ' ') + cp("(Правило - ограничение)"));
    EXPECT_EQ(task.rules.cell(3, 0), "B"); // the next rule is untouched
    // Five rows means the header plus two rows for each rule, so rewriting R1 left the row count
    // as it was.
    EXPECT_EQ(task.rules.rowCount(), 5);
}

// The record stores only the weight 33, which two words now share. The word the form chose must
// therefore travel through chosenWords to reach the table.
TEST(RuleEdit, TheDisplayRowsShowTheChosenWordOfTwoWithOneWeight) {
    Task task = sampleTask();
    // "Риск" now holds two words of weight 33: "Допустимый" first, then "Приемлемый".
    ct& risk = task.ctList.front();
    auto second = std::next(risk.words.begin());
    ASSERT_EQ(second->word, cp("Допустимый"));
    // Inserting after the second word places "Приемлемый" later in the list than "Допустимый".
    risk.words.insert_after(second, {cp("Приемлемый"), 33});

    RuleInput simple = completeSimple();
    simple.first.word = cp("Приемлемый");
    Rule rule = task.ruleList.front(); // R1, a simple rule in rows 1 and 2, changed
    fillRule(task, simple, rule);
    EXPECT_EQ(rule.value, 33);
    writeRuleRows(task, 1, rule, ',', chosenWords(simple));
    EXPECT_EQ(task.rules.cell(1, 1), cp("Поставщик Желательно Равен Приемлемый"));
    // Rows built from the record alone show the first word of that weight.
    EXPECT_EQ(ruleDisplayRows(task, rule, ',').front(),
              cp("Поставщик Желательно Равен Допустимый"));

    RuleInput production = completeProduction();
    production.first = {cp("Поставщик"), {}, cp("Равен"), true, cp("Приемлемый"), 0};
    production.then = {cp("Поставщик"), cp("Должен быть"), cp("Равен"), true, cp("Допустимый"), 0};
    Rule added;
    fillRule(task, production, added);
    // appendRuleRows returns the row where the added rule begins, and its condition and
    // consequence lines follow one another from there.
    const int first = appendRuleRows(task, added, ',', chosenWords(production));
    EXPECT_EQ(task.rules.cell(first, 1), cp("Если Поставщик Равен Приемлемый"));
    EXPECT_EQ(task.rules.cell(first + 1, 1), cp("То Поставщик Должен быть Равен Допустимый"));

    // A row that shows no word box has no chosen word, whatever its word field holds.
    production.then = {cp("Цена"), cp("Должен быть"), cp("Меньше"), false, cp("Приемлемый"), 900};
    EXPECT_FALSE(chosenWords(production).value);
    EXPECT_EQ(chosenWords(production).ifValue, cp("Приемлемый"));
}

TEST(RuleEdit, ValueControlsFollowTheCriterion) {
    Task task = sampleTask();
    const auto range = numberRange(task, cp("Цена"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->lower, 500);
    EXPECT_EQ(range->upper, 2000);
    // start is the upper end, which is the worst value given to the builder.
    EXPECT_EQ(range->start, 2000);
    EXPECT_FALSE(numberRange(task, cp("Нет такого")));
    EXPECT_EQ(criterionType(task, cp("Экран")), typeGraphical);
    // The type of an unknown criterion is '\0'.
    EXPECT_EQ(criterionType(task, cp("Нет такого")), '\0');

    const ct* category = criterionCategory(task, cp("Поставщик"));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(*wordWithWeight(*category, 100), cp("Отсутствие"));
    // Only an exact weight finds a word: no word of "Риск" weighs 50.
    EXPECT_EQ(wordWithWeight(*category, 50), nullptr);

    // Pointing the criterion at a category name with no record makes the category lookup and every
    // word weight unavailable.
    findCriterion(task, cp("Поставщик"))->category = cp("Удалённая");
    EXPECT_EQ(criterionCategory(task, cp("Поставщик")), nullptr);
    EXPECT_FALSE(weightOfWord(task, cp("Поставщик"), cp("Опасный")));
}
