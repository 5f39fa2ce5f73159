#include "cli/csv_commands.h"

#include "cli/messages.h"
#include "cli/sealed_input.h"
#include "cli/task_commands.h"
#include "model/base/codepage.h"
#include "storage/csv_table.h"
#include "storage/replace_file.h"
#include "storage/sealed_text.h"
#include "storage/task_text.h"

namespace kestrova::cli {

namespace {

int writeOut(const std::string& path, std::string_view bytes, std::ostream& err) {
    const Status status = replaceFile(path, bytes);
    return status.ok() ? exitDone : reportFailure(status, err);
}

} // namespace

int runExportCsv(const Options& options, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    if (!hasExportableData(task)) {
        message(err) << toUtf8(nothingToExportMessage()) << '\n';
        return exitIncomplete;
    }
    return writeOut(options.positional.at(1), exportValueTable(task, options.separator), err);
}

int runImportCsv(const Options& options, std::ostream& err) {
    const std::string& in = options.positional.at(0);
    const std::string& out = options.positional.at(1);
    CryptKey key;
    if (Status status = installationKey(options.configPath, key); !status.ok() && !options.plain)
        return reportFailure(status, err);
    std::string bytes;
    if (Status status = readWholeFile(defaultFileSystem(), in, bytes); !status.ok())
        return reportFailure(status, err);
    Task task;
    const CsvImport result =
        importValueTable(bytes, dictionaryOf(key, programFolder(options.homePath)), task);
    if (!result.status.ok()) {
        message(err) << in << ": " << toUtf8(cp("строка ")) << result.problem.row
                     << toUtf8(cp(", столбец ")) << result.problem.column << ": "
                     << terminalText(result.problem.reason) << '\n';
        return exitLayout;
    }
    const std::string text = WriteTaskText(task, options.separator);
    if (options.plain) return writeOut(out, text, err);
    TCryptLib lib(key);
    if (Status status = lib.setKey(key); !status.ok()) return reportFailure(status, err);
    const Status status = writeSealedText(lib, out, text);
    return status.ok() ? exitDone : reportFailure(status, err);
}

int writeResultsCsv(const Options& options, const Task& task, std::ostream& err) {
    return writeOut(options.csvPath, exportResults(task, options.separator), err);
}

} // namespace kestrova::cli
