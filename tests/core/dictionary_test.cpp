/*
 * Tests the category dictionary. Its text format is a name line, then word and weight line pairs,
 * closed by a ###---### marker, with CRLF or bare LF line ends. Loading, sorting words by weight,
 * and rejecting malformed text without touching the target are all checked. So is editing the text
 * one block at a time by removing, replacing and appending. Helpers flatten a dictionary into
 * UTF-8 (name, words) pairs so failures print readably, and build categories in code. The built-in
 * dictionary is checked both as the text it writes and as what reading and sorting bring back.
 */
#include "dictionary/dictionary.h"
#include "model/base/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace kestrova;

namespace {

// A category as (name, [(word, weight)...]) in list order, UTF-8 for readable failures.
using Words = std::vector<std::pair<std::string, int>>;
using Category = std::pair<std::string, Words>;

// Walks categories and their words in list order, converting names and words from the code page to
// UTF-8 and keeping weights as ints.
std::vector<Category> contents(const Dictionary& dictionary) {
    std::vector<Category> out;
    for (const ct& c : dictionary) {
        Words words;
        for (const W& w : c.words)
            words.emplace_back(toUtf8(w.word), w.weight);
        out.emplace_back(toUtf8(c.name), words);
    }
    return out;
}

// Reads and then sorts. A failed read is reported with the text shown in UTF-8, and the dictionary
// is still returned for comparison.
Dictionary loaded(const std::string& text) {
    Dictionary dictionary;
    EXPECT_TRUE(readDictionaryText(text, dictionary).ok()) << toUtf8(text);
    sortDictionary(dictionary);
    return dictionary;
}

// Pushing to the front while walking the initializer list backwards leaves the words in the order
// given. Weights are narrowed to uint8_t, so callers keep them within 0 to 255.
ct category(const std::string& name, std::initializer_list<std::pair<const char*, int>> words) {
    ct c;
    c.name = cp(name);
    for (auto it = std::rbegin(words); it != std::rend(words); ++it)
        c.words.push_front(W{cp(it->first), static_cast<std::uint8_t>(it->second)});
    return c;
}

// The expected dictionary after reading and sorting: categories in this order, each with words by
// descending weight.
const std::vector<Category> tableOrder = {
    {"Да/Нет", {{"Да", 100}, {"Может быть", 50}, {"Нет", 0}}},
    {"Степень",
     {{"Максимальная", 100},
      {"Экстремальная", 83},
      {"Высокая", 67},
      {"Умеренная", 50},
      {"Низкая", 33},
      {"Минимальная", 17},
      {"Отсутствие", 0}}},
    {"Частота",
     {{"Всегда", 100},
      {"Почти всегда", 83},
      {"Часто", 67},
      {"Иногда", 50},
      {"Редко", 33},
      {"Почти никогда", 17},
      {"Никогда", 0}}},
    {"Риск", {{"Отсутствие", 100}, {"Минимальный", 67}, {"Допустимый", 33}, {"Опасный", 0}}},
    {"Образование",
     {{"Докторантура", 100}, {"Степ. бакалавра", 90}, {"Колледж", 60}, {"Высшая школа", 20}}},
};

// Three blocks A, B, C as the program writes them.
const std::string blockA = "A\r\nw\r\n1\r\n###---###";
// Each block ends at its marker with no line end of its own. The CRLF joining two blocks is what
// removal and replacement must keep or drop correctly.
const std::string blockB = "B\r\nx\r\n2\r\ny\r\n3\r\n###---###";
const std::string blockC = "C\r\n###---###";
const std::string threeBlocks = blockA + "\r\n" + blockB + "\r\n" + blockC;

} // namespace

// The written text starts with Образование, whose first word is Докторантура 100, and ends with
// Да/Нет as Нет, Может быть, Да. Риск appears before Частота, the opposite of the table below.
TEST(Dictionary, BuiltInTextRunsInReverseOrderOfBuilding) {
    const std::string text = dictionaryText(builtInDictionary());
    EXPECT_EQ(text.rfind(cp("Образование\r\nДокторантура\r\n100\r\nСтеп. бакалавра\r\n90\r\n"), 0),
              0u);
    const std::string tail = cp("Да/Нет\r\nНет\r\n0\r\nМожет быть\r\n50\r\nДа\r\n100\r\n###---###");
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_LT(text.find(cp("Риск\r\nОпасный\r\n0\r\n")), text.find(cp("Частота\r\n")));
}

// The text is taken before sorting. Sorting in place orders only the words: the built dictionary
// keeps the table's categories reversed.
TEST(Dictionary, BuiltInSortedAndBuiltInReloadedBothGiveTheTableOrder) {
    Dictionary built = builtInDictionary();
    const std::string text = dictionaryText(built);
    sortDictionary(built);
    std::vector<Category> expectedBuilt(tableOrder.rbegin(), tableOrder.rend());
    EXPECT_EQ(contents(built), expectedBuilt);
    // Reading puts each category first, so the file's order comes back reversed: the table's.
    EXPECT_EQ(contents(loaded(text)), tableOrder);
}

TEST(Dictionary, WordsLoadInDescendingWeightAndTiesKeepTheirReadOrder) {
    // Read order (reverse of the file): w 90, z 50, y 10, x 50.
    const std::string text = "Cat\r\nx\r\n50\r\ny\r\n10\r\nz\r\n50\r\nw\r\n90\r\n###---###";
    // Weights 90, 50, 10, 50 read as w, z, y, x sort to w, z, x, y. The two 50s keep z before x,
    // so equal weights are not reordered.
    EXPECT_EQ(contents(loaded(text)),
              (std::vector<Category>{{"Cat", {{"w", 90}, {"z", 50}, {"x", 50}, {"y", 10}}}}));
}

