#pragma once
// The decision table in and out of spreadsheets: a CSV value table imported into a new task,
// the session's value table and the last evaluation's results exported as CSV. Files are
// chosen through the dialog service and written the crash-safe way; every outcome is told in
// a box over `parent`.

#include "model/base/task.h"
#include "storage/csv_import.h"
#include "storage/csv_table.h"

#include <QString>

class QWidget;
class Session;

// The file type of the CSV dialogs: "Файлы CSV (*.csv)".
QString csvFileType();

// Asks for the CSV file to import; empty when cancelled.
QString chooseCsvToImport(QWidget* parent);

// Reads the value table `path` into `plan`, its categories resolved against the session's
// dictionary in effect; the session itself is not touched. On failure `status` says why: Io when
// the file could not be read, Layout ("Файл не импортирован.\rСтрока R, столбец C: …") when no
// setting could mend its contents.
kestrova::CsvImport readCsvPlan(Session& session, const QString& path,
                                kestrova::CsvImportPlan& plan);

// The import's outcome as a box: the refusal as an error, the summary ("Импортировано
// альтернатив: A, критериев: C" and the counts of empty and rounded values) as information.
void showRefusedImport(const kestrova::CsvImport& result, QWidget* parent);
void showImportSummary(const kestrova::CsvImport& result, QWidget* parent);

// "&Экспорт в CSV…": the session's value table under a name the user chooses (the save dialog
// asks before replacing a file); "Нет данных для экспорта" when the task has nothing named.
void exportValueTableCsv(Session& session, QWidget* parent);

// "Результаты в CSV…": the last evaluation's results under a name the user chooses.
void exportResultsCsv(Session& session, QWidget* parent);
