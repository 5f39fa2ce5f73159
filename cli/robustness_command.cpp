/*
 * Runs the robustness command: it loads the task, sets its evaluation mode, runs the robustness
 * analysis and prints tab-separated lines, each opened by a keyword. With no weight to move, it
 * prints a dash as the radius and the sensitivity analysis's reason. Otherwise it prints the
 * radius with its witness weights and each participant's reach, and adds the sampled shares only
 * when --samples is above zero.
 */
#include "cli/robustness_command.h"

#include "cli/messages.h"
#include "cli/task_commands.h"
#include "cli/weight_fields.h"
#include "model/base/codepage.h"
#include "model/evaluation/robustness.h"
#include "model/evaluation/sensitivity.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace kestrova::cli {

namespace {

std::string numbers(const WeightModel& model, const std::vector<int>& participants) {
    return participantNumbers(model.participants(), participants);
}

void printRadius(const RobustnessAnalysis& analysis, std::ostream& out) {
    const WeightModel& model = analysis.model();
    const RobustnessRadius radius = analysis.radius();
    // An empty radius prints a fixed core word converted to UTF-8 instead of a number, and no
    // witness lines follow.
    if (!radius.radius) {
        out << "RADIUS\t" << toUtf8(cp("все")) << '\n';
        return;
    }
    out << "RADIUS\t" << *radius.radius << '\n' << "WITNESS";
    // Prints one label=value field per parameter, in the model's parameter order, then the numbers
    // of the participants that the witness weights make rational.
    for (int q = 0; q < model.parameterCount(); ++q)
        out << '\t' << cliLabel(model.parameters()[static_cast<std::size_t>(q)]) << '='
            << radius.witness[static_cast<std::size_t>(q)];
    out << '\n' << "WITNESS_RATIONAL\t" << numbers(model, radius.witnessConclusion) << '\n';
}

void printReach(const RobustnessAnalysis& analysis, std::ostream& out) {
    const WeightModel& model = analysis.model();
    std::vector<int> order(static_cast<std::size_t>(model.participantCount()));
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted by participant number, so the lines come in number order. stable_sort
    // keeps equal numbers in model order, and a missing reach prints "-".
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return model.participants()[static_cast<std::size_t>(a)].number <
               model.participants()[static_cast<std::size_t>(b)].number;
    });
    for (int i : order) {
        const auto reach = analysis.reach(i);
        out << "REACH\t" << model.participants()[static_cast<std::size_t>(i)].number << '\t'
            << (reach ? std::to_string(*reach) : "-") << '\n';
    }
}

std::string share(double value, int decimals) {
    char text[32];
    // Fixed-point with the given number of decimals, so share(0.5, 4) gives "0.5000"; the point
    // follows the C numeric locale.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void printSamples(const RobustnessAnalysis& analysis, const Options& options, std::ostream& out) {
    SamplingSettings settings;
    settings.spread = options.spread;
    settings.samples = options.samples;
    settings.seed = options.seed;
    settings.threads = options.threads;
    const SamplingResult result = analysis.sample(settings);
    // SAMPLES shows the count taken from the result, then the seed and spread as given. Each A
    // line has six shares in a fixed order, rational first and outside-Pareto last.
    out << "SAMPLES\t" << result.samples << '\t' << settings.seed << '\t' << settings.spread << '\n'
        << "EPSILON\t" << share(result.epsilon, 3) << '\n'
        << "UNCHANGED\t" << share(result.unchanged, 4) << '\n';
    for (const AlternativeShares& a : result.alternatives) {
        out << "A\t" << a.number;
        for (double value : {a.rational, a.alone, a.second, a.third, a.infeasible, a.outsidePareto})
            out << '\t' << share(value, 4);
        out << '\n';
    }
}

// The sensitivity analysis words why an evaluation has no weight to move.
std::string noParametersReason(const Task& task, bool paretoOn) {
    SensitivityAnalysis sensitivity;
    // Gives an empty reason when the sensitivity analysis itself fails.
    if (!SensitivityAnalysis::analyse(task, paretoOn, sensitivity).ok()) return {};
    return sensitivity.reason();
}

} // namespace

int runRobustness(const Options& options, std::ostream& out, std::ostream& err) {
    Task task;
    // Any exit code other than done from loading ends the command with that code.
    if (const int code = loadTask(options, task, err); code != exitDone) return code;
    // The mode is set before the analysis, so the analysis runs in the chosen mode.
    setEvaluationMode(task, modeOf(options));
    RobustnessAnalysis analysis;
    if (const Status status = RobustnessAnalysis::analyse(task, options.pareto, analysis);
        !status.ok())
        return reportFailure(status, err);
    if (!analysis.hasParameters()) {
        out << "RADIUS\t-\n"
            << "NOTE\t" << toUtf8(noParametersReason(task, options.pareto)) << '\n';
        return exitDone;
    }
    printRadius(analysis, out);
    printReach(analysis, out);
    if (options.samples > 0) printSamples(analysis, options, out);
    return exitDone;
}

} // namespace kestrova::cli
