#include "storage/csv_table.h"

#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/editing/alternatives_edit.h"
#include "model/editing/values_edit.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weights.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kestrova {

namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// The mark that keeps a spreadsheet cell text: written before a cell that would read as a
// formula, stripped once from the start of every cell read.
constexpr char textMark = '\'';

// The field separator: ";" when the header line holds one outside quotes, else TAB, else ",".
char detectSeparator(std::string_view bytes) {
    bool quoted = false;
    bool tab = false;
    for (char c : bytes) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        if (c == ';') return ';';
        if (c == '\t') tab = true;
    }
    return tab ? '\t' : ',';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view utf16Bom = "\xFF\xFE"; // little-endian; "\xFE\xFF" big-endian

// The byte order of a UTF-16 text, told by its byte order mark; nothing without one.
std::optional<bool> utf16ByteOrder(std::string_view bytes) {
    if (bytes.substr(0, 2) == utf16Bom) return true;
    if (bytes.substr(0, 2) == "\xFE\xFF") return false;
    return std::nullopt;
}

CsvProblem problemAt(int row, int column, const char* reasonUtf8) {
    return CsvProblem{row, column, cp(reasonUtf8)};
}

} // namespace

CsvProblem readCsv(std::string_view bytes, CsvTable& table) {
    table = CsvTable{};
    bool utf8 = false;
    std::string fromUtf16;
    if (const auto littleEndian = utf16ByteOrder(bytes)) {
        // Spreadsheets save "Unicode text" as UTF-16 after a byte order mark.
        auto converted = utf16ToUtf8(bytes.substr(utf16Bom.size()), *littleEndian);
        if (!converted) return problemAt(1, 1, "файл в кодировке UTF-16 повреждён");
        fromUtf16 = std::move(*converted);
        bytes = fromUtf16;
        utf8 = true;
    } else if (bytes.find('\0') != std::string_view::npos) {
        return problemAt(1, 1,
                         "файл не в UTF-8 и не в Windows-1251 (похоже на UTF-16 без метки "
                         "порядка байтов): сохраните его как CSV в UTF-8");
    } else if (bytes.substr(0, utf8Bom.size()) == utf8Bom) {
        bytes.remove_prefix(utf8Bom.size());
        utf8 = true;
    } else {
        utf8 = isValidUtf8(bytes);
    }
    const char sep = detectSeparator(bytes);
    table.fieldSeparator = sep;

    std::vector<std::string> record;
    std::string field;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    // Converts the field just read and appends it to the record.
    auto finishField = [&]() -> CsvProblem {
        if (!field.empty() && field.front() == textMark) field.erase(0, 1);
        if (utf8) {
            auto converted = toCp1251(field);
            if (!converted)
                return problemAt(line, static_cast<int>(record.size()) + 1,
                                 "символ, которого нет в кодировке Windows-1251");
            record.push_back(std::move(*converted));
        } else {
            // 0x98 is the one byte Windows-1251 leaves without a character.
            if (field.find('\x98') != std::string::npos)
                return problemAt(line, static_cast<int>(record.size()) + 1,
                                 "символ, которого нет в кодировке Windows-1251");
            record.push_back(field);
        }
        field.clear();
        return {};
    };
    auto finishRecord = [&]() {
        const bool blank = std::all_of(record.begin(), record.end(),
                                       [](const std::string& c) { return trimmed(c).empty(); });
        if (!blank) {
            table.rows.push_back(std::move(record));
            table.lines.push_back(line);
        }
        record.clear();
        ++line;
    };
    if (n == 0) return {};
    while (true) {
        // One field starts at i.
        const int column = static_cast<int>(record.size()) + 1;
        if (i < n && bytes[i] == '"') {
            ++i;
            while (true) {
                if (i >= n) return problemAt(line, column, "кавычка не закрыта");
                const char c = bytes[i];
                if (c == '"') {
                    if (i + 1 < n && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += c;
                ++i;
            }
            if (i < n && bytes[i] != sep && bytes[i] != '\r' && bytes[i] != '\n')
                return problemAt(line, column, "после закрывающей кавычки идёт текст");
        } else {
            const std::size_t start = i;
            while (i < n && bytes[i] != sep && bytes[i] != '\r' && bytes[i] != '\n') {
                if (bytes[i] == '"')
                    return problemAt(line, column, "кавычка внутри поля без кавычек");
                ++i;
            }
            field.assign(bytes.substr(start, i - start));
        }
        if (CsvProblem p = finishField(); !p.ok()) return p;
        if (i >= n) {
            finishRecord();
            break;
        }
        if (bytes[i] == sep) {
            ++i;
            continue;
        }
        // A line end: CR LF, LF or CR.
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        ++i;
        finishRecord();
        if (i >= n) break;
    }
    return {};
}

// ------------------------------------------------------------------------------ import

namespace {

enum class SettingRow { None, Type, Weight, Best, Worst, Category };

SettingRow settingOf(const std::string& firstCell) {
    static const std::string type = ChCase(cp("Тип"));
    static const std::string weight = ChCase(cp("Вес"));
    static const std::string best = ChCase(cp("Наиболее желательное"));
    static const std::string worst = ChCase(cp("Наименее желательное"));
    static const std::string category = ChCase(cp("Категория"));
    const std::string folded = ChCase(trimmed(firstCell));
    if (folded == type) return SettingRow::Type;
    if (folded == weight) return SettingRow::Weight;
    if (folded == best) return SettingRow::Best;
    if (folded == worst) return SettingRow::Worst;
    if (folded == category) return SettingRow::Category;
    return SettingRow::None;
}

// A type cell: "Ч", "Г", "В" or the full word, folded; empty means numeric. 0 when neither.
char typeOf(std::string_view text) {
    static const std::string numeric = ChCase(cp("числовой"));
    static const std::string graphical = ChCase(cp("графический"));
    static const std::string verbal = ChCase(cp("вербальный"));
    const std::string folded = ChCase(trimmed(text));
    if (folded.empty() || folded == ChCase(std::string(1, typeNumeric)) || folded == numeric)
        return typeNumeric;
    if (folded == ChCase(std::string(1, typeGraphical)) || folded == graphical)
        return typeGraphical;
    if (folded == ChCase(std::string(1, typeVerbal)) || folded == verbal) return typeVerbal;
    return 0;
}

// A number as the import takes it: "," or "." as the decimal point (one of them at most), an
// exponent allowed, no thousands separators or inner blanks.
std::optional<double> numberOf(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    int points = 0;
    for (char c : text) {
        if (c == ',' || c == '.')
            ++points;
        else if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    if (points > 1) return std::nullopt;
    return parseNumber(text);
}

// A whole number 0..100 (written as digits, or as a number whose fraction is zero).
std::optional<int> percentOf(std::string_view text) {
    const auto v = numberOf(text);
    if (!v || *v < 0 || *v > 100 || std::floor(*v) != *v) return std::nullopt;
    return static_cast<int>(*v);
}

constexpr double numericLimit = 999999999999.0;

constexpr std::size_t fieldDecimals = 5;

// Rounds to the 5 decimals a value field holds, half away from zero, on the shortest decimal
// text of the number (the digits the file had); true when that changed the number. Rounding
// the text rather than value * 10^5 keeps a rounded number where it is when rounded again:
// near 10^11 that product is not exact and a second rounding could move the value past its
// criterion's range.
bool roundToFieldDecimals(double& value) {
    if (std::fabs(value) >= 1e11) return false;
    char buffer[400]; // the longest fixed text of a double below 10^11
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed)
            .ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point - 1 <= fieldDecimals) return false;
    std::string units(text.substr(0, point));
    units += text.substr(point + 1, fieldDecimals);
    long long rounded = std::stoll(units) + (text[point + 1 + fieldDecimals] >= '5' ? 1 : 0);
    std::string digits = std::to_string(rounded);
    if (digits.size() <= fieldDecimals) digits.insert(0, fieldDecimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - fieldDecimals, 1, '.');
    double result = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), result);
    value = std::signbit(value) ? -result : result;
    return true;
}

