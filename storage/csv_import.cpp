/*
 * Turns the bytes of a CSV value table into a Task, in two stages that share a CsvImportPlan.
 * readImportPlan parses the table and reads the header's criterion names, any settings rows (type,
 * weight, best, worst, category) and the alternatives' rows into the plan, then guesses a type and
 * a category for each column the file leaves open. A caller may then adjust the plan with
 * setColumnType and useNewCategory and list what still fails with importProblems.
 * buildImportedTask reads every column again with ColumnReader and replaces the caller's task only
 * when no column has a problem. importValueTable runs both stages and turns the first problem into
 * a refusal status; each problem carries the file line and a 1-based column.
 */
#include "storage/csv_import.h"

#include "dictionary/category_edit.h"
#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/editing/values_edit.h"
#include "model/evaluation/weights.h"
#include "storage/csv_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

namespace kestrova {

namespace {

// The enumerators double as indexes into PlanReader::settingRow_, which has six slots so that None
// (0) through Category (5) each have one.
enum class SettingRow { None, Type, Weight, Best, Worst, Category };

// Both the labels and the cell are folded with ChCase and the cell is trimmed, so a label matches
// in any letter case and with surrounding spaces. The static labels are built on the first call
// only.
SettingRow settingOf(const std::string& firstCell) {
    static const std::string type = ChCase(cp("Тип"));
    static const std::string weight = ChCase(cp("Вес"));
    static const std::string best = ChCase(cp("Наиболее желательное"));
    static const std::string worst = ChCase(cp("Наименее желательное"));
    static const std::string category = ChCase(cp("Категория"));
    const std::string folded = ChCase(trimmedCell(firstCell));
    if (folded == type) return SettingRow::Type;
    if (folded == weight) return SettingRow::Weight;
    if (folded == best) return SettingRow::Best;
    if (folded == worst) return SettingRow::Worst;
    if (folded == category) return SettingRow::Category;
    return SettingRow::None;
}

// A type cell: "Ч", "Г", "В" or the full word, folded. 0 when neither.
char typeOf(std::string_view text) {
    static const std::string numeric = ChCase(cp("числовой"));
    static const std::string graphical = ChCase(cp("графический"));
    static const std::string verbal = ChCase(cp("вербальный"));
    const std::string folded = ChCase(trimmedCell(text));
    // The one-letter code is folded like the cell, so both cases of the letter are accepted.
    if (folded == ChCase(std::string(1, typeNumeric)) || folded == numeric) return typeNumeric;
    if (folded == ChCase(std::string(1, typeGraphical)) || folded == graphical)
        return typeGraphical;
    if (folded == ChCase(std::string(1, typeVerbal)) || folded == verbal) return typeVerbal;
    return 0;
}

// The decimal point the columns' numbers show when they agree; 0 when none shows one or they
// disagree.
char decimalPointOfColumns(const CsvImportPlan& plan) {
    char shown = 0;
    for (const CsvColumn& column : plan.columns) {
        if (column.decimalPoint == 0) continue;
        // For example, marks ',', none and ',' give ','; marks ',' and '.' give 0 at once.
        if (shown != 0 && shown != column.decimalPoint) return 0;
        shown = column.decimalPoint;
    }
    return shown;
}

// A number as the import takes it (storage/csv_number.h): an ambiguous mark is decided by
// `decimalPoint`, or taken as the decimal point in a file with settings rows, whose layout
// writes no digit grouping.
CsvNumber numberOf(std::string_view text, char decimalPoint, bool settingsRows) {
    CsvNumber number = readCsvNumber(text, decimalPoint);
    // With settings rows the ambiguous mark is kept as the decimal point: the decimal reading
    // becomes the value and the mark stays recorded.
    if (number.kind == CsvNumber::Kind::Ambiguous && settingsRows)
        number = CsvNumber{CsvNumber::Kind::Number, number.decimalReading, 0, number.mark};
    return number;
}

// A number read without a decimal point given, decided as numberOf would decide it.
CsvNumber decided(const CsvNumber& read, char decimalPoint, bool settingsRows) {
    if (read.kind != CsvNumber::Kind::Ambiguous) return read;
    // Trace for an ambiguous mark ',': a point of ',' picks the decimal reading; a point of '.'
    // picks the other reading held in `value`; no point and no settings rows leave it ambiguous
    // for the caller to report.
    const bool asDecimal = decimalPoint == read.mark || (decimalPoint == 0 && settingsRows);
    if (!asDecimal && decimalPoint == 0) return read;
    return CsvNumber{CsvNumber::Kind::Number, asDecimal ? read.decimalReading : read.value, 0,
                     read.mark};
}

// A whole number 0..100 (written as digits, or as a number whose fraction is zero).
std::optional<int> percentOf(std::string_view text) {
    // Settings rows are assumed, so an ambiguous mark is read as a decimal point: "50,0" gives 50,
    // while "50,5" fails the whole-number check.
    const CsvNumber v = numberOf(text, 0, true);
    if (!v.number() || v.value < 0 || v.value > 100 || std::floor(v.value) != v.value)
        return std::nullopt;
    return static_cast<int>(v.value);
}

// The largest magnitude a numeric cell or a bound may have; larger ones are refused as too big.
constexpr double numericLimit = 999999999999.0;

constexpr std::size_t fieldDecimals = 5;

// Rounds to the 5 decimals a value field holds, half away from zero, on the shortest decimal
// text of the number (the digits the file had); true when that changed the number. Rounding
// the text rather than value * 10^5 keeps a rounded number where it is when rounded again:
// near 10^11 that product is not exact and a second rounding could move the value past its
// criterion's range.
bool roundToFieldDecimals(double& value) {
    // Such values are left unchanged and reported as not rounded, which also keeps the fixed text
    // within the buffer.
    if (std::fabs(value) >= 1e11) return false;
    char buffer[400]; // the longest fixed text of a double below 10^11
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed)
            .ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = text.find('.');
    // No point, or at most five decimals, means nothing to round.
    if (point == std::string_view::npos || text.size() - point - 1 <= fieldDecimals) return false;
    std::string units(text.substr(0, point));
    units += text.substr(point + 1, fieldDecimals);
    // Trace for 1.234565: units "1" + "23456" give 123456, and the sixth decimal '5' adds one,
    // giving 123457. Since the magnitude is rounded and the sign put back, halves go away from
    // zero. Eleven integer digits plus five decimals fit a long long.
    long long rounded = std::stoll(units) + (text[point + 1 + fieldDecimals] >= '5' ? 1 : 0);
    std::string digits = std::to_string(rounded);
    // Pads to at least six digits so the point has a digit before it: 0.000004 rounds to 0, "0"
    // becomes "000000" and then "0.00000".
    if (digits.size() <= fieldDecimals) digits.insert(0, fieldDecimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - fieldDecimals, 1, '.');
    double result = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), result);
    value = std::signbit(value) ? -result : result;
    return true;
}

