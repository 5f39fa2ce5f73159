#pragma once
// Lookups of criteria and cells by name for the length of one evaluation or report.

#include "model/task.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrova {

// Criteria and their cells found by name, as a walk from the front would find them (the first
// match wins), built once per evaluation so that lookups inside loops stay cheap. The index
// holds views of the names: the lists must not change while it is in use.
class CellIndex {
public:
    explicit CellIndex(Task& task) {
        for (crit& c : task.critList) {
            criteria_.try_emplace(c.name, &c);
            auto& cells = cells_[&c];
            for (alt& a : c.alts) cells.try_emplace(a.name, &a);
        }
    }

    crit* criterion(const std::string& name) const {
        const auto it = criteria_.find(name);
        return it == criteria_.end() ? nullptr : it->second;
    }

    alt* cell(const crit& c, const std::string& altName) const {
        const auto& cells = cells_.at(&c);
        const auto it = cells.find(altName);
        return it == cells.end() ? nullptr : it->second;
    }

    alt* cell(const std::string& criterionName, const std::string& altName) const {
        const crit* c = criterion(criterionName);
        return c ? cell(*c, altName) : nullptr;
    }

private:
    std::unordered_map<std::string_view, crit*> criteria_;
    std::unordered_map<const crit*, std::unordered_map<std::string_view, alt*>> cells_;
};

} // namespace kestrova
