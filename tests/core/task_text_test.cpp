/*
 * Checks the task text format through WriteTaskText and ReadTaskText. It covers the exact lines
 * written for an empty task and a sample task, round trips that reverse and then restore list
 * order, and the merging of file categories into the task's dictionary. It also covers refusal of
 * broken or oversized texts, and both decimal separators and line ends. Inputs are built either
 * from whole line lists with crlf or from per-section line vectors with joined. Refusal cases
 * check that the target Task writes the same text before and after.
 */
#include "model/base/codepage.h"
#include "storage/task_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrova;

namespace {

// Joins the converted lines with CR LF between them and none after the last, as the writer ends
// its text. The first element is recognised by its pointer, so an empty first line still gets a
// separator before the second: {"", "x"} gives "\r\nx".
std::string crlf(std::initializer_list<const char*> utf8Lines) {
    std::string text;
    for (const char* line : utf8Lines) {
        if (!text.empty() || line != *utf8Lines.begin()) text += "\r\n";
        text += cp(line);
    }
    return text;
}

// Two alternatives, a numeric and a verbal criterion, one rule, a 3x3 matrix.
Task sampleTask() {
    Task task;
    task.alternatives.setRowCount(2);
    task.alternatives.setCell(0, 0, cp("Альфа"));
    task.alternatives.setCell(1, 0, cp("Бета"));
    task.criteria.setRowCount(3);
    task.criteria.setCell(1, 0, cp("Цена"));
    task.criteria.setCell(1, 1, cp("Ч"));
    task.criteria.setCell(1, 2, "40");
    task.criteria.setCell(2, 0, cp("Риск"));
    task.criteria.setCell(2, 1, cp("В"));
    task.criteria.setCell(2, 2, "60");
    // The rules table is not resized here; the writer puts out rows 1 and 2 with two cells each:
    // name and text in row 1, an empty cell and the weight line in row 2.
    task.rules.setCell(1, 0, "R1");
    task.rules.setCell(1, 1, cp("Цена Желательно Меньше 1500"));
    task.rules.setCell(2, 1, cp("                    (Вес = 40)"));
    // Only the off-diagonal cells are filled. After the size, the writer emits rows and columns 1
    // to 2, so the text holds "3", "", "3", "1/3", "".
    task.comparisons.resize(3, 3);
    task.comparisons.setCell(1, 2, "3");
    task.comparisons.setCell(2, 1, "1/3");

    // Records go to the front, so the list is risk then price, and each record holds Бета before
    // Альфа. The writer follows list order, which is why the expected records start with Риск and
    // Бета.
    crit& price = task.critList.emplace_front();
    price.name = cp("Цена");
    price.best = 1000;
    // 2500.5 checks the separator on output: it is written as 2500,5 under ','.
    price.worst = 2500.5;
    price.alts.push_front({{}, {}, cp("Альфа"), 1200.25, 0});
    price.alts.push_front({{}, {}, cp("Бета"), 1800, 0});
    crit& risk = task.critList.emplace_front();
    risk.name = cp("Риск");
    // Naming the category makes the dictionary entry Риск count as used, so it is written.
    risk.category = cp("Риск");
    risk.alts.push_front({{}, {}, cp("Альфа"), 67, 0});
    risk.alts.push_front({{}, {}, cp("Бета"), 33, 0});

    // No criterion names Частота, so the writer leaves this entry out.
    ct& unused = task.ctList.emplace_front();
    unused.name = cp("Частота");
    unused.words.push_front({cp("Всегда"), 100});
    ct& used = task.ctList.emplace_front();
    used.name = cp("Риск");
    used.words.push_front({cp("Опасный"), 0});
    used.words.push_front({cp("Допустимый"), 33});

    Rule& rule = task.ruleList.emplace_front();
    rule.name = "R1";
    rule.criterion = cp("Цена");
    rule.comparison = op::less;
    rule.requirement = op::desirable;
    rule.value = 1500;
    rule.weight = 40;
    return task;
}

// Collects one key per element in list order, so two lists can be compared front to back.
template <typename T, typename Key>
std::vector<std::string> namesOf(const std::forward_list<T>& list, Key key) {
    std::vector<std::string> names;
    for (const T& item : list)
        names.push_back(key(item));
    return names;
}

std::vector<std::string> reversed(std::vector<std::string> v) {
    return {v.rbegin(), v.rend()};
}

// Starts the target with only the source's category dictionary, so categories read from the text
// are matched against the same entries the source had.
Task freshTaskWithDictionaryOf(const Task& source) {
    Task fresh;
    fresh.ctList = source.ctList;
    return fresh;
}

} // namespace

