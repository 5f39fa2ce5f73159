/*
 * Applies import-csv's --direction, --type, --category and --new-category settings to a CSV import
 * plan. Each setting is split into criterion=value entries, and each criterion is matched by name
 * to a column of the plan. The value is then checked and written into that column, with its origin
 * marked as the user's. The first bad entry stops the work and leaves its message in `error`.
 */
#include "cli/import_options.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kestrova::cli {

namespace {

// Keeps empty parts: "a,,b" gives a, an empty part and b, and an empty text gives one empty part.
// On the last part end is npos, and substr clamps the length to the rest of the text.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The column named `utf8Name`: exactly, else after case folding.
std::optional<std::size_t> columnNamed(const CsvImportPlan& plan, std::string_view utf8Name) {
    // A UTF-8 name with no code-page form matches no column. An exact match anywhere wins over a
    // case-folded one, so with columns "Price" and "PRICE" the name "PRICE" picks the second.
    const auto name = toCp1251(utf8Name);
    if (!name) return std::nullopt;
    for (std::size_t c = 0; c < plan.columns.size(); ++c)
        if (plan.columns[c].name == *name) return c;
    for (std::size_t c = 0; c < plan.columns.size(); ++c)
        if (ChCase(plan.columns[c].name) == ChCase(*name)) return c;
    return std::nullopt;
}

bool applyDirection(CsvColumn& column, const std::string& value, std::string& error) {
    if (value != "min" && value != "max") {
        error = "--direction takes min or max for each criterion";
        return false;
    }
    // Any best and worst already set on the column are cleared along with the new direction.
    column.direction = value == "min" ? Direction::SmallerBetter : Direction::LargerBetter;
    column.best.reset();
    column.worst.reset();
    column.directionOrigin = Origin::User;
    return true;
}

bool applyType(CsvImportPlan& plan, std::size_t c, const std::string& value, std::string& error) {
    static const std::array<std::pair<std::string_view, char>, 6> letters = {{{"Ч", typeNumeric},
                                                                              {"ч", typeNumeric},
                                                                              {"Г", typeGraphical},
                                                                              {"г", typeGraphical},
                                                                              {"В", typeVerbal},
                                                                              {"в", typeVerbal}}};
    // Compares exactly against the UTF-8 letters, upper or lower case. Any other text, even a
    // letter with a space around it, is refused.
    const auto found = std::find_if(letters.begin(), letters.end(),
                                    [&](const auto& letter) { return letter.first == value; });
    if (found == letters.end()) {
        error = "--type takes Ч, Г or В for each criterion";
        return false;
    }
    setColumnType(plan, c, found->second);
    return true;
}

bool applyCategory(CsvImportPlan& plan, std::size_t c, const std::string& value,
                   std::string& error) {
    const auto name = toCp1251(value);
    // The category is found without regard to case, but the column takes the dictionary's own
    // spelling of its name. A type read from the file is kept; otherwise the column becomes
    // verbal.
    const auto category =
        name ? std::find_if(plan.dictionary.begin(), plan.dictionary.end(),
                            [&](const ct& each) { return ChCase(each.name) == ChCase(*name); })
             : plan.dictionary.end();
    if (category == plan.dictionary.end()) {
        error = "--category: no category " + value + " in the dictionary";
        return false;
    }
    CsvColumn& column = plan.columns[c];
    column.category = category->name;
    column.newCategory = false;
    column.categoryOrigin = Origin::User;
    if (column.typeOrigin != Origin::File) setColumnType(plan, c, typeVerbal);
    return true;
}

bool applyNewCategory(CsvImportPlan& plan, std::size_t c, const std::string& value,
                      std::string& error) {
    std::vector<std::string> words;
    // Each word must convert to the code page and be non-empty, so "a,,b" or a trailing comma is
    // refused before the plan changes.
    for (const std::string& word : split(value, ',')) {
        const auto text = toCp1251(word);
        if (!text || text->empty()) {
            error = "--new-category takes the words of the category, separated by commas";
            return false;
        }
        words.push_back(*text);
    }
    if (plan.columns[c].typeOrigin != Origin::File) setColumnType(plan, c, typeVerbal);
    useNewCategory(plan, c, std::move(words));
    return true;
}

// One "criterion=value" of an option.
bool applyOne(const std::string& option, const std::string& entry, CsvImportPlan& plan,
              std::string& error) {
    // Splits at the first '=', so the value may itself contain '='. Any option other than the
    // first three checked goes to applyNewCategory. For example, the entry "Grade=low,high" names
    // column Grade with the words low and high.
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos) {
        error = option + " takes criterion=value";
        return false;
    }
    const auto c = columnNamed(plan, entry.substr(0, equals));
    if (!c) {
        error = option + ": no criterion " + entry.substr(0, equals) + " in the file";
        return false;
    }
    const std::string value = entry.substr(equals + 1);
    if (option == "--direction") return applyDirection(plan.columns[*c], value, error);
    if (option == "--type") return applyType(plan, *c, value, error);
    if (option == "--category") return applyCategory(plan, *c, value, error);
    return applyNewCategory(plan, *c, value, error);
}

} // namespace

bool applyImportSettings(const ImportSettings& settings, CsvImportPlan& plan, std::string& error) {
    // Settings are applied in their stored order, so a later setting on the same column overrides
    // an earlier one. A failure returns at once and leaves the entries already applied in the
    // plan.
    for (const auto& [option, value] : settings) {
        // --new-category names one criterion and its words; the others list criteria.
        const std::vector<std::string> entries =
            option == "--new-category" ? std::vector<std::string>{value} : split(value, ',');
        for (const std::string& entry : entries)
            if (!applyOne(option, entry, plan, error)) return false;
    }
    return true;
}

} // namespace kestrova::cli
