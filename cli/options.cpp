/*
 * Turns argv into an Options value and builds the usage text. parseOptions first scans for help
 * and version, then walks the arguments and hands each option to takeOption, which finds its row
 * in the option table, tests the value with the row's check, stores it with the row's setter and
 * records the name. Afterwards the command is checked against the command table, then each given
 * option against the commands that own it, then the weight-sets options by their own check, in
 * that order. The same option table and command table also drive the usage text, so a row added
 * there shows up in both.
 */
#include "cli/options.h"

#include "cli/commands.h"
#include "cli/weight_sets_command.h"

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kestrova::cli {

namespace {

// Accepts exactly four characters, each '0' or '1': "1010" passes, while "101" and "1012" do not.
bool validSections(const std::string& text) {
    if (text.size() != 4) return false;
    for (char c : text)
        if (c != '0' && c != '1') return false;
    return true;
}

// One of `letters` followed by a number from 1, as "K3", "R12" or "A4".
bool validLabel(const std::string& text, std::string_view letters) {
    // A length of 2 to 6 leaves at most five digits, so the setters' std::stoi on the digits after
    // the letter cannot overflow. A '0' right after the letter refuses a leading zero, so "K03"
    // and "A0" fail while "K30" passes.
    if (text.size() < 2 || text.size() > 6 || letters.find(text[0]) == std::string_view::npos ||
        text[1] == '0')
        return false;
    // The letter at index 0 was already checked, so only the rest must be digits.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// K names a criterion row and R a rule; the setter keeps the letter as typed.
bool validParameter(const std::string& text) {
    return validLabel(text, "KR");
}

bool validAlternative(const std::string& text) {
    return validLabel(text, "A");
}

bool validRule(const std::string& text) {
    return validLabel(text, "R");
}

bool validPart(const std::string& text) {
    return text == "if" || text == "then";
}

// A whole number of 0..limit, in digits.
template <unsigned long long limit> bool wholeUpTo(const std::string& text) {
    // More than 20 digits cannot fit in 64 bits. Empty text and any sign, space or point are
    // refused, while leading zeros pass, so "007" reads as 7.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // Twenty digits can still exceed the unsigned long long range, as 99999999999999999999 does;
    // std::stoull then throws out_of_range, which counts as a refusal. With limit ~0ULL every
    // value that fits passes.
    try {
        return std::stoull(text) <= limit;
    } catch (const std::out_of_range&) {
        return false;
    }
}

bool validMode(const std::string& text) {
    return text == "criteria" || text == "rules" || text == "both";
}

bool onOrOff(const std::string& text) {
    return text == "on" || text == "off";
}

// The size counts bytes, so a multibyte UTF-8 character is refused and only single-byte separators
// are stored.
bool oneCharacter(const std::string& text) {
    return text.size() == 1;
}

// An option of the command line. An option without a setter takes no value (--plain, --help,
// --version): parseOptions knows them.
struct OptionRow {
    std::string_view name;     // as typed
    std::string_view synopsis; // in the usage text, with its value
    std::string_view help;     // what it does, in the usage text
    // Whether a value is acceptable (nullptr: any text), and the usage error when it is not.
    bool (*accepts)(const std::string& value) = nullptr;
    // Used as the whole usage error when accepts returns false; empty for rows with no test.
    std::string_view refusal = {};
    // Stores the value in Options. takeOption refuses a row without a setter, so --plain, --help
    // and --version are handled in parseOptions itself.
    void (*set)(const std::string& value, Options& options) = nullptr;
    bool someCommands = false; // only the commands that list it among their own take it
};

// The options of import-csv that say what the file does not (cli/import_options.h): each one
// given is kept with its value, in the order given.
constexpr char directionOption[] = "--direction";
constexpr char typeOption[] = "--type";
constexpr char categoryOption[] = "--category";
constexpr char newCategoryOption[] = "--new-category";

// The option's name is a template argument because set is a plain function pointer and cannot
// capture. Each array gives its own instantiation, which records that name together with the
// value.
template <const char* name> void keepImportSetting(const std::string& value, Options& options) {
    options.importSettings.emplace_back(name, value);
}

// Import rows have no value test here: their values are only checked when they are applied to the
// import plan. someCommands limits them to the commands that list them.
template <const char* name>
constexpr OptionRow importSetting(std::string_view synopsis, std::string_view help) {
    return {.name = name,
            .synopsis = synopsis,
            .help = help,
            .set = keepImportSetting<name>,
            .someCommands = true};
}

const std::vector<OptionRow>& optionRows() {
    // Built once on first use, and the row order is the order of the options in the usage text.
    // The setters are captureless lambdas, which convert to the row's function pointer.
    static const std::vector<OptionRow> rows = {
        {.name = "--mode",
         .synopsis = "--mode criteria|rules|both",
         .help = "evaluate by criteria, by rules or by both",
         .accepts = validMode,
         .refusal = "--mode takes criteria, rules or both",
         .set = [](const std::string& value, Options& options) { options.mode = value; }},
        {.name = "--pareto",
         .synopsis = "--pareto on|off",
         .help = "the Pareto filter before ranking (default on)",
         .accepts = onOrOff,
         .refusal = "--pareto takes on or off",
         .set = [](const std::string& value, Options& options) { options.pareto = value == "on"; }},
        {.name = "--sections",
         .synopsis = "--sections DDDD",
         .help = "report: the four sections, each 0 or 1\n"
                 "(default 1111)",
         .accepts = validSections,
         .refusal = "--sections takes four digits 0 or 1",
         .set = [](const std::string& value, Options& options) { options.sections = value; }},
        {.name = "--parameter",
         .synopsis = "--parameter K<n>|R<n>",
         .help = "sensitivity: only criterion row n or rule n",
         .accepts = validParameter,
         .refusal = "--parameter takes K<n> (a criterion) or R<n> (a weighted rule)",
         .set = [](const std::string& value, Options& options) { options.parameter = value; },
         .someCommands = true},
        {.name = "--alternative",
         .synopsis = "--alternative A<n>",
         .help = "what-it-takes: the alternative of row n",
         .accepts = validAlternative,
         .refusal = "--alternative takes A<n> (an alternatives-table row)",
         .set = [](const std::string& value,
                   Options& options) { options.alternative = std::stoi(value.substr(1)); },
         .someCommands = true},
        {.name = "--rule",
         .synopsis = "--rule R<n>",
         .help = "thresholds: only rule n",
         .accepts = validRule,
         .refusal = "--rule takes R<n> (a rule's number)",
         .set = [](const std::string& value,
                   Options& options) { options.rule = std::stoi(value.substr(1)); },
         .someCommands = true},
        {.name = "--part",
         .synopsis = "--part if|then",
         .help = "thresholds: the rule's \"Если\" or \"То\" value (default then)",
         .accepts = validPart,
         .refusal = "--part takes if or then",
         .set = [](const std::string& value, Options& options) { options.ifPart = value == "if"; },
         .someCommands = true},
        {.name = "--csv",
         .synopsis = "--csv OUT",
         .help = "evaluate: also write the results to OUT as CSV",
         .set = [](const std::string& value, Options& options) { options.csvPath = value; },
         .someCommands = true},
        importSetting<directionOption>("--direction 'C=min|max,...'",
                                       "import-csv: criterion C's smaller or larger value\n"
                                       "is best (else assumed larger, and said so)"),
        importSetting<typeOption>("--type 'C=Ч|Г|В,...'",
                                  "import-csv: criterion C is numeric, graphical or\n"
                                  "verbal (else guessed from its values, and said so)"),
        importSetting<categoryOption>("--category 'C=name,...'",
                                      "import-csv: the dictionary category of verbal C"),
        importSetting<newCategoryOption>("--new-category 'C=w1,w2,..'",
                                         "import-csv: a new category for C, its words from\n"
                                         "the least to the most desirable, weights 0…100"),
        {.name = "--sets",
         .synopsis = "--sets SETS.csv",
         .help = "weight-sets: the sets from a CSV file",
         .set = [](const std::string& value, Options& options) { options.setsPath = value; },
         .someCommands = true},
        {.name = "--extras",
         .synopsis = "--extras FILE.lyd",
         .help = "weight-sets: the sets from a companion file\n"
                 "(default: the task's own, TASK.lyd beside it)",
         .set = [](const std::string& value, Options& options) { options.extrasPath = value; },
         .someCommands = true},
        {.name = "--aggregate",
         .synopsis = "--aggregate geometric|arithmetic",
         .help = "weight-sets: the experts' group by the geometric\n"
                 "mean of judgements (default) or the mean of weights",
         .accepts =
             [](const std::string& value) { return value == "geometric" || value == "arithmetic"; },
         .refusal = "--aggregate takes geometric or arithmetic",
         .set = [](const std::string& value, Options& options) { options.aggregate = value; },
         .someCommands = true},
        {.name = "--spread",
         .synopsis = "--spread D",
         .help = "robustness: each trial moves every weight by up to\n"
                 "±D (default 10)",
         .accepts = wholeUpTo<1000000>,
         .refusal = "--spread takes a whole number 0…1000000",
         .set = [](const std::string& value,
                   Options& options) { options.spread = std::stoll(value); },
         .someCommands = true},
        {.name = "--samples",
         .synopsis = "--samples N",
         .help = "robustness: N trials of random joint changes",
         .accepts = wholeUpTo<100000000>,
         .refusal = "--samples takes a whole number 0…100000000",
         .set = [](const std::string& value,
                   Options& options) { options.samples = std::stoll(value); },
         .someCommands = true},
        {.name = "--seed",
         .synopsis = "--seed S",
         .help = "robustness: the trials' seed (default 1)",
         .accepts = wholeUpTo<~0ULL>,
         .refusal = "--seed takes a whole number 0…18446744073709551615",
         .set = [](const std::string& value,
                   Options& options) { options.seed = std::stoull(value); },
         .someCommands = true},
        {.name = "--threads",
         .synopsis = "--threads T",
         .help = "robustness: threads for the trials (default: one\n"
                 "per core); the counts do not depend on it",
         .accepts = wholeUpTo<1024>,
         .refusal = "--threads takes a whole number 0…1024",
         .set = [](const std::string& value,
                   Options& options) { options.threads = std::stoi(value); },
         .someCommands = true},
        {.name = "--plain",
         .synopsis = "--plain",
         .help = "TASK (and import-csv's OUT) is the unsealed\n"
                 "Windows-1251 task text"},
        {.name = "--decimal-separator",
         .synopsis = "--decimal-separator C",
         .help = "the decimal separator (default: the locale's)",
         .accepts = oneCharacter,
         .refusal = "--decimal-separator takes one character",
         .set = [](const std::string& value, Options& options) { options.separator = value[0]; }},
        {.name = "--config",
         .synopsis = "--config FILE",
         .help = "the installation configuration (default:\n"
                 "kestrova.conf beside the program, else in the\n"
                 "installation's etc/kestrova/, else\n"
                 "/etc/kestrova/kestrova.conf)",
         .set = [](const std::string& value, Options& options) { options.configPath = value; }},
        {.name = "--home",
         .synopsis = "--home DIR",
         .help = "the program folder, where Lexicon.res is read\n"
                 "(default: $KESTROVA_HOME; else, for an installed\n"
                 "copy, the per-user folder $XDG_DATA_HOME/Kestrova\n"
                 "or ~/.local/share/Kestrova; else the program's\n"
                 "folder when writable, else the per-user folder)",
         .set = [](const std::string& value, Options& options) { options.homePath = value; }},
        {.name = "--help",
         .synopsis = "-h, --help",
         .help = "print this text on standard output and exit"},
        {.name = "--version", .synopsis = "-V, --version", .help = "print the version and exit"},
    };
    return rows;
}

// Reads the option at argv[i] and, for one that takes a value, its value at argv[i + 1].
bool takeOption(int argc, char** argv, int& i, Options& options, std::vector<std::string>& given,
                std::string& error) {
    // Rows without a setter count as unknown here. --plain is caught before this call, and --help
    // and --version made parseOptions return before the walk.
    const OptionRow* row = findByName(optionRows(), argv[i]);
    if (!row || !row->set) {
        error = std::string("неизвестный параметр ") + argv[i];
        return false;
    }
    // Every option that reaches this point takes a value, so one given in last place is a usage
    // error.
    if (i + 1 >= argc) {
        error = std::string(argv[i]) + " needs a value";
        return false;
    }
    // Advancing i makes the caller's loop skip the value. The next argument is taken as the value
    // even when it starts with '-', so "--csv -" names standard output.
    const std::string value = argv[++i];
    if (row->accepts && !row->accepts(value)) {
        error = row->refusal;
        return false;
    }
    // The name is recorded only after the value passed, for checkOptionsApply. A repeated option
    // is recorded twice and its later value replaces the earlier one, except for the import
    // settings, which append.
    given.emplace_back(row->name);
    row->set(value, options);
    return true;
}

// Takes the first byte of the environment locale's decimal point, or '.' when the locale gives
// none. It then sets LC_NUMERIC to "C", so formatting such as snprintf keeps using '.'.
char localeSeparator() {
    std::setlocale(LC_NUMERIC, "");
    const std::lconv* conv = std::localeconv();
    const char separator =
        conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator before the last name is " and " and before the others ", ": two names give
        // "a and b", three give "a, b and c".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// The names of the commands that `takes`.
template <typename Takes> std::vector<std::string_view> commandsThat(Takes takes) {
    // Names come in the command table's order.
    std::vector<std::string_view> names;
    for (const Command& command : commands())
        if (takes(command)) names.push_back(command.name);
    return names;
}

bool checkCommand(const Options& options, std::string& error) {
    const Command* command = findCommand(options.command);
    if (!command) {
        error = options.command.empty() ? "no command given" : "unknown command " + options.command;
        return false;
    }
    // The count must match exactly. Options do not count, since parseOptions puts only the
    // non-option arguments after the command into positional.
    if (options.positional.size() != command->files) {
        error = options.command + " takes " + std::to_string(command->files) + " file argument(s)";
        return false;
    }
    // A command that needs a mode has no default for it, so omitting --mode is refused here.
    if (command->needsMode && options.mode.empty()) {
        error = options.command + " needs --mode criteria|rules|both";
        return false;
    }
    return true;
}

// Whether every option given applies to the command.
bool checkOptionsApply(const Options& options, const std::vector<std::string>& given,
                       std::string& error) {
    // Dereferenced without a check because parseOptions calls this only after checkCommand has
    // succeeded.
    const Command& command = *findCommand(options.command);
    // --plain gets its own rule because it is a flag with no setter; the commands it applies to
    // are those that read a task.
    if (options.plain && !command.readsTask) {
        error = "--plain applies to " +
                listed(commandsThat([](const Command& c) { return c.readsTask; }));
        return false;
    }
    for (const OptionRow& row : optionRows()) {
        // Tells whether a command lists this row's name among its own options; the same test
        // picks, for the error, every command that does.
        const auto takes = [&](const Command& c) {
            return std::find(c.ownOptions.begin(), c.ownOptions.end(), row.name) !=
                   c.ownOptions.end();
        };
        // Rows any command takes, rows this command owns and rows not given are skipped; the first
        // remaining row ends the check with an error.
        if (!row.someCommands || takes(command) ||
            std::find(given.begin(), given.end(), row.name) == given.end())
            continue;
        error = std::string(row.name) + " applies to " + listed(commandsThat(takes));
        return false;
    }
    return true;
}

// Appends "  " + `left` padded to `width` + `text`, each further line of `text` indented
// under the first.
void appendColumns(std::string& out, std::string_view left, std::size_t width,
                   std::string_view text) {
    out += "  ";
    out += left;
    // A left column wider than width gets no padding, so the text then follows it directly.
    out.append(width > left.size() ? width - left.size() : 0, ' ');
    for (std::size_t start = 0;;) {
        // With no further break, end is npos and substr takes the rest of the text. Each
        // continuation line is indented by 2 + width so it sits under the first.
        const std::size_t end = text.find('\n', start);
        out += text.substr(start, end - start);
        out += '\n';
        if (end == std::string_view::npos) break;
        out.append(2 + width, ' ');
        start = end + 1;
    }
}

// Commands with a laterUsage form get a second usage line, after all the primary ones. The command
// column is 16 wide and the option column 28.
std::string buildUsageText() {
    std::string text = "usage:\n";
    for (const Command& command : commands())
        (text += "  kestrova-cli ").append(command.usage) += '\n';
    for (const Command& command : commands())
        if (!command.laterUsage.empty())
            (text += "  kestrova-cli ").append(command.laterUsage) += '\n';
    text += "  kestrova-cli -h | --help | -V | --version\n"
            "  \"-\" as IN or TASK reads standard input, as OUT writes standard output\n"
            "commands:\n";
    for (const Command& command : commands())
        appendColumns(text, command.name, 16, command.summary);
    text += "options:\n";
    for (const OptionRow& row : optionRows())
        appendColumns(text, row.synopsis, 28, row.help);
    text += "exit codes:\n"
            "  0  done\n"
            "  1  input/output error\n"
            "  2  wrong usage\n"
            "  3  sealed file refused\n"
            "  4  task incomplete\n"
            "  5  task text or CSV file does not follow the layout\n"
            "  6  evaluation impossible (a numeric criterion's most and least desirable\n"
            "     values are equal, or a criterion weight is not a whole number)\n";
    return text;
}

} // namespace

// The first pass makes --help or -h anywhere win, even in the place of another option's value, and
// the rest of the line is then not checked.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        options.help = options.help || arg == "--help" || arg == "-h";
        options.version = options.version || arg == "--version" || arg == "-V";
    }
    if (options.help || options.version) return options;
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plain") {
            options.plain = true;
        } else if (arg.rfind("--", 0) == 0 || (arg.size() > 1 && arg[0] == '-')) {
            if (!takeOption(argc, argv, i, options, given, error)) return std::nullopt;
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.positional.push_back(arg);
        }
    }
    // Order matters: checkOptionsApply looks the command up without checking the result, so
    // checkCommand must pass first.
    if (!checkCommand(options, error) || !checkOptionsApply(options, given, error) ||
        !checkWeightSetsOptions(options, error))
        return std::nullopt;
    // The locale is read only when --decimal-separator was not given.
    if (options.separator == 0) options.separator = localeSeparator();
    return options;
}

const std::string& usageText() {
    // Built on the first call and kept for the rest of the program's run.
    static const std::string text = buildUsageText();
    return text;
}

} // namespace kestrova::cli
