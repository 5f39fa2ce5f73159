/*
 * Runs the CSV commands: export of a loaded task's value table, import of a CSV file into a new
 * task written plain or sealed, and the results file of evaluate --csv. Output goes through
 * replaceFile or writeSealedText, and each path ends in a process exit code.
 */
#include "cli/csv_commands.h"

#include "cli/import_options.h"
#include "cli/messages.h"
#include "cli/sealed_input.h"
#include "cli/task_commands.h"
#include "model/base/codepage.h"
#include "storage/csv_import.h"
#include "storage/csv_table.h"
#include "storage/replace_file.h"
#include "storage/sealed_text.h"
#include "storage/task_text.h"

namespace kestrova::cli {

namespace {

// A failed replaceFile goes through reportFailure, which supplies the exit code; a successful one
// gives exitDone.
int writeOut(const std::string& path, std::string_view bytes, std::ostream& err) {
    const Status status = replaceFile(path, bytes);
    return status.ok() ? exitDone : reportFailure(status, err);
}

int refusedImport(const std::string& in, const CsvProblem& problem, std::ostream& err) {
    // The fixed words are kept in the program's code page and converted to UTF-8 for the terminal,
    // while the reason passes through terminalText.
    message(err) << in << ": " << toUtf8(cp("строка ")) << problem.row << toUtf8(cp(", столбец "))
                 << problem.column << ": " << terminalText(problem.reason) << '\n';
    return exitLayout;
}

// The import of `bytes` with the settings of the command line; every setting still assumed is
// said on `err`, one line each.
int importWithSettings(const Options& options, std::string_view bytes, const CryptKey& key,
                       Task& task, CsvImport& result, std::ostream& err) {
    const std::string& in = options.positional.at(0);
    CsvImportPlan plan;
    // The plan is read first, with the dictionary for the key and the program folder. The command
    // line settings are then applied over it, and only then are the assumptions listed, so a
    // setting given on the command line is not reported as still assumed.
    const CsvProblem refused =
        readImportPlan(bytes, dictionaryOf(key, programFolder(options.homePath)), plan);
    if (!refused.ok()) return refusedImport(in, refused, err);
    std::string error;
    // A bad setting ends with exitUsage, which differs from the exitLayout of a file that breaks
    // the layout.
    if (!applyImportSettings(options.importSettings, plan, error)) {
        message(err) << error << '\n';
        return exitUsage;
    }
    for (const std::string& line : assumptionLines(plan))
        message(err) << toUtf8(line) << '\n';
    result = buildImportedTask(plan, task);
    return result.problem.ok() ? exitDone : refusedImport(in, result.problem, err);
}

} // namespace

int runExportCsv(const Options& options, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    // A task with nothing to export ends with exitIncomplete, and no file is written.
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
    // A missing key stops the import only when the result is to be sealed. With --plain the key,
    // as installationKey left it, is still used to pick the dictionary.
    if (Status status = installationKey(options.configPath, key); !status.ok() && !options.plain)
        return reportFailure(status, err);
    std::string bytes;
    // The input is read and imported before anything is written, so a failed read or a refused
    // import leaves OUT untouched.
    if (Status status = readWholeFile(defaultFileSystem(), in, bytes); !status.ok())
        return reportFailure(status, err);
    Task task;
    CsvImport result;
    if (const int code = importWithSettings(options, bytes, key, task, result, err);
        code != exitDone)
        return code;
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
