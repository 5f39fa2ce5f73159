// Names the task file cannot hold: every editor's name check refuses a marker line of the task
// text with one message, and the refusal covers exactly the lines the reader stops at.
#include "dictionary/category_edit.h"
#include "model/base/codepage.h"
#include "model/editing/alternatives_edit.h"
#include "model/editing/criteria_edit.h"
#include "model/editing/rule_edit.h"
#include "storage/task_text.h"

#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

std::string reserved(const std::string& name) {
    return cp("Название «") + name + cp("» зарезервировано для формата файла задачи");
}

} // namespace

TEST(ReservedNames, EveryEditorRefusesEachMarkerLineWithOneMessage) {
    ASSERT_EQ(taskFileMarkers().size(), 8u);
    for (const std::string& name : taskFileMarkers()) {
        SCOPED_TRACE(toUtf8(name));
        EXPECT_EQ(reservedNameMessage(name), reserved(name));

        StringGrid alternatives(2, 1);
        alternatives.setCell(0, 0, cp("Стол"));
        alternatives.setCell(1, 0, name);
        const AlternativeNamesCheck alternative = checkAlternativeNames(alternatives);
        EXPECT_EQ(alternative.problem, AlternativeNamesCheck::Problem::Reserved);
        EXPECT_EQ(alternative.row, 1);
        EXPECT_EQ(alternative.message, reserved(name));

        Task task;
        task.criteria.setRowCount(2);
        task.criteria.setCell(1, critNameCol, name);
        task.criteria.setCell(1, critTypeCol, cp("Ч"));
        const CriterionRowCheck criterion = checkCriterionRow(task.criteria, 1);
        EXPECT_FALSE(criterion.ok);
        EXPECT_FALSE(criterion.warning);
        EXPECT_EQ(criterion.column, critNameCol);
        EXPECT_EQ(criterion.message, reserved(name));

        RuleInput rule;
        rule.name = name;
        const RuleCheck ruleCheck = checkRuleInput(task, rule, 0);
        EXPECT_EQ(ruleCheck.focus, RuleControl::Name);
        EXPECT_EQ(ruleCheck.message, reserved(name));

        Dictionary dictionary;
        std::vector<WordRow> rows{{"a", "1"}};
        const CategorySaveCheck category = checkCategorySave(dictionary, name, rows, nullptr);
        EXPECT_EQ(category.focus, CategorySaveCheck::Focus::Name);
        EXPECT_EQ(category.message, reserved(name));

        rows = {{"a", "1"}, {name, "2"}};
        const CategorySaveCheck word = checkCategorySave(dictionary, "X", rows, nullptr);
        EXPECT_EQ(word.focus, CategorySaveCheck::Focus::Grid);
        EXPECT_EQ(word.row, 1);
        EXPECT_EQ(word.col, 0);
        EXPECT_EQ(word.message, reserved(name));
    }
}

TEST(ReservedNames, OnlyExactMarkerLinesAreReserved) {
    for (const char* name : {"$$$-#-$$$ ", "---Конец Form2---", "$$$", "---конец Form5---"}) {
        SCOPED_TRACE(name);
        StringGrid alternatives(1, 1);
        alternatives.setCell(0, 0, cp(name));
        EXPECT_EQ(checkAlternativeNames(alternatives).problem,
                  AlternativeNamesCheck::Problem::None);
    }
}

TEST(ReservedNames, AWordEndingADictionaryBlockIsRefused) {
    Dictionary dictionary;
    std::vector<WordRow> rows{{"###---###", "1"}};
    const CategorySaveCheck check = checkCategorySave(dictionary, "X", rows, nullptr);
    EXPECT_EQ(check.focus, CategorySaveCheck::Focus::Grid);
    EXPECT_EQ(check.message, cp("Название «###---###» зарезервировано для формата файла словаря"));
}

// Why the names are refused: a task that holds one as an alternative, criterion, category,
// word and rule does not come back from its own text as it was written, while any other name
// does (every list holds one record, so reading does not reorder them).
TEST(ReservedNames, ATaskWithAMarkerNameDoesNotSurviveSaveAndOpen) {
    // The matrix marker closes a section of cells only, so no name can end it early; it is
    // reserved all the same, like every marker line.
    std::vector<std::string> names;
    for (const std::string& name : taskFileMarkers())
        if (name != marker::matrixEnd) names.push_back(name);
    names.push_back(cp("Стол"));
    for (const std::string& name : names) {
        SCOPED_TRACE(toUtf8(name));
        kestrova::testing::TaskBuilder builder;
        builder.alternatives({"A"})
            .criterion("Цена", "В", "50", {1})
            .rule("R", "Цена", "Желательно", "Больше", 1, 10);
        Task task = builder.task();
        task.alternatives.setCell(0, 0, name);
        task.critList.front().alts.front().name = name;
        task.critList.front().name = name;
        task.critList.front().category = name;
        task.criteria.setCell(1, critNameCol, name);
        task.ruleList.front().name = name;
        task.rules.setCell(1, 0, name);
        ct& category = task.ctList.emplace_front();
        category.name = name;
        category.words.push_front({name, 1});

        const std::string text = WriteTaskText(task, ',');
        Task back;
        const Status read = ReadTaskText(text, back);
        const bool survives = read.ok() && WriteTaskText(back, ',') == text;
        EXPECT_EQ(survives, !isTaskFileMarker(name));
    }
}
