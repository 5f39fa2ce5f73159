/*
 * Checks alternative names before they are applied and keeps the value cells under every criterion
 * in step with renamed or deleted alternatives. It also builds the editor's deletion question and
 * refusal text.
 */
#include "model/editing/alternatives_edit.h"

#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/editing/table_edit.h"

namespace kestrova {

AlternativeNamesCheck checkAlternativeNames(const StringGrid& alternatives) {
    const int rows = alternatives.rowCount();
    for (int r = 0; r < rows; ++r)
        if (alternatives.cell(r, 0).empty())
            return {AlternativeNamesCheck::Problem::EmptyName, r,
                    cp("Необходимо удалить альтернативу\rлибо ввести название")};
    // The checks run as separate passes, so an empty name anywhere is reported before any reserved
    // name, and a reserved name before any duplicate.
    for (int r = 0; r < rows; ++r)
        if (isTaskFileMarker(alternatives.cell(r, 0)))
            return {AlternativeNamesCheck::Problem::Reserved, r,
                    reservedNameMessage(alternatives.cell(r, 0))};
    std::vector<std::string> folded;
    for (int r = 0; r < rows; ++r)
        folded.push_back(ChCase(alternatives.cell(r, 0)));
    // The lower row of the first duplicate pair is reported, so equal folded names in rows 1 and 3
    // give row 1. Ё is not folded, so names that differ only in Ё and ё pass.
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < rows; ++k)
            if (k != j &&
                folded[static_cast<std::size_t>(j)] == folded[static_cast<std::size_t>(k)])
                return {AlternativeNamesCheck::Problem::Duplicate, j,
                        cp("Альтернатива дублируется")};
    return {};
}

void renameAlternativeCells(Task& task,
                            const std::vector<std::pair<std::string, std::string>>& renames) {
    for (crit& criterion : task.critList) {
        std::vector<std::pair<alt*, const std::string*>> found;
        for (const auto& [from, to] : renames)
            if (alt* cell = findCell(criterion, from)) found.emplace_back(cell, &to);
        for (const auto& [cell, to] : found)
            cell->name = *to;
    }
}

void removeAlternativeCells(Task& task, const std::string& name) {
    for (crit& criterion : task.critList) {
        auto before = criterion.alts.before_begin();
        for (auto it = criterion.alts.begin(); it != criterion.alts.end(); before = it++)
            if (it->name == name) {
                // erase_after invalidates it, so the loop must stop here, which also limits the
                // removal to the first match.
                criterion.alts.erase_after(before);
                break;
            }
    }
}

std::string deleteAlternativesQuestion(int count) {
    // The plural forms are converted once and kept for the whole run.
    static const std::string one = cp("альтернативу"), few = cp("альтернативы"),
                             many = cp("альтернатив");
    return deleteQuestion(count, one, few, many);
}

std::string tooManyAlternativesMessage() {
    return cp("Данная версия поддерживает\rтолько 255 альтернатив");
}

} // namespace kestrova