// 300 keeps its low byte 44 (300 − 256) and −1 becomes 255, so after the descending sort neg comes
// first.
TEST(Dictionary, WeightsKeepTheirLowEightBits) {
    EXPECT_EQ(contents(loaded("C\r\nbig\r\n300\r\nneg\r\n-1\r\n###---###")),
              (std::vector<Category>{{"C", {{"neg", 255}, {"big", 44}}}}));
}

// Each category read goes in front of what is already there, so reading A then B after Old gives
// B, A, Old. LF-only lines and a trailing CRLF after the last marker are both accepted.
TEST(Dictionary, ReadingPutsCategoriesFirstAndAcceptsBareLineFeeds) {
    Dictionary dictionary;
    dictionary.push_front(category("Old", {}));
    ASSERT_TRUE(readDictionaryText("A\nw\n1\n###---###\nB\n###---###\r\n", dictionary).ok());
    EXPECT_EQ(contents(dictionary),
              (std::vector<Category>{{"B", {}}, {"A", {{"w", 1}}}, {"Old", {}}}));
}

// Each malformed text must fail with a Layout status and leave the pre-filled Kept category
// exactly as it was, so a partial read never reaches the target.
TEST(Dictionary, UnusableTextsFailAndLeaveTheDictionaryAlone) {
    for (const std::string text : {
             "A",                                // name only
             "A\r\nw",                           // a word without its weight
             "A\r\nw\r\n1",                      // no closing marker
             "A\r\nw\r\n1\r\n###---###\r\n\r\n", // an empty name line, then nothing
             "A\r\nw\r\nmuch\r\n###---###",      // weight not an integer
             "A\r\nw\r\n1.5\r\n###---###",       // weight not a whole number
             "A\r\nw\r\n###---###",              // the marker where the weight belongs
         }) {
        Dictionary dictionary;
        dictionary.push_front(category("Kept", {{"k", 5}}));
        const Status status = readDictionaryText(text, dictionary);
        EXPECT_EQ(status.kind, StatusKind::Layout) << text;
        EXPECT_EQ(contents(dictionary), (std::vector<Category>{{"Kept", {{"k", 5}}}})) << text;
    }
}

// Blocks are matched by exact name. Removing one also drops a single CRLF joiner, so no empty line
// is left, and a name without a block returns the text unchanged.
TEST(DictionaryBlocks, RemovingKeepsTheOtherBlocksWithTheirLineEnds) {
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"A", blockB + "\r\n" + blockC},
        {"B", blockA + "\r\n" + blockC},
        {"C", blockA + "\r\n" + blockB},
        {"D", threeBlocks},
        {"b", threeBlocks}, // names compare exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(removeCategoryBlock(threeBlocks, c.name), c.expected);
    // Every block with the name goes, not only the first: A, B, A leaves just B.
    EXPECT_EQ(removeCategoryBlock(blockA + "\r\n" + blockB + "\r\n" + blockA, "A"), blockB);
}

// Removing the last block leaves an empty string, which still reads successfully as an empty
// dictionary.
TEST(DictionaryBlocks, RemovingTheOnlyBlockLeavesAnEmptyDictionary) {
    const std::string text = removeCategoryBlock(blockC, "C");
    EXPECT_EQ(text, "");
    Dictionary dictionary;
    ASSERT_TRUE(readDictionaryText(text, dictionary).ok());
    EXPECT_TRUE(dictionary.empty());
}

// The replacement block is written under the category's own name and takes the old block's place.
// With no match it is appended after a CRLF, and onto empty text it stands alone.
TEST(DictionaryBlocks, ReplacingKeepsTheBlockInPlaceOrAppends) {
    const ct renamed = category("New", {{"p", 70}, {"q", 20}});
    const std::string newBlock = "New\r\np\r\n70\r\nq\r\n20\r\n###---###";
    EXPECT_EQ(replaceCategoryBlock(threeBlocks, "B", renamed),
              blockA + "\r\n" + newBlock + "\r\n" + blockC);
    EXPECT_EQ(replaceCategoryBlock(threeBlocks, "C", renamed),
              blockA + "\r\n" + blockB + "\r\n" + newBlock);
    EXPECT_EQ(replaceCategoryBlock(threeBlocks, "Z", renamed), threeBlocks + "\r\n" + newBlock);
    EXPECT_EQ(replaceCategoryBlock("", "Z", renamed), newBlock);
}

// A CRLF is added before the new block only when the text is non-empty and does not already end in
// one. The block read back gives the category's name and word.
TEST(DictionaryBlocks, AppendingStartsNoEmptyLine) {
    const ct added = category("Новая", {{"слово", 40}});
    const std::string newBlock = cp("Новая\r\nслово\r\n40\r\n###---###");
    EXPECT_EQ(appendCategoryBlock("", added), newBlock);
    EXPECT_EQ(appendCategoryBlock(blockC, added), blockC + "\r\n" + newBlock);
    EXPECT_EQ(appendCategoryBlock(blockC + "\r\n", added), blockC + "\r\n" + newBlock);
    EXPECT_EQ(contents(loaded(appendCategoryBlock("", added))),
              (std::vector<Category>{{"Новая", {{"слово", 40}}}}));
}
