/*
 * Tests the criteria editor's model logic. It covers the per-row checks on the criteria grid and
 * committing a single record (a rename flows into rules and their display rows, a type change
 * purges data, an empty old record adds a criterion). It also covers committing a range of rows
 * through an EditBook, deleting criteria and comparison-matrix rows, and the wording of messages.
 * taskWithRules is the shared fixture: with its rules added in the order R1, R2, R3, the
 * assertions read R1's display row at table row 1, R2's two rows at rows 3 and 4, and R3's at row
 * 6. The EditBook keeps the last committed row values, which is how a multi-row commit knows each
 * criterion's old name.
 */
#include "model/base/codepage.h"
#include "model/editing/criteria_edit.h"
#include "model/editing/rule_text.h"
#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::TaskBuilder;

namespace {

// The grid is copied from an empty Task so its header and column layout match the real criteria
// grid. The row count adds one for the header row 0, so the data rows start at 1.
StringGrid criteriaTable(std::initializer_list<std::array<const char*, 3>> rows) {
    Task task;
    StringGrid grid = task.criteria;
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    int r = 1;
    for (const auto& row : rows) {
        for (int c = 0; c < 3; ++c)
            grid.setCell(r, c, cp(row[static_cast<std::size_t>(c)]));
        ++r;
    }
    return grid;
}

// A task with two criteria and three rules: simple on Цена, production Цена -> Вес, simple on Вес.
Task taskWithRules() {
    TaskBuilder builder;
    builder.alternatives({"Стол", "Стул"})
        .criterion("Цена", "Ч", "50", {10, 20})
        .criterion("Вес", "Ч", "50", {1, 2});
    Task task = builder.task();
    auto addRule = [&](const char* name, const char* criterion, const char* ifCriterion) {
        // A rule becomes a production rule only when ifCriterion is not empty; only then does it
        // get a second operator.
        Rule rule{name,
                  cp(criterion),
                  cp(ifCriterion),
                  op::greater,
                  ifCriterion[0] ? op::less : "",
                  op::desirable,
                  10,
                  5,
                  7};
        // The rule is pushed first and the stored copy at front() is passed, so appendRuleRows
        // works on the rule the task actually holds.
        task.ruleList.push_front(rule);
        appendRuleRows(task, task.ruleList.front(), ',');
    };
    addRule("R1", "Цена", "");
    addRule("R2", "Вес", "Цена");
    addRule("R3", "Вес", "");
    return task;
}

// Counts the cells by walking alts from begin to end.
int cellCount(const crit& c) {
    return static_cast<int>(std::distance(c.alts.begin(), c.alts.end()));
}

} // namespace