// Even with nothing in it, an empty task writes all seven markers, blank table cells, and a matrix
// of size 2 with one blank cell.
TEST(TaskText, EmptyTaskHasTheEmptyShapeAndReadsBack) {
    Task empty;
    const std::string text = WriteTaskText(empty, ',');
    EXPECT_EQ(text, crlf({"", "---конец Form2---", "", "", "", "---конец Form3---", "", "", "", "",
                          "---конец Form4---", "2", "", "---конец Form16---",
                          "---конец критериев---", "---конец категорий---", "---конец правил---"}));
    Task back;
    ASSERT_TRUE(ReadTaskText(text, back).ok());
    EXPECT_EQ(back.alternatives, empty.alternatives);
    EXPECT_EQ(back.criteria, empty.criteria);
    EXPECT_EQ(back.comparisons, empty.comparisons);
    EXPECT_EQ(back.rules.rowCount(), 3);
}

// Sections come in a fixed order. Criterion records hold name, category, best and worst, then name
// and value pairs, closed by $$$-#-$$$. Only used categories are written, and rules take nine
// lines each. Risk's best and worst print as 100 and 0, though the sample never sets them.
TEST(TaskText, WritesSectionsInOrderWithOnlyTheUsedCategoriesAndNoFinalLineEnd) {
    const std::string text = WriteTaskText(sampleTask(), ',');
    EXPECT_EQ(text, crlf({"Альфа",
                          "Бета",
                          "---конец Form2---",
                          "Цена",
                          "Ч",
                          "40",
                          "Риск",
                          "В",
                          "60",
                          "---конец Form3---",
                          "R1",
                          "Цена Желательно Меньше 1500",
                          "",
                          "                    (Вес = 40)",
                          "---конец Form4---",
                          "3",
                          "",
                          "3",
                          "1/3",
                          "",
                          "---конец Form16---",
                          "Риск",
                          "Риск",
                          "100",
                          "0",
                          "Бета",
                          "33",
                          "Альфа",
                          "67",
                          "$$$-#-$$$",
                          "Цена",
                          "",
                          "1000",
                          "2500,5",
                          "Бета",
                          "1800",
                          "Альфа",
                          "1200,25",
                          "$$$-#-$$$",
                          "---конец критериев---",
                          "Риск",
                          "Допустимый",
                          "33",
                          "Опасный",
                          "0",
                          "$$$-#-$$$",
                          "---конец категорий---",
                          "R1",
                          "Цена",
                          "",
                          "Меньше",
                          "",
                          "Желательно",
                          "1500",
                          "0",
                          "40",
                          "---конец правил---"}));
}

// Reading pushes each record to the front, so one pass reverses critList and each alts list. The
// first criterion read back is Цена, with Альфа before Бета.
TEST(TaskText, ReadingReversesTheListsAndASecondRoundTripRestoresThem) {
    const Task original = sampleTask();
    Task once = freshTaskWithDictionaryOf(original);
    ASSERT_TRUE(ReadTaskText(WriteTaskText(original, ','), once).ok());
    EXPECT_EQ(once.alternatives, original.alternatives);
    EXPECT_EQ(once.criteria, original.criteria);
    EXPECT_EQ(once.rules, original.rules);
    EXPECT_EQ(once.comparisons.cell(1, 2), "3");
    const auto critName = [](const crit& c) { return c.name; };
    const auto altName = [](const alt& a) { return a.name; };
    EXPECT_EQ(namesOf(once.critList, critName), reversed(namesOf(original.critList, critName)));
    EXPECT_EQ(namesOf(once.critList.front().alts, altName),
              reversed(namesOf(std::next(original.critList.begin())->alts, altName)));
    EXPECT_EQ(once.critList.front().worst, 2500.5);

    Task twice = freshTaskWithDictionaryOf(original);
    // Writing the reversed task with '.' and reading it again reverses once more, and shows the
    // reader takes either separator.
    ASSERT_TRUE(ReadTaskText(WriteTaskText(once, '.'), twice).ok());
    EXPECT_EQ(namesOf(twice.critList, critName), namesOf(original.critList, critName));
    // Equal texts show that the second pass restores every list, category words included, to the
    // source's order.
    EXPECT_EQ(WriteTaskText(twice, ','), WriteTaskText(original, ','));
}