struct Column {
    std::string name;
    char type = typeNumeric;
    std::string weight;
    std::optional<double> best, worst;
    std::string category; // resolved category name
    const ct* categoryRecord = nullptr;
    std::vector<double> values; // per alternative; -1 for none
};

const ct* resolveCategory(const std::forward_list<ct>& dictionary, std::string_view name) {
    for (const ct& c : dictionary)
        if (c.name == name) return &c;
    const std::string folded = ChCase(name);
    for (const ct& c : dictionary)
        if (ChCase(c.name) == folded) return &c;
    return nullptr;
}

const W* resolveWord(const ct& category, std::string_view word) {
    for (const W& w : category.words)
        if (w.word == word) return &w;
    const std::string folded = ChCase(word);
    for (const W& w : category.words)
        if (ChCase(w.word) == folded) return &w;
    return nullptr;
}

class Importer {
  public:
    Importer(const CsvTable& table, const std::forward_list<ct>& dictionary)
        : table_(table), dictionary_(dictionary) {}

    CsvProblem run(Task& task, CsvImport& counts);

  private:
    CsvProblem fail(std::size_t rowIndex, std::size_t column, const char* reasonUtf8) {
        return CsvProblem{table_.lines[rowIndex], static_cast<int>(column) + 1, cp(reasonUtf8)};
    }
    CsvProblem readHeader();
    CsvProblem readSetting(std::size_t r, SettingRow kind);
    CsvProblem readAlternative(std::size_t r, CsvImport& counts);
    CsvProblem finishColumns();
    const std::string& cellAt(std::size_t r, std::size_t c) const {
        static const std::string empty;
        const auto& row = table_.rows[r];
        return c < row.size() ? row[c] : empty;
    }

