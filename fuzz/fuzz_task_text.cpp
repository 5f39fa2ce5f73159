// Any text given to the task reader is either read or refused with a layout message; a text
// that was read writes out and reads back, twice to the same text (a reading puts its records
// in the reverse of the text's order).
#include "dictionary/dictionary.h"
#include "storage/task_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kestrova::Task task;
    task.ctList = kestrova::builtInDictionary();
    const kestrova::Status status = kestrova::ReadTaskText(text, task);
    if (!status.ok()) {
        if (status.kind != kestrova::StatusKind::Layout || status.message.empty()) std::abort();
        return 0;
    }
    const std::string written = kestrova::WriteTaskText(task, ',');
    kestrova::Task again;
    again.ctList = kestrova::builtInDictionary();
    if (!kestrova::ReadTaskText(written, again).ok()) std::abort();
    kestrova::Task twice;
    twice.ctList = kestrova::builtInDictionary();
    if (!kestrova::ReadTaskText(kestrova::WriteTaskText(again, ','), twice).ok()) std::abort();
    if (kestrova::WriteTaskText(twice, ',') != written) std::abort();
    return 0;
}
