// Any text given to the History.res reader yields a list of entries; the entries write out and
// read back to the same entries.
#include "ui/session/recent_files.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QStringList entries = readHistoryText(text);
    if (readHistoryText(historyText(entries)) != entries) std::abort();
    return 0;
}