// The cases follow the order of the checks: an empty name, then a duplicate name ignoring case,
// then a type that must be one of the exact capital letters, then a whole-number weight, then the
// 0 to 100 range. A column is given only for failing cases. Leading zeros pass ("007",
// "00000000000100" as 100). A minus sign fails as not a whole number. A 14-digit value gets the
// range message rather than failing to convert, and an empty weight passes.
TEST(CriteriaEdit, RowChecksRefuseInOrderAndPointAtTheCell) {
    struct Case {
        std::array<const char*, 3> row;
        int column;
        const char* message; // empty: passes
    };
    const Case cases[] = {
        {{"Цена", "Ч", "007"}, 0, ""},
        {{"Цена", "Г", ""}, 0, ""},
        {{"", "Ч", "5"}, 0, "Необходимо удалить критерий\rлибо ввести название"},
        {{"ЦЕНА", "Ч", "5"}, 0, "Название критерия дублируется"},
        {{"Цена", "ч", "5"},
         1,
         "Тип критерия может быть\r(Ч)исловым, (Г)рафическим, или (В)ербальным"},
        {{"Цена", "", "5"},
         1,
         "Тип критерия может быть\r(Ч)исловым, (Г)рафическим, или (В)ербальным"},
        {{"Цена", "В", "1.5"}, 2, "Вес критерия должен быть целым числом"},
        {{"Цена", "В", "-3"}, 2, "Вес критерия должен быть целым числом"},
        {{"Цена", "В", "101"}, 2, "Вес критерия должен быть 0 - 100"},
        {{"Цена", "В", "00000000000100"}, 0, ""},
        {{"Цена", "В", "99999999999999"}, 2, "Вес критерия должен быть 0 - 100"},
    };
    for (const Case& c : cases) {
        StringGrid grid = criteriaTable({c.row, {"Вес", "Ч", ""}});
        // For the case-only duplicate, the second row becomes "Цена", so row 1's "ЦЕНА" clashes
        // with it once case is ignored.
        if (std::string(c.row[0]) == "ЦЕНА") grid.setCell(2, 0, cp("Цена"));
        const CriterionRowCheck check = checkCriterionRow(grid, 1);
        EXPECT_EQ(check.ok, c.message[0] == 0) << c.row[0] << c.row[1] << c.row[2];
        EXPECT_EQ(check.message, cp(c.message));
        if (!check.ok) {
            EXPECT_EQ(check.column, c.column);
        }
    }
    // A duplicate found against a row below sets the warning flag.
    EXPECT_TRUE(
        checkCriterionRow(criteriaTable({{"Цена", "Ч", "5"}, {"ЦЕНА", "Ч", ""}}), 1).warning);
}

TEST(CriteriaEdit, RenamingCarriesTheNameIntoRulesAndTheirDisplayRows) {
    Task task = taskWithRules();
    // The display texts are saved before the rename so the checks can show that only the criterion
    // name part changes.
    const std::string r2First = task.rules.cell(3, 1), r2Second = task.rules.cell(4, 1);
    const std::string r3 = task.rules.cell(6, 1);
    const CriterionCommit outcome =
        commitCriterionRecord(task, {cp("Цена"), cp("Ч"), "50"}, {cp("Стоимость"), cp("Ч"), "50"});
    EXPECT_TRUE(outcome.ok);
    EXPECT_NE(findCriterion(task, cp("Стоимость")), nullptr);
    EXPECT_EQ(findCriterion(task, cp("Цена")), nullptr);
    EXPECT_EQ(task.rules.cell(1, 1).rfind(cp("Стоимость"), 0), 0u);
    // R2's first display row keeps everything after its "Если Цена" prefix. Its second row and
    // R3's row, which do not name Цена, stay the same.
    EXPECT_EQ(task.rules.cell(3, 1), cp("Если Стоимость") + r2First.substr(cp("Если Цена").size()));
    EXPECT_EQ(task.rules.cell(4, 1), r2Second);
    EXPECT_EQ(task.rules.cell(6, 1), r3);
    for (const Rule& rule : task.ruleList) {
        EXPECT_NE(rule.criterion, cp("Цена"));
        EXPECT_NE(rule.ifCriterion, cp("Цена"));
    }

    // As the "То" criterion of a production rule, the second display row changes.
    commitCriterionRecord(task, {cp("Вес"), cp("Ч"), ""}, {cp("Масса"), cp("Ч"), ""});
    EXPECT_EQ(task.rules.cell(4, 1), cp("То Масса") + r2Second.substr(cp("То Вес").size()));
    EXPECT_EQ(task.rules.cell(6, 1).rfind(cp("Масса"), 0), 0u);
}

