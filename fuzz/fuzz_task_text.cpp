// Any text given to the task reader is either read or refused with a layout message; a text
// that was read writes out and reads back. (Not always to the same text: a category block laid
// over the dictionary under another case of a criterion's category name is not written, since
// only the categories a criterion names exactly are.)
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
    return 0;
}