// The first element of `list` whose `name` member is `name` exactly, else the first that matches
// after ChCase folding; nullptr for none.
template <typename List, typename Element, typename Text>
const Element* lookUp(const List& list, Text Element::*member, std::string_view name) {
    // An exact match wins over a folded one, so of two entries differing only in case the one
    // spelled as asked is found.
    for (const Element& e : list)
        if (e.*member == name) return &e;
    const std::string folded = ChCase(name);
    for (const Element& e : list)
        if (ChCase(e.*member) == folded) return &e;
    return nullptr;
}

const ct* resolveCategory(const Dictionary& dictionary, std::string_view name) {
    return lookUp(dictionary, &ct::name, name);
}

template <typename Words> const W* resolveWord(const Words& words, std::string_view word) {
    return lookUp(words, &W::word, word);
}

// A row shorter than the header yields the empty string for the missing cells; the static keeps
// the returned reference valid.
const std::string& cellAt(const CsvTable& table, std::size_t r, std::size_t c) {
    static const std::string empty;
    const auto& row = table.rows[r];
    return c < row.size() ? row[c] : empty;
}

// The cell texts of column `c` (from 0, after the names) in the alternatives' rows.
std::vector<std::string_view> columnCells(const CsvImportPlan& plan, std::size_t c) {
    std::vector<std::string_view> cells;
    cells.reserve(plan.alternativeRows.size());
    for (std::size_t r : plan.alternativeRows)
        cells.push_back(trimmedCell(cellAt(plan.table, r, c + 1)));
    return cells;
}

// Reads the file's rows into a plan: names, settings rows, alternatives.
class PlanReader {
  public:
    // Reads and fills `plan` in place; the plan must outlive the reader.
    PlanReader(CsvImportPlan& plan) : plan_(plan), table_(plan.table) {}

    CsvProblem run();

  private:
    // Converts a 0-based row index into the row's file line from table_.lines, and a 0-based cell
    // index into a 1-based column.
    CsvProblem fail(std::size_t rowIndex, std::size_t column, const char* reasonUtf8) const {
        return CsvProblem{table_.lines[rowIndex], static_cast<int>(column) + 1, cp(reasonUtf8)};
    }
    CsvProblem readHeader();
    CsvProblem readSetting(std::size_t r, SettingRow kind);
    CsvProblem readAlternative(std::size_t r);
    CsvProblem nothingBeyondLastCriterion(std::size_t r) const;
    CsvProblem readBound(std::size_t r, std::size_t c, SettingRow kind);
    CsvProblem checkSettingsOfTypes() const;

