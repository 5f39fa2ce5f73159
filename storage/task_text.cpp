#include "storage/task_text.h"

#include "model/codepage.h"
#include "model/text.h"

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

// Walks the lines of a text. A line ends at CR LF, LF or CR; a line end at the very end of the
// text adds no empty line. `advance` takes the next line and fails at the end of the text, so
// a reader can never run past it.
class LineReader {
  public:
    explicit LineReader(std::string_view text) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) {
                lines_.push_back(text.substr(pos));
                break;
            }
            lines_.push_back(text.substr(pos, end - pos));
            pos = end + 1;
            if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        }
    }

    const std::string& current() const { return current_; }
    int lineNumber() const { return static_cast<int>(taken_); }

    bool advance() {
        if (taken_ >= lines_.size()) return false;
        current_.assign(lines_[taken_++]);
        return true;
    }

    // How many lines are still to be taken after the current one.
    std::size_t linesLeft() const { return lines_.size() - taken_; }

  private:
    std::vector<std::string_view> lines_;
    std::size_t taken_ = 0;
    std::string current_;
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
             lines_.current() + cp("»"));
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
        return next(section) ? lines_.current() : std::string();
    }

    bool isAt(const std::string& line) const { return !failure_ && lines_.current() == line; }

    // Reads rows of `columns` lines each into `grid` until `endMarker`, starting from
    // `firstRow`; the grid keeps at least `minRows` rows.
    void readGridRows(StringGrid& grid, int firstRow, int columns, const std::string& endMarker) {
        grid.setRowCount(firstRow + 1);
        int row = firstRow;
        if (!next(endMarker)) return;
        while (!failure_ && lines_.current() != endMarker) {
            grid.setCell(row, 0, lines_.current());
            for (int c = 1; c < columns; ++c)
                grid.setCell(row, c, text(endMarker));
            grid.setRowCount(++row + 1);
            next(endMarker);
        }
        grid.setRowCount(std::max(row, firstRow + 1));
    }

    void readAlternatives() { readGridRows(task_.alternatives, 0, 1, marker::alternativesEnd); }
    void readCriteriaTable() { readGridRows(task_.criteria, 1, 3, marker::criteriaEnd); }
    void readRulesTable() { readGridRows(task_.rules, 1, 2, marker::rulesTableEnd); }

    void readMatrix() {
        const std::int32_t n = integer(marker::matrixEnd);
        if (failure_) return;
        const long long cells = n > 1 ? static_cast<long long>(n - 1) * (n - 1) : 0;
        if (n < 0 || static_cast<long long>(lines_.linesLeft()) < cells) {
            failAt("размер матрицы не согласуется с текстом");
            return;
        }
        task_.comparisons.resize(n, n);
        if (!next(marker::matrixEnd)) return;
        for (int r = 1; r < n && !failure_; ++r)
            for (int c = 1; c < n && !failure_; ++c) {
                task_.comparisons.setCell(r, c, lines_.current());
                next(marker::matrixEnd);
            }
        while (!failure_ && lines_.current() != marker::matrixEnd)
            next(marker::matrixEnd);
        next(marker::critRecordsEnd);
    }

    void readCriterionRecords() {
        while (!failure_ && lines_.current() != marker::critRecordsEnd) {
            crit& record = task_.critList.emplace_front();
            record.alts.clear();
            record.name = lines_.current();
            record.category = text(marker::recordEnd);
            record.best = number(marker::recordEnd);
            record.worst = number(marker::recordEnd);
            next(marker::recordEnd);
            while (!failure_ && lines_.current() != marker::recordEnd) {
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

    void readCategories() {
        while (!failure_ && lines_.current() != marker::categoriesEnd) {
            ct& category = categoryFor(lines_.current());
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
        while (!failure_ && lines_.current() != marker::rulesEnd) {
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
