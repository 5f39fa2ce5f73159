// Any bytes given to the CSV import are either imported or refused with a row, a column and a
// reason; a table that was imported exports and imports back to the same tables and values.
#include "dictionary/dictionary.h"
#include "storage/csv_table.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const kestrova::Dictionary dictionary = [] {
        kestrova::Dictionary d = kestrova::builtInDictionary();
        kestrova::sortDictionary(d);
        return d;
    }();
    kestrova::Task task;
    const kestrova::CsvImport result = kestrova::importValueTable(bytes, dictionary, task);
    if (!result.status.ok()) {
        if (result.status.kind != kestrova::StatusKind::Layout || result.problem.reason.empty() ||
            result.problem.row < 1 || result.problem.column < 1)
            std::abort();
        return 0;
    }
    for (char separator : {',', '.'}) {
        const std::string written = kestrova::exportValueTable(task, separator);
        kestrova::Task again;
        if (!kestrova::importValueTable(written, dictionary, again).status.ok()) std::abort();
        if (!(again.alternatives == task.alternatives) || !(again.criteria == task.criteria))
            std::abort();
        if (kestrova::exportValueTable(again, separator) != written) std::abort();
    }
    return 0;
}
