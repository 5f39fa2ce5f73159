/*
 * Builds the text report of an evaluation: alternatives, source data, the Pareto set,
 * per-criterion scores and rule outcomes, totals and the conclusion, each paragraph ended by '\n'.
 * ReportBuilder appends into the caller's string, and build() runs aggregateAndRank() first, then
 * the sections in a fixed order, each gated by the options' section flags. One CellIndex made in
 * build() serves every section that reads cells. The conclusion removes infeasible results from
 * the task, so building a report changes the task. The vector overload splits the same text into
 * lines.
 */
#include "report/report.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/cell_index.h"
#include "model/evaluation/evaluation.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace kestrova {

namespace {

constexpr std::string_view itemPrefix = "     ";
constexpr std::string_view detailPrefix = "          ";
constexpr std::string_view paretoStart = "    ";

// The fixed Cyrillic pieces of the report lines, converted once.
struct Words {
    std::string a = cp("А");
    std::string k = cp("К");
    std::string p = cp("П");
    std::string met = cp("Выполняется");
    std::string notMet = cp("Не выполняется");
};

const Words& words() {
    static const Words w;
    return w;
}

std::string n(long long number) {
    return integerText(number);
}

// True when any mark in the list carries the rule's name.
bool names(const std::forward_list<RCheck>& marks, const std::string& rule) {
    return std::any_of(marks.begin(), marks.end(), [&](const RCheck& r) { return r.rule == rule; });
}

// An empty type cell gives 0, which matches no type case below, so such a criterion gets no type,
// value or score line.
char typeLetter(const Task& task, int row) {
    const std::string& cell = task.criteria.cell(row, critTypeCol);
    return cell.empty() ? 0 : cell.front();
}

// Appends the 50-character bar of a graphical value with an "x" at half the value; a value
// beyond 0..100 (a hand-made file) puts it at the nearer end.
void appendValueBar(std::string& out, double value) {
    // The bar is always 50 characters. Example: 50 gives h 25, 24 dashes, x in place 25, then 25
    // dashes; 100 puts x last; 3 gives h 2 (1.5 rounds to even) and one dash; any h up to 1,
    // negatives included, puts x first.
    const long long h = roundHalfEven(value / 2);
    const std::size_t before = h > 1 ? static_cast<std::size_t>(std::min(h - 1, 49LL)) : 0;
    out.append(before, '-');
    out += 'x';
    if (before + 1 < 50) out.append(50 - before - 1, '-');
}

// What the calculated data examines for each alternative: the criteria rows and the rules,
// with where to find their cells.
struct CriterionRow {
    std::string lead; // "          К<row>: M="
    int position;     // in the cell index, -1 when the criterion has no record
    bool typed;       // "Г", "В" or "Ч"
};
struct RuleEntry {
    const Rule* rule;
    std::string lead; // "          П<number>: "; empty when the rule has no row in the table
    int position;     // of the criterion whose cell carries the rule's marks
};

class ReportBuilder {
  public:
    ReportBuilder(Task& task, const ReportOptions& options, std::string& text)
        : task_(task), options_(options), text_(text) {}

    Status build() {
        text_.clear();
        text_.reserve(expectedSize());
        // Leads and headers are made once per alternatives row and indexed by row in values() and
        // calculatedData().
        for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
            const std::string number = n(i + 1);
            altLeads_.push_back(std::string(detailPrefix) + words().a + number + ": ");
            altHeaders_.push_back(std::string(itemPrefix) + words().a + number + ":");
        }
        // One index of the cells serves the whole report: the lists keep their records.
        const CellIndex index(task_);
        // index_ points at this local, so it is valid only until build() returns.
        index_ = &index;
        // A failed aggregation ends the report with the text empty.
        if (Status status = aggregateAndRank(task_, index); !status.ok()) return status;
        // Runs even with the source section off, since it also collects the Pareto text used
        // below.
        alternatives();
        if (on(SourceData)) sourceData();
        // An incomplete task, or one with neither mode on, stops after the source data and still
        // succeeds.
        if (!checkCompleteness(task_).ok() || !(task_.byCriteria || task_.byRules))
            return Status::success();
        if (on(ParetoSection) && options_.paretoOn && paretoText_ != paretoStart) paretoSet();
        if (on(CalculatedData)) calculatedData();
        if (on(TotalScores)) totals();
        // conclusion() must stay last: it removes infeasible results from the list that totals()
        // reads.
        conclusion();
        return Status::success();
    }

  private:
    bool on(ReportSection section) const { return options_.sections[section]; }