    CsvImportPlan& plan_;
    const CsvTable& table_;
    std::unordered_set<std::string> foldedAlternatives_;
    // Row 0 is the header, so 0 can safely mean that the settings row has not been seen.
    std::size_t settingRow_[6] = {}; // the row index of each settings row; 0 while absent
};

CsvProblem PlanReader::readHeader() {
    const auto& header = table_.rows[0];
    // Trailing empty header cells are dropped; cell 0 heads the names column and is never a
    // criterion.
    std::size_t count = header.size();
    while (count > 1 && trimmedCell(header[count - 1]).empty())
        --count;
    std::unordered_set<std::string> folded;
    for (std::size_t c = 1; c < count; ++c) {
        // The limit is checked before adding, so the failure points at the first column beyond it.
        if (plan_.columns.size() == static_cast<std::size_t>(maxCriteria))
            return fail(0, c, "больше 255 критериев");
        const std::string name(trimmedCell(header[c]));
        if (name.empty()) return fail(0, c, "пустое название критерия");
        if (name.find_first_of("\r\n") != std::string::npos)
            return fail(0, c, "название не может занимать несколько строк");
        if (isTaskFileMarker(name))
            return CsvProblem{table_.lines[0], static_cast<int>(c) + 1, reservedNameMessage(name)};
        // Names are compared folded, so two criteria differing only in letter case are duplicates.
        if (!folded.insert(ChCase(name)).second) return fail(0, c, "название критерия дублируется");
        CsvColumn column;
        column.name = name;
        plan_.columns.push_back(std::move(column));
    }
    return {};
}

CsvProblem PlanReader::readBound(std::size_t r, std::size_t c, SettingRow kind) {
    const std::string_view text = trimmedCell(cellAt(table_, r, c + 1));
    // An empty cell leaves that bound unset; either bound alone still makes the column a range.
    if (text.empty()) return {};
    CsvColumn& column = plan_.columns[c];
    // As in any settings row, an ambiguous mark is the decimal point here.
    const CsvNumber v = numberOf(text, 0, true);
    if (!v.number()) return fail(r, c + 1, "значение не является числом");
    if (std::fabs(v.value) > numericLimit) return fail(r, c + 1, "число слишком велико");
    double value = v.value;
    // Rounded bounds are counted apart from values and added into the import's rounded total
    // later.
    if (roundToFieldDecimals(value)) ++plan_.roundedBounds;
    (kind == SettingRow::Best ? column.best : column.worst) = value;
    column.direction = Direction::Range;
    column.directionOrigin = Origin::File;
    return {};
}

CsvProblem PlanReader::readSetting(std::size_t r, SettingRow kind) {
    auto& seen = settingRow_[static_cast<int>(kind)];
    // Recording the row also lets checkSettingsOfTypes point at it and run set rangeRow and
    // categoryRow.
    if (seen != 0) return fail(r, 0, "строка настроек повторяется");
    seen = r;
    for (std::size_t c = 0; c < plan_.columns.size(); ++c) {
        CsvColumn& column = plan_.columns[c];
        const std::string_view text = trimmedCell(cellAt(table_, r, c + 1));
        switch (kind) {
        case SettingRow::Type:
            if (text.empty()) break;
            column.type = typeOf(text);
            column.typeOrigin = Origin::File;
            // The origin is set before the check, but a failure discards the whole plan anyway.
            if (column.type == 0) return fail(r, c + 1, "тип критерия должен быть Ч, Г или В");
            break;
        case SettingRow::Weight:
            if (text.empty()) break;
            // percentOf alone would take "50,0"; the digits-only test allows only plain digits, so
            // "050" passes and is stored rewritten from the parsed 50.
            if (auto w = percentOf(text);
                !w || text.find_first_not_of("0123456789") != std::string_view::npos)
                return fail(r, c + 1, "вес должен быть целым числом от 0 до 100");
            else
                column.weight = integerText(*w);
            column.weightOrigin = Origin::File;
            break;
        case SettingRow::Best:
        case SettingRow::Worst:
            if (CsvProblem p = readBound(r, c, kind); !p.ok()) return p;
            break;
        case SettingRow::Category:
            if (text.empty()) break;
            // The dictionary's own spelling is stored, so a category written in another letter
            // case resolves to the existing name.
            if (const ct* category = resolveCategory(plan_.dictionary, text))
                column.category = category->name;
            else
                return fail(r, c + 1, "такой категории нет в словаре");
            column.categoryOrigin = Origin::File;
            break;
        case SettingRow::None:
            break;
        }
    }
    return nothingBeyondLastCriterion(r);
}

CsvProblem PlanReader::nothingBeyondLastCriterion(std::size_t r) const {
    // Cell indexes start after the names column plus one per criterion; any non-empty cell there
    // fails.
    for (std::size_t c = plan_.columns.size() + 1; c < table_.rows[r].size(); ++c)
        if (!trimmedCell(table_.rows[r][c]).empty())
            return fail(r, c, "значение за последним критерием");
    return {};
}