// РИСК in the file matches the dictionary's Риск after case folding, so it replaces that entry and
// keeps the file's spelling; Новая is new and ends at the front. Words are reversed like other
// lists. The rule's comparison and requirement are cut to 10 and 15 characters, which leaves
// Больше чем and Не должен быть with its trailing blank.
TEST(TaskText, ACategoryInTheFileReplacesTheDictionaryOneMatchedAfterCaseFolding) {
    Task task;
    task.ctList.push_front({cp("Риск"), {{cp("Старое"), 5}}});
    const std::string text = crlf({"",
                                   "---конец Form2---",
                                   "---конец Form3---",
                                   "---конец Form4---",
                                   "0",
                                   "---конец Form16---",
                                   "---конец критериев---",
                                   "РИСК",
                                   "Высокий",
                                   "300",
                                   "Низкий",
                                   "7",
                                   "$$$-#-$$$",
                                   "Новая",
                                   "$$$-#-$$$",
                                   "---конец категорий---",
                                   "R",
                                   "К",
                                   "",
                                   "Больше чем всё",
                                   "",
                                   "Не должен быть вовсе",
                                   "1",
                                   "2",
                                   "3",
                                   "---конец правил---"});
    ASSERT_TRUE(ReadTaskText(text, task).ok());
    ASSERT_EQ(std::distance(task.ctList.begin(), task.ctList.end()), 2);
    EXPECT_EQ(task.ctList.front().name, cp("Новая"));
    const ct& risk = *std::next(task.ctList.begin());
    EXPECT_EQ(risk.name, cp("РИСК"));
    EXPECT_EQ(risk.words.front().word, cp("Низкий"));
    EXPECT_EQ(std::next(risk.words.begin())->weight, 44); // 300 keeps its low 8 bits
    EXPECT_EQ(task.ruleList.front().comparison, cp("Больше чем"));
    EXPECT_EQ(task.ruleList.front().requirement, cp("Не должен быть "));
}

// A size of 2 means one cell, (1,1). The reader takes "1", skips x and y up to the end marker, and
// leaves a 2x2 matrix.
TEST(TaskText, SurplusMatrixColumnsAreSkipped) {
    Task task;
    const std::string text =
        crlf({"", "---конец Form2---", "---конец Form3---", "---конец Form4---", "2", "1", "x", "y",
              "---конец Form16---", "---конец критериев---", "---конец категорий---",
              "---конец правил---"});
    ASSERT_TRUE(ReadTaskText(text, task).ok());
    EXPECT_EQ(task.comparisons.rowCount(), 2);
    EXPECT_EQ(task.comparisons.colCount(), 2);
    EXPECT_EQ(task.comparisons.cell(1, 1), "1");
}

// Each case must fail with a Layout status whose message names the missing marker or the line at
// fault. The task is seeded with the sample and must write the same text afterwards, so a refused
// read changes none of it.
TEST(TaskText, BrokenTextsAreRefusedWithWhatAndWhereAndLeaveTheTaskUntouched) {
    const std::string good = WriteTaskText(sampleTask(), ',');
    const struct {
        std::string text;
        const char* expected; // part of the message
    } cases[] = {
        {"", "---конец Form2---"},
        {good.substr(0, good.find(cp("---конец Form3---"))), "---конец Form3---"},
        {good.substr(0, good.size() - cp("---конец правил---").size() - 2), "---конец правил---"},
        {crlf({"", "---конец Form2---", "---конец Form3---", "---конец Form4---", "zwei"}),
         "Строка 5"},
        {crlf({"", "---конец Form2---", "---конец Form3---", "---конец Form4---", "99999",
               "---конец Form16---"}),
         "Строка 5"},
        {crlf({"", "---конец Form2---", "---конец Form3---", "---конец Form4---", "-3"}),
         "Строка 5"},
        {crlf({"", "---конец Form2---", "---конец Form3---", "---конец Form4---", "0",
               "---конец Form16---", "K", "", "1,5", "oops"}),
         "Строка 10"},
        {crlf({"", "---конец Form2---", "---конец Form3---", "---конец Form4---", "0",
               "---конец Form16---", "---конец критериев---", "C", "w", "many"}),
         "не целое число"},
    };
    for (const auto& c : cases) {
        Task task = sampleTask();
        const std::string before = WriteTaskText(task, ',');
        const Status status = ReadTaskText(c.text, task);
        EXPECT_EQ(status.kind, StatusKind::Layout) << toUtf8(c.text);
        EXPECT_NE(status.message.find(cp(c.expected)), std::string::npos) << toUtf8(status.message);
        EXPECT_EQ(WriteTaskText(task, ','), before);
    }
}

TEST(TaskText, AcceptsEitherDecimalSeparatorAndPlainLineFeeds) {
    std::string text = WriteTaskText(sampleTask(), '.');
    Task task;
    ASSERT_TRUE(ReadTaskText(text, task).ok());
    EXPECT_EQ(task.critList.front().worst, 2500.5);
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    Task fromLf;
    ASSERT_TRUE(ReadTaskText(lf, fromLf).ok());
    EXPECT_EQ(WriteTaskText(fromLf, ','), WriteTaskText(task, ','));
}

