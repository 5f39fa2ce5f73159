// kestrova-cli: the batch front end of Kestrova. It evaluates tasks, builds reports, computes
// weights, analyses their consistency and seals or unseals files with the installation key, for
// scripts.
#include "cli/csv_commands.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/sensitivity_command.h"
#include "cli/standard_streams.h"
#include "cli/storage_commands.h"
#include "cli/task_commands.h"
#include "cli/weight_sets_command.h"

#include <iostream>

using namespace kestrova::cli;

namespace {

// parseOptions has already refused any command that findCommand does not know, so whatever reaches
// the last line is taken as lzh-decompress. The commands from export-csv on are given only the
// error stream.
int runCommand(const Options& options) {
    if (options.command == "evaluate") return runEvaluate(options, std::cout, std::cerr);
    if (options.command == "report") return runReport(options, std::cout, std::cerr);
    if (options.command == "weights") return runWeights(options, std::cout, std::cerr);
    if (options.command == "consistency") return runConsistency(options, std::cout, std::cerr);
    if (options.command == "sensitivity") return runSensitivity(options, std::cout, std::cerr);
    if (options.command == "weight-sets") return runWeightSets(options, std::cout, std::cerr);
    if (options.command == "export-csv") return runExportCsv(options, std::cerr);
    if (options.command == "import-csv") return runImportCsv(options, std::cerr);
    if (options.command == "seal") return runSeal(options, std::cerr);
    if (options.command == "unseal") return runUnseal(options, std::cerr);
    if (options.command == "lzh-compress") return runLzhCompress(options, std::cerr);
    return runLzhDecompress(options, std::cerr);
}

} // namespace

// Order matters: help and version answer on stdout before any stream is bound, the streams are
// bound before the command runs, and they are finished only after the command has succeeded.
int main(int argc, char** argv) {
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        message(std::cerr) << error << '\n' << usageText();
        return exitUsage;
    }
    if (options->help) {
        std::cout << usageText();
        return exitDone;
    }
    if (options->version) {
        std::cout << "kestrova-cli " KESTROVA_VERSION "\n";
        return exitDone;
    }
    // bind takes a non-const Options, so it gets a copy, and the command runs with whatever bind
    // left in it.
    Options bound = *options;
    StandardStreams streams;
    std::string usageError;
    // A failure to bind is an input/output error (exit 1), while a usage problem that bind reports
    // in usageError gets the usage text and exit 2.
    if (kestrova::Status status = streams.bind(bound, usageError); !status.ok()) {
        message(std::cerr) << status.message << '\n';
        return exitIo;
    }
    if (!usageError.empty()) {
        message(std::cerr) << usageError << '\n' << usageText();
        return exitUsage;
    }
    // A failing command's code is returned at once and the streams are not finished. A failed
    // finish turns an otherwise successful run into exit 1.
    const int result = runCommand(bound);
    if (result != exitDone) return result;
    if (kestrova::Status status = streams.finish(); !status.ok()) {
        message(std::cerr) << status.message << '\n';
        return exitIo;
    }
    return exitDone;
}
