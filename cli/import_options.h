#pragma once
// The options of import-csv that say what the file does not: --direction 'Цена=min,Масса=max',
// --type 'Надёжность=В', --category 'Надёжность=Степень' and --new-category
// 'Поставщик=Плохой,Средний,Хороший' (the words from the least to the most desirable, weights
// spread evenly 0…100). Criteria are named as in the header (exactly, else ignoring case).

#include "storage/csv_import.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova::cli {

using ImportSettings = std::vector<std::pair<std::string, std::string>>; // option, value (UTF-8)

// Puts the settings into `plan`, in the order given; false with `error` (UTF-8) when a value is
// malformed or names no criterion of the file.
bool applyImportSettings(const ImportSettings& settings, CsvImportPlan& plan, std::string& error);

} // namespace kestrova::cli
