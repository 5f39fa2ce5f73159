// The import as the window and kestrova-cli show it before the task is built: sheets typed the
// way users type them, what the plan guesses for each column, the problems it lists with their
// row and column, and the task once the settings are chosen.
#include "dictionary/dictionary.h"
#include "model/base/codepage.h"
#include "model/base/text.h"
#include "storage/csv_import.h"

#include "criterion_values.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::valuesOf;

namespace {

// Makes a fresh copy of the built-in dictionary on every call and passes it through sortDictionary
// before readImportPlan sees it, so no test reads a dictionary that another test has changed.
Dictionary dictionary() {
    Dictionary d = builtInDictionary();
    sortDictionary(d);
    return d;
}

// Records a test failure when readImportPlan refuses the bytes outright, with the reason turned
// back into UTF-8. The plan is returned either way, so the checks that follow still run and report
// what they find.
CsvImportPlan planOf(const std::string& bytes) {
    CsvImportPlan plan;
    const CsvProblem refused = readImportPlan(bytes, dictionary(), plan);
    EXPECT_TRUE(refused.ok()) << toUtf8(refused.reason);
    return plan;
}

// Matches the UTF-8 name after cp turns it into the plan's code page. When no column matches, it
// adds a failure and returns column 0, so the caller indexes a real column instead of running past
// the end.
std::size_t columnOf(const CsvImportPlan& plan, const char* utf8Name) {
    for (std::size_t c = 0; c < plan.columns.size(); ++c)
        if (plan.columns[c].name == cp(utf8Name)) return c;
    ADD_FAILURE() << "no column " << utf8Name;
    return 0;
}

// Each column as "name:type:origin[:direction][:category]" with "?" for a guess.
std::string settingsText(const CsvImportPlan& plan) {
    std::string out;
    for (const CsvColumn& c : plan.columns) {
        // The "?" follows the part it qualifies, so "Ч?" is a type the plan guessed. A type taken
        // from the file or set by the user gets no mark.
        const auto mark = [](Origin o) { return o == Origin::Guess ? "?" : ""; };
        out += toUtf8(c.name) + ":" + toUtf8(std::string(1, c.type)) + mark(c.typeOrigin);
        // "(Г)" marks a column the plan offers as graphical. In the cases it appears only where
        // every number is whole and within 0 to 100: Экран's 82, 93, 70 and the percent column's
        // 15 and 40.
        if (c.graphicalOffered) out += "(Г)";
        // Only numeric columns show a direction and only verbal ones a category, so a column set
        // to graphical reads just "Экран:Г".
        if (c.type == typeNumeric)
            out += ":" + toUtf8(directionText(c.direction)) + mark(c.directionOrigin);
        // When no category is found, the name is empty and only the guess mark is left, as in
        // "Надёжность:В?:?".
        if (c.type == typeVerbal)
            out += ":" +
                   (c.newCategory ? "новая " + toUtf8(c.newCategoryName) : toUtf8(c.category)) +
                   mark(c.categoryOrigin);
        // Every column ends with a space, so each expected settings string ends with one too.
        out += " ";
    }
    return out;
}

std::vector<std::string> problemTexts(const CsvImportPlan& plan) {
    std::vector<std::string> out;
    // Rows and columns count from 1, with the header as row 1 and the name column as column 1.
    // Problems come column by column, rows in order within each column, as
    // RangeDirectionsAndNewCategoryChecks expects "4:2" before "2:3".
    for (const CsvProblem& p : importProblems(plan))
        out.push_back(std::to_string(p.row) + ":" + std::to_string(p.column) + " " +
                      toUtf8(p.reason));
    return out;
}

// The build starts from an empty Task. A reported problem fails the test, but the task is returned
// anyway.
Task built(const CsvImportPlan& plan) {
    Task task;
    const CsvImport result = buildImportedTask(plan, task);
    EXPECT_TRUE(result.problem.ok()) << toUtf8(result.problem.reason);
    return task;
}

// Decimal commas, a price over a thousand, "да" next to "Да", and a three-word column whose words
// match no dictionary category. Альфа is row 2.
const char* const typedSheet = "Модель;Цена;Масса;Экран;Гарантия;Надёжность\r\n"
                               "Альфа;145000,50;1,4;82;Да;Высокая\r\n"
                               "Бета;228000;2,1;93;Нет;Средняя\r\n"
                               "Гамма;99000;1,1;70;да;Низкая\r\n";

} // namespace