    const CsvTable& table_;
    const std::forward_list<ct>& dictionary_;
    std::vector<Column> columns_;
    std::vector<std::string> alternatives_;
    std::vector<std::size_t> alternativeRows_;
    std::unordered_set<std::string> foldedAlternatives_;
    std::size_t settingRow_[6] = {}; // the row index of each settings row; 0 while absent
    int rounded_ = 0;                // numbers rounded to the decimals a value field holds
};

CsvProblem Importer::readHeader() {
    const auto& header = table_.rows[0];
    std::size_t count = header.size();
    while (count > 1 && trimmed(header[count - 1]).empty())
        --count;
    std::unordered_set<std::string> folded;
    for (std::size_t c = 1; c < count; ++c) {
        if (columns_.size() == static_cast<std::size_t>(maxCriteria))
            return fail(0, c, "больше 255 критериев");
        const std::string name(trimmed(header[c]));
        if (name.empty()) return fail(0, c, "пустое название критерия");
        if (name.find_first_of("\r\n") != std::string::npos)
            return fail(0, c, "название не может занимать несколько строк");
        if (isTaskFileMarker(name))
            return CsvProblem{table_.lines[0], static_cast<int>(c) + 1, reservedNameMessage(name)};
        if (!folded.insert(ChCase(name)).second) return fail(0, c, "название критерия дублируется");
        Column column;
        column.name = name;
        columns_.push_back(std::move(column));
    }
    return {};
}

CsvProblem Importer::readSetting(std::size_t r, SettingRow kind) {
    auto& seen = settingRow_[static_cast<int>(kind)];
    if (seen != 0) return fail(r, 0, "строка настроек повторяется");
    seen = r;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& column = columns_[c];
        const std::string_view text = trimmed(cellAt(r, c + 1));
        switch (kind) {
        case SettingRow::Type:
            column.type = typeOf(text);
            if (column.type == 0) return fail(r, c + 1, "тип критерия должен быть Ч, Г или В");
            break;
        case SettingRow::Weight:
            if (text.empty()) break;
            if (auto w = percentOf(text);
                !w || text.find_first_not_of("0123456789") != std::string_view::npos)
                return fail(r, c + 1, "вес должен быть целым числом от 0 до 100");
            else
                column.weight = integerText(*w);
            break;
        case SettingRow::Best:
        case SettingRow::Worst: {
            if (text.empty()) break;
            auto v = numberOf(text);
            if (!v) return fail(r, c + 1, "значение не является числом");
            if (std::fabs(*v) > numericLimit) return fail(r, c + 1, "число слишком велико");
            if (roundToFieldDecimals(*v)) ++rounded_;
            (kind == SettingRow::Best ? column.best : column.worst) = *v;
            break;
        }
        case SettingRow::Category:
            if (text.empty()) break;
            column.categoryRecord = resolveCategory(dictionary_, text);
            if (!column.categoryRecord) return fail(r, c + 1, "такой категории нет в словаре");
            column.category = column.categoryRecord->name;
            break;
        case SettingRow::None:
            break;
        }
    }
    for (std::size_t c = columns_.size() + 1; c < table_.rows[r].size(); ++c)
        if (!trimmed(table_.rows[r][c]).empty())
            return fail(r, c, "значение за последним критерием");
    return {};
}

