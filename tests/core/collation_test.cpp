// The order of sorted name lists: Russian alphabetical, case-insensitive, Ё after Е.
#include "dictionary/dictionary.h"
#include "model/base/codepage.h"
#include "model/base/collation.h"
#include "model/evaluation/evaluation.h"

#include "task_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova;

namespace {

// The expected lists are written in UTF-8 and converted with cp before sorting, so sortNames works
// on the same encoding the model stores.
std::vector<std::string> cpNames(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& name : utf8)
        out.push_back(cp(name));
    return out;
}

// Converts the sorted result back to UTF-8, so it compares against the readable literals and a
// failure prints readable names.
std::vector<std::string> utf8Names(const std::vector<std::string>& cp1251) {
    std::vector<std::string> out;
    for (const std::string& name : cp1251)
        out.push_back(toUtf8(name));
    return out;
}

} // namespace

TEST(Collation, SortsNamesAsARussianReaderExpects) {
    // Each list is given in the expected order; it is sorted from that order and reversed.
    const std::vector<std::vector<std::string>> cases{
        {"Ель", "ёж", "Ёлка", "Жук", "Яблоко"},
        {"Арбуз", "банан", "Ёмкость"},
        {"Пес", "Пет", "Пёс"},
        {"ель", "Ельник"},
        {"СТОЛ", "Стол", "стол"}, // equal but for case: by the exact bytes
        {"10 шт", "apple", "Zebra", "Банан", "Яхта"},
        {"Инна", "Іван", "Ігор", "Їжак", "Йод"},
        {"", " ", "А"},
    };
    // Each list is sorted once from its expected order and once reversed. A sort that left its
    // input unchanged passes the first run but fails the second.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.front() + " ...");
        std::vector<std::string> names = cpNames(expected);
        sortNames(names);
        EXPECT_EQ(utf8Names(names), expected);
        names = cpNames(expected);
        std::reverse(names.begin(), names.end());
        sortNames(names);
        EXPECT_EQ(utf8Names(names), expected);
    }
}

// push_front stores the names in reverse insertion order, so sortedCategoryNames has to reorder
// them; it cannot pass by returning them as stored.
TEST(Collation, CategoryListsAndTheParetoSetComeSorted) {
    Dictionary dictionary;
    for (const char* name : {"банан", "Арбуз", "Ёмкость", "Да/Нет"})
        dictionary.push_front({cp(name), {}});
    EXPECT_EQ(utf8Names(sortedCategoryNames(dictionary)),
              (std::vector<std::string>{"Арбуз", "банан", "Да/Нет", "Ёмкость"}));

    kestrova::testing::TaskBuilder builder;
    // K rises while L falls across the five alternatives, so none is ahead on both. Every
    // alternative ends up in the Pareto set, and only the order of optimalNames is under test.
    builder.alternatives({"Яблоко", "ёж", "Ель", "Жук", "Ёлка"})
        .criterion("K", "Ч", "10", {1, 2, 3, 4, 5})
        .criterion("L", "Ч", "10", {5, 4, 3, 2, 1});
    buildParetoSet(builder.task(), false);
    EXPECT_EQ(utf8Names(optimalNames(builder.task())),
              (std::vector<std::string>{"Ель", "ёж", "Ёлка", "Жук", "Яблоко"}));
}