// Sheets as users type them: what the plan shows before the import.
TEST(CsvImportPlan, GuessesWhatTheSheetDoesNotSay) {
    // Each case pairs the expected settings line with the exact list of problems. An empty list
    // means the plan is ready to build as guessed.
    struct Case {
        const char* what;
        std::string bytes;
        std::string settings;
        std::vector<std::string> problems;
    } cases[] = {
        {"header, decimal commas, Да/Нет and a three-word column",
         typedSheet,
         "Цена:Ч?:больше — лучше? Масса:Ч?:больше — лучше? Экран:Ч?(Г):больше — лучше? "
         "Гарантия:В?:Да/Нет? Надёжность:В?:? ",
         {"2:6 для вербального критерия не указана категория",
          "3:6 для вербального критерия не указана категория",
          "4:6 для вербального критерия не указана категория"}},
        {"digit grouping",
         "Модель;Цена\r\nА;145 000,00\r\nБ;99 500,50\r\n",
         "Цена:Ч?:больше — лучше? ",
         {}},
        {"currency",
         "Модель;Цена\r\nА;145 000 ₽\r\nБ;₽99000\r\n",
         "Цена:Ч?:больше — лучше? ",
         {}},
        {"Тип and Вес rows without a range",
         "Модель;Цена;Экран\r\nТип;Ч;Г\r\nВес;60;40\r\n"
         "А;1000;80\r\nБ;2000;60\r\n",
         "Цена:Ч:больше — лучше? Экран:Г ",
         {}},
        {"Windows-1251 and TAB",
         *toCp1251("Модель\tЦена\tГарантия\r\nА\t1,5\tДа\r\nБ\t2\tНет\r\n"),
         "Цена:Ч?:больше — лучше? Гарантия:В?:Да/Нет? ",
         {}},
        {"one empty cell",
         "Модель;Цена\r\nА;1\r\nБ;\r\nВ;3\r\n",
         "Цена:Ч?(Г):больше — лучше? ",
         {}},
        {"a built-in category in another letter case",
         "Модель;Риск\r\nА;ОПАСНЫЙ\r\nБ;минимальный\r\n",
         "Риск:В?:Риск? ",
         {}},
        {"a percent column",
         "Модель;Доля\r\nА;15%\r\nБ;40 %\r\n",
         "Доля:Ч?(Г):больше — лучше? ",
         {}},
        {"an ambiguous number",
         "Модель;Цена\r\nА;1,250\r\nБ;2\r\n",
         "Цена:Ч?:больше — лучше? ",
         {"2:2 число «1,250» неоднозначно: это 1250 или 1,25"}},
        {"a word among numbers",
         "Модель;Цена\r\nА;1\r\nБ;дорого\r\nВ;3\r\n",
         "Цена:Ч?:больше — лучше? ",
         {"3:2 значение не является числом"}},
    };
    // SCOPED_TRACE puts the case's description on every failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CsvImportPlan plan = planOf(c.bytes);
        EXPECT_EQ(settingsText(plan), c.settings);
        EXPECT_EQ(problemTexts(plan), c.problems);
    }
}