// Changing the type from Ч to Г clears the criterion's cells, resets best and worst to 100 and 0,
// and clears its category. It removes both rules that use Цена: R1 as its criterion and R2 as its
// if-criterion. R3 then moves up to table row 1, and the table shrinks to 3 rows.
TEST(CriteriaEdit, ChangingTheTypePurgesCellsRangeCategoryAndRules) {
    Task task = taskWithRules();
    crit* price = findCriterion(task, cp("Цена"));
    price->best = 10;
    price->worst = 70;
    price->category = "x";
    const CriterionCommit outcome =
        commitCriterionRecord(task, {cp("Цена"), cp("Ч"), "50"}, {cp("Цена"), cp("Г"), "50"});
    EXPECT_EQ(outcome.rulesRemoved, 2);
    EXPECT_EQ(cellCount(*price), 0);
    EXPECT_EQ(price->best, 100);
    EXPECT_EQ(price->worst, 0);
    EXPECT_EQ(price->category, "");
    ASSERT_EQ(std::distance(task.ruleList.begin(), task.ruleList.end()), 1);
    EXPECT_EQ(task.ruleList.front().name, "R3");
    EXPECT_EQ(task.rules.cell(1, 0), "R3");
    EXPECT_EQ(task.rules.rowCount(), 3);

    // A change of the weight alone touches nothing; a second type change removes no rule.
    EXPECT_EQ(commitCriterionRecord(task, {cp("Вес"), cp("Ч"), "1"}, {cp("Вес"), cp("Ч"), "2"})
                  .rulesRemoved,
              0);
    EXPECT_EQ(cellCount(*findCriterion(task, cp("Вес"))), 2);
    // Going back to Ч removes nothing, because no rule uses Цена any more.
    EXPECT_EQ(commitCriterionRecord(task, {cp("Цена"), cp("Г"), ""}, {cp("Цена"), cp("Ч"), ""})
                  .rulesRemoved,
              0);
}

// An all-empty old record means a new row: the criterion goes to the front of critList with best
// 100, worst 0 and no cells.
TEST(CriteriaEdit, NewRowsMakeACriterionAndExchangedNamesAreRefused) {
    Task task = taskWithRules();
    commitCriterionRecord(task, {"", "", ""}, {cp("Объём"), cp("В"), ""});
    const crit& added = task.critList.front();
    EXPECT_EQ(added.name, cp("Объём"));
    EXPECT_EQ(added.best, 100);
    EXPECT_EQ(added.worst, 0);
    EXPECT_TRUE(added.alts.empty());

    // "Цена" -> "Вес" while the other row still holds "Вес": refused, nothing changes.
    const CriterionCommit outcome =
        commitCriterionRecord(task, {cp("Цена"), cp("Ч"), ""}, {cp("Вес"), cp("Ч"), ""});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(findCriterion(task, cp("Цена")), nullptr);
}

