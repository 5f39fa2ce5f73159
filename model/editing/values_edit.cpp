/*
 * Prepares a criterion's cells before its values are shown, keeps numeric values inside the
 * best..worst range, and maps verbal weights to and from the words of a category. chooseCategory
 * clears the values and deletes the rules that use the criterion only when an earlier category is
 * replaced.
 */
#include "model/editing/values_edit.h"

#include "model/editing/criteria_edit.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

void ensureCells(const Task& task, crit& criterion, char typeLetter) {
    const double initial = typeLetter == typeNumeric ? criterion.worst : -1.0;
    for (int row = 0; row < task.alternatives.rowCount(); ++row) {
        const std::string& name = task.alternatives.cell(row, 0);
        // A name already present gets no second cell, so repeated table rows yield one cell each.
        if (!findCell(criterion, name)) criterion.alts.push_front({{}, {}, name, initial, 0});
    }
}

int barPosition(double value) {
    // 42.5 gives 43 because std::round rounds halves away from zero; -3 gives 0 and 130 gives 100.
    return static_cast<int>(std::clamp(std::round(value), 0.0, 100.0));
}

bool inRange(double value, double best, double worst) {
    return value >= std::min(best, worst) && value <= std::max(best, worst);
}

bool anyCellOutside(const crit& criterion, double best, double worst) {
    return std::any_of(criterion.alts.begin(), criterion.alts.end(),
                       [&](const alt& cell) { return !inRange(cell.value, best, worst); });
}

void setRange(crit& criterion, double best, double worst) {
    for (alt& cell : criterion.alts)
        if (!inRange(cell.value, best, worst)) cell.value = worst;
    criterion.best = best;
    criterion.worst = worst;
}

std::string verbalWord(const Task& task, const crit& criterion, double value) {
    if (value == -1) return {};
    const ct* category = findCategory(task, criterion.category);
    if (!category) return {};
    for (const W& word : category->words)
        if (word.weight == value) return word.word;
    return {};
}

int markedWordIndex(const ct& category) {
    if (category.words.empty()) return 0;
    const int firstWeight = category.words.front().weight;
    int index = 0, marked = 0;
    for (const W& word : category.words) {
        // This keeps the last word heavier than the first one: weights 2, 5, 3 give index 2.
        if (word.weight > firstWeight) marked = index;
        ++index;
    }
    return marked;
}

double wordWeight(const ct& category, const std::string& word) {
    for (const W& w : category.words)
        if (w.word == word) return w.weight;
    return -1;
}

bool categoryChangeAsks(const crit& criterion, const std::string& category) {
    return !criterion.category.empty() && criterion.category != category;
}

int chooseCategory(Task& task, crit& criterion, const std::string& category) {
    // This is checked before the category is overwritten, since afterwards the two would always
    // match.
    const bool change = categoryChangeAsks(criterion, category);
    criterion.category = category;
    // On a first choice or the same category, the values stay and no rules go.
    if (!change) return 0;
    for (alt& cell : criterion.alts)
        cell.value = -1;
    return deleteRulesUsing(task, criterion.name);
}

} // namespace kestrova
