#include "model/evaluation/cell_index.h"

namespace kestrova {

CellIndex::CellIndex(Task& task) {
    for (crit& c : task.critList) {
        positions_.try_emplace(c.name, static_cast<int>(criteria_.size()));
        criteria_.push_back(&c);
    }
    // Cells usually run in the same order under every criterion: a cell whose name matches the
    // first criterion's cell at the same place takes that cell's id without hashing.
    std::vector<std::string_view> reference;
    if (!criteria_.empty())
        for (const alt& a : criteria_.front()->alts) {
            const bool fresh = ids_.try_emplace(a.name, static_cast<int>(reference.size())).second;
            reference.push_back(fresh ? std::string_view(a.name) : std::string_view());
        }
    idCount_ = static_cast<int>(reference.size());
    cellIds_.resize(criteria_.size());
    for (std::size_t p = 0; p < criteria_.size(); ++p) {
        std::size_t k = 0;
        for (const alt& a : criteria_[p]->alts) {
            const bool samePlace =
                k < reference.size() && reference[k].data() != nullptr && reference[k] == a.name;
            cellIds_[p].push_back(samePlace ? static_cast<int>(k) : idOf(a.name));
            ++k;
        }
    }
    cells_.assign(criteria_.size(), std::vector<alt*>(static_cast<std::size_t>(idCount_), nullptr));
    for (std::size_t p = 0; p < criteria_.size(); ++p) {
        std::size_t k = 0;
        for (alt& a : criteria_[p]->alts) {
            alt*& slot = cells_[p][static_cast<std::size_t>(cellIds_[p][k++])];
            if (!slot) slot = &a;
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
