/*
 * Checks the category editor's logic end to end. It covers the typing checks for a weight or a
 * word, the save checks with the field or grid cell each one points at, and the building of a
 * category from grid rows. It also covers storing, renaming and erasing categories in a
 * Dictionary, and what renaming or removing a category does to a task whose criteria use it. The
 * helpers rowsOf and wordsOf build the input rows and flatten a stored category into "word=weight"
 * strings, so one EXPECT_EQ checks both the values and their order.
 */
#include "dictionary/category_edit.h"
#include "model/base/codepage.h"
#include "model/editing/rule_text.h"
#include "model/editing/rules_table.h"

#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::TaskBuilder;

namespace {

// Only the word goes through cp; the weight stays raw text, so cases such as "1x5" reach the save
// check unparsed.
std::vector<WordRow> rowsOf(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<WordRow> out;
    for (auto [word, weight] : rows)
        out.push_back({cp(word), weight});
    return out;
}

// Walks the words in their stored order, so a comparison also checks the order categoryFromRows or
// storeCategory left them in. The words stay in the model's code page.
std::vector<std::string> wordsOf(const ct& category) {
    std::vector<std::string> out;
    for (const W& w : category.words)
        out.push_back(w.word + "=" + std::to_string(w.weight));
    return out;
}

} // namespace

// The non-digit check comes before the range check. A 14-digit value still gets the range message
// rather than failing to convert. An empty field and exactly 100 give no message. A star is
// refused at the end of a word, as in "abc*", but passes in the middle, as in "a*b".
TEST(CategoryEdit, TypingRefusesNonDigitsWeightsAbove100AndAStarInAWord) {
    EXPECT_EQ(weightTypingMessage("5a"), cp("Вы можете вводить только цифры"));
    EXPECT_EQ(weightTypingMessage("101"), cp("Вес критерия должен быть 0-100"));
    EXPECT_EQ(weightTypingMessage("99999999999999"), cp("Вес критерия должен быть 0-100"));
    EXPECT_FALSE(weightTypingMessage("100"));
    EXPECT_FALSE(weightTypingMessage(""));
    EXPECT_EQ(wordTypingMessage("abc*"), cp("Вы не можете использовать * в названии"));
    EXPECT_FALSE(wordTypingMessage("a*b"));
}

TEST(CategoryEdit, SaveChecksRunInTheirOrder) {
    Dictionary dictionary = builtInDictionary();
    struct Case {
        const char* what;
        const char* name;
        std::vector<WordRow> rows;
        CategorySaveCheck::Focus focus;
        const char* message;
        int row;
        int col;
    };
    using F = CategorySaveCheck::Focus;
    // Each case trips only the first check that fails. For "weight missing after blank rows", the
    // leading blank row is dropped before the position is reported, so b's empty weight is at row
    // 1, column 1 rather than row 2. A duplicate word points at its first occurrence (row 0, col
    // 0). A duplicate weight points at its first holder, b at row 1, col 1.
    const std::vector<Case> cases{
        {"no name", "", rowsOf({{"a", "1"}}), F::Name, "Вы должны ввести название категории", 0, 0},
        {"weight missing after blank rows", "X", rowsOf({{"", ""}, {"a", "1"}, {"b", ""}}), F::Grid,
         "Вы должны ввести все слова и веса", 1, 1},
        {"word missing", "X", rowsOf({{"", "5"}}), F::Grid, "Вы должны ввести все слова и веса", 0,
         0},
        {"single blank row", "X", rowsOf({{"", ""}, {"", ""}}), F::Grid,
         "Вы должны ввести хотя бы одно слово", 0, 0},
        {"pasted weight", "X", rowsOf({{"a", "1x5"}}), F::Grid, "Вы можете вводить только цифры", 0,
         1},
        {"name of another category up to case", "да/НЕТ", rowsOf({{"a", "1"}}), F::Name,
         "Категория с таким названием уже существует", 0, 0},
        {"same word", "X", rowsOf({{"a", "1"}, {"b", "2"}, {"a", "3"}}), F::Grid,
         "Значение дублируется", 0, 0},
        {"same weight", "X", rowsOf({{"a", "1"}, {"b", "2"}, {"c", "2"}}), F::Grid,
         "Значение дублируется", 1, 1},
    };
    for (Case c : cases) {
        // nullptr means no category is under edit, so the name is compared against every category
        // in the dictionary.
        const CategorySaveCheck check = checkCategorySave(dictionary, cp(c.name), c.rows, nullptr);
        EXPECT_EQ(check.focus, c.focus) << c.what;
        EXPECT_EQ(check.message, cp(c.message)) << c.what;
        EXPECT_EQ(check.row, c.row) << c.what;
        EXPECT_EQ(check.col, c.col) << c.what;
    }
}

