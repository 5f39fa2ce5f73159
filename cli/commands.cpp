/*
 * Holds the table of kestrova-cli commands, which is read for parsing, dispatch and the usage
 * text, together with the lookup by name. Each row gives the number of file arguments, whether
 * --mode is required, whether a task is read, whether lines are printed, the restricted options
 * the command accepts, its handler, and its usage and summary text. Commands that only write files
 * enter the table through an adapter that drops the output stream.
 */
#include "cli/commands.h"

#include "cli/csv_commands.h"
#include "cli/robustness_command.h"
#include "cli/sensitivity_command.h"
#include "cli/storage_commands.h"
#include "cli/task_commands.h"
#include "cli/thresholds_command.h"
#include "cli/weight_sets_command.h"
#include "cli/what_it_takes_command.h"

namespace kestrova::cli {

namespace {

// A command that writes no lines of its own reports only on `err`.
template <int (*run)(const Options&, std::ostream&)>
int withoutOutput(const Options& options, std::ostream&, std::ostream& err) {
    // Adapts a handler that takes only an error stream to CommandHandler by ignoring `out`. Seal,
    // unseal, the two LZH commands, export-csv and import-csv therefore print nothing on standard
    // output, and their rows leave printsLines false.
    return run(options, err);
}

} // namespace

// Built once, on the first call, as a function-local static and returned by reference, so the rows
// and the string views in them stay valid for the rest of the run.
const std::vector<Command>& commands() {
    // Designated initializers have to follow the declaration order of Command's members, and any
    // member a row leaves out keeps its default of false, zero, empty or nullptr. Row order is the
    // order of the usage text. Rows that print lines take a single file, the task, because their
    // lines go to standard output; rows that write an OUT take two. Only evaluate has a
    // laterUsage, its --csv form, which is listed after every command's own form. Every row here
    // sets run, and summaries holding a newline span two lines of the usage text.
    static const std::vector<Command> table = {
        {.name = "seal",
         .files = 2,
         .run = withoutOutput<runSeal>,
         .usage = "seal IN OUT",
         .summary = "seal plain IN into OUT with the installation key, compressed"},
        {.name = "unseal",
         .files = 2,
         .run = withoutOutput<runUnseal>,
         .usage = "unseal IN OUT",
         .summary = "unseal IN into OUT; a refused file leaves OUT alone"},
        {.name = "lzh-compress",
         .files = 2,
         .run = withoutOutput<runLzhCompress>,
         .usage = "lzh-compress IN OUT",
         .summary = "the raw LZH stream of IN (no cipher) into OUT"},
        {.name = "lzh-decompress",
         .files = 2,
         .run = withoutOutput<runLzhDecompress>,
         .usage = "lzh-decompress IN OUT",
         .summary = "a raw LZH stream IN decompressed into OUT"},
        {.name = "evaluate",
         .files = 1,
         .needsMode = true,
         .readsTask = true,
         .printsLines = true,
         .ownOptions = {"--csv"},
         .run = runEvaluate,
         .usage = "evaluate TASK --mode criteria|rules|both [--pareto on|off]",
         .laterUsage = "evaluate TASK --mode M --csv OUT",
         .summary = "the ranking: caption, maximum, then number, name, total and\n"
                    "1 (feasible) or 0 per alternative, TAB between fields"},
        {.name = "report",
         .files = 1,
         .needsMode = true,
         .readsTask = true,
         .printsLines = true,
         .run = runReport,
         .usage = "report   TASK --mode criteria|rules|both [--pareto on|off]\n"
                  "                        [--sections 1111]",
         .summary = "the report as the report window holds it"},
        {.name = "weights",
         .files = 1,
         .readsTask = true,
         .printsLines = true,
         .run = runWeights,
         .usage = "weights  TASK",
         .summary = "the criterion weights from the comparison matrix, then CR"},
        {.name = "consistency",
         .files = 1,
         .readsTask = true,
         .printsLines = true,
         .run = runConsistency,
         .usage = "consistency TASK",
         .summary = "the judgements of the comparison matrix and their cycles"},
        {.name = "sensitivity",
         .files = 1,
         .needsMode = true,
         .readsTask = true,
         .printsLines = true,
         .ownOptions = {"--parameter"},
         .run = runSensitivity,
         .usage = "sensitivity TASK --mode criteria|rules|both [--pareto on|off]\n"
                  "                            [--parameter K<n>|R<n>]",
         .summary = "how far each weight may move before the conclusion changes"},
        {.name = "robustness",
         .files = 1,
         .needsMode = true,
         .readsTask = true,
         .printsLines = true,
         .ownOptions = {"--spread", "--samples", "--seed", "--threads"},
         .run = runRobustness,
         .usage = "robustness TASK --mode criteria|rules|both [--pareto on|off]\n"
                  "                           [--spread D] [--samples N] [--seed S]\n"
                  "                           [--threads T]",
         .summary = "how far every weight may move at once before the conclusion\n"
                    "changes, a witness, and how near each alternative comes"},
        {.name = "what-it-takes",
         .files = 1,
         .needsMode = true,
         .readsTask = true,
         .printsLines = true,
         .ownOptions = {"--alternative"},
         .run = runWhatItTakes,
         .usage = "what-it-takes TASK --mode criteria|rules|both [--pareto on|off]\n"
                  "                            --alternative A<n>",
         .summary = "what an alternative needs to be in the conclusion"},
        {.name = "thresholds",
         .files = 1,
         .needsMode = true,
         .readsTask = true,
         .printsLines = true,
         .ownOptions = {"--rule", "--part"},
         .run = runThresholds,
         .usage = "thresholds TASK --mode criteria|rules|both [--pareto on|off]\n"
                  "                            [--rule R<n> [--part if|then]]",
         .summary = "where a rule's value would change the conclusion"},
        {.name = "weight-sets",
         .files = 1,
         .needsMode = true,
         .readsTask = true,
         .printsLines = true,
         .ownOptions = {"--sets", "--extras", "--aggregate"},
         .run = runWeightSets,
         .usage = "weight-sets TASK --mode criteria|rules|both [--pareto on|off]\n"
                  "                            [--sets SETS.csv | --extras FILE.lyd]\n"
                  "                            [--aggregate geometric|arithmetic]",
         .summary = "every weight set (experts, scenarios) evaluated side by side,\n"
                    "the experts' group and how far they agree"},
        {.name = "export-csv",
         .files = 2,
         .readsTask = true,
         .run = withoutOutput<runExportCsv>,
         .usage = "export-csv TASK OUT",
         .summary = "the task's value table as CSV"},
        {.name = "import-csv",
         .files = 2,
         .readsTask = true,
         .ownOptions = {"--direction", "--type", "--category", "--new-category"},
         .run = withoutOutput<runImportCsv>,
         .usage = "import-csv IN OUT [--direction 'C=min,...'] [--type 'C=В']\n"
                  "                          [--category 'C=name'] [--new-category 'C=w1,w2,...']",
         .summary = "a new task from a CSV value table"},
    };
    return table;
}

// A linear scan through findByName. If two rows shared a name, the earlier row would be returned.
const Command* findCommand(std::string_view name) {
    return findByName(commands(), name);
}

} // namespace kestrova::cli