CsvProblem PlanReader::readAlternative(std::size_t r) {
    // Checked before anything else, so one alternative too many fails on its own row.
    if (plan_.alternatives.size() == static_cast<std::size_t>(maxAlternatives))
        return fail(r, 0, "больше 255 альтернатив");
    const std::string name(trimmedCell(cellAt(table_, r, 0)));
    if (name.empty()) return fail(r, 0, "пустое название альтернативы");
    if (name.find_first_of("\r\n") != std::string::npos)
        return fail(r, 0, "название не может занимать несколько строк");
    if (isTaskFileMarker(name)) return CsvProblem{table_.lines[r], 1, reservedNameMessage(name)};
    // Folded like the criteria, so alternatives differing only in case are duplicates.
    if (!foldedAlternatives_.insert(ChCase(name)).second)
        return fail(r, 0, "альтернатива дублируется");
    if (CsvProblem p = nothingBeyondLastCriterion(r); !p.ok()) return p;
    plan_.alternatives.push_back(name);
    // alternativeRows maps alternative index to table row; ColumnReader and columnCells rely on
    // the two lists staying the same length.
    plan_.alternativeRows.push_back(r);
    return {};
}

// A range or a category the file gives to a column of another type it also gives.
CsvProblem PlanReader::checkSettingsOfTypes() const {
    // Runs after all rows are read because settings rows may come in any order, with the type row
    // after the range or category rows.
    for (std::size_t c = 0; c < plan_.columns.size(); ++c) {
        const CsvColumn& column = plan_.columns[c];
        // Without a type, a range makes the column numeric and then it takes no category.
        if (column.typeOrigin != Origin::File && (column.best || column.worst) &&
            !column.category.empty())
            return fail(settingRow_[static_cast<int>(SettingRow::Category)], c + 1,
                        "категория задаётся только для вербального критерия");
        if (column.typeOrigin != Origin::File) continue;
        // When both bounds are given the best row is reported, otherwise the worst row.
        if (column.type != typeNumeric && (column.best || column.worst))
            return fail(column.best ? settingRow_[static_cast<int>(SettingRow::Best)]
                                    : settingRow_[static_cast<int>(SettingRow::Worst)],
                        c + 1, "диапазон задаётся только для числового критерия");
        if (column.type != typeVerbal && !column.category.empty())
            return fail(settingRow_[static_cast<int>(SettingRow::Category)], c + 1,
                        "категория задаётся только для вербального критерия");
    }
    return {};
}

CsvProblem PlanReader::run() {
    if (table_.rows.empty()) return CsvProblem{1, 1, cp("в файле нет данных")};
    if (CsvProblem p = readHeader(); !p.ok()) return p;
    for (std::size_t r = 1; r < table_.rows.size(); ++r) {
        // Any row whose first cell is a settings label is read as that setting, so an alternative
        // cannot bear such a name.
        const SettingRow kind = settingOf(table_.rows[r][0]);
        CsvProblem p = kind == SettingRow::None ? readAlternative(r) : readSetting(r, kind);
        if (!p.ok()) return p;
    }
    if (plan_.columns.empty() && plan_.alternatives.empty())
        return CsvProblem{table_.lines[0], 2, cp("в файле нет ни критериев, ни альтернатив")};
    plan_.settingsRows = std::any_of(std::begin(settingRow_), std::end(settingRow_),
                                     [](std::size_t row) { return row != 0; });
    const std::size_t best = settingRow_[static_cast<int>(SettingRow::Best)];
    const std::size_t worst = settingRow_[static_cast<int>(SettingRow::Worst)];
    // The earlier of the two bound rows, or whichever one exists: rows 2 and 4 give 2, rows 0 and
    // 3 give 3.
    plan_.rangeRow = best && worst ? std::min(best, worst) : std::max(best, worst);
    plan_.categoryRow = settingRow_[static_cast<int>(SettingRow::Category)];
    return checkSettingsOfTypes();
}

