#pragma once
// The commands of kestrova-cli, one row each. The table drives parsing (the file arguments and
// the options each command takes), dispatch and the usage text: a new command is one row and
// its handler.

#include "cli/options.h"

#include <cstddef>
#include <ostream>
#include <string_view>
#include <vector>

namespace kestrova::cli {

// Runs a command and gives the process exit code; its lines (UTF-8) go to `out`, its errors
// to `err`.
using CommandHandler = int (*)(const Options& options, std::ostream& out, std::ostream& err);

struct Command {
    std::string_view name;
    std::size_t files = 0;    // the file arguments it takes (IN, OUT, TASK)
    bool needsMode = false;   // --mode must be given
    bool readsTask = false;   // its TASK (and import-csv's OUT) may be the plain text: --plain
    bool printsLines = false; // its own lines go to standard output, so no OUT may go there
    // Of the options meant for some commands only (options.cpp marks them), those this one
    // takes; every command accepts the other options.
    std::vector<std::string_view> ownOptions = {};
    CommandHandler run = nullptr;
    std::string_view usage;           // its form in the usage text after "kestrova-cli "
    std::string_view laterUsage = {}; // a further form, listed after every command's own
    std::string_view summary;         // what it does, under "commands:"
};

// Every command, in the order of the usage text.
const std::vector<Command>& commands();

// The command named `name`; nullptr when there is none.
const Command* findCommand(std::string_view name);

// The row of a table (of commands, of options) named `name`; nullptr when there is none.
template <typename Row> const Row* findByName(const std::vector<Row>& rows, std::string_view name) {
    for (const Row& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

} // namespace kestrova::cli
