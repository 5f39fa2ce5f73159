/*
 * Connects the storage layer's CSV import and export to dialogs and message boxes. Import is split
 * into steps so the caller decides between them: chooseCsvToImport picks a path, readCsvPlan reads
 * the file into a plan without touching the session, and the two show functions report either a
 * refusal or a summary. Both exports build their CSV bytes from the session's task with the
 * regional decimal separator. They then share one save dialog that refuses read-only targets, and
 * the crash-safe writer that reports its own failure.
 */
#include "ui/session/csv_files.h"

#include "storage/file_system.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"
#include "ui/session/task_files.h"

#include <string>

QString csvFileType() {
    return QStringLiteral("Файлы CSV (*.csv)");
}

namespace {

// Asks for the name to write under (the dialog gives a bare name ".csv" and asks before
// replacing a file), then writes `bytes` there; a failed write leaves the old file whole.
void saveCsv(Session& session, QWidget* parent, const QString& caption, const std::string& bytes) {
    SaveFileRequest request;
    request.caption = caption;
    request.fileTypes = QStringList{csvFileType()};
    request.fileType = csvFileType();
    request.refuseReadOnly = true;
    const QString path = dialogs().saveFile(parent, request);
    // A cancelled dialog gives an empty path; then nothing is written and nothing is said.
    if (path.isEmpty()) return;
    writeOutputFileOrSay(session, parent, path, bytes);
}

} // namespace

QString chooseCsvToImport(QWidget* parent) {
    return dialogs().openFileName(parent, QStringLiteral("Импорт из CSV"), QString(),
                                  csvFileType() + QStringLiteral(";;Все файлы (*)"));
}

kestrova::CsvImport readCsvPlan(Session& session, const QString& path,
                                kestrova::CsvImportPlan& plan) {
    std::string bytes;
    kestrova::CsvImport result;
    result.status = kestrova::readWholeFile(session.fileSystem(), nativePath(path), bytes);
    // An unreadable file returns here, so readImportPlan never runs and the plan is not filled.
    if (!result.status.ok()) return result;
    result.problem = kestrova::readImportPlan(bytes, session.task.ctList, plan);
    // A layout problem is turned into the refusal status, so callers need to test only status;
    // problem still keeps the details.
    if (!result.problem.ok()) result.status = kestrova::importRefusal(result.problem);
    return result;
}

void showRefusedImport(const kestrova::CsvImport& result, QWidget* parent) {
    dialogs().error(parent, messageText(result.status.message));
}

void showImportSummary(const kestrova::CsvImport& result, QWidget* parent) {
    dialogs().information(parent, messageText(kestrova::importSummary(result)));
}

void exportValueTableCsv(Session& session, QWidget* parent) {
    // Checked before the dialog opens, so the user is never asked for a name when there is nothing
    // to write.
    if (!kestrova::hasExportableData(session.task)) {
        dialogs().information(parent, messageText(kestrova::nothingToExportMessage()));
        return;
    }
    saveCsv(session, parent, QStringLiteral("Экспорт в CSV"),
            kestrova::exportValueTable(session.task, session.decimalSeparator));
}

void exportResultsCsv(Session& session, QWidget* parent) {
    // Unlike the value table, the results are not checked for emptiness before the dialog.
    saveCsv(session, parent, QStringLiteral("Результаты в CSV"),
            kestrova::exportResults(session.task, session.decimalSeparator));
}
