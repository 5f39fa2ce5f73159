#pragma once
// The import of a CSV value table before the task is built, as the import window and
// kestrova-cli show it: the table as read, the alternatives, and per criterion column its
// settings (type, direction or range, weight, category), each marked as given by the file,
// guessed from the column's values or set by the user; then the problems those settings leave,
// each with its row and column. Building the task from the settings is what importValueTable
// does with the file's settings and the guesses.
//
// Guesses: a column of numbers is numeric (graphical offered when every value is a whole number
// from 0 to 100), a column of words verbal, on the dictionary category whose words cover the
// column's words (compared after ChCase folding; the one with fewest words, then the first by
// name); a numeric column without a range is "больше — лучше".

#include "dictionary/dictionary.h"
#include "storage/csv_number.h"
#include "storage/csv_table.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

enum class Origin { File, Guess, User };

// How a numeric criterion's range is set: from its values with the larger or the smaller
// value best, or by the two values of a range ("Наиболее желательное", "Наименее желательное";
// a bound left empty comes from the values).
enum class Direction { LargerBetter, SmallerBetter, Range };

struct CsvColumn {
    std::string name;
    char type = typeNumeric;
    Origin typeOrigin = Origin::Guess;
    bool graphicalOffered = false; // every value a whole number 0..100
    Direction direction = Direction::LargerBetter;
    Origin directionOrigin = Origin::Guess;
    std::optional<double> best, worst; // Direction::Range
    std::string weight;                // empty: none (the criteria table's cell stays empty)
    Origin weightOrigin = Origin::Guess;
    std::string category; // a category of the dictionary; unused with a new category
    Origin categoryOrigin = Origin::Guess;
    bool newCategory = false;
    std::string newCategoryName;    // free in the dictionary (folded); the column's name at first
    std::vector<W> newWords;        // the new category's words, in the order the user set
    std::vector<std::string> words; // a verbal column's distinct words, first appearance first
    char decimalPoint = 0;          // the decimal point the column's numbers show; 0 for none
    // The column's cells read as numbers once, alternative by alternative (kind None for a word
    // or an empty cell), so that settings can change without reading them again; empty for a
    // column the file says is graphical or verbal (read when it becomes numeric).
    std::vector<CsvNumber> numbers;
};

struct CsvImportPlan {
    CsvTable table;
    Dictionary dictionary; // the dictionary in effect
    std::vector<CsvColumn> columns;
    std::vector<std::string> alternatives;
    std::vector<std::size_t> alternativeRows; // indexes of table.rows
    std::size_t rangeRow = 0;    // index of the first range row in table.rows; 0 for none
    std::size_t categoryRow = 0; // index of the "Категория" row; 0 for none
    bool settingsRows = false;   // the file has settings rows (the documented layout)
    char decimalPoint = 0;       // the one the columns show when they agree; 0 for none
    int roundedBounds = 0;       // range values rounded to 5 decimals
};

// Reads `bytes` into `plan`: the file's settings and a guess for each setting it does not give.
// Refused (plan left empty) when no setting could mend the file: its layout or encoding, a name,
// a settings row.
CsvProblem readImportPlan(std::string_view bytes, const Dictionary& dictionary,
                          CsvImportPlan& plan);

// The problems of the plan's settings as they stand, in the order the import meets them
// (column by column, row by row). Empty when the task can be built.
std::vector<CsvProblem> importProblems(const CsvImportPlan& plan);

// Builds the task from the plan as the editors would (see importValueTable); `task` is replaced
// only when there is no problem; the first problem is the refusal otherwise.
CsvImport buildImportedTask(const CsvImportPlan& plan, Task& task);

// "Файл не импортирован.\rСтрока R, столбец C: " and the reason (kind Layout).
Status importRefusal(const CsvProblem& problem);

// The type of column `c` set by the user; a verbal column gets its category guessed again.
void setColumnType(CsvImportPlan& plan, std::size_t c, char type);

// A new category for column `c` from `words` (in the order given, weights spread evenly from 0
// for the first to 100 for the last); the column's words when `words` is empty.
void useNewCategory(CsvImportPlan& plan, std::size_t c, std::vector<std::string> words = {});

// Weights spread evenly 0…100 over `count` words, in order (one word: 100).
std::vector<int> evenWeights(std::size_t count);

// The dictionary's categories whose words cover column `c`'s words, by name.
std::vector<std::string> coveringCategories(const CsvImportPlan& plan, std::size_t c);

// One line per setting still guessed, in kestrova-cli's words: "Цена: направление не задано,
// принято «больше — лучше»", "Надёжность: тип не задан, принят «В»", "Надёжность: категория не
// задана, принята «Степень»". Windows-1251.
std::vector<std::string> assumptionLines(const CsvImportPlan& plan);

// The text of a direction: "больше — лучше", "меньше — лучше", "диапазон".
std::string directionText(Direction direction);

} // namespace kestrova