// Only the name cells change between loading the book and the commit. commitCriterionRows applies
// rows 1 and 2 together, so exchanges, chains in either order and case-only renames all pass. The
// values follow the criterion and not the name: the one first called Цена keeps 10 for Стол. Rules
// are checked by name: R1 ends on the new name of Цена, R2 and R3 on the new name of Вес, and R2's
// if-criterion follows Цена.
TEST(CriteriaEdit, OneApplyCarriesChainsAndExchangesOfNamesInAnyRowOrder) {
    struct Case {
        const char* what;
        const char* row1; // the new name of Цена (values 10, 20)
        const char* row2; // the new name of Вес (values 1, 2)
    };
    const Case cases[] = {
        {"exchange", "Вес", "Цена"},
        {"chain, the name taken first", "Вес", "Масса"},
        {"chain, the name freed first", "Масса", "Цена"},
        {"letter case only", "ЦЕНА", "вес"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task = taskWithRules();
        EditBook book(256, 3);
        book.load(task.criteria, 1);
        task.criteria.setCell(1, critNameCol, cp(c.row1));
        task.criteria.setCell(2, critNameCol, cp(c.row2));
        const CriteriaRowsCommit outcome = commitCriterionRows(task, book, 1, 2);
        ASSERT_TRUE(outcome.ok) << toUtf8(outcome.check.message);
        EXPECT_TRUE(outcome.rulesRemoved.empty());

        const std::string price = cp(c.row1), weight = cp(c.row2);
        ASSERT_EQ(std::distance(task.critList.begin(), task.critList.end()), 2);
        ASSERT_NE(findCriterion(task, price), nullptr);
        ASSERT_NE(findCriterion(task, weight), nullptr);
        EXPECT_EQ(findCell(*findCriterion(task, price), cp("Стол"))->value, 10);
        EXPECT_EQ(findCell(*findCriterion(task, weight), cp("Стол"))->value, 1);
        for (const Rule& rule : task.ruleList) {
            const std::string& expected = rule.name == "R1" ? price : weight;
            EXPECT_EQ(rule.criterion, expected) << rule.name;
            if (rule.isProduction()) {
                EXPECT_EQ(rule.ifCriterion, price);
            }
        }
        EXPECT_EQ(task.rules.cell(1, 1).rfind(price + " ", 0), 0u);               // R1
        EXPECT_EQ(task.rules.cell(3, 1).rfind(cp("Если ") + price + " ", 0), 0u); // R2
        EXPECT_EQ(task.rules.cell(4, 1).rfind(cp("То ") + weight + " ", 0), 0u);
        EXPECT_EQ(task.rules.cell(6, 1).rfind(weight + " ", 0), 0u); // R3
        // After success the book records the new names as committed, ready for the next commit.
        EXPECT_EQ(book.committed(1)[critNameCol], price);
        EXPECT_EQ(book.committed(2)[critNameCol], weight);
    }
}

// Row 1, once Цена, is renamed to "Вес" and retyped. Its purge uses the old name Цена, so R1 and
// R2 go while its cells are cleared under the new name. Row 2, once Вес, becomes Цена and keeps
// its value 1 for Стол, and R3 follows it. Row 3 is new and is added at the front.
TEST(CriteriaEdit, OneApplyPurgesARetypedCriterionUnderItsOldNameAndAddsNewRows) {
    Task task = taskWithRules();
    EditBook book(256, 3);
    book.load(task.criteria, 1);
    task.criteria.setRowCount(4);
    task.criteria.setCell(1, critNameCol, cp("Вес")); // Цена, now graphical, takes "Вес"
    task.criteria.setCell(1, critTypeCol, cp("Г"));
    task.criteria.setCell(2, critNameCol, cp("Цена"));
    task.criteria.setCell(3, critNameCol, cp("Объём"));
    task.criteria.setCell(3, critTypeCol, cp("Ч"));
    const CriteriaRowsCommit outcome = commitCriterionRows(task, book, 1, 3);
    ASSERT_TRUE(outcome.ok);
    // The single entry 2 matches the two rules, R1 and R2, that used Цена.
    EXPECT_EQ(outcome.rulesRemoved, std::vector<int>{2}); // R1 and R2 used Цена
    EXPECT_EQ(cellCount(*findCriterion(task, cp("Вес"))), 0);
    EXPECT_EQ(findCell(*findCriterion(task, cp("Цена")), cp("Стол"))->value, 1);
    ASSERT_EQ(std::distance(task.ruleList.begin(), task.ruleList.end()), 1);
    EXPECT_EQ(task.ruleList.front().criterion, cp("Цена")); // R3 went with its criterion
    EXPECT_EQ(task.critList.front().name, cp("Объём"));
}

TEST(CriteriaEdit, ApplyRefusesARealDuplicateWholeAndStopsAtAFailedRow) {
    const auto namesOf = [](const Task& task) {
        std::vector<std::string> names;
        for (const crit& c : task.critList)
            names.push_back(toUtf8(c.name));
        return names;
    };
    const std::vector<std::string> before{"Вес", "Цена"};

    // Committing only the first row of an exchange (the values of the current row are opened)
    // would leave two criteria named "Вес".
    Task task = taskWithRules();
    EditBook book(256, 3);
    book.load(task.criteria, 1);
    task.criteria.setCell(1, critNameCol, cp("Вес"));
    task.criteria.setCell(2, critNameCol, cp("Цена"));
    // Committing only row 1 checks it against row 2's uncommitted grid name "Вес", so the rename
    // is refused as a duplicate warning. Neither the task nor the book changes.
    CriteriaRowsCommit outcome = commitCriterionRows(task, book, 1, 1);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.row, 1);
    EXPECT_EQ(outcome.check.column, critNameCol);
    EXPECT_TRUE(outcome.check.warning);
    EXPECT_EQ(outcome.check.message, cp("Название критерия дублируется"));
    EXPECT_EQ(namesOf(task), before);
    EXPECT_EQ(book.committed(1)[critNameCol], cp("Цена"));

    // With the second row refused, the first one alone would still take a name in use.
    task.criteria.setCell(2, critWeightCol, "x");
    outcome = commitCriterionRows(task, book, 1, 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.row, 1);
    EXPECT_EQ(outcome.check.message, cp("Название критерия дублируется"));
    EXPECT_EQ(namesOf(task), before);

    // A later row that fails its check stops the Apply there; the rows before it are applied.
    task.criteria.setCell(1, critNameCol, cp("Объём"));
    outcome = commitCriterionRows(task, book, 1, 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.row, 2);
    EXPECT_EQ(outcome.check.message, cp("Вес критерия должен быть целым числом"));
    EXPECT_EQ(namesOf(task), (std::vector<std::string>{"Вес", "Объём"}));
    EXPECT_EQ(book.committed(1)[critNameCol], cp("Объём"));

    // A criterion the rows do not show still holds its name, compared after case folding.
    task = taskWithRules();
    task.critList.emplace_front().name = cp("Масса");
    book.load(task.criteria, 1);
    task.criteria.setCell(1, critNameCol, cp("МАССА"));
    outcome = commitCriterionRows(task, book, 1, 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.row, 1);
    EXPECT_EQ(findCriterion(task, cp("МАССА")), nullptr);
}