CsvProblem Importer::readAlternative(std::size_t r, CsvImport&) {
    if (alternatives_.size() == static_cast<std::size_t>(maxAlternatives))
        return fail(r, 0, "больше 255 альтернатив");
    const std::string name(trimmed(cellAt(r, 0)));
    if (name.empty()) return fail(r, 0, "пустое название альтернативы");
    if (name.find_first_of("\r\n") != std::string::npos)
        return fail(r, 0, "название не может занимать несколько строк");
    if (isTaskFileMarker(name)) return CsvProblem{table_.lines[r], 1, reservedNameMessage(name)};
    if (!foldedAlternatives_.insert(ChCase(name)).second)
        return fail(r, 0, "альтернатива дублируется");
    for (std::size_t c = columns_.size() + 1; c < table_.rows[r].size(); ++c)
        if (!trimmed(table_.rows[r][c]).empty())
            return fail(r, c, "значение за последним критерием");
    alternatives_.push_back(name);
    alternativeRows_.push_back(r);
    return {};
}

// Values are read once every settings row is known (settings rows may follow alternatives).
CsvProblem Importer::finishColumns() {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& column = columns_[c];
        if (column.type != typeNumeric && (column.best || column.worst))
            return fail(column.best ? settingRow_[static_cast<int>(SettingRow::Best)]
                                    : settingRow_[static_cast<int>(SettingRow::Worst)],
                        c + 1, "диапазон задаётся только для числового критерия");
        if (column.type != typeVerbal && !column.category.empty())
            return fail(settingRow_[static_cast<int>(SettingRow::Category)], c + 1,
                        "категория задаётся только для вербального критерия");
        column.values.assign(alternatives_.size(), -1);
        bool any = false;
        double lo = 0, hi = 0;
        for (std::size_t a = 0; a < alternatives_.size(); ++a) {
            const std::size_t r = alternativeRows_[a];
            const std::string_view text = trimmed(cellAt(r, c + 1));
            if (text.empty()) continue;
            double value = -1;
            if (column.type == typeNumeric) {
                auto v = numberOf(text);
                if (!v) return fail(r, c + 1, "значение не является числом");
                if (std::fabs(*v) > numericLimit) return fail(r, c + 1, "число слишком велико");
                value = *v;
                if (roundToFieldDecimals(value)) ++rounded_;
                lo = any ? std::min(lo, value) : value;
                hi = any ? std::max(hi, value) : value;
                any = true;
            } else if (column.type == typeGraphical) {
                auto v = percentOf(text);
                if (!v) return fail(r, c + 1, "графическое значение должно быть целым от 0 до 100");
                value = *v;
            } else {
                if (!column.categoryRecord)
                    return fail(r, c + 1, "для вербального критерия не указана категория");
                const W* w = resolveWord(*column.categoryRecord, text);
                if (!w) return fail(r, c + 1, "такого слова нет в категории критерия");
                value = w->weight;
            }
            column.values[a] = value;
        }
        if (column.type != typeNumeric) continue;
        const bool ranged = column.best || column.worst;
        // A bound not given comes from the values, or is a new criterion's when there are none.
        if (!column.best) column.best = any ? hi : 100;
        if (!column.worst) column.worst = any ? lo : 0;
        if (!any) continue;
        if (!ranged && lo == hi)
            return fail(alternativeRows_.front(), c + 1,
                        "все значения критерия равны, а диапазон не задан");
        for (std::size_t a = 0; a < alternatives_.size(); ++a)
            if (column.values[a] != -1 && trimmed(cellAt(alternativeRows_[a], c + 1)).size() &&
                !inRange(column.values[a], *column.best, *column.worst))
                return fail(alternativeRows_[a], c + 1, "значение вне диапазона");
    }
    return {};
}

