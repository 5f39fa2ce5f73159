/*
 * Imports and exports weight sets as CSV. On import, readCsv splits the bytes into rows.
 * SetsImporter then checks the header: four fixed columns, followed by columns that each name a
 * criterion weight, a weighted rule's weight or a pairwise judgement. Each column is checked
 * against the task. Each data row then becomes a WeightSet in three steps: fixed fields, then
 * values, then matrix completeness. The first problem stops the import, empties every set and is
 * reported with its line and column. Export builds the header from the task, writes one row per
 * set, and prefixes the UTF-8 mark to the toUtf8 text.
 */
#include "storage/weight_sets_csv.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "storage/weight_sets_file.h"

#include <optional>
#include <set>

namespace kestrova {

namespace {

// The UTF-8 byte order mark, placed before the exported text.
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr int fixedColumns = 4; // Набор;Вид;Важность;Учитывать

// Built once and shared: import compares the fixed header cells against it, and export starts its
// header with it.
const std::vector<std::string>& fixedHeader() {
    static const std::vector<std::string> header = {cp("Набор"), cp("Вид"), cp("Важность"),
                                                    cp("Учитывать")};
    return header;
}

// A column after the four fixed ones.
struct SetColumn {
    enum class Kind { Criterion, Rule, Judgement };
    Kind kind = Kind::Criterion;
    int first = 0;  // criterion: row k; rule: report number p; judgement: row i
    int second = 0; // judgement: row j
};

// "K<k>" (or with the Cyrillic "К") as k, else nullopt.
std::optional<int> numberAfter(std::string_view text, std::string_view latin,
                               std::string_view cyrillic) {
    // The Latin prefix is tried first, then the Cyrillic one; either form gives the same number.
    std::string_view digits;
    if (text.substr(0, latin.size()) == latin)
        digits = text.substr(latin.size());
    else if (text.substr(0, cyrillic.size()) == cyrillic)
        digits = text.substr(cyrillic.size());
    else
        return std::nullopt;
    // The digits must start with 1 to 9, so "K0", "K01" and a bare "K" give nullopt. "K12" gives
    // 12 if wholeNumberIn accepts it within 1..9999.
    if (digits.empty() || digits[0] < '1' || digits[0] > '9') return std::nullopt;
    return wholeNumberIn(digits, 1, 9999);
}

std::optional<SetColumn> columnOf(std::string_view header) {
    static const std::string criterionLetter = cp("К");
    static const std::string ruleLetter = cp("П");
    // A slash makes a judgement column, and both halves must be criterion names. For example,
    // "K2/K5" gives Judgement(2, 5), while "R3/K1" gives nullopt. Without a slash, K is tried
    // before R.
    const std::size_t slash = header.find('/');
    if (slash != std::string_view::npos) {
        const auto i = numberAfter(header.substr(0, slash), "K", criterionLetter);
        const auto j = numberAfter(header.substr(slash + 1), "K", criterionLetter);
        if (!i || !j) return std::nullopt;
        return SetColumn{SetColumn::Kind::Judgement, *i, *j};
    }
    if (const auto k = numberAfter(header, "K", criterionLetter))
        return SetColumn{SetColumn::Kind::Criterion, *k, 0};
    if (const auto p = numberAfter(header, "R", ruleLetter))
        return SetColumn{SetColumn::Kind::Rule, *p, 0};
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    return cp("«") + std::string(text) + cp("»");
}

// columns_ is filled by readHeader in header order, and readSet relies on it. run therefore reads
// the header before any row. rules_ is fixed at construction, so pointers from ruleOfNumber stay
// valid for the whole import.
class SetsImporter {
  public:
    SetsImporter(const CsvTable& table, const Task& task)
        : table_(table), task_(task), rules_(weightedRules(task)) {}

    CsvProblem run(std::vector<WeightSet>& sets) {
        if (CsvProblem problem = readHeader(); !problem.ok()) return problem;
        // rows is never empty here, because importWeightSets refuses an empty table before run.
        // The problem points at the first row past the limit: index maxWeightSets + 1, since row 0
        // is the header.
        if (table_.rows.size() - 1 > static_cast<std::size_t>(maxWeightSets))
            return {table_.lines[maxWeightSets + 1], 1,
                    cp("не более ") + integerText(maxWeightSets) + cp(" наборов")};
        for (std::size_t r = 1; r < table_.rows.size(); ++r) {
            // The set is appended before it is read, so a failing row leaves a partial set.
            // importWeightSets empties the list on any problem.
            if (CsvProblem problem = readSet(r, sets.emplace_back()); !problem.ok()) return problem;
        }
        return {};
    }

  private:
    // Criteria are counted from row 1 of the criteria table; row 0 is not counted as a criterion.
    int criteriaCount() const { return task_.criteria.rowCount() - 1; }
    const std::string& criterionName(int row) const {
        return task_.criteria.cell(row, critNameCol);
    }

