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
