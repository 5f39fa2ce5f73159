/*
 * Checks and applies the dictionary editor's category edits apart from its controls. The typing
 * checks judge one cell after a keystroke. checkCategorySave runs the save checks in a fixed order
 * and returns the first refusal; along the way it removes blank rows from the caller's rows. After
 * a passing check, categoryFromRows builds the category and storeCategory puts it into the
 * dictionary and sorts it. changeCategoryInModel and removeCategoryFromModel carry a change of a
 * used category into the task's criteria and rules. Categories are identified by address, and
 * storeCategory adds the category as new when the pointer is null or no longer in the list.
 */
#include "dictionary/category_edit.h"

#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/editing/criteria_edit.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr int maxWordWeight = 100;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A whole number written in digits only, or nullopt (too long numbers count as too big).
std::optional<long long> digitsValue(std::string_view text) {
    if (!allDigits(text)) return std::nullopt;
    // Ten or more digits give 101, one over maxWordWeight, before parseInteger sees them; nine
    // digits fit easily. The value_or(0) applies only if parseInteger refuses a digit string.
    if (text.size() > 9) return maxWordWeight + 1LL;
    return parseInteger(text).value_or(0);
}

const char* const onlyDigits = "Вы можете вводить только цифры";
const char* const weightRange = "Вес критерия должен быть 0-100";

CategorySaveCheck refuseName(const char* utf8Message) {
    return {CategorySaveCheck::Focus::Name, cp(utf8Message), 0, 0};
}

CategorySaveCheck refuseCell(const char* utf8Message, int row, int col) {
    return {CategorySaveCheck::Focus::Grid, cp(utf8Message), row, col};
}

void removeBlankRows(std::vector<WordRow>& rows) {
    // Erasing leaves i in place, because the next row slides into it. The size check keeps one row
    // even when all are blank, and checkCategorySave then refuses that blank row.
    std::size_t i = 0;
    while (rows.size() > 1 && i < rows.size()) {
        if (rows[i].blank())
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

std::optional<CategorySaveCheck> incompleteRow(const std::vector<WordRow>& rows) {
    // A row with only one of word and weight refuses the save and focuses the empty cell: column 0
    // for a missing word, column 1 for a missing weight.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].word.empty() != rows[r].weight.empty())
            return refuseCell("Вы должны ввести все слова и веса", static_cast<int>(r),
                              rows[r].word.empty() ? 0 : 1);
    return std::nullopt;
}

// A weight that typing could not stop (a pasted text): refused rather than misread.
std::optional<CategorySaveCheck> unreadableWeight(const std::vector<WordRow>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].blank()) continue;
        const auto value = digitsValue(rows[r].weight);
        // Text with any non-digit, such as a sign, space or decimal point, gives the digits
        // message. 150, or any ten-digit number, gives the range message.
        if (!value) return refuseCell(onlyDigits, static_cast<int>(r), 1);
        if (*value > maxWordWeight) return refuseCell(weightRange, static_cast<int>(r), 1);
    }
    return std::nullopt;
}

// A word the files reserve: a marker line of the task file (which carries the words of the
// categories it uses) or the line that ends a category block of Lexicon.res.
std::optional<CategorySaveCheck> reservedWord(const std::vector<WordRow>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& word = rows[r].word;
        if (isTaskFileMarker(word))
            return CategorySaveCheck{CategorySaveCheck::Focus::Grid, reservedNameMessage(word),
                                     static_cast<int>(r), 0};
        if (word == categoryEnd)
            return CategorySaveCheck{CategorySaveCheck::Focus::Grid,
                                     cp("Название «") + word +
                                         cp("» зарезервировано для формата файла словаря"),
                                     static_cast<int>(r), 0};
    }
    return std::nullopt;
}

bool nameTaken(const Dictionary& dictionary, const std::string& name, const ct* underEdit) {
    const std::string folded = ChCase(name);
    // Names match after ChCase folding. The category under edit is skipped by address, so it can
    // keep its own name, while another category whose name differs only in case is refused.
    return std::any_of(dictionary.begin(), dictionary.end(), [&](const ct& category) {
        return &category != underEdit && ChCase(category.name) == folded;
    });
}

std::optional<CategorySaveCheck> duplicateValue(const std::vector<WordRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const bool sameWord = rows[i].word == rows[j].word;
            // Words and weights compare as exact text, so "05" and "5" pass as different weights.
            // A repeated word focuses column 0 of the first row of the pair; a repeated weight
            // focuses column 1.
            if (sameWord || rows[i].weight == rows[j].weight)
                return refuseCell("Значение дублируется", static_cast<int>(i), sameWord ? 0 : 1);
        }
    return std::nullopt;
}

