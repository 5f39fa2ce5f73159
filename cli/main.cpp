// kestrova-cli: the batch front end of Kestrova. It evaluates tasks, builds reports, computes
// weights, analyses their consistency and seals or unseals files with the installation key, for
// scripts.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/standard_streams.h"

#include <iostream>

using namespace kestrova::cli;

namespace {

int runCommand(const Options& options) {
    return findCommand(options.command)->run(options, std::cout, std::cerr);
}

} // namespace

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
    Options bound = *options;
    StandardStreams streams;
    std::string usageError;
    if (kestrova::Status status = streams.bind(bound, usageError); !status.ok()) {
        message(std::cerr) << status.message << '\n';
        return exitIo;
    }
    if (!usageError.empty()) {
        message(std::cerr) << usageError << '\n' << usageText();
        return exitUsage;
    }
    const int result = runCommand(bound);
    if (result != exitDone) return result;
    if (kestrova::Status status = streams.finish(); !status.ok()) {
        message(std::cerr) << status.message << '\n';
        return exitIo;
    }
    return exitDone;
}
