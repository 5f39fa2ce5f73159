#include "report/report.h"

#include "model/cell_index.h"
#include "model/codepage.h"
#include "model/evaluation.h"
#include "model/text.h"

#include <algorithm>
#include <unordered_map>

namespace kestrova {

namespace {

const std::string itemPrefix = "     ";
const std::string detailPrefix = "          ";
const std::string paretoStart = "    ";

std::string n(long long number) { return integerText(number); }

bool names(const std::forward_list<RCheck>& marks, const std::string& rule) {
    return std::any_of(marks.begin(), marks.end(), [&](const RCheck& r) { return r.rule == rule; });
}

char typeLetter(const Task& task, int row) {
    const std::string& cell = task.criteria.cell(row, critTypeCol);
    return cell.empty() ? 0 : cell.front();
}

// The 50-character bar of a graphical value with an "x" at half the value.
std::string valueBar(double value) {
    const long long h = roundHalfEven(value / 2);
    std::string bar(h - 1 > 0 ? static_cast<std::size_t>(h - 1) : 0, '-');
    bar += 'x';
    if (bar.size() < 50) bar.append(50 - bar.size(), '-');
    return bar;
}

class ReportBuilder {
public:
    ReportBuilder(Task& task, const ReportOptions& options, std::vector<std::string>& lines)
        : task_(task), options_(options), lines_(lines) {}

    Status build() {
        lines_.clear();
        if (Status status = aggregateAndRank(task_); !status.ok()) return status;
        alternatives();
        if (on(SourceData)) sourceData();
        if (!checkCompleteness(task_).ok() || !(task_.byCriteria || task_.byRules))
            return Status::success();
        if (on(ParetoSection) && options_.paretoOn && paretoText_ != paretoStart) paretoSet();
        if (on(CalculatedData)) calculatedData();
        if (on(TotalScores)) totals();
        conclusion();
        return Status::success();
    }

private:
    bool on(ReportSection section) const { return options_.sections[section]; }
    void add(std::string line) { lines_.push_back(std::move(line)); }

    const par* parOf(const std::string& name) const {
        for (const par& p : task_.parList)
            if (p.name == name) return &p;
        return nullptr;
    }

    bool isOptimal(int row) const {
        const par* p = parOf(task_.alternatives.cell(row, 0));
        return p && p->optimal;
    }

    int alternativeNumber(const std::string& name) const {
        for (int r = 0; r < task_.alternatives.rowCount(); ++r)
            if (task_.alternatives.cell(r, 0) == name) return r + 1;
        return 0;
    }

    void alternatives() {
        if (on(SourceData)) add(cp("Альтернативы:"));
        for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
            const std::string& name = task_.alternatives.cell(i, 0);
            if (on(SourceData)) add(itemPrefix + cp("А") + n(i + 1) + " - " + name);
            if (!isOptimal(i)) continue;
            if (paretoText_ != paretoStart) paretoText_ += "\r" + paretoStart;
            paretoText_ += cp(" А") + n(i + 1) + " (" + name + "),";
        }
    }

    void sourceData() {
        criteria();
        add("");
        if (hasRules(task_)) rules();
        values();
    }

    void criteria() {
        add("");
        add(cp("Критерии:"));
        for (int k = 1; k < task_.criteria.rowCount(); ++k) {
            const std::string& name = task_.criteria.cell(k, critNameCol);
            add(itemPrefix + cp("К") + n(k) + " - " + name);
            const std::string weightLine = detailPrefix + cp("Вес: ") + task_.criteria.cell(k, critWeightCol);
            const crit* c = findCriterion(task_, name);
            switch (typeLetter(task_, k)) {
            case typeGraphical:
                add(detailPrefix + cp("Тип: графический"));
                add(weightLine);
                break;
            case typeVerbal:
                add(detailPrefix + cp("Тип: вербальный"));
                add(weightLine);
                if (c && !c->category.empty()) add(detailPrefix + cp("Категория: ") + c->category);
                break;
            case typeNumeric:
                add(detailPrefix + cp("Тип: числовой"));
                add(weightLine);
                if (c) {
                    add(detailPrefix + cp("Наиболее желательное значение: ") + value(c->best));
                    add(detailPrefix + cp("Наименее желательное значение: ") + value(c->worst));
                }
                break;
            default:
                break;
            }
        }
    }

    void rules() {
        add(cp("Правила:"));
        int count = 0;
        for (int r = 1; r < task_.rules.rowCount(); ++r) {
            const std::string& name = task_.rules.cell(r, 0);
            if (!name.empty()) add(itemPrefix + cp("П") + n(++count) + " - " + name);
            add(detailPrefix + task_.rules.cell(r, 1));
        }
        add("");
    }

    std::string value(double v) const { return valueText(v, options_.separator); }

    // The word of a verbal value: the first of its category with that weight. A value that no
    // word of the category carries (the task changed since) is shown as a number.
    std::string wordOf(const std::string& category, double v) const {
        if (const ct* c = findCategory(task_, category))
            for (const W& w : c->words)
                if (w.weight == v) return w.word;
        return value(v);
    }

