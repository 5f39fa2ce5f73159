#include "cli/task_commands.h"

#include "dictionary/dictionary.h"
#include "model/codepage.h"
#include "model/evaluation.h"
#include "model/weights.h"
#include "report/report.h"
#include "storage/task_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kestrova::cli {

namespace {

// A message of the core (Windows-1251, "\r" for a line break) as terminal text.
std::string terminalText(const std::string& message) {
    std::string text = toUtf8(message);
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

bool readFile(const std::string& path, std::string& bytes, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": " << std::strerror(errno) << '\n';
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        err << path << ": " << std::strerror(errno) << '\n';
        return false;
    }
    bytes = content.str();
    return true;
}

// The dictionary a task is read over.
Dictionary dictionaryFor(const Options&) {
    Dictionary dictionary = builtInDictionary();
    sortDictionary(dictionary);
    return dictionary;
}

// Loads the task named on the command line as the open command does; returns an exit code.
int loadTask(const Options& options, Task& task, std::ostream& err) {
    std::string text;
    if (!options.plain) {
        err << "sealed task files are not supported yet; use --plain\n";
        return exitIo;
    }
    if (!readFile(options.positional.at(0), text, err)) return exitIo;
    task.ctList = dictionaryFor(options);
    const Status status = ReadTaskText(text, task);
    if (!status.ok()) {
        err << options.positional.at(0) << ": " << terminalText(status.message) << '\n';
        return exitLayout;
    }
    sortDictionary(task.ctList);
    return exitDone;
}

EvaluationMode modeOf(const Options& options) {
    if (options.mode == "criteria") return EvaluationMode::Criteria;
    if (options.mode == "rules") return EvaluationMode::Rules;
    return EvaluationMode::Both;
}

int failure(const Status& status, std::ostream& err) {
    err << terminalText(status.message) << '\n';
    return status.kind == StatusKind::Layout ? exitLayout : exitIncomplete;
}

// Loads the task and evaluates it in the chosen mode; returns an exit code.
int evaluateTask(const Options& options, Task& task, ResultsView& view, std::ostream& err) {
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    setEvaluationMode(task, modeOf(options));
    const Status status = runEvaluation(task, options.pareto, view);
    return status.ok() ? exitDone : failure(status, err);
}

} // namespace

int runEvaluate(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    ResultsView view;
    if (const int code = evaluateTask(options, task, view, err); code != exitDone) return code;
    out << toUtf8(view.summaryCaption) << '\n' << toUtf8(view.maximumText) << '\n';
    for (const ResultRow& row : view.rows)
        out << row.number << '\t' << toUtf8(row.name) << '\t' << row.totalText << '\t'
            << (row.feasible ? 1 : 0) << '\n';
    return exitDone;
}

int runReport(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    ResultsView view;
    if (const int code = evaluateTask(options, task, view, err); code != exitDone) return code;
    ReportOptions reportOptions;
    for (std::size_t i = 0; i < reportOptions.sections.size(); ++i)
        reportOptions.sections[i] = options.sections[i] == '1';
    reportOptions.paretoOn = options.pareto;
    reportOptions.separator = options.separator;
    std::string text;
    if (const Status status = buildReport(task, reportOptions, text); !status.ok())
        return failure(status, err);
    out << toUtf8(text);
    return exitDone;
}

int runWeights(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    sizeComparisonMatrix(task.comparisons, task.criteria);
    const WeightsResult result = computeWeights(task.comparisons);
    if (!result.status.ok()) {
        err << terminalText(result.status.message) << '\n';
        return result.status.kind == StatusKind::Incomplete ? exitIncomplete : exitLayout;
    }
    for (const CriterionWeight& w : result.weights) out << 'K' << w.criteriaRow << '\t' << w.weight << '\n';
    if (result.ratio) out << "CR\t" << result.ratioText << '\n';
    return exitDone;
}

} // namespace kestrova::cli