// Sets every cell's value to -1, which is how "no value" is stored for a criterion's cells.
void wipeValues(crit& criterion) {
    for (alt& cell : criterion.alts)
        cell.value = -1;
}

} // namespace

std::optional<std::string> weightTypingMessage(std::string_view cell) {
    if (cell.empty()) return std::nullopt;
    // Only the last character is checked, because the cell is judged after each keystroke. A
    // pasted text with a non-digit inside passes here and is refused by unreadableWeight at save.
    if (!isDigit(cell.back())) return cp(onlyDigits);
    const auto value = digitsValue(cell);
    if (value && *value > maxWordWeight) return cp(weightRange);
    return std::nullopt;
}

std::optional<std::string> wordTypingMessage(std::string_view cell) {
    if (!cell.empty() && cell.back() == '*') return cp("Вы не можете использовать * в названии");
    return std::nullopt;
}

CategorySaveCheck checkCategorySave(const Dictionary& dictionary, const std::string& name,
                                    std::vector<WordRow>& rows, const ct* underEdit) {
    if (name.empty()) return refuseName("Вы должны ввести название категории");
    if (isTaskFileMarker(name))
        return {CategorySaveCheck::Focus::Name, reservedNameMessage(name), 0, 0};
    removeBlankRows(rows);
    if (auto refused = incompleteRow(rows)) return *refused;
    // Rows are empty only when the caller passed none. A single blank row is what removeBlankRows
    // leaves when every row was blank.
    if (rows.empty() || rows.front().blank())
        return refuseCell("Вы должны ввести хотя бы одно слово", 0, 0);
    if (auto refused = unreadableWeight(rows)) return *refused;
    if (auto refused = reservedWord(rows)) return *refused;
    // The name check comes after the row checks, so a bad row is reported before a taken name.
    if (nameTaken(dictionary, name, underEdit))
        return refuseName("Категория с таким названием уже существует");
    if (auto refused = duplicateValue(rows)) return *refused;
    return {};
}

ct categoryFromRows(const std::string& name, const std::vector<WordRow>& rows) {
    ct category{name, {}};
    // push_front reverses the rows, and storeCategory sorts the words by weight afterwards. The
    // checked weight is 0 to 100, so the 8-bit mask leaves it unchanged.
    for (const WordRow& row : rows)
        category.words.push_front(
            {row.word, static_cast<std::uint8_t>(digitsValue(row.weight).value_or(0) & 0xFF)});
    return category;
}

void storeCategory(Dictionary& dictionary, ct* underEdit, ct saved) {
    // A pointer to a category that is no longer in the list is never written through; the saved
    // category is added as new instead.
    if (underEdit != nullptr && holdsCategory(dictionary, underEdit))
        *underEdit = std::move(saved);
    else
        dictionary.push_front(std::move(saved));
    sortDictionary(dictionary);
}

bool eraseCategory(Dictionary& dictionary, const ct* category) {
    auto before = dictionary.before_begin();
    // before trails it by one node, because a forward_list can only erase the node after a given
    // one.
    for (auto it = dictionary.begin(); it != dictionary.end(); before = it++)
        if (&*it == category) {
            dictionary.erase_after(before);
            return true;
        }
    return false;
}

bool holdsCategory(const Dictionary& dictionary, const ct* category) {
    return std::any_of(dictionary.begin(), dictionary.end(),
                       [&](const ct& c) { return &c == category; });
}

bool categoryInUse(const Task& task, const std::string& name) {
    return std::any_of(task.critList.begin(), task.critList.end(),
                       [&](const crit& c) { return c.category == name; });
}

ModelChange changeCategoryInModel(Task& task, const std::string& oldName,
                                  const std::string& newName) {
    ModelChange change;
    std::vector<crit*> users;
    for (crit& criterion : task.critList)
        if (criterion.category == oldName) users.push_back(&criterion);
    for (crit* criterion : users) {
        ++change.criteria;
        criterion->category = newName;
        wipeValues(*criterion);
        change.criteriaNames.push_back(criterion->name);
        // The sum is cut back to 8 bits, so more than 255 deleted rules wrap around, as
        // ++change.criteria does past 255.
        change.rules =
            static_cast<std::uint8_t>(change.rules + deleteRulesUsing(task, criterion->name));
    }
    return change;
}

std::vector<std::string> removeCategoryFromModel(Task& task, const std::string& name) {
    std::vector<std::string> names;
    for (crit& criterion : task.critList)
        if (criterion.category == name) {
            criterion.category.clear();
            wipeValues(criterion);
            names.push_back(criterion.name);
        }
    return names;
}

} // namespace kestrova
