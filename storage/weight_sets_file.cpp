/*
 * Converts weight sets to a tab-separated text of typed lines and back, and keeps that text in a
 * sealed companion file beside the task. writeWeightSetsText writes a header line with the format
 * version, then for each set a set line followed by its criterion, rule and judgement lines.
 * SetsReader walks the text line by line. Each set line opens a new set, each later line is
 * attached to the last set opened, and the first bad line is reported by its number.
 * readWeightSetsFile unseals through readSealedText, treats a missing file as no sets, and turns a
 * refused container or an unparsable text into one Refused message.
 */
#include "storage/weight_sets_file.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "storage/sealed_text.h"

namespace kestrova {

namespace {

// The first word of each kind of line.
struct LineWords {
    // Each word passes through cp, so the writer emits and the reader compares them in the file's
    // code page. A line's kind is recognised only by an exact match of its first field.
    std::string header = cp("Наборы весов");
    std::string set = cp("Набор");
    std::string criterion = cp("Критерий");
    std::string rule = cp("Правило");
    std::string judgement = cp("Суждение");
};
// Built once, on first use, and shared by the reader and the writer, so both always agree on the
// words.
const LineWords& words() {
    static const LineWords lineWords;
    return lineWords;
}
constexpr const char* formatVersion = "1";
// A full upper triangle of an n-by-n comparison holds n(n-1)/2 judgements; for example, 4 criteria
// give 6. readRecord refuses any judgement past this count within one set.
constexpr std::size_t maxJudgements = maxCriteria * (maxCriteria - 1) / 2;

// Joins the fields with tabs and ends the line with CR LF, the layout that splitFields and
// nextLine take apart again.
void appendLine(std::string& text, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) text += '\t';
        text += field;
        first = false;
    }
    text += "\r\n";
}

// Every tab starts a new field, so "a\t\tb" gives three fields with an empty middle one, and an
// empty line gives one empty field. The result is never empty, which lets readRecord read f[0]
// without a size check.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Once no tab is left, npos as the length takes the rest of the line.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Reads the text line by line; the first failure names its line.
class SetsReader {
  public:
    explicit SetsReader(std::string_view text) : text_(text) {}

    // Records collect in sets_, and the caller's vector is assigned only after every line has
    // passed, so a failure leaves it as it was.
    Status read(std::vector<WeightSet>& sets) {
        std::string_view line;
        lineNumber_ = 1; // a missing first line is refused as line 1
        if (!nextLine(line) ||
            splitFields(line) != std::vector<std::string_view>{words().header, formatVersion})
            return failure(cp("ожидается «Наборы весов» и версия 1"));
        while (nextLine(line)) {
            // Blank lines are skipped but still counted, so later failures name the right line.
            if (line.empty()) continue;
            if (Status status = readRecord(splitFields(line)); !status.ok()) return status;
        }
        sets = std::move(sets_);
        return Status::success();
    }

  private:
    // Takes the text up to the next LF and drops one CR before it, so LF and CR LF endings read
    // alike. After a final line break pos_ reaches the size, so no empty trailing line is
    // produced.
    bool nextLine(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // pos_ is zero only while the first line is read, which is why that line keeps the number
        // 1.
        if (pos_ > 0) ++lineNumber_;
        pos_ = end + 1;
        return true;
    }

    Status failure(const std::string& what) const {
        return Status::failure(StatusKind::Layout, cp("Наборы весов, строка ") +
                                                       integerText(lineNumber_) + ": " + what);
    }

    // A set line always starts a new set. Weight and judgement lines belong to the set above them,
    // so they are refused before the first set line.
    Status readRecord(const std::vector<std::string_view>& f) {
        if (f[0] == words().set) return readSet(f);
        if (sets_.empty()) return failure(cp("ожидается строка «Набор»"));
        WeightSet& set = sets_.back();
        if (f[0] == words().criterion || f[0] == words().rule) {
            auto& list = f[0] == words().criterion ? set.criteriaWeights : set.ruleWeights;
            // A weight line needs exactly three fields and a whole number from 0 to 100. For
            // example, "Критерий\tЦена\t13" adds Цена with 13, while a fourth field or a weight of
            // 101 is refused.
            const auto weight = f.size() == 3 ? wholeNumberIn(f[2], 0, 100) : std::nullopt;
            if (!weight || f[1].empty()) return failure(cp("ожидаются имя и вес от 0 до 100"));
            // One limit, maxCriteria, caps criteria weights and rule weights alike, counted
            // separately per list and per set.
            if (list.size() >= static_cast<std::size_t>(maxCriteria))
                return failure(cp("слишком много весов"));
            list.push_back({std::string(f[1]), *weight});
            return Status::success();
        }
        if (f[0] == words().judgement) {
            // A judgement line needs exactly four fields, two non-empty names, and a value that
            // isJudgementText accepts.
            if (f.size() != 4 || f[1].empty() || f[2].empty() || !isJudgementText(f[3]))
                return failure(cp("ожидаются два критерия и оценка от 1/9 до 9"));
            if (set.judgements.size() >= maxJudgements)
                return failure(cp("слишком много суждений"));
            set.judgements.push_back({std::string(f[1]), std::string(f[2]), std::string(f[3])});
            return Status::success();
        }
        return failure(cp("неизвестная строка"));
    }

