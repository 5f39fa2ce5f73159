// Any text given to the Options.res reader is either read or refused with a layout message,
// the settings untouched when refused; settings that were read write out and read back to the
// same settings, whatever settings the second reading starts from.
#include "settings/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kestrova::Settings defaults;
    kestrova::Settings settings;
    const kestrova::Status status = kestrova::readOptionsText(text, settings);
    if (!status.ok()) {
        if (status.kind != kestrova::StatusKind::Layout || status.message.empty()) std::abort();
        if (!(settings == defaults)) std::abort();
        return 0;
    }
    kestrova::Settings again;
    again.autosave = !settings.autosave;
    again.reportSections = {false, false, false, false};
    if (!kestrova::readOptionsText(kestrova::optionsText(settings), again).ok()) std::abort();
    if (!(again == settings)) std::abort();
    return 0;
}
