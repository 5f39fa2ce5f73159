#pragma once
// The weight sets of a task in their companion file `<task>.lyd` beside the task file (also
// "~auto.lyd" beside "~auto.lyr"): a plain Windows-1251 text (docs/weight_sets.md), sealed like
// every file of the program and written under the write rule. The task file itself never holds
// weight sets, so its bytes stay what they are without them. A companion that the container
// refuses or whose text does not follow the layout is "damaged": the task still opens, without
// sets.

#include "model/base/status.h"
#include "model/evaluation/weight_sets.h"
#include "storage/crypt_lib.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The most sets a companion file or a CSV file may hold.
inline constexpr int maxWeightSets = 255;

// The companion of a task file: its ".lyr" replaced by ".lyd", or ".lyd" added to another name.
std::string companionPath(const std::string& taskPath);

// The plain text of the sets, CR LF line ends.
std::string writeWeightSetsText(const std::vector<WeightSet>& sets);

// Reads the plain text into `sets` (replaced only on success). Layout, naming the line and what
// is wrong, for a text that does not follow the layout.
Status readWeightSetsText(std::string_view text, std::vector<WeightSet>& sets);

// "Файл наборов весов <path> повреждён; наборы весов не загружены", `path` as the file system
// names it (UTF-8).
std::string damagedWeightSetsMessage(const std::string& path);

// Writes the sets sealed under `path`; on failure the old file stays as it was.
Status writeWeightSetsFile(TCryptLib& lib, const std::string& path,
                           const std::vector<WeightSet>& sets);

// Reads the sealed companion `path` through a temporary copy in `programFolder` (as every
// sealed file is read; `badPassword` is the session's flag). A missing file gives no sets and
// success; a damaged one (refused or not following the layout) Refused with
// damagedWeightSetsMessage and is left as it is; Io for an input/output failure. `sets` is
// replaced only on success.
Status readWeightSetsFile(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                          const std::string& path, std::vector<WeightSet>& sets);

} // namespace kestrova
