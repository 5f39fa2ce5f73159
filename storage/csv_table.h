#pragma once
// Decision tables in and out of spreadsheets (CSV). The value table (criteria with their type,
// weight, range and category, then one row per alternative) is exported as UTF-8 with a BOM,
// ";" between fields and CR LF line ends, and imported into a new task built as the editors
// would build it. The results of an evaluation are exported in the same dialect.
//
// Import reads UTF-8 (with or without a BOM), UTF-16 after its BOM or Windows-1251, a ";", TAB or
// "," field separator (chosen on the header line), RFC 4180 quoting and CR LF, LF or CR line ends.
// Failures are values: the first problem found stops the import and names its row and column.
//
// A cell a spreadsheet would run as a formula (it starts with "=", "+", "-", "@", a TAB or a CR
// and is not a number) or that starts with an apostrophe is exported after one more apostrophe;
// the import strips one leading apostrophe from every cell, so texts come back as they were.
#include "model/base/records.h"
#include "model/base/status.h"
#include "model/base/task.h"

#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// One parsed CSV file: records of cells, Windows-1251 text. `lines[i]` is the record number
// (from 1) of `rows[i]` in the file; wholly empty records are skipped.
struct CsvTable {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    char fieldSeparator = ';';
};

// Where and why a file was refused. `row` and `column` count from 1.
struct CsvProblem {
    int row = 0;
    int column = 0;
    std::string reason; // Windows-1251, in the program's words
    bool ok() const { return reason.empty(); }
};

// Splits `bytes` into records and cells (one leading apostrophe stripped from each) and converts
// them to Windows-1251. Refused: broken quoting, a character Windows-1251 cannot hold.
CsvProblem readCsv(std::string_view bytes, CsvTable& table);

// `text` without the blanks and TABs at either end.
std::string_view trimmedCell(std::string_view text);

// The outcome of an import.
struct CsvImport {
    Status status; // Layout on refusal: "Файл не импортирован.\rСтрока R, столбец C: " + reason
    CsvProblem problem; // the refusal's place and reason
    int alternatives = 0;
    int criteria = 0;
    int emptyValues = 0;   // cells left without a value (-1)
    int roundedValues = 0; // numbers rounded to 5 decimals
};

// Builds a new task from a value table, its categories resolved against `dictionary` (which
// becomes the task's dictionary in effect). `task` is replaced only on success.
CsvImport importValueTable(std::string_view bytes, const std::forward_list<ct>& dictionary,
                           Task& task);

// "Импортировано альтернатив: A, критериев: C", then the counts of empty and rounded values
// on their own lines when not zero.
std::string importSummary(const CsvImport& result);

// Whether the task has anything to export (a named alternative or criterion).
bool hasExportableData(const Task& task);
// "Нет данных для экспорта"
std::string nothingToExportMessage();

// The value table of `task` as CSV bytes (UTF-8 with a BOM), numbers with `decimalSeparator`.
// Verbal values are written as the first word of the category with that weight.
std::string exportValueTable(const Task& task, char decimalSeparator);

// The results of the last evaluation of `task` as CSV bytes: "Место", "Альтернатива",
// "Оценка" (one decimal, as the results window shows it), "Допустима" ("да"/"нет"), then one
// column per criterion with the alternative's score under it and, when rules took part, one
// per rule (the weight gained or 0 for a weighted rule; "выполняется" or "не выполняется" for
// a constraint). Parts are written with 15 significant digits.
std::string exportResults(const Task& task, char decimalSeparator);

// A cell for the export dialect: after an apostrophe when it looks like a formula or starts with
// one; quoted when it needs it (";", a quote, CR or LF, a leading or trailing blank).
std::string csvCell(std::string_view text, char fieldSeparator = ';');

} // namespace kestrova