// The type column `c`'s values suggest; notes whether graphical is worth offering and the
// decimal point its numbers show.
char guessType(CsvImportPlan& plan, std::size_t c) {
    CsvColumn& column = plan.columns[c];
    std::size_t numbers = 0, words = 0, percents = 0;
    char shown = 0;
    bool disagree = false;
    // Cleared first so a repeated guess never leaves stale readings behind.
    column.numbers.clear();
    // The file's graphical or verbal column needs no guess and no numbers read ahead.
    if (column.typeOrigin == Origin::File && column.type != typeNumeric) return column.type;
    // Numbers are stored one per alternative, empty cells as a default CsvNumber, so
    // ColumnReader::numeric can index them by alternative.
    column.numbers.reserve(plan.alternativeRows.size());
    for (std::string_view text : columnCells(plan, c)) {
        // Read without a decimal point, so a mark that could be either stays ambiguous here.
        const CsvNumber number = text.empty() ? CsvNumber{} : readCsvNumber(text);
        column.numbers.push_back(number);
        if (text.empty()) continue;
        if (number.kind == CsvNumber::Kind::None) {
            ++words;
            continue;
        }
        ++numbers;
        // An ambiguous number counts as a number but not as a percent, so one such cell stops
        // graphical from being offered.
        if (!number.number()) continue;
        if (number.value >= 0 && number.value <= 100 && std::floor(number.value) == number.value)
            ++percents;
        if (number.mark != 0) {
            disagree = disagree || (shown != 0 && shown != number.mark);
            shown = number.mark;
        }
    }
    column.graphicalOffered = words == 0 && numbers > 0 && percents == numbers;
    column.decimalPoint = disagree ? 0 : shown;
    // Ties go to numeric: two words and two numbers give typeNumeric.
    return words > numbers ? typeVerbal : typeNumeric;
}

void collectWords(CsvImportPlan& plan, std::size_t c) {
    CsvColumn& column = plan.columns[c];
    column.words.clear();
    std::unordered_set<std::string> folded;
    for (std::string_view text : columnCells(plan, c))
        if (!text.empty() && folded.insert(ChCase(text)).second) column.words.emplace_back(text);
}

// The covering category with the fewest words, the first by name among equals.
void guessCategory(CsvImportPlan& plan, std::size_t c) {
    CsvColumn& column = plan.columns[c];
    column.category.clear();
    column.categoryOrigin = Origin::Guess;
    // Candidates come sorted by name, and only a strictly smaller size replaces the choice, so the
    // first name wins among equals.
    std::size_t fewest = 0;
    // With no covering category the column's category stays empty but marked as guessed.
    for (const std::string& name : coveringCategories(plan, c)) {
        const ct* category = resolveCategory(plan.dictionary, name);
        const auto size =
            static_cast<std::size_t>(std::distance(category->words.begin(), category->words.end()));
        if (column.category.empty() || size < fewest) {
            column.category = name;
            fewest = size;
        }
    }
}

std::string freeCategoryName(const Dictionary& dictionary, const std::string& name) {
    std::string candidate = name;
    // Tries the column name, then "name 2", "name 3" and so on, until no dictionary category
    // matches even after folding.
    for (int n = 2; resolveCategory(dictionary, candidate); ++n)
        candidate = name + " " + integerText(n);
    return candidate;
}

// The values of one column under its settings, with the problems they meet.
struct ColumnValues {
    // Entries stay -1 for empty cells and for cells that could not be read.
    std::vector<double> values; // per alternative; -1 for none
    std::vector<CsvProblem> problems;
    std::optional<double> best, worst;
    int rounded = 0;
};

class ColumnReader {
  public:
    ColumnReader(const CsvImportPlan& plan, std::size_t c)
        : plan_(plan), c_(c), column_(plan.columns[c]) {}

    ColumnValues run();

  private:
    void problem(std::size_t a, const char* reasonUtf8) { problem(a, cp(reasonUtf8)); }
    void problem(std::size_t a, std::string reason) {
        // An index past the alternatives falls back to row 0, the header's line; the column is
        // 1-based and skips the names column.
        const std::size_t r = a < plan_.alternativeRows.size() ? plan_.alternativeRows[a] : 0;
        out_.problems.push_back(
            CsvProblem{plan_.table.lines[r], static_cast<int>(c_) + 2, std::move(reason)});
    }
    std::optional<double> numeric(std::size_t a, std::string_view text, char point);
    std::optional<double> verbal(std::size_t a, std::string_view text);
    void rangeOf(bool any, double lo, double hi);
    void checkNewCategory();

    const CsvImportPlan& plan_;
    std::size_t c_;
    const CsvColumn& column_;
    ColumnValues out_;
};

std::optional<double> ColumnReader::numeric(std::size_t a, std::string_view text, char point) {
    // Reuses the reading guessType cached; a column it did not read, such as one the file made
    // graphical and the user made numeric, is read now.
    const CsvNumber read = a < column_.numbers.size() ? column_.numbers[a] : readCsvNumber(text);
    const CsvNumber v = decided(read, point, plan_.settingsRows);
    // Still ambiguous means neither the column nor the file settled the mark, so the cell is
    // refused with a reason built from its text.
    if (v.kind == CsvNumber::Kind::Ambiguous) {
        problem(a, ambiguousNumberReason(text, v));
        return std::nullopt;
    }
    if (!v.number()) {
        problem(a, "значение не является числом");
        return std::nullopt;
    }
    if (std::fabs(v.value) > numericLimit) {
        problem(a, "число слишком велико");
        return std::nullopt;
    }
    double value = v.value;
    if (roundToFieldDecimals(value)) ++out_.rounded;
    return value;
}

