// Any text given to the weight sets' companion reader is either read or refused with a layout
// message naming its line, the sets untouched when refused; sets that were read write out and
// read back to the same text.
#include "storage/weight_sets_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<kestrova::WeightSet> sets(1);
    const kestrova::Status status = kestrova::readWeightSetsText(text, sets);
    if (!status.ok()) {
        if (status.kind != kestrova::StatusKind::Layout || status.message.empty()) std::abort();
        if (sets.size() != 1 || !sets.front().name.empty()) std::abort();
        return 0;
    }
    const std::string written = kestrova::writeWeightSetsText(sets);
    std::vector<kestrova::WeightSet> again;
    if (!kestrova::readWeightSetsText(written, again).ok()) std::abort();
    if (kestrova::writeWeightSetsText(again) != written) std::abort();
    return 0;
}
