#pragma once
// The task side of the alternatives editor: checking the names before they are applied,
// carrying renamed alternatives into the value cells, and removing a deleted alternative's
// cells. The alternatives table stays the editor's; these functions only read it.

#include "model/base/task.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrova {

struct AlternativeNamesCheck {
    enum class Problem { None, EmptyName, Reserved, Duplicate };
    Problem problem = Problem::None;
    int row = 0;         // the row to make current
    std::string message; // "Необходимо удалить альтернативу\rлибо ввести название", the
                         // refusal of a name the task file reserves, or "Альтернатива
                         // дублируется"; empty when the names pass
};

// The first empty name, else the first name the task file reserves (a marker line), else the
// first row whose name equals another row's after case folding.
AlternativeNamesCheck checkAlternativeNames(const StringGrid& alternatives);

// Under every criterion, the first cell named `from` takes the name `to`, for every pair at once:
// the cells are found by their old names before any is renamed, so exchanging two names keeps
// every value with its alternative.
void renameAlternativeCells(Task& task,
                            const std::vector<std::pair<std::string, std::string>>& renames);

// Under every criterion, the first cell named `name` is removed with its rule marks.
void removeAlternativeCells(Task& task, const std::string& name);

// "Вы действительно хотите удалить " with the count and
// "альтернативу"/"альтернативы"/"альтернатив".
std::string deleteAlternativesQuestion(int count);

// The refusal of a 256th alternative.
std::string tooManyAlternativesMessage();

} // namespace kestrova