// The first sheet with the user's choices: smaller price and mass best, the screen graphical,
// a new category for the three-word column in the order the user set.
TEST(CsvImportPlan, BuildsTheTaskWithTheSettingsChosen) {
    // The user's choices: price and mass become smaller-better with a User origin, so their
    // directions drop out of assumptionLines.
    CsvImportPlan plan = planOf(typedSheet);
    for (const char* name : {"Цена", "Масса"}) {
        CsvColumn& column = plan.columns[columnOf(plan, name)];
        column.direction = Direction::SmallerBetter;
        column.directionOrigin = Origin::User;
    }
    // Экран changes type through setColumnType, while the two directions are set field by field.
    setColumnType(plan, columnOf(plan, "Экран"), typeGraphical);
    const std::size_t reliability = columnOf(plan, "Надёжность");
    // The column's words come in the order they first appear in the sheet.
    EXPECT_EQ(plan.columns[reliability].words,
              (std::vector<std::string>{cp("Высокая"), cp("Средняя"), cp("Низкая")}));
    // The order given here runs from worst to best. The build then weights Низкая 0, Средняя 50
    // and Высокая 100, while the category lists the words best first.
    useNewCategory(plan, reliability, {cp("Низкая"), cp("Средняя"), cp("Высокая")});
    EXPECT_TRUE(problemTexts(plan).empty());
    // Only guesses the user left alone appear. Экран has no line because its type was set, Цена
    // and Масса keep only their type lines, and Надёжность has no category line because it now has
    // a new category.
    std::vector<std::string> assumed;
    for (const std::string& line : assumptionLines(plan))
        assumed.push_back(toUtf8(line));
    EXPECT_EQ(assumed, (std::vector<std::string>{"Цена: тип не задан, принят «Ч»",
                                                 "Масса: тип не задан, принят «Ч»",
                                                 "Гарантия: тип не задан, принят «В»",
                                                 "Гарантия: категория не задана, принята «Да/Нет»",
                                                 "Надёжность: тип не задан, принят «В»"}));

    // With smaller better, the lowest price 99000 becomes best and the highest 228000 worst.
    // 145000,50 keeps its half as 145000.5.
    const Task task = built(plan);
    const crit* price = findCriterion(task, cp("Цена"));
    ASSERT_TRUE(price);
    EXPECT_EQ(price->best, 99000);
    EXPECT_EQ(price->worst, 228000);
    EXPECT_EQ(valuesOf(task, "Цена"), (std::vector<double>{145000.5, 228000, 99000}));
    // Criteria row 0 holds the headings, so Экран, the third criterion, is row 3.
    EXPECT_EQ(task.criteria.cell(3, critTypeCol), std::string(1, typeGraphical));
    // Both "Да" and "да" read as 100 and "Нет" as 0 through the Да/Нет category.
    EXPECT_EQ(valuesOf(task, "Гарантия"), (std::vector<double>{100, 0, 100}));
    EXPECT_EQ(valuesOf(task, "Надёжность"), (std::vector<double>{100, 50, 0}));
    const ct* category = findCategory(task, cp("Надёжность"));
    ASSERT_TRUE(category);
    std::vector<std::pair<std::string, int>> words;
    for (const W& w : category->words)
        words.emplace_back(toUtf8(w.word), w.weight);
    EXPECT_EQ(words, (std::vector<std::pair<std::string, int>>{
                         {"Высокая", 100}, {"Средняя", 50}, {"Низкая", 0}}));
}

TEST(CsvImportPlan, RangeDirectionsAndNewCategoryChecks) {
    CsvImportPlan plan = planOf("Модель;Цена;Вид\r\nА;10;Дуб\r\nБ;20;Сосна\r\nВ;30;дуб\r\n");
    CsvColumn& price = plan.columns[0];
    price.direction = Direction::Range;
    price.best = 25; // the least desirable value comes from the values: 10
    // Values are 10, 20 and 30. Best is 25 and worst is 10, taken from the values, so 30 in row 4
    // lies beyond best and is out of range.
    EXPECT_EQ(problemTexts(plan),
              (std::vector<std::string>{"4:2 значение вне диапазона",
                                        "2:3 для вербального критерия не указана категория",
                                        "3:3 для вербального критерия не указана категория",
                                        "4:3 для вербального критерия не указана категория"}));
    // With best at 30, that row fits.
    price.best = 30;
    // Without an order, the new category takes the column's words. "дуб" folds into "Дуб", which
    // leaves two words.
    useNewCategory(plan, 1);
    EXPECT_EQ(plan.columns[1].words, (std::vector<std::string>{cp("Дуб"), cp("Сосна")}));
    EXPECT_TRUE(problemTexts(plan).empty());
    // Giving the second word the first word's weight is the one problem. It is reported at row 1,
    // the header, because it belongs to the column rather than to a cell.
    plan.columns[1].newWords[1].weight = plan.columns[1].newWords[0].weight;
    EXPECT_EQ(problemTexts(plan).size(), 1u); // the editor's checks: no weight twice
    EXPECT_EQ(importProblems(plan).front().row, 1);
    EXPECT_EQ(evenWeights(1), (std::vector<int>{100}));
    // Four words share 0 to 100 in thirds: 33.3 rounds to 33 and 66.7 to 67.
    EXPECT_EQ(evenWeights(4), (std::vector<int>{0, 33, 67, 100}));
}

// A file with every settings row imports as it always has: nothing is guessed.
TEST(CsvImportPlan, TheDocumentedLayoutGuessesNothing) {
    const CsvImportPlan plan = planOf("Альтернатива;Цена;Надёжность\r\nТип;Ч;В\r\nВес;50;50\r\n"
                                      "Наиболее желательное;1000;\r\nНаименее желательное;3000;\r\n"
                                      "Категория;;Да/Нет\r\nСтол;1500;Да\r\n");
    // With type, weight, both bounds and category given, no part carries a "?". The price
    // direction reads "диапазон" because the file sets its range.
    EXPECT_EQ(settingsText(plan), "Цена:Ч:диапазон Надёжность:В:Да/Нет ");
    EXPECT_TRUE(assumptionLines(plan).empty());
}