CsvProblem Importer::run(Task& task, CsvImport& counts) {
    if (table_.rows.empty()) return CsvProblem{1, 1, cp("в файле нет данных")};
    if (CsvProblem p = readHeader(); !p.ok()) return p;
    for (std::size_t r = 1; r < table_.rows.size(); ++r) {
        const SettingRow kind = settingOf(table_.rows[r][0]);
        CsvProblem p = kind == SettingRow::None ? readAlternative(r, counts) : readSetting(r, kind);
        if (!p.ok()) return p;
    }
    if (columns_.empty() && alternatives_.empty())
        return CsvProblem{table_.lines[0], 2, cp("в файле нет ни критериев, ни альтернатив")};
    if (CsvProblem p = finishColumns(); !p.ok()) return p;

    // The task as the editors build it: tables in file order, criteria applied row by row
    // (each new criterion at the front of critList), cells made for rows 0 on (each at the
    // front of its criterion's cells).
    Task fresh;
    fresh.ctList = dictionary_;
    fresh.alternatives.setRowCount(std::max<int>(1, static_cast<int>(alternatives_.size())));
    for (std::size_t a = 0; a < alternatives_.size(); ++a)
        fresh.alternatives.setCell(static_cast<int>(a), 0, alternatives_[a]);
    fresh.criteria.setRowCount(std::max<int>(2, static_cast<int>(columns_.size()) + 1));
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column& column = columns_[c];
        const int row = static_cast<int>(c) + 1;
        fresh.criteria.setCell(row, critNameCol, column.name);
        fresh.criteria.setCell(row, critTypeCol, std::string(1, column.type));
        fresh.criteria.setCell(row, critWeightCol, column.weight);
        crit record;
        record.name = column.name;
        if (column.type == typeNumeric && column.best) {
            record.best = *column.best;
            record.worst = *column.worst;
        }
        record.category = column.category;
        if (!alternatives_.empty()) {
            for (std::size_t a = 0; a < alternatives_.size(); ++a) {
                alt cell;
                cell.name = alternatives_[a];
                cell.value = column.values[a];
                if (cell.value == -1) ++counts.emptyValues;
                record.alts.push_front(std::move(cell));
            }
        }
        fresh.critList.push_front(std::move(record));
    }
    sizeComparisonMatrix(fresh.comparisons, fresh.criteria);
    counts.alternatives = static_cast<int>(alternatives_.size());
    counts.criteria = static_cast<int>(columns_.size());
    counts.roundedValues = rounded_;
    task = std::move(fresh);
    return {};
}

} // namespace

CsvImport importValueTable(std::string_view bytes, const std::forward_list<ct>& dictionary,
                           Task& task) {
    CsvImport result;
    CsvTable table;
    result.problem = readCsv(bytes, table);
    if (result.problem.ok()) {
        Importer importer(table, dictionary);
        result.problem = importer.run(task, result);
    }
    if (!result.problem.ok()) {
        result.alternatives = result.criteria = result.emptyValues = result.roundedValues = 0;
        result.status =
            Status::failure(StatusKind::Layout,
                            cp("Файл не импортирован.\rСтрока ") + integerText(result.problem.row) +
                                cp(", столбец ") + integerText(result.problem.column) + ": " +
                                result.problem.reason);
    }
    return result;
}

std::string importSummary(const CsvImport& result) {
    std::string text = cp("Импортировано альтернатив: ") + integerText(result.alternatives) +
                       cp(", критериев: ") + integerText(result.criteria);
    if (result.emptyValues > 0) text += cp("\rПустых значений: ") + integerText(result.emptyValues);
    if (result.roundedValues > 0)
        text += cp("\rОкруглено до 5 знаков: ") + integerText(result.roundedValues);
    return text;
}

// ------------------------------------------------------------------------------ export

bool hasExportableData(const Task& task) {
    for (int r = 0; r < task.alternatives.rowCount(); ++r)
        if (!task.alternatives.cell(r, 0).empty()) return true;
    for (int r = 1; r < task.criteria.rowCount(); ++r)
        if (!task.criteria.cell(r, critNameCol).empty()) return true;
    return false;
}

std::string nothingToExportMessage() {
    return cp("Нет данных для экспорта");
}

