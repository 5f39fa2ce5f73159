#include "storage/task_text.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

namespace {

// ---------------------------------------------------------------- writing

class LineWriter {
  public:
    void line(std::string_view text) {
        text_.append(text);
        text_ += "\r\n";
    }
    void number(double value, char separator) { line(valueText(value, separator)); }
    void integer(long long value) { line(integerText(value)); }
    // The final marker goes without a line end.
    std::string finish(std::string_view lastLine) && {
        text_.append(lastLine);
        return std::move(text_);
    }

  private:
    std::string text_;
};

void writeGridRows(LineWriter& out, const StringGrid& grid, int firstRow, int columns) {
    for (int r = firstRow; r < grid.rowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            out.line(grid.cell(r, c));
}

void writeMatrix(LineWriter& out, const StringGrid& matrix) {
    out.integer(matrix.rowCount());
    for (int r = 1; r < matrix.rowCount(); ++r)
        for (int c = 1; c < matrix.colCount(); ++c)
            out.line(matrix.cell(r, c));
    out.line(marker::matrixEnd);
}

void writeCriterionRecords(LineWriter& out, const Task& task, char separator) {
    for (const crit& c : task.critList) {
        out.line(c.name);
        out.line(c.category);
        out.number(c.best, separator);
        out.number(c.worst, separator);
        for (const alt& a : c.alts) {
            out.line(a.name);
            out.number(a.value, separator);
        }
        out.line(marker::recordEnd);
    }
    out.line(marker::critRecordsEnd);
}

bool someCriterionUses(const Task& task, const std::string& category) {
    for (const crit& c : task.critList)
        if (c.category == category) return true;
    return false;
}

void writeCategories(LineWriter& out, const Task& task) {
    for (const ct& category : task.ctList) {
        if (!someCriterionUses(task, category.name)) continue;
        out.line(category.name);
        for (const W& w : category.words) {
            out.line(w.word);
            out.integer(w.weight);
        }
        out.line(marker::recordEnd);
    }
    out.line(marker::categoriesEnd);
}

void writeRules(LineWriter& out, const Task& task, char separator) {
    for (const Rule& rule : task.ruleList) {
        out.line(rule.name);
        out.line(rule.criterion);
        out.line(rule.ifCriterion);
        out.line(rule.comparison);
        out.line(rule.ifComparison);
        out.line(rule.requirement);
        out.number(rule.value, separator);
        out.number(rule.ifValue, separator);
        out.integer(rule.weight);
    }
}

// ---------------------------------------------------------------- reading

// The editors' limits, as the reader names a text that goes over them.
constexpr const char* tooManyAlternatives = "больше 255 альтернатив";
constexpr const char* tooManyCriteria = "больше 255 критериев";
constexpr const char* tooManyCategories = "больше 255 категорий";
constexpr const char* tooManyRules = "больше 255 правил";
// The most rows one rule takes in the rules table (a production rule).
constexpr int maxRuleRows = 3;

// Walks the lines of a text, finding each line as it is taken; the current line is a view into
// the text (nothing is held or copied per line). A line ends at CR LF, LF or CR; a line end at
// the very end of the text adds no empty line. `advance` takes the next line and fails at the
// end of the text, so a reader can never run past it.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}

    std::string_view current() const { return current_; }
    std::size_t lineNumber() const { return taken_; }

    bool advance() {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = lineEnd(pos_);
        current_ = text_.substr(pos_, end - pos_);
        pos_ = afterLineEnd(end);
        ++taken_;
        return true;
    }

    // Whether at least `count` lines are still to be taken after the current one.
    bool hasLinesLeft(long long count) const {
        std::size_t pos = pos_;
        for (; count > 0 && pos < text_.size(); --count)
            pos = afterLineEnd(lineEnd(pos));
        return count <= 0;
    }

  private:
    // Where the line that starts at `pos` ends: its CR or LF, or the end of the text. Lines are
    // short, so a plain scan beats a search for either of two bytes.
    std::size_t lineEnd(std::size_t pos) const {
        const char* const begin = text_.data();
        const char* const last = begin + text_.size();
        const char* p = begin + pos;
        while (p != last && *p != '\r' && *p != '\n')
            ++p;
        return static_cast<std::size_t>(p - begin);
    }

    std::size_t afterLineEnd(std::size_t end) const {
        if (end >= text_.size()) return text_.size();
        const bool crlf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
        return end + (crlf ? 2 : 1);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t taken_ = 0;
    std::string_view current_;
};

class TaskTextReader {
  public:
    TaskTextReader(std::string_view text, Task& task) : lines_(text), task_(task) {}

    Status read() {
        readAlternatives();
        readCriteriaTable();
        readRulesTable();
        readMatrix();
        readCriterionRecords();
        readCategories();
        readRules();
        return failure_ ? *failure_ : Status::success();
    }

  private:
    // Takes the next line; at the end of the text records what was expected and stops.
    bool next(const std::string& expectedMarker) {
        if (failure_) return false;
        if (lines_.advance()) return true;
        fail(cp("Текст задачи обрывается после строки ") + std::to_string(lines_.lineNumber()) +
             cp(": нет строки «") + expectedMarker + cp("»"));
        return false;
    }

    void fail(std::string message) {
        if (!failure_) failure_ = Status::failure(StatusKind::Layout, std::move(message));
    }

    void failAt(const char* what) {
        fail(cp("Строка ") + std::to_string(lines_.lineNumber()) + ": " + cp(what) + cp(": «") +
             std::string(lines_.current()) + cp("»"));
    }

    // Refuses the record that would be the `limit`+1st of its kind, at its first line.
    bool withinLimit(int count, int limit, const char* overLimit) {
        if (count < limit) return true;
        failAt(overLimit);
        return false;
    }

    double number(const std::string& section) {
        if (!next(section)) return 0;
        const auto value = parseNumber(lines_.current());
        if (!value) failAt("не число");
        return value.value_or(0);
    }

    std::int32_t integer(const std::string& section) {
        if (!next(section)) return 0;
        const auto value = parseInteger(lines_.current());
        if (!value) failAt("не целое число");
        return value.value_or(0);
    }

    std::string text(const std::string& section) {
        return next(section) ? std::string(lines_.current()) : std::string();
    }

    bool isAt(const std::string& line) const { return !failure_ && lines_.current() == line; }

    // The most rows a table may hold below its header, and how the reader names going over.
    struct RowLimit {
        int rows;
        const char* overLimit;
    };

    // Reads rows of `columns` lines each into `grid` until `endMarker`, starting from
    // `firstRow`; the grid keeps at least one row from `firstRow` on.
    void readGridRows(StringGrid& grid, int firstRow, int columns, const std::string& endMarker,
                      RowLimit limit) {
        grid.setRowCount(firstRow + 1);
        int row = firstRow;
        if (!next(endMarker)) return;
        while (!failure_ && lines_.current() != endMarker) {
            if (!withinLimit(row - firstRow, limit.rows, limit.overLimit)) return;
            grid.setCell(row, 0, std::string(lines_.current()));
            for (int c = 1; c < columns; ++c)
                grid.setCell(row, c, text(endMarker));
            grid.setRowCount(++row + 1);
            next(endMarker);
        }
        grid.setRowCount(std::max(row, firstRow + 1));
    }

    void readAlternatives() {
        readGridRows(task_.alternatives, 0, 1, marker::alternativesEnd,
                     {maxAlternatives, tooManyAlternatives});
    }
    void readCriteriaTable() {
        readGridRows(task_.criteria, 1, 3, marker::criteriaEnd, {maxCriteria, tooManyCriteria});
    }
    // A rule takes two rows of the table, a production rule three.
    void readRulesTable() {
        readGridRows(task_.rules, 1, 2, marker::rulesTableEnd,
                     {maxRules * maxRuleRows, tooManyRules});
    }

    void readMatrix() {
        const std::int32_t n = integer(marker::matrixEnd);
        if (failure_ || !withinLimit(n - 1, maxCriteria + 1, tooManyCriteria)) return;
        const long long cells = n > 1 ? static_cast<long long>(n - 1) * (n - 1) : 0;
        if (n < 0 || !lines_.hasLinesLeft(cells)) {
            failAt("размер матрицы не согласуется с текстом");
            return;
        }
        task_.comparisons.resize(n, n);
        if (!next(marker::matrixEnd)) return;
        for (int r = 1; r < n && !failure_; ++r)
            for (int c = 1; c < n && !failure_; ++c) {
                task_.comparisons.setCell(r, c, std::string(lines_.current()));
                next(marker::matrixEnd);
            }
        while (!failure_ && lines_.current() != marker::matrixEnd)
            next(marker::matrixEnd);
        next(marker::critRecordsEnd);
    }

    void readCriterionRecords() {
        for (int count = 0; !failure_ && lines_.current() != marker::critRecordsEnd; ++count) {
            if (!withinLimit(count, maxCriteria, tooManyCriteria)) return;
            crit& record = task_.critList.emplace_front();
            record.alts.clear();
            record.name = lines_.current();
            record.category = text(marker::recordEnd);
            record.best = number(marker::recordEnd);
            record.worst = number(marker::recordEnd);
            next(marker::recordEnd);
            for (int cells = 0; !failure_ && lines_.current() != marker::recordEnd; ++cells) {
                if (!withinLimit(cells, maxAlternatives, tooManyAlternatives)) return;
                alt& cell = record.alts.emplace_front();
                cell.name = lines_.current();
                cell.value = number(marker::recordEnd);
                next(marker::recordEnd);
            }
            next(marker::critRecordsEnd);
        }
        next(marker::categoriesEnd);
    }

    ct& categoryFor(const std::string& name) {
        const std::string folded = ChCase(name);
        for (ct& category : task_.ctList)
            if (ChCase(category.name) == folded) {
                category.name = name;
                category.words.clear();
                return category;
            }
        ct& added = task_.ctList.emplace_front();
        added.name = name;
        return added;
    }

    // The task carries only the categories its criteria use, so no more than there are
    // criteria.
    void readCategories() {
        for (int count = 0; !failure_ && lines_.current() != marker::categoriesEnd; ++count) {
            if (!withinLimit(count, maxCriteria, tooManyCategories)) return;
            ct& category = categoryFor(std::string(lines_.current()));
            next(marker::recordEnd);
            while (!failure_ && lines_.current() != marker::recordEnd) {
                W& word = category.words.emplace_front();
                word.word = lines_.current();
                word.weight = static_cast<std::uint8_t>(integer(marker::recordEnd) & 0xFF);
                next(marker::recordEnd);
            }
            next(marker::categoriesEnd);
        }
        next(marker::rulesEnd);
    }

    void readRules() {
        for (int count = 0; !failure_ && lines_.current() != marker::rulesEnd; ++count) {
            if (!withinLimit(count, maxRules, tooManyRules)) return;
            Rule& rule = task_.ruleList.emplace_front();
            rule.name = lines_.current();
            rule.criterion = text(marker::rulesEnd);
            rule.ifCriterion = text(marker::rulesEnd);
            rule.comparison = boundedText(text(marker::rulesEnd), Rule::comparisonLimit);
            rule.ifComparison = boundedText(text(marker::rulesEnd), Rule::comparisonLimit);
            rule.requirement = boundedText(text(marker::rulesEnd), Rule::requirementLimit);
            rule.value = number(marker::rulesEnd);
            rule.ifValue = number(marker::rulesEnd);
            rule.weight = integer(marker::rulesEnd);
            next(marker::rulesEnd);
        }
    }

    LineReader lines_;
    Task& task_;
    std::optional<Status> failure_;
};

} // namespace

std::string WriteTaskText(const Task& task, char separator) {
    LineWriter out;
    writeGridRows(out, task.alternatives, 0, 1);
    out.line(marker::alternativesEnd);
    writeGridRows(out, task.criteria, 1, 3);
    out.line(marker::criteriaEnd);
    writeGridRows(out, task.rules, 1, 2);
    out.line(marker::rulesTableEnd);
    writeMatrix(out, task.comparisons);
    writeCriterionRecords(out, task, separator);
    writeCategories(out, task);
    writeRules(out, task, separator);
    return std::move(out).finish(marker::rulesEnd);
}

Status ReadTaskText(std::string_view text, Task& task) {
    Task work = task;
    TaskTextReader reader(text, work);
    Status status = reader.read();
    if (status.ok()) task = std::move(work);
    return status;
}

} // namespace kestrova