std::optional<double> ColumnReader::verbal(std::size_t a, std::string_view text) {
    const W* w = nullptr;
    if (column_.newCategory) {
        // A new category's words are looked up in the column's own list, not in the dictionary.
        w = resolveWord(column_.newWords, text);
    } else if (column_.category.empty()) {
        problem(a, "для вербального критерия не указана категория");
        return std::nullopt;
    } else if (const ct* category = resolveCategory(plan_.dictionary, column_.category)) {
        w = resolveWord(category->words, text);
    }
    if (!w) {
        problem(a, "такого слова нет в категории критерия");
        return std::nullopt;
    }
    return w->weight;
}

// The bounds: a range's given values, the rest from the values (a new criterion's 100 and 0
// when there are none).
void ColumnReader::rangeOf(bool any, double lo, double hi) {
    const bool smaller = column_.direction == Direction::SmallerBetter;
    const bool ranged = column_.direction == Direction::Range;
    // Trace for values 3..8: larger-better gives best 8 and worst 3, smaller-better gives best 3
    // and worst 8; a range with only best 10 given takes worst from the values, 3.
    out_.best = ranged && column_.best ? *column_.best
                : any                  ? (smaller ? lo : hi)
                : smaller              ? 0
                                       : 100;
    out_.worst = ranged && column_.worst ? *column_.worst
                 : any                   ? (smaller ? hi : lo)
                 : smaller               ? 100
                                         : 0;
    // Equal values say nothing while some cell of the column is not read.
    if (!any || !out_.problems.empty()) return;
    // Equal values with no range cannot order the alternatives, so the column is refused, reported
    // on the first alternative's row.
    if (!ranged && lo == hi) {
        problem(0, "все значения критерия равны, а диапазон не задан");
        return;
    }
    if (!ranged) return;
    // Only read cells are checked; -1 marks a cell left empty.
    for (std::size_t a = 0; a < out_.values.size(); ++a)
        if (out_.values[a] != -1 && !inRange(out_.values[a], *out_.best, *out_.worst))
            problem(a, "значение вне диапазона");
}

// The new category as the dictionary editor would save it.
void ColumnReader::checkNewCategory() {
    // The word weights become text rows because checkCategorySave takes rows as the editor holds
    // them.
    std::vector<WordRow> rows;
    for (const W& w : column_.newWords)
        rows.push_back({w.word, integerText(w.weight)});
    const CategorySaveCheck check =
        checkCategorySave(plan_.dictionary, column_.newCategoryName, rows, nullptr);
    if (!check.ok())
        out_.problems.push_back(
            CsvProblem{plan_.table.lines[0], static_cast<int>(c_) + 2, check.message});
}

ColumnValues ColumnReader::run() {
    const std::vector<std::string_view> cells = columnCells(plan_, c_);
    out_.values.assign(cells.size(), -1);
    // Checked first, so a category problem comes ahead of the cell problems in the list.
    if (column_.type == typeVerbal && column_.newCategory) checkNewCategory();
    // The column's own agreed mark takes precedence over the mark all columns agree on.
    const char point = column_.decimalPoint ? column_.decimalPoint : plan_.decimalPoint;
    bool any = false;
    double lo = 0, hi = 0;
    for (std::size_t a = 0; a < cells.size(); ++a) {
        const std::string_view text = cells[a];
        if (text.empty()) continue;
        std::optional<double> value;
        if (column_.type == typeNumeric) {
            value = numeric(a, text, point);
            if (value) {
                // lo and hi cover only cells read as numbers; `any` tells whether there was one.
                lo = any ? std::min(lo, *value) : *value;
                hi = any ? std::max(hi, *value) : *value;
                any = true;
            }
        } else if (column_.type == typeGraphical) {
            // percentOf takes "50,0" as 50 but refuses fractions and values outside 0..100.
            if (auto v = percentOf(text))
                value = *v;
            else
                problem(a, "графическое значение должно быть целым от 0 до 100");
        } else {
            value = verbal(a, text);
        }
        if (value) out_.values[a] = *value;
    }
    // Only numeric columns get bounds; buildImportedTask reads best and worst only for them.
    if (column_.type == typeNumeric) rangeOf(any, lo, hi);
    return std::move(out_);
}

ColumnValues valuesOf(const CsvImportPlan& plan, std::size_t c) {
    return ColumnReader(plan, c).run();
}

} // namespace