TEST(CriteriaEdit, DeletingACriterionRemovesItsRulesAndTheMatrixKeepsTheOtherComparisons) {
    Task task = taskWithRules();
    // The count is the number of rules removed: R2 and R3 both name Вес, so it is 2. An unknown
    // name removes nothing.
    EXPECT_EQ(deleteCriterionRecord(task, cp("Вес")), 2);
    EXPECT_EQ(findCriterion(task, cp("Вес")), nullptr);
    EXPECT_EQ(deleteCriterionRecord(task, cp("Нет такого")), 0);

    StringGrid matrix(4, 4);
    for (int i = 1; i < 4; ++i) {
        matrix.setCell(0, i, "K" + std::to_string(i));
        matrix.setCell(i, 0, "K" + std::to_string(i));
        matrix.setCell(i, i, "1");
    }
    matrix.setCell(1, 2, "3");
    matrix.setCell(1, 3, "5");
    matrix.setCell(2, 3, "7");
    // The matrix has labels in row and column 0 and 1 on the diagonal. Removing criterion 2 of 1
    // to 3 deletes its row and column, so K1 over K3 (5) moves to cell (1, 2) and the diagonal
    // stays 1.
    removeComparisonRows(matrix, 2, 1, 3); // the second of three criteria goes
    EXPECT_EQ(matrix.rowCount(), 3);
    EXPECT_EQ(matrix.colCount(), 3);
    EXPECT_EQ(matrix.cell(1, 2), "5");
    EXPECT_EQ(matrix.cell(2, 2), "1");
    EXPECT_EQ(matrix.cell(1, 1), "1");
}

TEST(CriteriaEdit, DeleteQuestionTakesThePluralOfTheCount) {
    // The noun follows Russian plural rules by the count's last digits: 1 and 21 take one form, 3
    // and 22 another, 5 and 11 the third (11 is a teen, unlike 21).
    const std::pair<int, const char*> cases[] = {{1, "критерий"},  {3, "критерия"},
                                                 {5, "критериев"}, {11, "критериев"},
                                                 {21, "критерий"}, {22, "критерия"}};
    for (const auto& [count, noun] : cases)
        EXPECT_EQ(deleteCriteriaQuestion(count),
                  cp("Вы действительно хотите удалить ") + std::to_string(count) + " " + cp(noun));
    EXPECT_EQ(removedRulesMessage(2), cp("Удалено правил: 2"));
}