    Status readSet(const std::vector<std::string_view>& f) {
        if (sets_.size() >= static_cast<std::size_t>(maxWeightSets))
            return failure(cp("слишком много наборов"));
        // Kind and importance are parsed only when the line has exactly five fields, so a short or
        // long line fails the same check below without reading a field that is not there.
        const auto kind = f.size() == 5 ? kindOfText(f[2]) : std::nullopt;
        const auto importance =
            f.size() == 5 ? wholeNumberIn(f[3], minImportance, maxImportance) : std::nullopt;
        if (!kind || !importance || (f[4] != "1" && f[4] != "0"))
            return failure(cp("ожидаются имя, вид, важность от 1 до 100 и 1 или 0"));
        // The set is added only after every field has passed, so a refused line never leaves a
        // half-filled set behind.
        WeightSet& set = sets_.emplace_back();
        set.name = std::string(f[1]);
        set.kind = *kind;
        set.importance = *importance;
        set.included = f[4] == "1";
        return Status::success();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int lineNumber_ = 0;
    std::vector<WeightSet> sets_;
};

} // namespace

// Only the last dot after the last '/' counts as an extension. For example, "a.b/task" becomes
// "a.b/task.lyd", "x/task.lyr" becomes "x/task.lyd", and "task.txt" becomes "task.txt.lyd". The
// suffix is passed through ChCase before it is compared with ".lyr".
std::string companionPath(const std::string& taskPath) {
    const std::size_t slash = taskPath.find_last_of('/');
    const std::size_t dot = taskPath.find_last_of('.');
    const bool lyr = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                     ChCase(taskPath.substr(dot)) == ".lyr";
    return (lyr ? taskPath.substr(0, dot) : taskPath) + ".lyd";
}

// Within a set, lines are written as all criteria, then all rules, then all judgements. The reader
// accepts any order after the set line, so a written text always reads back.
std::string writeWeightSetsText(const std::vector<WeightSet>& sets) {
    std::string text;
    appendLine(text, {words().header, formatVersion});
    for (const WeightSet& set : sets) {
        // Importance goes out as an integer and the inclusion flag as "1" or "0", exactly the two
        // forms readSet accepts.
        appendLine(text, {words().set, set.name, kindText(set.kind), integerText(set.importance),
                          set.included ? "1" : "0"});
        for (const NamedWeight& w : set.criteriaWeights)
            appendLine(text, {words().criterion, w.name, integerText(w.weight)});
        for (const NamedWeight& w : set.ruleWeights)
            appendLine(text, {words().rule, w.name, integerText(w.weight)});
        for (const PairJudgement& j : set.judgements)
            appendLine(text, {words().judgement, j.first, j.second, j.text});
    }
    return text;
}

Status readWeightSetsText(std::string_view text, std::vector<WeightSet>& sets) {
    return SetsReader(text).read(sets);
}

// The path is converted with toCp1251Message, so the whole message is in the same code page as the
// words around it.
std::string damagedWeightSetsMessage(const std::string& path) {
    return cp("Файл наборов весов ") + toCp1251Message(path) +
           cp(" повреждён; наборы весов не загружены");
}

Status writeWeightSetsFile(TCryptLib& lib, const std::string& path,
                           const std::vector<WeightSet>& sets) {
    return writeSealedText(lib, path, writeWeightSetsText(sets));
}

Status readWeightSetsFile(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                          const std::string& path, std::vector<WeightSet>& sets) {
    SealedRead read;
    // A refused companion is left as it is, as a refused task file is.
    if (Status status =
            readSealedText(lib, badPassword, programFolder, path, SealedFileRole::Task, read);
        !status.ok())
        return status;
    // A missing companion is not an error; the task simply has no sets.
    if (read.outcome == SealedRead::Outcome::Missing) {
        sets.clear();
        return Status::success();
    }
    // Any other outcome, or a text that readWeightSetsText refuses, ends in the same Refused
    // message. The parser's own status, naming the line, is not passed on.
    if (read.outcome == SealedRead::Outcome::Read && readWeightSetsText(read.text, sets).ok())
        return Status::success();
    return Status::failure(StatusKind::Refused, damagedWeightSetsMessage(path));
}

} // namespace kestrova