    void values() {
        const bool anyCell = std::any_of(task_.critList.begin(), task_.critList.end(),
                                         [](const crit& c) { return !c.alts.empty(); });
        if (!anyCell) return;
        const CellIndex index(task_);
        add(cp("Оценки альтернатив по критериям:"));
        for (int k = 1; k < task_.criteria.rowCount(); ++k) {
            add(itemPrefix + cp("К") + n(k) + ":");
            const crit* c = index.criterion(task_.criteria.cell(k, critNameCol));
            if (!c) continue;
            for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
                const alt* cell = index.cell(*c, task_.alternatives.cell(i, 0));
                if (!cell) continue;
                const std::string lead = detailPrefix + cp("А") + n(i + 1) + ": ";
                switch (typeLetter(task_, k)) {
                case typeGraphical:
                    add(lead + valueBar(cell->value) + "  (" + value(cell->value) + ")");
                    break;
                case typeVerbal:
                    if (!c->category.empty()) add(lead + wordOf(c->category, cell->value));
                    break;
                case typeNumeric:
                    add(lead + value(cell->value));
                    break;
                default:
                    break;
                }
            }
        }
        add("");
    }

    void paretoSet() {
        add(cp("Альтернативы, вошедшие в парето-оптимальное множество:"));
        const std::string text = paretoText_.substr(0, paretoText_.size() - 1);
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('\r', start);
            add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        add("");
    }

    // Each rule's number: its place among the named rows of the rules table.
    std::unordered_map<std::string, int> ruleNumbers() const {
        std::unordered_map<std::string, int> numbers;
        int count = 0;
        for (int r = 1; r < task_.rules.rowCount(); ++r) {
            const std::string& name = task_.rules.cell(r, 0);
            if (!name.empty()) numbers.try_emplace(name, ++count);
        }
        return numbers;
    }

    void calculatedData() {
        if (task_.byCriteria && task_.byRules)
            add(cp("Оценка по критериям и по правилам:"));
        else if (task_.byCriteria)
            add(cp("Оценка по критериям:"));
        else
            add(cp("Оценка по правилам:"));
        if (task_.byCriteria) normaliseAll(task_); // cannot fail: the aggregation just ran it
        const CellIndex index(task_);
        const auto numbers = ruleNumbers();
        for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
            if (!isOptimal(i)) continue;
            const std::string& name = task_.alternatives.cell(i, 0);
            const std::string header = itemPrefix + cp("А") + n(i + 1) + ":";
            bool headerWritten = false;
            const auto line = [&](std::string text) {
                if (!headerWritten) add(header);
                headerWritten = true;
                if (!text.empty()) add(std::move(text));
            };
            if (task_.byCriteria) criterionScores(index, name, line);
            if (task_.byRules) ruleOutcomes(index, numbers, name, line);
        }
        add("");
    }

    template <typename Line>
    void criterionScores(const CellIndex& index, const std::string& name, Line& line) {
        for (int k = 1; k < task_.criteria.rowCount(); ++k) {
            const char letter = typeLetter(task_, k);
            const alt* cell = index.cell(task_.criteria.cell(k, critNameCol), name);
            const bool typed = letter == typeGraphical || letter == typeVerbal || letter == typeNumeric;
            line(typed && cell ? detailPrefix + cp("К") + n(k) + ": M=" + fixedText(cell->score, 3)
                               : std::string());
        }
    }

    template <typename Line>
    void ruleOutcomes(const CellIndex& index, const std::unordered_map<std::string, int>& numbers,
                      const std::string& name, Line& line) {
        for (const Rule& rule : task_.ruleList) {
            const alt* cell = index.cell(rule.isProduction() ? rule.ifCriterion : rule.criterion, name);
            const auto number = numbers.find(rule.name);
            if (!cell || number == numbers.end()) {
                line(std::string());
                continue;
            }
            const std::string lead = detailPrefix + cp("П") + n(number->second) + ": ";
            if (isConstraintRequirement(rule.requirement))
                line(lead + (names(cell->violated, rule.name) ? cp("Не выполняется") : cp("Выполняется")));
            else
                line(lead + "M=" + (names(cell->gained, rule.name) ? n(rule.weight) : "0"));
        }
    }

    void totals() {
        add(cp("Обобщенные оценки альтернатив:"));
        for (int i = 0; i < task_.alternatives.rowCount(); ++i) {
            const std::string& name = task_.alternatives.cell(i, 0);
            for (const res& r : task_.resList)
                if (r.name == name) {
                    add(itemPrefix + "A" + n(i + 1) + ": " + fixedText(r.total, 3));
                    break;
                }
        }
        add("");
    }

    void conclusion() {
        add(cp("Вывод:"));
        task_.resList.remove_if([](const res& r) { return !r.feasible; });
        if (task_.resList.empty()) {
            add(itemPrefix + cp("В заданных условиях нет альтернатив, удовлетворяющих всем правилам-ограничениям"));
            return;
        }
        const res& first = task_.resList.front();
        const auto second = std::next(task_.resList.begin());
        const bool several = second != task_.resList.end() && second->total == first.total;
        std::string text = itemPrefix + (several ? cp("В заданных условиях рациональными являются альтернативы А")
                                                 : cp("В заданных условиях рациональной является альтернатива А"));
        text += n(alternativeNumber(first.name)) + " (" + first.name + ")";
        for (auto it = second; it != task_.resList.end(); ++it)
            if (it->total == first.total)
                text += cp(", А") + n(alternativeNumber(it->name)) + " (" + it->name + ")";
        add(text);
    }

    Task& task_;
    const ReportOptions& options_;
    std::vector<std::string>& lines_;
    std::string paretoText_ = paretoStart;
};

} // namespace

Status buildReport(Task& task, const ReportOptions& options, std::vector<std::string>& lines) {
    return ReportBuilder(task, options, lines).build();
}

} // namespace kestrova
