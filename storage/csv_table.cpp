#include "storage/csv_table.h"

#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/editing/alternatives_edit.h"
#include "model/editing/values_edit.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weights.h"
#include "storage/csv_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kestrova {

namespace {

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// The mark that keeps a spreadsheet cell text: written before a cell that would read as a
// formula, stripped once from the start of every cell read.
constexpr char textMark = '\'';

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool validUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) return false;
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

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

std::string_view trimmedCell(std::string_view text) {
    return trimmed(text);
}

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
        utf8 = validUtf8(bytes);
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
            // A value cell may be a number with a sign Windows-1251 lacks; a name may not.
            if (!converted && !table.rows.empty() && !record.empty())
                converted = numberCellInCp1251(field);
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

std::string quotedIfNeeded(std::string_view text, char fieldSeparator) {
    const bool needs = text.find_first_of(std::string{'"', '\r', '\n', fieldSeparator}) !=
                           std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!needs) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

std::string csvCell(std::string_view text, char fieldSeparator) {
    if (needsTextMark(text)) return quotedIfNeeded(textMark + std::string(text), fieldSeparator);
    return quotedIfNeeded(text, fieldSeparator);
}

namespace {

// Collects Windows-1251 cells into one CSV text and converts it to UTF-8 with a BOM.
class CsvWriter {
  public:
    void cell(std::string_view text) {
        if (!first_) text_ += ';';
        first_ = false;
        text_ += csvCell(text);
    }
    void endRow() {
        text_ += "\r\n";
        first_ = true;
    }
    std::string bytes() const { return std::string(utf8Bom) + toUtf8(text_); }

  private:
    std::string text_;
    bool first_ = true;
};

// A criterion of the criteria table with its record, its cells found by alternative name (the
// first cell of a name, as a walk from the front finds it) and, for a verbal one, its category.
struct NamedCriterion {
    std::string name;
    char type = 0;
    std::string weight;
    const crit* record = nullptr;
    const ct* category = nullptr;
    std::unordered_map<std::string_view, const alt*> cells;

    const alt* cell(const std::string& alternative) const {
        const auto found = cells.find(alternative);
        return found == cells.end() ? nullptr : found->second;
    }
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
        if (!c.record) continue;
        c.category = findCategory(task, c.record->category);
        for (const alt& cell : c.record->alts)
            c.cells.emplace(cell.name, &cell);
    }
    return out;
}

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
    for (int r = 0; r < task.alternatives.rowCount(); ++r) {
        const std::string& name = task.alternatives.cell(r, 0);
        if (name.empty()) continue;
        out.cell(name);
        for (const auto& c : criteria) {
            const alt* cell = c.cell(name);
            if (!cell || cell->value == -1) {
                out.cell("");
            } else if (c.type == typeVerbal) {
                out.cell(c.word(cell->value));
            } else {
                out.cell(valueText(cell->value, decimalSeparator));
            }
        }
        out.endRow();
    }
    return out.bytes();
}

std::string exportResults(const Task& task, char decimalSeparator) {
    const std::vector<NamedCriterion> criteria = criteriaOf(task);
    std::vector<const Rule*> rules;
    if (task.byRules) {
        for (int r = 1; r < task.rules.rowCount(); ++r) {
            const std::string& name = task.rules.cell(r, 0);
            if (name.empty()) continue;
            for (const Rule& rule : task.ruleList)
                if (rule.name == name) {
                    rules.push_back(&rule);
                    break;
                }
        }
    }
    CsvWriter out;
    for (const char* title : {"Место", "Альтернатива", "Оценка", "Допустима"})
        out.cell(cp(title));
    for (const auto& c : criteria)
        out.cell(c.name);
    for (const Rule* rule : rules)
        out.cell(rule->name);
    out.endRow();
    // The rule marks of every alternative, over all its cells.
    constexpr int gainedMark = 1, violatedMark = 2;
    std::unordered_map<std::string_view, std::unordered_map<std::string_view, int>> marks;
    if (!rules.empty())
        for (const crit& c : task.critList)
            for (const alt& cell : c.alts) {
                for (const RCheck& mark : cell.gained)
                    marks[cell.name][mark.rule] |= gainedMark;
                for (const RCheck& mark : cell.violated)
                    marks[cell.name][mark.rule] |= violatedMark;
            }
    const ResultsView view = makeResultsView(task);
    for (const ResultRow& row : view.rows) {
        out.cell(integerText(row.number));
        out.cell(row.name);
        std::string total = row.totalText;
        std::replace(total.begin(), total.end(), '.', decimalSeparator);
        out.cell(total);
        out.cell(cp(row.feasible ? "да" : "нет"));
        for (const auto& c : criteria) {
            const alt* cell = c.cell(row.name);
            out.cell(cell ? valueText(cell->score, decimalSeparator) : std::string());
        }
        const auto marksOfRow = marks.find(row.name);
        for (const Rule* rule : rules) {
            int flags = 0;
            if (marksOfRow != marks.end()) {
                const auto found = marksOfRow->second.find(rule->name);
                if (found != marksOfRow->second.end()) flags = found->second;
            }
            const bool gained = flags & gainedMark;
            const bool violated = flags & violatedMark;
            if (isConstraintRequirement(rule->requirement))
                out.cell(cp(violated ? "не выполняется" : "выполняется"));
            else
                out.cell(gained ? integerText(rule->weight) : "0");
        }
        out.endRow();
    }
    return out.bytes();
}

} // namespace kestrova
