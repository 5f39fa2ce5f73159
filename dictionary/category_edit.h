#pragma once
// What the dictionary editor does with a category apart from its controls: the checks of a
// typed word or weight, the checks of a save in their order, turning the word rows into a
// category, storing it in the dictionary, and the change of the task's model when a category
// that criteria use is changed (values wiped, rules deleted) or deleted (values wiped).
// Nothing here fails: a refused save is a value naming the message and where the focus goes.

#include "dictionary/dictionary.h"
#include "model/base/task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// One row of the editor's word grid, as typed.
struct WordRow {
    std::string word;
    std::string weight;
    bool blank() const { return word.empty() && weight.empty(); }
};

// The message for a weight cell whose last typed character must be taken back (not a digit, or
// the number above 100); nullopt when the text is accepted.
std::optional<std::string> weightTypingMessage(std::string_view cell);

// The message for a word cell ending in "*", which must be taken back; nullopt when accepted.
std::optional<std::string> wordTypingMessage(std::string_view cell);

// Where a refused save sends the focus.
struct CategorySaveCheck {
    enum class Focus { None, Name, Grid };
    Focus focus = Focus::None; // None: the save may go ahead
    std::string message;       // the information message
    int row = 0;               // the grid cell to make current (Focus::Grid)
    int col = 0;
    bool ok() const { return focus == Focus::None; }
};

// The checks of saving a category named `name` from `rows`, in order: a name, not one the task
// file reserves (a marker line), no blank rows (removed from `rows` here, keeping at least one
// row), every row complete, at least one word, every weight a whole number 0 to 100, no word
// that the task file or Lexicon.res reserves (a marker line, "###---###"), the name free (compared
// after case folding; the category under edit, `underEdit`, may keep its name), no word and no
// weight twice (compared as exact text). `underEdit` is nullptr while a category is created.
CategorySaveCheck checkCategorySave(const Dictionary& dictionary, const std::string& name,
                                    std::vector<WordRow>& rows, const ct* underEdit);

// The category made from checked rows: every row's word, first to last, put first in the word
// list with the row's weight kept to 8 bits.
ct categoryFromRows(const std::string& name, const std::vector<WordRow>& rows);

// Stores a saved category: the category under edit takes the new name and words, or a new
// category is put first in the dictionary; then the dictionary is sorted.
void storeCategory(Dictionary& dictionary, ct* underEdit, ct saved);

// Takes `category` out of the dictionary; false when it is no longer there.
bool eraseCategory(Dictionary& dictionary, const ct* category);

// Whether a category is in the dictionary (the editor's category under edit still exists).
bool holdsCategory(const Dictionary& dictionary, const ct* category);

// Whether some criterion of the task has the category `name`.
bool categoryInUse(const Task& task, const std::string& name);

// What a change of a used category did to the model. Both counts are 8-bit, as shown.
struct ModelChange {
    std::uint8_t criteria = 0;
    std::uint8_t rules = 0;
    std::vector<std::string> criteriaNames; // the criteria that lost their values
};

// A used category changed (renamed to `newName`, or only its words): each criterion with it
// takes the new name, every one of its values becomes "no value", and every rule naming the
// criterion (either part) is deleted: its record leaves ruleList, with its rows when the rules
// table has them, as the criteria editor and the category picker delete rules.
ModelChange changeCategoryInModel(Task& task, const std::string& oldName,
                                  const std::string& newName);

// A used category deleted: each criterion with it is left without a category and without
// values; its rules stay. Returns the criteria concerned.
std::vector<std::string> removeCategoryFromModel(Task& task, const std::string& name);

} // namespace kestrova