CsvProblem readImportPlan(std::string_view bytes, const Dictionary& dictionary,
                          CsvImportPlan& plan) {
    // The plan is reset at the start and again on failure, so a failed read leaves it empty.
    plan = CsvImportPlan{};
    plan.dictionary = dictionary;
    CsvProblem problem = readCsv(bytes, plan.table);
    if (problem.ok()) problem = PlanReader(plan).run();
    if (!problem.ok()) {
        plan = CsvImportPlan{};
        return problem;
    }
    for (std::size_t c = 0; c < plan.columns.size(); ++c) {
        CsvColumn& column = plan.columns[c];
        // Computed per column against the unchanged dictionary.
        column.newCategoryName = freeCategoryName(plan.dictionary, column.name);
        // Called even for columns the file typed, because it also records the cached numbers, the
        // decimal point and the graphical offer.
        const char guessed = guessType(plan, c);
        if (column.typeOrigin != Origin::File) {
            column.type = guessed;
            // A range or a category in the file says the type.
            if (!column.category.empty()) column.type = typeVerbal;
            // Applied after the category, so a range wins; a file giving both without a type was
            // already refused by checkSettingsOfTypes.
            if (column.best || column.worst) column.type = typeNumeric;
        }
        if (column.type == typeVerbal) collectWords(plan, c);
        if (column.type == typeVerbal && column.categoryOrigin != Origin::File)
            guessCategory(plan, c);
    }
    // Runs after every column's guess, since each guess sets the column's decimalPoint that this
    // combines.
    plan.decimalPoint = decimalPointOfColumns(plan);
    return {};
}

std::vector<CsvProblem> importProblems(const CsvImportPlan& plan) {
    std::vector<CsvProblem> problems;
    for (std::size_t c = 0; c < plan.columns.size(); ++c) {
        // Every column is read and all problems kept, in column order.
        ColumnValues values = valuesOf(plan, c);
        problems.insert(problems.end(), values.problems.begin(), values.problems.end());
    }
    return problems;
}

CsvImport buildImportedTask(const CsvImportPlan& plan, Task& task) {
    CsvImport counts;
    std::vector<ColumnValues> columns;
    for (std::size_t c = 0; c < plan.columns.size(); ++c) {
        columns.push_back(valuesOf(plan, c));
        // Stops at the first column with a problem and returns its first problem; `task` is then
        // left untouched.
        if (!columns.back().problems.empty()) {
            counts.problem = columns.back().problems.front();
            return counts;
        }
    }
    // The task as the editors build it: tables in file order, criteria applied row by row
    // (each new criterion at the front of critList), cells made for rows 0 on (each at the
    // front of its criterion's cells); a new category is stored as the dictionary editor does.
    Task fresh;
    fresh.ctList = plan.dictionary;
    const auto& alternatives = plan.alternatives;
    // Both tables keep a minimum row count, one for alternatives and two for criteria, even when
    // the file has none.
    fresh.alternatives.setRowCount(std::max<int>(1, static_cast<int>(alternatives.size())));
    for (std::size_t a = 0; a < alternatives.size(); ++a)
        fresh.alternatives.setCell(static_cast<int>(a), 0, alternatives[a]);
    fresh.criteria.setRowCount(std::max<int>(2, static_cast<int>(plan.columns.size()) + 1));
    counts.roundedValues = plan.roundedBounds;
    for (std::size_t c = 0; c < plan.columns.size(); ++c) {
        const CsvColumn& column = plan.columns[c];
        const ColumnValues& values = columns[c];
        // Criterion rows start at 1, below the table's first row.
        const int row = static_cast<int>(c) + 1;
        fresh.criteria.setCell(row, critNameCol, column.name);
        fresh.criteria.setCell(row, critTypeCol, std::string(1, column.type));
        fresh.criteria.setCell(row, critWeightCol, column.weight);
        crit record;
        record.name = column.name;
        if (column.type == typeNumeric) {
            // Set for numeric columns by rangeOf, so the dereference holds for them.
            record.best = *values.best;
            record.worst = *values.worst;
        }
        if (column.type == typeVerbal && column.newCategory) {
            ct category{column.newCategoryName, {}};
            // Words are pushed to the front, so they are stored in reverse of newWords order.
            for (const W& w : column.newWords)
                category.words.push_front(w);
            storeCategory(fresh.ctList, nullptr, std::move(category));
            record.category = column.newCategoryName;
        } else if (column.type == typeVerbal) {
            record.category = column.category;
        }
        for (std::size_t a = 0; a < alternatives.size(); ++a) {
            alt cell;
            cell.name = alternatives[a];
            cell.value = values.values[a];
            // Both empty cells and unread ones stay -1, but only a plan without problems gets
            // here, so these are the empty cells.
            if (cell.value == -1) ++counts.emptyValues;
            record.alts.push_front(std::move(cell));
        }
        counts.roundedValues += values.rounded;
        fresh.critList.push_front(std::move(record));
    }
    sizeComparisonMatrix(fresh.comparisons, fresh.criteria);
    counts.alternatives = static_cast<int>(alternatives.size());
    counts.criteria = static_cast<int>(plan.columns.size());
    // Assigned only after the whole task is built.
    task = std::move(fresh);
    return counts;
}