namespace {

// Spreadsheets run a cell that starts with "=", "+", "-", "@", a TAB or a CR as a formula unless
// it is a number; a leading apostrophe, which they strip, keeps it text. A text that starts with
// an apostrophe itself gets one more, so that the import, which strips one, gives it back.
bool needsTextMark(std::string_view text) {
    if (text.empty()) return false;
    if (text.front() == textMark) return true;
    return std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
           !parseNumber(text).has_value();
}

// Appends `text` as a cell, quoted when it needs it.
void appendQuotedIfNeeded(std::string& out, std::string_view text, char fieldSeparator) {
    const bool needs =
        std::any_of(
            text.begin(), text.end(),
            [&](char c) { return c == '"' || c == '\r' || c == '\n' || c == fieldSeparator; }) ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!needs) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Appends `text` as a cell of the export dialect (see csvCell).
void appendCell(std::string& out, std::string_view text, char fieldSeparator) {
    if (needsTextMark(text))
        appendQuotedIfNeeded(out, textMark + std::string(text), fieldSeparator);
    else
        appendQuotedIfNeeded(out, text, fieldSeparator);
}

} // namespace

std::string csvCell(std::string_view text, char fieldSeparator) {
    std::string out;
    appendCell(out, text, fieldSeparator);
    return out;
}

namespace {

// Collects Windows-1251 cells into one CSV text, each appended in place, and converts the whole
// text to UTF-8 with a BOM at the end.
class CsvWriter {
  public:
    void cell(std::string_view text) {
        separate();
        appendCell(text_, text, ';');
    }
    // A cell whose text is known to need neither a mark nor quotes.
    void plainCell(std::string_view text) {
        separate();
        text_.append(text);
    }
    void endRow() {
        text_ += "\r\n";
        first_ = true;
    }
    std::string bytes() const { return std::string(utf8Bom) + toUtf8(text_); }

  private:
    void separate() {
        if (!first_) text_ += ';';
        first_ = false;
    }

    std::string text_;
    bool first_ = true;
};

// A criterion of the criteria table with its record and, for a verbal one, its category.
struct NamedCriterion {
    std::string name;
    char type = 0;
    std::string weight;
    const crit* record = nullptr;
    const ct* category = nullptr;

    // The first word of the category with that weight, as the value windows show it.
    std::string word(double value) const {
        if (category)
            for (const W& w : category->words)
                if (w.weight == value) return w.word;
        return {};
    }
};

std::vector<NamedCriterion> criteriaOf(const Task& task) {
    std::vector<NamedCriterion> out;
    for (int r = 1; r < task.criteria.rowCount(); ++r) {
        const std::string& name = task.criteria.cell(r, critNameCol);
        if (name.empty()) continue;
        const std::string& type = task.criteria.cell(r, critTypeCol);
        NamedCriterion& c = out.emplace_back();
        c.name = name;
        c.type = type.empty() ? typeNumeric : type[0];
        c.weight = task.criteria.cell(r, critWeightCol);
        c.record = findCriterion(task, name);
        if (c.record) c.category = findCategory(task, c.record->category);
    }
    return out;
}

// The cells of the exported criteria under the exported rows, reached by index: under each
// criterion, the first cell named as the row (as a walk from the front finds it). Rows of the
// same name share one name id. Cells usually run in the same order under every criterion, so a
// cell named as the cell at the same place of the previous criterion takes its id unhashed.
class CellsByRow {
  public:
    CellsByRow(const std::vector<NamedCriterion>& criteria,
               const std::vector<std::string_view>& rowNames) {
        for (std::string_view name : rowNames)
            rowIds_.push_back(ids_.try_emplace(name, static_cast<int>(ids_.size())).first->second);
        std::vector<std::string_view> previousNames;
        std::vector<int> previousIds;
        for (const NamedCriterion& c : criteria) {
            std::vector<const alt*>& byId = cells_.emplace_back(ids_.size(), nullptr);
            std::vector<std::pair<const alt*, int>>& inOrder = cellsInOrder_.emplace_back();
            if (!c.record) continue;
            std::vector<std::string_view> names;
            std::vector<int> idsHere;
            for (const alt& cell : c.record->alts) {
                const std::size_t k = names.size();
                const bool samePlace = k < previousNames.size() && previousNames[k] == cell.name;
                const int id = samePlace ? previousIds[k] : idOf(cell.name);
                names.push_back(cell.name);
                idsHere.push_back(id);
                inOrder.emplace_back(&cell, id);
                if (id >= 0 && !byId[static_cast<std::size_t>(id)])
                    byId[static_cast<std::size_t>(id)] = &cell;
            }
            previousNames = std::move(names);
            previousIds = std::move(idsHere);
        }
    }