    CsvProblem readHeader() {
        const std::vector<std::string>& header = table_.rows.front();
        // A header that is too short, or one whose fixed cell differs, is reported at the first
        // bad fixed column.
        for (int c = 0; c < fixedColumns; ++c)
            if (static_cast<int>(header.size()) <= c || header[c] != fixedHeader()[c])
                return {table_.lines.front(), c + 1,
                        cp("ожидается заголовок «Набор;Вид;Важность;Учитывать»")};
        // Repeats are found by comparing the exact header text, and only after the column has
        // passed checkColumn.
        std::set<std::string> seen;
        for (std::size_t c = fixedColumns; c < header.size(); ++c) {
            const int column = static_cast<int>(c) + 1;
            const auto set = columnOf(header[c]);
            if (!set)
                return {table_.lines.front(), column,
                        cp("неизвестный столбец ") + quoted(header[c])};
            if (CsvProblem problem = checkColumn(*set, header[c], column); !problem.ok())
                return problem;
            if (!seen.insert(header[c]).second)
                return {table_.lines.front(), column,
                        cp("столбец ") + quoted(header[c]) + cp(" повторяется")};
            columns_.push_back(*set);
        }
        return {};
    }

    // numberAfter already guarantees numbers of at least 1. For example, with 4 criteria "K4" and
    // "K2/K4" pass, while "K5", "K4/K2" and "K3/K5" are refused.
    CsvProblem checkColumn(const SetColumn& column, const std::string& header, int at) const {
        const int line = table_.lines.front();
        switch (column.kind) {
        case SetColumn::Kind::Criterion:
            if (column.first > criteriaCount())
                return {line, at, cp("в задании нет критерия ") + header};
            break;
        case SetColumn::Kind::Rule:
            if (ruleOfNumber(column.first) == nullptr)
                return {line, at, cp("в задании нет взвешенного правила ") + header};
            break;
        case SetColumn::Kind::Judgement:
            if (column.first >= column.second || column.second > criteriaCount())
                return {line, at,
                        cp("сравнение ") + header +
                            cp(" не из K<i>/K<j> при i < j для критериев задания")};
            break;
        }
        return {};
    }

    // A linear search over the task's weighted rules. It returns null when no rule carries that
    // number.
    const WeightedRule* ruleOfNumber(int number) const {
        for (const WeightedRule& rule : rules_)
            if (rule.number == number) return &rule;
        return nullptr;
    }

    // A row may be shorter than the header; its missing cells read as empty, just like blank
    // fields.
    const std::string& cellAt(std::size_t row, std::size_t column) const {
        static const std::string empty;
        const auto& cells = table_.rows[row];
        return column < cells.size() ? cells[column] : empty;
    }

    CsvProblem readSet(std::size_t r, WeightSet& set) {
        const int line = table_.lines[r];
        const auto& cells = table_.rows[r];
        // Fields to the right of the last known column must be blank.
        for (std::size_t c = fixedColumns + columns_.size(); c < cells.size(); ++c)
            if (!cells[c].empty()) return {line, static_cast<int>(c) + 1, cp("поле без заголовка")};
        if (CsvProblem problem = readFixed(r, set); !problem.ok()) return problem;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const std::string& text = cellAt(r, fixedColumns + c);
            if (text.empty()) continue;
            // readValue knows neither row nor column, so it reports (0, 0) and the real position
            // is filled in here.
            if (CsvProblem problem = readValue(columns_[c], text, set); !problem.ok()) {
                problem.row = line;
                problem.column = fixedColumns + static_cast<int>(c) + 1;
                return problem;
            }
        }
        return checkMatrix(r, set);
    }

    CsvProblem readFixed(std::size_t r, WeightSet& set) const {
        const int line = table_.lines[r];
        set.name = cellAt(r, 0);
        if (set.name.empty()) return {line, 1, cp("не задано имя набора")};
        const auto kind = kindOfText(cellAt(r, 1));
        if (!kind) return {line, 2, cp("вид набора: «эксперт» или «сценарий»")};
        set.kind = *kind;
        const std::string& importance = cellAt(r, 2);
        // An empty importance counts as 1.
        const auto value = importance.empty()
                               ? std::optional<int>(1)
                               : wholeNumberIn(importance, minImportance, maxImportance);
        if (!value) return {line, 3, cp("важность: целое число от 1 до 100")};
        set.importance = *value;
        const std::string& included = cellAt(r, 3);
        // An empty "Учитывать" field counts as included.
        if (included.empty() || included == "1" || included == cp("да"))
            set.included = true;
        else if (included == "0" || included == cp("нет"))
            set.included = false;
        else
            return {line, 4, cp("учитывать: 1 или 0")};
        return {};
    }

