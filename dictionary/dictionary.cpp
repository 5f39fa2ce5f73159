/*
 * Builds, sorts, writes and reads the category dictionary, and edits category blocks inside a file
 * text. The writer joins categoryBlock outputs with CR LF, and the reader parses that layout back.
 * Reading puts each category and each word first, so both orders come back reversed;
 * sortDictionary restores the words' descending order. The block edits split a text into blocks
 * line by line. An edited text therefore comes back with CR LF line ends and none after its last
 * block, while a text without the named block is returned as it was.
 */
#include "dictionary/dictionary.h"

#include "dictionary/text_lines.h"
#include "model/base/codepage.h"
#include "model/base/collation.h"
#include "model/base/text.h"

#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace kestrova {

const std::string categoryEnd = "###---###";

namespace {

// Written line ends are CR LF; the reader also accepts bare LF through textLines.
const std::string lineEnd = "\r\n";

struct BuiltInWord {
    const char* word; // UTF-8
    std::uint8_t weight;
};

// Puts a new category first and its words first, one by one in the order given.
void addCategory(Dictionary& dictionary, const char* name,
                 std::initializer_list<BuiltInWord> words) {
    // Each category goes first, so "Образование", built last, ends up at the front of the list.
    ct& category = dictionary.emplace_front();
    category.name = cp(name);
    for (const BuiltInWord& w : words)
        category.words.push_front(W{cp(w.word), w.weight});
}

} // namespace

Dictionary builtInDictionary() {
    Dictionary dictionary;
    addCategory(dictionary, "Да/Нет", {{"Да", 100}, {"Может быть", 50}, {"Нет", 0}});
    addCategory(dictionary, "Степень",
                {{"Максимальная", 100},
                 {"Экстремальная", 83},
                 {"Высокая", 67},
                 {"Умеренная", 50},
                 {"Низкая", 33},
                 {"Минимальная", 17},
                 {"Отсутствие", 0}});
    addCategory(dictionary, "Частота",
                {{"Всегда", 100},
                 {"Почти всегда", 83},
                 {"Часто", 67},
                 {"Иногда", 50},
                 {"Редко", 33},
                 {"Почти никогда", 17},
                 {"Никогда", 0}});
    addCategory(dictionary, "Риск",
                {{"Отсутствие", 100}, {"Минимальный", 67}, {"Допустимый", 33}, {"Опасный", 0}});
    // Built in ascending order of weight.
    addCategory(
        dictionary, "Образование",
        {{"Высшая школа", 20}, {"Колледж", 60}, {"Степ. бакалавра", 90}, {"Докторантура", 100}});
    return dictionary;
}

std::vector<std::string> sortedCategoryNames(const Dictionary& dictionary) {
    std::vector<std::string> names;
    for (const ct& category : dictionary)
        names.push_back(category.name);
    sortNames(names);
    return names;
}

void sortDictionary(Dictionary& dictionary) {
    for (ct& category : dictionary) {
        bool exchanged = true;
        // Passes repeat until one makes no exchange, and the strict < leaves words of equal weight
        // in their order. For example, Да/Нет is held as Нет 0, Может быть 50, Да 100. The first
        // pass gives Может быть, Да, Нет; the second gives Да, Может быть, Нет; a third pass
        // without any exchange ends the loop.
        while (exchanged) {
            exchanged = false;
            for (auto first = category.words.begin(); first != category.words.end(); ++first) {
                const auto second = std::next(first);
                if (second == category.words.end()) break;
                if (first->weight < second->weight) {
                    std::swap(*first, *second);
                    exchanged = true;
                }
            }
        }
    }
}

std::string categoryBlock(const ct& category) {
    std::string block = category.name + lineEnd;
    for (const W& w : category.words) {
        block += w.word + lineEnd;
        block += integerText(w.weight) + lineEnd;
    }
    // No line end follows the closing line; dictionaryText and appendCategoryBlock add the one
    // between blocks.
    return block + categoryEnd;
}

std::string dictionaryText(const Dictionary& dictionary) {
    std::string text;
    for (const ct& category : dictionary) {
        // The separator goes only between blocks, so the whole text ends with "###---###".
        if (!text.empty()) text += lineEnd;
        text += categoryBlock(category);
    }
    return text;
}