    // About how long the report will be, so the text grows once: a line per value and per
    // score or rule outcome of every alternative, about 40 bytes each.
    std::size_t expectedSize() const {
        const auto alternatives = static_cast<std::size_t>(task_.alternatives.rowCount());
        const auto criteria = static_cast<std::size_t>(task_.criteria.rowCount());
        const auto rules =
            static_cast<std::size_t>(std::distance(task_.ruleList.begin(), task_.ruleList.end()));
        // Example: 3 alternatives, 5 criteria-table rows and 2 rules give 40 × (3 × 16 + 40 + 6) =
        // 3760 bytes.
        return 40 * (alternatives * (2 * criteria + rules + 4) + 8 * criteria + 3 * rules);
    }

    // Adds one paragraph made of its pieces.
    void line(std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces)
            text_.append(piece);
        text_ += '\n';
    }
    void line(std::string_view text) { line({text}); }

    const par* parOf(const std::string& name) const {
        for (const par& p : task_.parList)
            if (p.name == name) return &p;
        return nullptr;
    }

    // An alternative whose name has no par record counts as not optimal.
    bool isOptimal(int row) const {
        const par* p = parOf(task_.alternatives.cell(row, 0));
        return p && p->optimal;
    }

    // The 1-based row of the first alternative with that name, 0 when none has it.
    int alternativeNumber(const std::string& name) const {
        for (int r = 0; r < task_.alternatives.rowCount(); ++r)
            if (task_.alternatives.cell(r, 0) == name) return r + 1;
        return 0;
    }

    std::string value(double v) const { return valueText(v, options_.separator); }

    void alternatives() {
        if (on(SourceData)) line(cp("Альтернативы:"));
        for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
            const std::string& name = task_.alternatives.cell(i, 0);
            if (on(SourceData)) line({itemPrefix, words().a, n(i + 1), " - ", name});
            if (!isOptimal(i)) continue;
            // Each optimal alternative after the first starts a new '\r'-separated segment, each
            // ending in a comma. Example: optimal rows 1 and 3 give "     А1 (x),\r     А3 (z),",
            // which paretoSet() prints as two lines with the last comma dropped.
            if (paretoText_ != paretoStart) (paretoText_ += '\r') += paretoStart;
            paretoText_ += ' ';
            paretoText_ += words().a;
            paretoText_ += n(i + 1);
            paretoText_ += " (";
            paretoText_ += name;
            paretoText_ += "),";
        }
    }

    void sourceData() {
        criteria();
        line("");
        if (hasRules(task_)) rules();
        values();
    }

    void criteria() {
        line("");
        line(cp("Критерии:"));
        // Row 0 is the header; a criterion without a record still gets its type and weight lines
        // but no category or best and worst values.
        for (int k = 1; k < task_.criteria.rowCount(); ++k) {
            const std::string& name = task_.criteria.cell(k, critNameCol);
            line({itemPrefix, words().k, n(k), " - ", name});
            criterionDetails(k, findCriterion(task_, name));
        }
    }

    void criterionDetails(int k, const crit* c) {
        const std::string weight = cp("Вес: ");
        const std::string& weightText = task_.criteria.cell(k, critWeightCol);
        switch (typeLetter(task_, k)) {
        case typeGraphical:
            line({detailPrefix, cp("Тип: графический")});
            line({detailPrefix, weight, weightText});
            break;
        case typeVerbal:
            line({detailPrefix, cp("Тип: вербальный")});
            line({detailPrefix, weight, weightText});
            if (c && !c->category.empty()) line({detailPrefix, cp("Категория: "), c->category});
            break;
        case typeNumeric:
            line({detailPrefix, cp("Тип: числовой")});
            line({detailPrefix, weight, weightText});
            if (c) {
                line({detailPrefix, cp("Наиболее желательное значение: "), value(c->best)});
                line({detailPrefix, cp("Наименее желательное значение: "), value(c->worst)});
            }
            break;
        default:
            break;
        }
    }

    void rules() {
        line(cp("Правила:"));
        int count = 0;
        // Only named rows are numbered; a row with an empty name column is printed as a further
        // display row of the rule above it.
        for (int r = 1; r < task_.rules.rowCount(); ++r) {
            const std::string& name = task_.rules.cell(r, 0);
            if (!name.empty()) line({itemPrefix, words().p, n(++count), " - ", name});
            line({detailPrefix, task_.rules.cell(r, 1)});
        }
        line("");
    }

    // The word of a verbal value: the first of its category with that weight. A value that no
    // word of the category carries (the task changed since) is shown as a number.
    void appendWord(const std::string& category, double v) {
        if (const ct* c = findCategory(task_, category))
            for (const W& w : c->words)
                if (w.weight == v) {
                    text_ += w.word;
                    return;
                }
        appendValueText(text_, v, options_.separator);
    }

    // The alternative id of each row of the alternatives table (-1 when no cell carries it).
    std::vector<int> alternativeIds(const CellIndex& index) const {
        std::vector<int> ids;
        for (int i = 0; i < task_.alternatives.rowCount(); ++i)
            ids.push_back(index.alternativeId(task_.alternatives.cell(i, 0)));
        return ids;
    }

    void values() {
        const bool anyCell = std::any_of(task_.critList.begin(), task_.critList.end(),
                                         [](const crit& c) { return !c.alts.empty(); });
        // With no cell in any criterion the whole section, heading included, is left out.
        if (!anyCell) return;
        const CellIndex& index = *index_;
        const std::vector<int> ids = alternativeIds(index);
        line(cp("Оценки альтернатив по критериям:"));
        for (int k = 1; k < task_.criteria.rowCount(); ++k) {
            line({itemPrefix, words().k, n(k), ":"});
            const int position = index.criterionPosition(task_.criteria.cell(k, critNameCol));
            // A criterion without a record keeps its К line but lists no values; an alternative
            // with no cell is skipped.
            if (position < 0) continue;
            const crit& c = index.criterionAt(position);
            const char letter = typeLetter(task_, k);
            for (int i = 0; i < task_.alternatives.rowCount(); ++i)
                if (const alt* cell = index.cell(position, ids[static_cast<std::size_t>(i)]))
                    valueLine(letter, c, altLeads_[static_cast<std::size_t>(i)], cell->value);
        }
        line("");
    }

    void valueLine(char letter, const crit& c, const std::string& lead, double v) {
        switch (letter) {
        case typeGraphical:
            text_ += lead;
            appendValueBar(text_, v);
            text_ += "  (";
            appendValueText(text_, v, options_.separator);
            text_ += ")\n";
            break;
        case typeVerbal:
            // A verbal criterion without a category, like an unknown type letter, writes nothing.
            if (!c.category.empty()) {
                text_ += lead;
                appendWord(c.category, v);
                text_ += '\n';
            }
            break;
        case typeNumeric:
            text_ += lead;
            appendValueText(text_, v, options_.separator);
            text_ += '\n';
            break;
        default:
            break;
        }
    }

    void paretoSet() {
        line(cp("Альтернативы, вошедшие в парето-оптимальное множество:"));
        // Called only when some alternative was added, so the text ends with a comma to drop.
        std::string_view rest(paretoText_.data(), paretoText_.size() - 1); // without the last comma
        while (true) {
            const std::size_t end = rest.find('\r');
            line(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        line("");
    }

    // Each rule's number: its place among the named rows of the rules table.
    std::unordered_map<std::string_view, int> ruleNumbers() const {
        std::unordered_map<std::string_view, int> numbers;
        int count = 0;
        for (int r = 1; r < task_.rules.rowCount(); ++r) {
            const std::string& name = task_.rules.cell(r, 0);
            // Keys view the table's cells, so the map holds only while the rules table is
            // unchanged; a repeated name keeps its first number, matching the count rules() shows.
            if (!name.empty()) numbers.try_emplace(name, ++count);
        }
        return numbers;
    }

    std::vector<CriterionRow> criterionRows(const CellIndex& index) const {
        std::vector<CriterionRow> rows;
        for (int k = 1; k < task_.criteria.rowCount(); ++k) {
            const char letter = typeLetter(task_, k);
            rows.push_back(
                {std::string(detailPrefix) + words().k + n(k) + ": M=",
                 index.criterionPosition(task_.criteria.cell(k, critNameCol)),
                 letter == typeGraphical || letter == typeVerbal || letter == typeNumeric});
        }
        return rows;
    }

    std::vector<RuleEntry> ruleEntries(const CellIndex& index) const {
        const auto numbers = ruleNumbers();
        std::vector<RuleEntry> entries;
        for (const Rule& rule : task_.ruleList) {
            const auto number = numbers.find(rule.name);
            entries.push_back(
                {&rule,
                 number == numbers.end()
                     ? std::string()
                     : std::string(detailPrefix) + words().p + n(number->second) + ": ",
                 index.criterionPosition(rule.isProduction() ? rule.ifCriterion : rule.criterion)});
        }
        return entries;
    }

    void calculatedData() {
        if (task_.byCriteria && task_.byRules)
            line(cp("Оценка по критериям и по правилам:"));
        else if (task_.byCriteria)
            line(cp("Оценка по критериям:"));
        else
            line(cp("Оценка по правилам:"));
        if (task_.byCriteria) ignoreFailure(normaliseAll(task_), "the aggregation just ran it");
        const CellIndex& index = *index_;
        const std::vector<int> ids = alternativeIds(index);
        const std::vector<CriterionRow> criteriaRows = criterionRows(index);
        const std::vector<RuleEntry> rules = ruleEntries(index);
        for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
            // Only alternatives whose par record is optimal get a block.
            if (!isOptimal(i)) continue;
            // The header comes with the first criterion row or rule examined, even when that
            // gives no line of its own.
            if ((task_.byCriteria && !criteriaRows.empty()) || (task_.byRules && !rules.empty()))
                line(altHeaders_[static_cast<std::size_t>(i)]);
            const int id = ids[static_cast<std::size_t>(i)];
            if (task_.byCriteria)
                for (const CriterionRow& row : criteriaRows)
                    scoreLine(index, row, id);
            if (task_.byRules)
                for (const RuleEntry& entry : rules)
                    ruleLine(index, entry, id);
        }
        line("");
    }

    void scoreLine(const CellIndex& index, const CriterionRow& row, int id) {
        const alt* cell = index.cell(row.position, id);
        if (!row.typed || !cell) return;
        text_ += row.lead;
        // Written with a point whatever separator the options hold: 0.4567 gives "0.457".
        appendFixedText(text_, cell->score, 3);
        text_ += '\n';
    }

    void ruleLine(const CellIndex& index, const RuleEntry& entry, int id) {
        const alt* cell = index.cell(entry.position, id);
        // No cell for the rule's criterion, or no named row for the rule, gives no line.
        if (!cell || entry.lead.empty()) return;
        const Rule& rule = *entry.rule;
        // A constraint reads as met unless the cell's violated marks name it; any other rule shows
        // its weight when the gained marks name it, else 0.
        if (isConstraintRequirement(rule.requirement))
            line({entry.lead, names(cell->violated, rule.name) ? words().notMet : words().met});
        else
            line({entry.lead, "M=", names(cell->gained, rule.name) ? n(rule.weight) : "0"});
    }

    void totals() {
        line(cp("Обобщенные оценки альтернатив:"));
        for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
            const std::string& name = task_.alternatives.cell(i, 0);
            // Each alternative takes the first result with its name; one without a result gets no
            // line. Infeasible results are still in the list here.
            for (const res& r : task_.resList)
                if (r.name == name) {
                    line({itemPrefix, "A", n(i + 1), ": ", fixedText(r.total, 3)});
                    break;
                }
        }
        line("");
    }

    void conclusion() {
        line(cp("Вывод:"));
        task_.resList.remove_if([](const res& r) { return !r.feasible; });
        if (task_.resList.empty()) {
            line({itemPrefix, cp("В заданных условиях нет альтернатив, удовлетворяющих всем "
                                 "правилам-ограничениям")});
            return;
        }
        const res& first = task_.resList.front();
        const auto second = std::next(task_.resList.begin());
        // The front record is taken as the leader and every later record with the same total joins
        // it: totals 0.8, 0.8, 0.5 name the first two with the plural wording.
        const bool several = second != task_.resList.end() && second->total == first.total;
        std::string text(itemPrefix);
        text += several ? cp("В заданных условиях рациональными являются альтернативы А")
                        : cp("В заданных условиях рациональной является альтернатива А");
        // A result whose name no alternatives row holds shows as А0.
        text += n(alternativeNumber(first.name)) + " (" + first.name + ")";
        for (auto it = second; it != task_.resList.end(); ++it)
            if (it->total == first.total)
                text += cp(", А") + n(alternativeNumber(it->name)) + " (" + it->name + ")";
        line(text);
    }

    Task& task_;
    const ReportOptions& options_;
    std::string& text_;
    // build() compares this against paretoStart to tell whether any optimal alternative was added.
    std::string paretoText_{paretoStart};
    std::vector<std::string> altLeads_;   // "          А<n>: " for each alternatives row
    std::vector<std::string> altHeaders_; // "     А<n>:" for each alternatives row
    const CellIndex* index_ = nullptr;    // the cells of the task, for the length of build()
};

} // namespace

// A fresh builder per call, so its lead and header lists start empty.
Status buildReport(Task& task, const ReportOptions& options, std::string& text) {
    return ReportBuilder(task, options, text).build();
}

Status buildReport(Task& task, const ReportOptions& options, std::vector<std::string>& lines) {
    std::string text;
    const Status status = buildReport(task, options, text);
    lines.clear();
    std::string_view rest(text);
    // Every paragraph of the text ends with '\n', so each search finds one and no empty entry
    // trails; an empty paragraph becomes an empty string. The lines are filled even when the
    // status is a failure.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return status;
}

} // namespace kestrova
