#pragma once
// The commands of kestrova-cli that work on a task: evaluate, report, weights and
// consistency. Each returns
// the process exit code and writes its output (UTF-8) to `out`, its errors to `err`.

#include "cli/options.h"
#include "model/base/task.h"
#include "model/evaluation/evaluation.h"

#include <ostream>

namespace kestrova::cli {

int runEvaluate(const Options& options, std::ostream& out, std::ostream& err);
int runReport(const Options& options, std::ostream& out, std::ostream& err);
int runWeights(const Options& options, std::ostream& out, std::ostream& err);
int runConsistency(const Options& options, std::ostream& out, std::ostream& err);

// Loads the task named on the command line as the open command does (over the program
// folder's dictionary); returns an exit code.
int loadTask(const Options& options, Task& task, std::ostream& err);
// The evaluation mode of --mode.
EvaluationMode modeOf(const Options& options);

} // namespace kestrova::cli