    int nameCount() const { return static_cast<int>(ids_.size()); }
    // A field of every cell, gathered criterion by criterion (where each criterion's cells lie
    // together) into a table by criterion and name id; NaN where there is no cell.
    template <typename Field> std::vector<double> gather(Field field) const {
        const std::size_t names = ids_.size();
        std::vector<double> table(cells_.size() * names, std::numeric_limits<double>::quiet_NaN());
        for (std::size_t c = 0; c < cells_.size(); ++c)
            for (const auto& [cell, id] : cellsInOrder_[c])
                if (id >= 0 && cells_[c][static_cast<std::size_t>(id)] == cell)
                    table[c * names + static_cast<std::size_t>(id)] = field(*cell);
        return table;
    }
    int rowId(std::size_t row) const { return rowIds_[row]; }
    const alt* cell(std::size_t criterion, std::size_t row) const {
        return cells_[criterion][static_cast<std::size_t>(rowIds_[row])];
    }
    // Every cell of the criterion with the name id of its row (-1 when no row has its name).
    const std::vector<std::pair<const alt*, int>>& cellsInOrder(std::size_t criterion) const {
        return cellsInOrder_[criterion];
    }

  private:
    int idOf(std::string_view name) const {
        const auto found = ids_.find(name);
        return found == ids_.end() ? -1 : found->second;
    }

    std::unordered_map<std::string_view, int> ids_;
    std::vector<int> rowIds_;
    std::vector<std::vector<const alt*>> cells_;
    std::vector<std::vector<std::pair<const alt*, int>>> cellsInOrder_;
};

} // namespace

std::string exportValueTable(const Task& task, char decimalSeparator) {
    const std::vector<NamedCriterion> criteria = criteriaOf(task);
    CsvWriter out;
    out.cell(cp("Альтернатива"));
    for (const auto& c : criteria)
        out.cell(c.name);
    // The header always holds a ";", so a reader finds the field separator there.
    if (criteria.empty()) out.cell("");
    out.endRow();
    out.cell(cp("Тип"));
    for (const auto& c : criteria)
        out.cell(std::string(1, c.type));
    out.endRow();
    out.cell(cp("Вес"));
    for (const auto& c : criteria)
        out.cell(c.weight);
    out.endRow();
    const bool numeric = std::any_of(criteria.begin(), criteria.end(),
                                     [](const auto& c) { return c.type == typeNumeric; });
    if (numeric) {
        out.cell(cp("Наиболее желательное"));
        for (const auto& c : criteria)
            out.cell(c.type == typeNumeric && c.record ? valueText(c.record->best, decimalSeparator)
                                                       : std::string());
        out.endRow();
        out.cell(cp("Наименее желательное"));
        for (const auto& c : criteria)
            out.cell(c.type == typeNumeric && c.record
                         ? valueText(c.record->worst, decimalSeparator)
                         : std::string());
        out.endRow();
    }
    if (std::any_of(criteria.begin(), criteria.end(),
                    [](const auto& c) { return c.type == typeVerbal; })) {
        out.cell(cp("Категория"));
        for (const auto& c : criteria)
            out.cell(c.type == typeVerbal && c.record ? c.record->category : std::string());
        out.endRow();
    }
    std::vector<std::string_view> rows;
    for (int r = 0; r < task.alternatives.rowCount(); ++r)
        if (!task.alternatives.cell(r, 0).empty()) rows.push_back(task.alternatives.cell(r, 0));
    const CellsByRow cells(criteria, rows);
    const std::vector<double> values = cells.gather([](const alt& cell) { return cell.value; });
    const std::size_t names = static_cast<std::size_t>(cells.nameCount());
    std::string text;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        out.cell(rows[row]);
        for (std::size_t c = 0; c < criteria.size(); ++c) {
            const double value = values[c * names + static_cast<std::size_t>(cells.rowId(row))];
            if (!cells.cell(c, row) || value == -1) {
                out.cell("");
            } else if (criteria[c].type == typeVerbal) {
                out.cell(criteria[c].word(value));
            } else {
                text.clear();
                appendValueText(text, value, decimalSeparator);
                out.cell(text);
            }
        }
        out.endRow();
    }
    return out.bytes();
}

