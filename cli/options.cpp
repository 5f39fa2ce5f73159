#include "cli/options.h"

#include "cli/weight_sets_command.h"

#include <clocale>
#include <map>
#include <set>
#include <string_view>

namespace kestrova::cli {

namespace {

// Positional arguments each command takes.
const std::map<std::string, std::size_t> commandArity = {
    {"seal", 2},        {"unseal", 2},     {"lzh-compress", 2}, {"lzh-decompress", 2},
    {"evaluate", 1},    {"report", 1},     {"weights", 1},      {"consistency", 1},
    {"sensitivity", 1}, {"export-csv", 2}, {"import-csv", 2},   {"weight-sets", 1},
};

bool isTaskCommand(const std::string& command) {
    return command == "evaluate" || command == "report" || command == "weights" ||
           command == "consistency" || command == "sensitivity" || command == "export-csv" ||
           command == "import-csv" || command == "weight-sets";
}

bool validSections(const std::string& text) {
    if (text.size() != 4) return false;
    for (char c : text)
        if (c != '0' && c != '1') return false;
    return true;
}

// "K<n>" or "R<n>" with n a whole number from 1.
bool validParameter(const std::string& text) {
    if (text.size() < 2 || text.size() > 6 || (text[0] != 'K' && text[0] != 'R') || text[1] == '0')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Takes the value of an option at argv[i + 1].
// The options that take a value.
const std::set<std::string> valueOptions = {
    "--mode",      "--pareto", "--sections", "--decimal-separator",
    "--parameter", "--csv",    "--config",   "--home"};

bool takeValue(int argc, char** argv, int& i, std::string& value, std::string& error) {
    if (!valueOptions.count(argv[i]) && !isWeightSetsOption(argv[i])) {
        error = std::string("неизвестный параметр ") + argv[i];
        return false;
    }
    if (i + 1 >= argc) {
        error = std::string(argv[i]) + " needs a value";
        return false;
    }
    value = argv[++i];
    return true;
}

bool applyOption(const std::string& name, const std::string& value, Options& options,
                 std::string& error) {
    if (name == "--mode") {
        if (value != "criteria" && value != "rules" && value != "both") {
            error = "--mode takes criteria, rules or both";
            return false;
        }
        options.mode = value;
    } else if (name == "--pareto") {
        if (value != "on" && value != "off") {
            error = "--pareto takes on or off";
            return false;
        }
        options.pareto = value == "on";
    } else if (name == "--sections") {
        if (!validSections(value)) {
            error = "--sections takes four digits 0 or 1";
            return false;
        }
        options.sections = value;
    } else if (name == "--decimal-separator") {
        if (value.size() != 1) {
            error = "--decimal-separator takes one character";
            return false;
        }
        options.separator = value[0];
    } else if (name == "--parameter") {
        if (!validParameter(value)) {
            error = "--parameter takes K<n> (a criterion) or R<n> (a weighted rule)";
            return false;
        }
        options.parameter = value;
    } else if (name == "--csv") {
        options.csvPath = value;
    } else if (name == "--config") {
        options.configPath = value;
    } else if (name == "--home") {
        options.homePath = value;
    } else if (isWeightSetsOption(name)) {
        return applyWeightSetsOption(name, value, options, error);
    } else {
        error = "unknown option " + name;
        return false;
    }
    return true;
}

char localeSeparator() {
    std::setlocale(LC_NUMERIC, "");
    const std::lconv* conv = std::localeconv();
    const char separator =
        conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

bool checkCommand(const Options& options, std::string& error) {
    const auto arity = commandArity.find(options.command);
    if (arity == commandArity.end()) {
        error = options.command.empty() ? "no command given" : "unknown command " + options.command;
        return false;
    }
    if (options.positional.size() != arity->second) {
        error = options.command + " takes " + std::to_string(arity->second) + " file argument(s)";
        return false;
    }
    if ((options.command == "evaluate" || options.command == "report" ||
         options.command == "sensitivity" || options.command == "weight-sets") &&
        options.mode.empty()) {
        error = options.command + " needs --mode criteria|rules|both";
        return false;
    }
    return true;
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        options.help = options.help || arg == "--help" || arg == "-h";
        options.version = options.version || arg == "--version" || arg == "-V";
    }
    if (options.help || options.version) return options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plain") {
            options.plain = true;
        } else if (arg.rfind("--", 0) == 0 || (arg.size() > 1 && arg[0] == '-')) {
            std::string value;
            if (!takeValue(argc, argv, i, value, error) || !applyOption(arg, value, options, error))
                return std::nullopt;
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.positional.push_back(arg);
        }
    }
    if (!checkCommand(options, error)) return std::nullopt;
    if (!isTaskCommand(options.command) && options.plain) {
        error = "--plain applies to evaluate, report, weights, consistency, sensitivity, "
                "weight-sets, export-csv and import-csv";
        return std::nullopt;
    }
    if (!options.parameter.empty() && options.command != "sensitivity") {
        error = "--parameter applies to sensitivity";
        return std::nullopt;
    }
    if (!checkWeightSetsOptions(options, error)) return std::nullopt;
    if (!options.csvPath.empty() && options.command != "evaluate") {
        error = "--csv applies to evaluate";
        return std::nullopt;
    }
    if (options.separator == 0) options.separator = localeSeparator();
    return options;
}

const char* usageText() {
    return "usage:\n"
           "  kestrova-cli seal IN OUT\n"
           "  kestrova-cli unseal IN OUT\n"
           "  kestrova-cli lzh-compress IN OUT\n"
           "  kestrova-cli lzh-decompress IN OUT\n"
           "  kestrova-cli evaluate TASK --mode criteria|rules|both [--pareto on|off]\n"
           "  kestrova-cli report   TASK --mode criteria|rules|both [--pareto on|off]\n"
           "                        [--sections 1111]\n"
           "  kestrova-cli weights  TASK\n"
           "  kestrova-cli consistency TASK\n"
           "  kestrova-cli sensitivity TASK --mode criteria|rules|both [--pareto on|off]\n"
           "                            [--parameter K<n>|R<n>]\n"
           "  kestrova-cli weight-sets TASK --mode criteria|rules|both [--pareto on|off]\n"
           "                            [--sets SETS.csv | --extras FILE.lyd]\n"
           "                            [--aggregate geometric|arithmetic]\n"
           "  kestrova-cli export-csv TASK OUT\n"
           "  kestrova-cli import-csv IN OUT\n"
           "  kestrova-cli evaluate TASK --mode M --csv OUT\n"
           "  kestrova-cli -h | --help | -V | --version\n"
           "  \"-\" as IN or TASK reads standard input, as OUT writes standard output\n"
           "commands:\n"
           "  seal            seal plain IN into OUT with the installation key, compressed\n"
           "  unseal          unseal IN into OUT; a refused file leaves OUT alone\n"
           "  lzh-compress    the raw LZH stream of IN (no cipher) into OUT\n"
           "  lzh-decompress  a raw LZH stream IN decompressed into OUT\n"
           "  evaluate        the ranking: caption, maximum, then number, name, total and\n"
           "                  1 (feasible) or 0 per alternative, TAB between fields\n"
           "  report          the report as the report window holds it\n"
           "  weights         the criterion weights from the comparison matrix, then CR\n"
           "  consistency     the judgements of the comparison matrix and their cycles\n"
           "  sensitivity     how far each weight may move before the conclusion changes\n"
           "  weight-sets     every weight set (experts, scenarios) evaluated side by side,\n"
           "                  the experts' group and how far they agree\n"
           "  export-csv      the task's value table as CSV\n"
           "  import-csv      a new task from a CSV value table\n"
           "options:\n"
           "  --mode criteria|rules|both  evaluate by criteria, by rules or by both\n"
           "  --pareto on|off             the Pareto filter before ranking (default on)\n"
           "  --sections DDDD             report: the four sections, each 0 or 1\n"
           "                              (default 1111)\n"
           "  --parameter K<n>|R<n>       sensitivity: only criterion row n or rule n\n"
           "  --csv OUT                   evaluate: also write the results to OUT as CSV\n"
           "  --sets SETS.csv             weight-sets: the sets from a CSV file\n"
           "  --extras FILE.lyd           weight-sets: the sets from a companion file\n"
           "                              (default: the task's own, TASK.lyd beside it)\n"
           "  --aggregate geometric|arithmetic\n"
           "                              weight-sets: the experts' group by the geometric\n"
           "                              mean of judgements (default) or the mean of weights\n"
           "  --plain                     TASK (and import-csv's OUT) is the unsealed\n"
           "                              Windows-1251 task text\n"
           "  --decimal-separator C       the decimal separator (default: the locale's)\n"
           "  --config FILE               the installation configuration (default:\n"
           "                              kestrova.conf beside the program, else in the\n"
           "                              installation's etc/kestrova/, else\n"
           "                              /etc/kestrova/kestrova.conf)\n"
           "  --home DIR                  the program folder, where Lexicon.res is read\n"
           "                              (default: $KESTROVA_HOME; else, for an installed\n"
           "                              copy, the per-user folder $XDG_DATA_HOME/Kestrova\n"
           "                              or ~/.local/share/Kestrova; else the program's\n"
           "                              folder when writable, else the per-user folder)\n"
           "  -h, --help                  print this text on standard output and exit\n"
           "  -V, --version               print the version and exit\n"
           "exit codes:\n"
           "  0  done\n"
           "  1  input/output error\n"
           "  2  wrong usage\n"
           "  3  sealed file refused\n"
           "  4  task incomplete\n"
           "  5  task text or CSV file does not follow the layout\n"
           "  6  evaluation impossible (a numeric criterion's most and least desirable\n"
           "     values are equal, or a criterion weight is not a whole number)\n";
}

} // namespace kestrova::cli