namespace {

Status layoutFailure(std::size_t lineNumber, const std::string& what) {
    return Status::failure(StatusKind::Layout, cp("Строка ") +
                                                   integerText(static_cast<long long>(lineNumber)) +
                                                   ": " + what);
}

} // namespace

Status readDictionaryText(std::string_view text, Dictionary& dictionary) {
    const std::vector<std::string_view> lines = textLines(text);
    Dictionary read;
    std::size_t next = 0;
    // A text that ends inside a block is reported at its last line, counted from 1.
    const auto unfinished = [&] {
        return layoutFailure(lines.size(), cp("словарь обрывается внутри категории"));
    };
    while (next < lines.size()) {
        ct& category = read.emplace_front();
        // Any line starts a block as its name, even an empty line.
        category.name = lines[next++];
        while (true) {
            if (next == lines.size()) return unfinished();
            const std::string_view word = lines[next++];
            if (word == categoryEnd) break;
            if (next == lines.size()) return unfinished();
            const auto weight = parseInteger(lines[next]);
            // next indexes the weight line from 0, so next + 1 is its line number counted from 1.
            if (!weight) return layoutFailure(next + 1, cp("вес слова не является целым числом"));
            ++next;
            // The weight is held in 8 bits, as the file has always been read.
            category.words.push_front(W{std::string(word), static_cast<std::uint8_t>(*weight)});
        }
    }
    // Categories are read into a separate list and spliced in only at the end, so a failure leaves
    // dictionary as it was. On success they go before any categories already there.
    dictionary.splice_after(dictionary.before_begin(), read);
    return Status::success();
}

namespace {

// A block of a file text: its first line, then the lines up to and including "###---###"
// (or up to the end of the text, for a text that ends inside a block).
struct Block {
    std::string_view name;
    std::string text; // lines joined by CR LF, no line end after the last
};

std::vector<Block> splitBlocks(std::string_view text) {
    const std::vector<std::string_view> lines = textLines(text);
    std::vector<Block> blocks;
    std::size_t next = 0;
    while (next < lines.size()) {
        // The block text starts with its name line, and each later line is preceded by CR LF, so a
        // bare LF in the input becomes CR LF.
        Block block{lines[next], std::string(lines[next])};
        ++next;
        while (next < lines.size()) {
            const std::string_view line = lines[next++];
            block.text += lineEnd;
            block.text += line;
            if (line == categoryEnd) break;
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

bool hasBlock(const std::vector<Block>& blocks, const std::string& name) {
    for (const Block& block : blocks)
        if (block.name == name) return true;
    return false;
}

std::string joinBlocks(const std::vector<std::string>& blocks) {
    std::string text;
    for (const std::string& block : blocks) {
        if (!text.empty()) text += lineEnd;
        text += block;
    }
    return text;
}

} // namespace

std::string removeCategoryBlock(std::string_view text, const std::string& name) {
    const std::vector<Block> blocks = splitBlocks(text);
    // Without a match the original text is returned, keeping its own line ends rather than rebuilt
    // ones.
    if (!hasBlock(blocks, name)) return std::string(text);
    std::vector<std::string> kept;
    for (const Block& block : blocks)
        if (block.name != name) kept.push_back(block.text);
    return joinBlocks(kept);
}

std::string replaceCategoryBlock(std::string_view text, const std::string& oldName,
                                 const ct& category) {
    const std::vector<Block> blocks = splitBlocks(text);
    // When no block has that name the category is appended, so a save always leaves its block in
    // the text.
    if (!hasBlock(blocks, oldName)) return appendCategoryBlock(text, category);
    std::vector<std::string> rewritten;
    for (const Block& block : blocks)
        rewritten.push_back(block.name == oldName ? categoryBlock(category) : block.text);
    return joinBlocks(rewritten);
}

std::string appendCategoryBlock(std::string_view text, const ct& category) {
    std::string out(text);
    // The line end that closes the last "###---###"; an empty text gets no empty first line.
    if (!out.empty() && out.back() != '\n') out += lineEnd;
    // A text ending in "###---###" gets CR LF and then the new block, which itself ends without a
    // line end.
    return out + categoryBlock(category);
}

} // namespace kestrova
