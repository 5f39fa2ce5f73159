/*
 * Runs the weight-sets command. It loads the task and gathers weight sets from a --sets CSV, an
 * --extras file or the task's companion file. It compares them under the preferred aggregation and
 * prints SET, WEIGHTS, PLACES and RATIONAL lines per set, then the group's lines and the summary
 * figures. Failures in a set file's content name that file before the message.
 * checkWeightSetsOptions refuses giving both explicit sources at once.
 */
#include "cli/weight_sets_command.h"

#include "cli/messages.h"
#include "cli/sealed_input.h"
#include "cli/task_commands.h"
#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/evaluation/weight_sets.h"
#include "storage/file_system.h"
#include "storage/weight_sets_csv.h"
#include "storage/weight_sets_file.h"

#include <string>
#include <vector>

namespace kestrova::cli {

namespace {

// A failure of reading `path`, its message after the file's name.
int reportFileFailure(const std::string& path, const Status& status, std::ostream& err) {
    // The path goes through toCp1251Message before it joins status.message; the status kind is
    // kept.
    return reportFailure(
        Status::failure(status.kind, toCp1251Message(path) + ": " + status.message), err);
}

int readSetsCsv(const std::string& path, const Task& task, std::vector<WeightSet>& sets,
                std::ostream& err) {
    std::string bytes;
    // A file that cannot be read keeps the storage's own message; only import failures get the
    // path prefix.
    if (Status status = readWholeFile(defaultFileSystem(), path, bytes); !status.ok())
        return reportFailure(status, err);
    WeightSetsCsvImport result = importWeightSets(bytes, task);
    if (!result.status.ok()) return reportFileFailure(path, result.status, err);
    sets = std::move(result.sets);
    return exitDone;
}

// A companion file, sealed (or plain with --plain).
int readSetsFile(const Options& options, const std::string& path, std::vector<WeightSet>& sets,
                 std::ostream& err) {
    std::string text;
    if (options.plain) {
        if (Status status = readWholeFile(defaultFileSystem(), path, text); !status.ok())
            return reportFailure(status, err);
    } else {
        CryptKey key;
        if (Status status = installationKey(options.configPath, key); !status.ok())
            return reportFailure(status, err);
        // A refused unsealing is reported as damagedWeightSetsMessage for this path, still of kind
        // Refused; other failures pass through unchanged.
        if (Status status = readSealedFile(key, path, text); !status.ok())
            return status.kind == StatusKind::Refused
                       ? reportFailure({StatusKind::Refused, damagedWeightSetsMessage(path)}, err)
                       : reportFailure(status, err);
    }
    if (Status status = readWeightSetsText(text, sets); !status.ok())
        return reportFileFailure(path, status, err);
    return exitDone;
}

int loadSets(const Options& options, const Task& task, std::vector<WeightSet>& sets,
             std::ostream& err) {
    // Precedence: --sets, then --extras, then the companion of the task file.
    if (!options.setsPath.empty()) return readSetsCsv(options.setsPath, task, sets, err);
    if (!options.extrasPath.empty()) return readSetsFile(options, options.extrasPath, sets, err);
    const std::string& taskPath = options.positional.at(0);
    // A task read from standard input has no companion, and neither does one whose companion file
    // is absent; both leave the list empty and comparison still runs.
    if (taskPath == "-") return exitDone;
    const std::string companion = companionPath(taskPath);
    if (!defaultFileSystem().exists(companion)) return exitDone;
    return readSetsFile(options, companion, sets, err);
}

void printWeights(std::ostream& out, const std::string& set, const SetWeights& weights,
                  const std::vector<WeightedRule>& rules) {
    out << "WEIGHTS\t" << set;
    // Criteria are numbered from 1 and an absent weight prints "-", e.g. "\tK1=40\tK2=-".
    for (std::size_t k = 0; k < weights.criteria.size(); ++k)
        out << "\tK" << k + 1 << '='
            << (weights.criteria[k] ? integerText(*weights.criteria[k]) : "-");
    // Rules pair by position with weights.rules, up to the shorter list; a rule whose number is
    // not positive is skipped.
    for (std::size_t r = 0; r < rules.size() && r < weights.rules.size(); ++r)
        if (rules[r].number > 0) out << "\tR" << rules[r].number << '=' << weights.rules[r];
    out << '\n';
}

void printRanking(std::ostream& out, const std::string& set, const SetRanking& ranking) {
    out << "PLACES\t" << set;
    for (int place : ranking.places)
        out << '\t' << (place > 0 ? integerText(place) : "-");
    out << "\nRATIONAL\t" << set;
    for (int number : ranking.rational)
        out << '\t' << number;
    out << '\n';
}

void printComparison(std::ostream& out, const std::vector<WeightSet>& sets,
                     const WeightSetsComparison& c, const std::vector<WeightedRule>& rules) {
    for (std::size_t s = 0; s < sets.size(); ++s) {
        // Sets are numbered from 1 in the order they were read.
        const std::string number = integerText(static_cast<long long>(s) + 1);
        const SetWeights& weights = c.weights[s];
        out << "SET\t" << number << '\t' << toUtf8(sets[s].name) << '\t'
            << toUtf8(kindText(sets[s].kind)) << '\t' << sets[s].importance << '\t'
            << (sets[s].included ? 1 : 0) << '\t'
            << (weights.ratioText.empty() ? "-" : weights.ratioText) << '\n';
        printWeights(out, number, weights, rules);
        printRanking(out, number, c.rankings[s]);
    }
    if (c.group) {
        printWeights(out, "GROUP", c.group->weights, rules);
        printRanking(out, "GROUP", *c.groupRanking);
    }
    out << "AGGREGATE\t" << aggregationName(c.aggregation) << '\n';
    // GROUP_CR appears only for a geometric group whose weights have a ratio.
    if (c.group && c.aggregation == Aggregation::Geometric && c.group->weights.ratio)
        out << "GROUP_CR\t" << c.group->weights.ratioText << '\n';
    // Kendall's W is printed with two decimals, or "-" when absent.
    out << "KENDALL_W\t" << (c.kendallW ? fixedText(*c.kendallW, 2) : "-") << '\n';
}

} // namespace

int runWeightSets(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    setEvaluationMode(task, modeOf(options));
    std::vector<WeightSet> sets;
    if (const int code = loadSets(options, task, sets, err); code != exitDone) return code;
    const Aggregation preferred =
        options.aggregate == "arithmetic" ? Aggregation::Arithmetic : Aggregation::Geometric;
    const WeightSetsComparison comparison =
        compareWeightSets(task, sets, options.pareto, preferred);
    if (!comparison.status.ok()) return reportFailure(comparison.status, err);
    printComparison(out, sets, comparison, weightedRules(task));
    return exitDone;
}

bool checkWeightSetsOptions(const Options& options, std::string& error) {
    // Only naming both sources is refused here.
    if (!options.setsPath.empty() && !options.extrasPath.empty()) {
        error = "weight-sets takes --sets or --extras, not both";
        return false;
    }
    return true;
}

} // namespace kestrova::cli
