#pragma once
// The command line of kestrova-cli: the command, its positional arguments and the options,
// read as the table of commands (cli/commands.h) says.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::cli {

// Exit codes of kestrova-cli (listed in the usage text).
enum ExitCode {
    exitDone = 0,
    exitIo = 1,         // input/output error
    exitUsage = 2,      // wrong usage
    exitRefused = 3,    // sealed file refused
    exitIncomplete = 4, // the task is incomplete (the completeness message)
    exitLayout = 5,     // the task text does not follow the layout
    exitEvaluation = 6, // the evaluation cannot be carried out: a numeric criterion whose most
                        // and least desirable values are equal, or a criterion weight that is
                        // not a whole number
};

struct Options {
    std::string command;
    std::vector<std::string> positional;
    std::string mode;   // criteria | rules | both
    bool pareto = true; // --pareto on|off
    std::string sections = "1111";
    bool plain = false;
    char separator = 0;     // 0: the locale's
    std::string configPath; // empty: as the program finds it
    std::string homePath;   // empty: as the program finds it
    std::string parameter;  // sensitivity: "K<n>" or "R<n>"; empty for every parameter
    int alternative = 0;    // what-it-takes --alternative A<n>: its row n; 0 for none
    int rule = 0;           // thresholds --rule R<n>: its number n; 0 for every rule
    bool ifPart = false;    // thresholds --part if: the "Если" value
    std::string csvPath;    // evaluate --csv OUT: the results as CSV; empty for none
    std::string setsPath;   // weight-sets --sets SETS.csv
    std::string extrasPath; // weight-sets --extras FILE.lyd
    std::string aggregate;  // weight-sets --aggregate: geometric (also when empty) or arithmetic
    // robustness: the random joint changes (none when samples is 0)
    long long spread = 10;
    long long samples = 0;
    unsigned long long seed = 1;
    int threads = 0; // 0: one per core
    // import-csv --direction, --type, --category, --new-category (cli/import_options.h): each
    // option and its value, in the order given.
    std::vector<std::pair<std::string, std::string>> importSettings;
    bool help = false;    // --help: the usage on stdout, whatever else is given
    bool version = false; // --version: the version on stdout
};

// Parses argv; on a usage error returns nullopt and sets `error`. With --help or --version the
// rest of the command line is not checked.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

// The usage text: every command, option and exit code. Printed by --help and on a usage error.
const std::string& usageText();

} // namespace kestrova::cli