    CsvProblem readValue(const SetColumn& column, const std::string& text, WeightSet& set) const {
        if (column.kind == SetColumn::Kind::Judgement) {
            // A judgement is stored as typed, under the names of its two criteria.
            if (!isJudgementText(text)) return {0, 0, cp("оценка: от 1 до 9 или от 1/2 до 1/9")};
            set.judgements.push_back(
                {criterionName(column.first), criterionName(column.second), text});
            return {};
        }
        // Criterion and rule weights share the range 0 to 100.
        const auto weight = wholeNumberIn(text, 0, 100);
        if (!weight) return {0, 0, cp("вес: целое число от 0 до 100")};
        if (column.kind == SetColumn::Kind::Criterion)
            set.criteriaWeights.push_back({criterionName(column.first), *weight});
        else
            set.ruleWeights.push_back({ruleOfNumber(column.first)->name, *weight});
        return {};
    }

    // A row with judgements judges every pair and types no criterion weight.
    CsvProblem checkMatrix(std::size_t r, const WeightSet& set) const {
        if (!set.hasMatrix()) return {};
        const int line = table_.lines[r];
        int firstJudgement = 0;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const int at = fixedColumns + static_cast<int>(c) + 1;
            const bool given = !cellAt(r, fixedColumns + c).empty();
            if (columns_[c].kind == SetColumn::Kind::Criterion && given)
                return {line, at, cp("вес критерия при заданных сравнениях")};
            if (columns_[c].kind == SetColumn::Kind::Judgement) {
                if (firstJudgement == 0) firstJudgement = at;
                if (!given) return {line, at, cp("заданы не все сравнения критериев")};
            }
        }
        // The loop above checks only the judgement columns the header has. This count catches a
        // header that lacks some pairs: 4 criteria need 4·3/2 = 6 judgements.
        const int n = criteriaCount();
        if (set.judgements.size() != static_cast<std::size_t>(n) * (n - 1) / 2)
            return {line, firstJudgement, cp("заданы не все сравнения критериев")};
        return {};
    }

    const CsvTable& table_;
    const Task& task_;
    std::vector<WeightedRule> rules_;
    std::vector<SetColumn> columns_;
};

// Cells are escaped by csvCell, joined by ';', and the row ends with CR LF.
void appendRow(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) text += ';';
        text += csvCell(cells[c]);
    }
    text += "\r\n";
}

// Gives the first weight stored under that name, or an empty cell when the set has none.
std::string typedWeight(const std::vector<NamedWeight>& weights, const std::string& name) {
    for (const NamedWeight& w : weights)
        if (w.name == name) return integerText(w.weight);
    return {};
}

} // namespace

WeightSetsCsvImport importWeightSets(std::string_view bytes, const Task& task) {
    WeightSetsCsvImport result;
    CsvTable table;
    result.problem = readCsv(bytes, table);
    if (result.problem.ok() && table.rows.empty())
        result.problem = {1, 1, cp("ожидается заголовок «Набор;Вид;Важность;Учитывать»")};
    if (result.problem.ok()) result.problem = SetsImporter(table, task).run(result.sets);
    // Any problem empties the sets. The status message carries the line, the column and the
    // reason.
    if (!result.problem.ok()) {
        result.sets.clear();
        result.status =
            Status::failure(StatusKind::Layout,
                            cp("Наборы весов не импортированы.\rСтрока ") +
                                integerText(result.problem.row) + cp(", столбец ") +
                                integerText(result.problem.column) + ": " + result.problem.reason);
    }
    return result;
}

std::string exportWeightSets(const Task& task, const std::vector<WeightSet>& sets) {
    const int n = task.criteria.rowCount() - 1;
    const std::vector<std::string> names = criteriaNames(task);
    std::vector<WeightedRule> rules = weightedRules(task);
    // Rules numbered 0 are left out, because import accepts only R columns with numbers from 1 up.
    std::erase_if(rules, [](const WeightedRule& rule) { return rule.number == 0; });
    bool anyMatrix = false;
    for (const WeightSet& set : sets)
        anyMatrix = anyMatrix || set.hasMatrix();
    std::vector<std::string> header = fixedHeader();
    for (int k = 1; k <= n; ++k)
        header.push_back("K" + integerText(k));
    for (const WeightedRule& rule : rules)
        header.push_back("R" + integerText(rule.number));
    // Judgement columns are written only when at least one set has a matrix.
    for (int i = 1; anyMatrix && i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            header.push_back("K" + integerText(i) + "/K" + integerText(j));
    std::string text;
    appendRow(text, header);
    for (const WeightSet& set : sets) {
        std::vector<std::string> cells = {set.name, kindText(set.kind), integerText(set.importance),
                                          set.included ? "1" : "0"};
        for (int k = 1; k <= n; ++k)
            cells.push_back(set.hasMatrix() ? std::string()
                                            : typedWeight(set.criteriaWeights,
                                                          task.criteria.cell(k, critNameCol)));
        for (const WeightedRule& rule : rules)
            cells.push_back(typedWeight(set.ruleWeights, rule.name));
        if (anyMatrix)
            for (std::string& judgement : pairJudgements(set, names))
                cells.push_back(std::move(judgement));
        appendRow(text, cells);
    }
    return std::string(utf8Bom) + toUtf8(text);
}

} // namespace kestrova