namespace {

// The sections of a task text without their end markers; by default an empty task.
struct Sections {
    // The defaults make an empty task: one blank alternatives line and a matrix of size 0 with no
    // cells.
    std::vector<std::string> alternatives{""}, criteria, rulesTable, matrix{"0"}, records,
        categories, rules;
};

// Each line ends in CR LF and each section is closed by its marker; the last marker gets no line
// end, like the writer's texts.
std::string joined(const Sections& s) {
    std::string text;
    const auto add = [&text](const std::vector<std::string>& lines, const std::string& end) {
        for (const std::string& line : lines)
            text += line + "\r\n";
        text += end;
    };
    add(s.alternatives, marker::alternativesEnd + "\r\n");
    add(s.criteria, marker::criteriaEnd + "\r\n");
    add(s.rulesTable, marker::rulesTableEnd + "\r\n");
    add(s.matrix, marker::matrixEnd + "\r\n");
    add(s.records, marker::critRecordsEnd + "\r\n");
    add(s.categories, marker::categoriesEnd + "\r\n");
    add(s.rules, marker::rulesEnd);
    return text;
}

// Repeats the whole block of converted lines `times` times, in order.
std::vector<std::string> repeated(int times, std::initializer_list<const char*> utf8Lines) {
    std::vector<std::string> lines;
    for (int i = 0; i < times; ++i)
        for (const char* line : utf8Lines)
            lines.push_back(cp(line));
    return lines;
}

// An empty task with one section replaced by `lines`.
Sections with(std::vector<std::string> Sections::*section, std::vector<std::string> lines) {
    // The member pointer picks the section to replace; the others keep the empty-task defaults.
    Sections s;
    s.*section = std::move(lines);
    return s;
}

} // namespace

// Each case builds a section with 255 and then 256 entries: 255 must read, and 256 must be refused
// with a message naming the limit. A rules-table rule takes three rows of two cells.
TEST(TaskText, TablesAndListsBeyondTheEditorsLimitsAreRefusedNamingTheLimit) {
    const struct {
        const char* what;
        Sections (*withCount)(int);
        const char* message;
    } cases[] = {
        {"alternatives table",
         [](int n) { return with(&Sections::alternatives, repeated(n, {"А"})); },
         "больше 255 альтернатив"},
        {"criteria table",
         [](int n) {
             return with(&Sections::criteria, repeated(n, {"К", "Ч", "1"}));
         },
         "больше 255 критериев"},
        {"rules table, three rows a rule",
         [](int n) {
             return with(&Sections::rulesTable, repeated(n, {"R", "x", "", "y", "", "z"}));
         },
         "больше 255 правил"},
        {"comparison matrix",
         [](int n) {
             // n criteria need a matrix of size n+1 with n*n cells, as size 3 carried 4 cells in
             // the sample; 256 criteria means size 257.
             Sections s = with(&Sections::matrix, repeated(n * n, {"1"}));
             s.matrix.insert(s.matrix.begin(), std::to_string(n + 1));
             return s;
         },
         "больше 255 критериев"},
        {"criterion records",
         [](int n) {
             return with(&Sections::records, repeated(n, {"К", "", "1", "0", "$$$-#-$$$"}));
         },
         "больше 255 критериев"},
        {"values of one criterion",
         [](int n) {
             // One record, K with an empty category, best 1 and worst 0, followed by n name and
             // value pairs and the record marker.
             Sections s = with(&Sections::records, repeated(1, {"К", "", "1", "0"}));
             for (const std::string& line : repeated(n, {"А", "1"}))
                 s.records.push_back(line);
             s.records.push_back(marker::recordEnd);
             return s;
         },
         "больше 255 альтернатив"},
        {"categories",
         [](int n) {
             return with(&Sections::categories, repeated(n, {"C", "$$$-#-$$$"}));
         },
         "больше 255 категорий"},
        {"rules",
         [](int n) {
             return with(&Sections::rules,
                         repeated(n, {"R", "К", "", "Меньше", "", "Желательно", "1", "0", "1"}));
         },
         "больше 255 правил"},
    };
    for (const auto& c : cases) {
        Task atLimit;
        EXPECT_TRUE(ReadTaskText(joined(c.withCount(255)), atLimit).ok()) << c.what;
        Task overLimit;
        const Status status = ReadTaskText(joined(c.withCount(256)), overLimit);
        EXPECT_EQ(status.kind, StatusKind::Layout) << c.what;
        EXPECT_NE(status.message.find(cp(c.message)), std::string::npos)
            << c.what << ": " << toUtf8(status.message);
    }
    // With 300 alternatives, the first refused line is the 256th, and the message gives that line,
    // the limit and the offending text.
    Task task;
    const Status where =
        ReadTaskText(joined(with(&Sections::alternatives, repeated(300, {"А"}))), task);
    EXPECT_EQ(toUtf8(where.message), "Строка 256: больше 255 альтернатив: «А»");
}
