#include "model/evaluation/cell_index.h"

namespace kestrova {

namespace {

// Whether two names are the same; most differ in their length or their last bytes ("... 12"
// against "... 13"), so those are looked at before the whole text.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || a.back() == b.back()) && a == b;
}

} // namespace

CellIndex::CellIndex(Task& task) {
    for (crit& c : task.critList) {
        positions_.try_emplace(c.name, static_cast<int>(criteria_.size()));
        criteria_.push_back(&c);
    }
    cellIds_.resize(criteria_.size());
    cellsInOrder_.resize(criteria_.size());
    // Cells usually run in the same order under every criterion: a cell whose name matches the
    // first criterion's cell at the same place takes that cell's id without hashing. Each list
    // is walked once; the cells are found by id afterwards from the pointers kept in order.
    std::vector<std::string_view> reference;
    for (std::size_t p = 0; p < criteria_.size(); ++p) {
        std::vector<int>& ids = cellIds_[p];
        std::vector<alt*>& cells = cellsInOrder_[p];
        ids.reserve(reference.size());
        cells.reserve(reference.size());
        std::size_t k = 0;
        for (alt& a : criteria_[p]->alts) {
            if (p == 0) {
                const auto [found, fresh] = ids_.try_emplace(a.name, static_cast<int>(k));
                reference.push_back(fresh ? std::string_view(a.name) : std::string_view());
                ids.push_back(found->second);
            } else {
                const bool samePlace = k < reference.size() && reference[k].data() != nullptr &&
                                       sameName(reference[k], a.name);
                ids.push_back(samePlace ? static_cast<int>(k) : idOf(a.name));
            }
            cells.push_back(&a);
            ++k;
        }
        if (p == 0) idCount_ = static_cast<int>(reference.size());
    }
    cells_.resize(criteria_.size());
    for (std::size_t p = 0; p < criteria_.size(); ++p) {
        cells_[p].assign(static_cast<std::size_t>(idCount_), nullptr);
        for (std::size_t k = 0; k < cellsInOrder_[p].size(); ++k) {
            alt*& slot = cells_[p][static_cast<std::size_t>(cellIds_[p][k])];
            if (!slot) slot = cellsInOrder_[p][k];
        }
    }
}

int CellIndex::idOf(std::string_view name) {
    const auto [it, added] = ids_.try_emplace(name, idCount_);
    if (added) ++idCount_;
    return it->second;
}

int CellIndex::criterionPosition(std::string_view name) const {
    const auto it = positions_.find(name);
    return it == positions_.end() ? -1 : it->second;
}

int CellIndex::alternativeId(std::string_view name) const {
    const auto it = ids_.find(name);
    return it == ids_.end() ? -1 : it->second;
}

} // namespace kestrova