// Passing the category under edit lets its own name pass in another case. The weights "50" and
// "050" are not taken as duplicates here, although both are stored as 50.
TEST(CategoryEdit, AcceptsTheOwnNameInOtherCaseAndWeightsDifferingOnlyInText) {
    Dictionary dictionary = builtInDictionary();
    const ct* risk = nullptr;
    for (const ct& c : dictionary)
        if (c.name == cp("Риск")) risk = &c;
    // The rows go by reference: the save check drops the blank middle row, which the size check
    // right after it confirms.
    std::vector<WordRow> rows = rowsOf({{"a", "50"}, {"", ""}, {"b", "050"}});
    EXPECT_TRUE(checkCategorySave(dictionary, cp("РИСК"), rows, risk).ok());
    EXPECT_EQ(rows.size(), 2u); // the blank row went
    const ct saved = categoryFromRows("N", rows);
    EXPECT_EQ(wordsOf(saved), (std::vector<std::string>{"b=50", "a=50"}));
}

// A non-null target is replaced in place: the list still holds one entry, now renamed, with its
// words ordered heaviest first (hi=9 before lo=1).
TEST(CategoryEdit, StoringRenamesTheCategoryUnderEditOrAddsANewOneSorted) {
    Dictionary dictionary;
    dictionary.push_front({"Old", {}});
    ct* old = &dictionary.front();
    storeCategory(dictionary, old, categoryFromRows("New", rowsOf({{"lo", "1"}, {"hi", "9"}})));
    ASSERT_EQ(std::distance(dictionary.begin(), dictionary.end()), 1);
    EXPECT_EQ(dictionary.front().name, "New");
    EXPECT_EQ(wordsOf(dictionary.front()), (std::vector<std::string>{"hi=9", "lo=1"}));

    // With nullptr the category is added as a new entry; here it lands at the front. eraseCategory
    // reports true for an entry it found, and holdsCategory is false for nullptr.
    storeCategory(dictionary, nullptr, categoryFromRows("Other", rowsOf({{"x", "3"}})));
    EXPECT_EQ(dictionary.front().name, "Other");
    EXPECT_TRUE(eraseCategory(dictionary, &dictionary.front()));
    EXPECT_FALSE(holdsCategory(dictionary, nullptr));
    EXPECT_EQ(dictionary.front().name, "New");
}

// Поставщик is the only criterion using Риск, since it is the one given the category argument. The
// four rules cover every way a rule can touch it: not at all (keep), as its criterion (then), as
// its if-criterion (if), and as a record with no display rows (rowless).
TEST(CategoryEdit, ChangingAUsedCategoryWipesValuesAndDeletesTheCriterionsRules) {
    TaskBuilder builder;
    builder.alternatives({"A", "B"})
        .criterion("Цена", "Ч", "10", {1, 2})
        .criterion("Поставщик", "В", "10", {33, 100}, 100, 0, "Риск");
    Task& task = builder.task();
    auto addRule = [&](const char* name, const char* criterion, const char* ifCriterion,
                       bool withRows = true) {
        Rule& rule = task.ruleList.emplace_front();
        rule.name = name;
        rule.criterion = cp(criterion);
        rule.ifCriterion = cp(ifCriterion);
        rule.requirement = cp("Желательно");
        if (withRows) appendRuleRows(task, rule, ',');
    };
    addRule("keep", "Цена", "");
    addRule("then", "Поставщик", "");
    addRule("if", "Цена", "Поставщик");
    // rowless still counts among the three rules removed below, so the count comes from the rule
    // list, not from the rules table.
    addRule("rowless", "Поставщик", "", false); // a record the rules table shows no row for

    EXPECT_TRUE(categoryInUse(task, cp("Риск")));
    // Renaming the category wipes the values of the criteria that use it, setting every cell to
    // -1, and deletes every rule on those criteria. Only keep survives, in both the list and row 1
    // of the rules table.
    const ModelChange change = changeCategoryInModel(task, cp("Риск"), cp("Угроза"));
    EXPECT_EQ(change.criteria, 1);
    EXPECT_EQ(change.rules, 3);
    const crit& supplier = *findCriterion(task, cp("Поставщик"));
    EXPECT_EQ(supplier.category, cp("Угроза"));
    for (const alt& cell : supplier.alts)
        EXPECT_EQ(cell.value, -1);
    EXPECT_EQ(ruleCount(task), 1);
    EXPECT_EQ(task.rules.cell(1, 0), "keep");
    ASSERT_EQ(std::distance(task.ruleList.begin(), task.ruleList.end()), 1);
    EXPECT_EQ(task.ruleList.front().name, "keep");
    EXPECT_EQ(findCriterion(task, cp("Цена"))->alts.front().value, 2); // others keep values

    // The return value lists the names of the criteria whose category was cleared; afterwards no
    // criterion uses the old name.
    const auto cleared = removeCategoryFromModel(task, cp("Угроза"));
    EXPECT_EQ(cleared, std::vector<std::string>{cp("Поставщик")});
    EXPECT_TRUE(supplier.category.empty());
    EXPECT_FALSE(categoryInUse(task, cp("Угроза")));
}