namespace {

// The rule columns of the results: the rules of the rules table in its order, each with its
// cell texts converted once, and the rule marks of every row's name under them.
struct RuleColumns {
    struct Column {
        const Rule* rule;
        int nameSlot; // columns of one rule name share its marks
        std::string whenGained;
        std::string otherwise;
    };
    std::vector<Column> columns;
    int nameSlots = 0;
    std::vector<std::uint8_t> marks; // per name id, per name slot

    static constexpr std::uint8_t gainedMark = 1;
    static constexpr std::uint8_t violatedMark = 2;

    RuleColumns(const Task& task, const std::vector<NamedCriterion>& criteria,
                const CellsByRow& cells) {
        if (!task.byRules) return;
        std::unordered_map<std::string_view, int> slots;
        const std::string satisfied = cp("выполняется");
        const std::string broken = cp("не выполняется");
        for (int r = 1; r < task.rules.rowCount(); ++r) {
            const std::string& name = task.rules.cell(r, 0);
            if (name.empty()) continue;
            for (const Rule& rule : task.ruleList) {
                if (rule.name != name) continue;
                const int slot = slots.try_emplace(rule.name, nameSlots).first->second;
                if (slot == nameSlots) ++nameSlots;
                const bool constraint = isConstraintRequirement(rule.requirement);
                columns.push_back({&rule, slot, constraint ? broken : integerText(rule.weight),
                                   constraint ? satisfied : std::string("0")});
                break;
            }
        }
        if (columns.empty()) return;
        marks.assign(static_cast<std::size_t>(cells.nameCount() * nameSlots), 0);
        const auto mark = [&](int id, const std::string& rule, std::uint8_t flag) {
            const auto slot = slots.find(rule);
            if (slot != slots.end())
                marks[static_cast<std::size_t>(id * nameSlots + slot->second)] |= flag;
        };
        for (std::size_t c = 0; c < criteria.size(); ++c)
            for (const auto& [cell, id] : cells.cellsInOrder(c)) {
                if (id < 0) continue;
                for (const RCheck& m : cell->gained)
                    mark(id, m.rule, gainedMark);
                for (const RCheck& m : cell->violated)
                    mark(id, m.rule, violatedMark);
            }
    }

    // The text of `column` for the row of name id `id`: a constraint's "не выполняется" when it
    // is broken there, a weighted rule's weight when it was gained there.
    const std::string& text(const Column& column, int id) const {
        const std::uint8_t flags =
            marks[static_cast<std::size_t>(id * nameSlots + column.nameSlot)];
        const bool constraint = isConstraintRequirement(column.rule->requirement);
        const bool marked = flags & (constraint ? violatedMark : gainedMark);
        return marked ? column.whenGained : column.otherwise;
    }
};

} // namespace

std::string exportResults(const Task& task, char decimalSeparator) {
    const std::vector<NamedCriterion> criteria = criteriaOf(task);
    const ResultsView view = makeResultsView(task);
    std::vector<std::string_view> rows;
    for (const ResultRow& row : view.rows)
        rows.push_back(row.name);
    const CellsByRow cells(criteria, rows);
    const RuleColumns rules(task, criteria, cells);
    CsvWriter out;
    for (const char* title : {"Место", "Альтернатива", "Оценка", "Допустима"})
        out.cell(cp(title));
    for (const auto& c : criteria)
        out.cell(c.name);
    for (const auto& column : rules.columns)
        out.cell(column.rule->name);
    out.endRow();
    const std::vector<double> scores = cells.gather([](const alt& cell) { return cell.score; });
    const std::size_t names = static_cast<std::size_t>(cells.nameCount());
    const std::string yes = cp("да");
    const std::string no = cp("нет");
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ResultRow& row = view.rows[r];
        out.cell(integerText(row.number));
        out.cell(row.name);
        text = row.totalText;
        std::replace(text.begin(), text.end(), '.', decimalSeparator);
        out.cell(text);
        out.cell(row.feasible ? yes : no);
        for (std::size_t c = 0; c < criteria.size(); ++c) {
            text.clear();
            if (cells.cell(c, r))
                appendValueText(text, scores[c * names + static_cast<std::size_t>(cells.rowId(r))],
                                decimalSeparator);
            out.cell(text);
        }
        for (const auto& column : rules.columns)
            out.cell(rules.text(column, cells.rowId(r)));
        out.endRow();
    }
    return out.bytes();
}

} // namespace kestrova
