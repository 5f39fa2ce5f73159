#pragma once
// kestrova-cli export-csv, import-csv and the results CSV of evaluate --csv. Each returns the
// process exit code; errors go to `err` (UTF-8). A CSV file that does not follow the layout
// exits 5 with "строка R, столбец C: " and the reason.
#include "cli/options.h"
#include "model/base/task.h"

#include <ostream>

namespace kestrova::cli {

// export-csv TASK OUT: the task's value table, written the crash-safe way.
int runExportCsv(const Options& options, std::ostream& err);
// import-csv IN OUT: a new task from the value table IN, written sealed (plain with --plain).
int runImportCsv(const Options& options, std::ostream& err);
// The results of the evaluation just run on `task` into options.csvPath.
int writeResultsCsv(const Options& options, const Task& task, std::ostream& err);

} // namespace kestrova::cli
