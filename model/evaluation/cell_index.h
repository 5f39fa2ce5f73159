#pragma once
// Criteria and cells found by name for the length of one evaluation or report, as a walk from
// the front of each list would find them (the first match wins). Every alternative name met in
// the cells gets a small id, so that a cell is reached by (criterion position, alternative id)
// without comparing names inside loops. The index holds views of the names: the lists must not
// change while it is in use (scores and rule marks may).

#include "model/base/task.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrova {

class CellIndex {
  public:
    explicit CellIndex(Task& task);

    // Criteria in critList order.
    int criterionCount() const { return static_cast<int>(criteria_.size()); }
    crit& criterionAt(int position) const { return *criteria_[static_cast<std::size_t>(position)]; }
    // Position of the first criterion named `name`, or -1.
    int criterionPosition(std::string_view name) const;

    // Ids run from 0 to one below this count.
    int alternativeIdCount() const { return idCount_; }
    // Id of an alternative name, or -1 when no cell carries it.
    int alternativeId(std::string_view name) const;
    // The first cell of alternative `id` under the criterion at `position`, or nullptr.
    alt* cell(int position, int id) const {
        if (position < 0 || id < 0) return nullptr;
        return cells_[static_cast<std::size_t>(position)][static_cast<std::size_t>(id)];
    }
    // The alternative id of each cell of the criterion at `position`, in list order.
    const std::vector<int>& cellIds(int position) const {
        return cellIds_[static_cast<std::size_t>(position)];
    }
    // The cells of the criterion at `position`, in list order. Going through these rather than
    // the list lets the cells be reached without waiting on each link in turn.
    const std::vector<alt*>& cellsInOrder(int position) const {
        return cellsInOrder_[static_cast<std::size_t>(position)];
    }

    alt* cell(std::string_view criterionName, std::string_view altName) const {
        return cell(criterionPosition(criterionName), alternativeId(altName));
    }

  private:
    int idOf(std::string_view name);

    std::vector<crit*> criteria_;
    std::unordered_map<std::string_view, int> positions_;
    std::unordered_map<std::string_view, int> ids_;
    int idCount_ = 0; // ids run from 0 to idCount_ - 1 (a repeated name leaves a gap)
    std::vector<std::vector<int>> cellIds_;       // per criterion, per cell in list order
    std::vector<std::vector<alt*>> cellsInOrder_; // per criterion, per cell in list order
    std::vector<std::vector<alt*>> cells_;        // per criterion, per alternative id
};

} // namespace kestrova