void setColumnType(CsvImportPlan& plan, std::size_t c, char type) {
    CsvColumn& column = plan.columns[c];
    column.type = type;
    // Bounds and a category the column already has are kept as they are.
    column.typeOrigin = Origin::User;
    // Words are collected only when none are held, so a column switched back and forth keeps its
    // earlier list.
    if (type == typeVerbal && column.words.empty()) collectWords(plan, c);
    if (type == typeVerbal && column.category.empty() && !column.newCategory)
        guessCategory(plan, c);
}

std::vector<int> evenWeights(std::size_t count) {
    std::vector<int> weights;
    for (std::size_t i = 0; i < count; ++i)
        weights.push_back(count == 1
                              ? 100
                              : static_cast<int>(std::lround(100.0 * static_cast<double>(i) /
                                                             static_cast<double>(count - 1))));
    return weights;
}

void useNewCategory(CsvImportPlan& plan, std::size_t c, std::vector<std::string> words) {
    CsvColumn& column = plan.columns[c];
    // An empty list means the column's own collected words, in alternative order.
    if (words.empty()) words = column.words;
    const std::vector<int> weights = evenWeights(words.size());
    column.newWords.clear();
    for (std::size_t i = 0; i < words.size(); ++i)
        column.newWords.push_back(W{words[i], static_cast<std::uint8_t>(weights[i])});
    column.newCategory = true;
    column.categoryOrigin = Origin::User;
}

std::vector<std::string> coveringCategories(const CsvImportPlan& plan, std::size_t c) {
    const CsvColumn& column = plan.columns[c];
    std::vector<std::string> names;
    for (const std::string& name : sortedCategoryNames(plan.dictionary)) {
        const ct* category = resolveCategory(plan.dictionary, name);
        // A category covers the column when each collected word is found in it, exactly or after
        // folding.
        const bool covers =
            std::all_of(column.words.begin(), column.words.end(), [&](const std::string& word) {
                return resolveWord(category->words, word) != nullptr;
            });
        // A column with no words is covered by no category, though all_of over an empty list is
        // true.
        if (covers && !column.words.empty()) names.push_back(name);
    }
    return names;
}

std::string directionText(Direction direction) {
    switch (direction) {
    case Direction::LargerBetter:
        return cp("больше — лучше");
    case Direction::SmallerBetter:
        return cp("меньше — лучше");
    case Direction::Range:
        return cp("диапазон");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::vector<std::string> assumptionLines(const CsvImportPlan& plan) {
    std::vector<std::string> lines;
    for (const CsvColumn& column : plan.columns) {
        // Lists only what was guessed rather than taken from the file or set by the user.
        if (column.typeOrigin == Origin::Guess)
            lines.push_back(column.name + cp(": тип не задан, принят «") +
                            std::string(1, column.type) + cp("»"));
        if (column.type == typeNumeric && column.directionOrigin == Origin::Guess)
            lines.push_back(column.name + cp(": направление не задано, принято «") +
                            directionText(column.direction) + cp("»"));
        // A guess that found no category, or a new category, produces no line.
        if (column.type == typeVerbal && !column.newCategory &&
            column.categoryOrigin == Origin::Guess && !column.category.empty())
            lines.push_back(column.name + cp(": категория не задана, принята «") + column.category +
                            cp("»"));
    }
    return lines;
}

Status importRefusal(const CsvProblem& problem) {
    // Row and column come from the problem as they are, already 1-based.
    return Status::failure(StatusKind::Layout, cp("Файл не импортирован.\rСтрока ") +
                                                   integerText(problem.row) + cp(", столбец ") +
                                                   integerText(problem.column) + ": " +
                                                   problem.reason);
}

CsvImport importValueTable(std::string_view bytes, const Dictionary& dictionary, Task& task) {
    CsvImportPlan plan;
    CsvImport result;
    result.problem = readImportPlan(bytes, dictionary, plan);
    if (result.problem.ok()) result = buildImportedTask(plan, task);
    if (!result.problem.ok()) {
        const CsvProblem problem = result.problem;
        // On refusal the counts are cleared, so only the problem and the status are carried back.
        result = CsvImport{};
        result.problem = problem;
        result.status = importRefusal(problem);
    }
    return result;
}

std::string importSummary(const CsvImport& result) {
    std::string text = cp("Импортировано альтернатив: ") + integerText(result.alternatives) +
                       cp(", критериев: ") + integerText(result.criteria);
    // Lines for empty and rounded values appear only when their counts are above zero.
    if (result.emptyValues > 0) text += cp("\rПустых значений: ") + integerText(result.emptyValues);
    if (result.roundedValues > 0)
        text += cp("\rОкруглено до 5 знаков: ") + integerText(result.roundedValues);
    return text;
}

} // namespace kestrova
