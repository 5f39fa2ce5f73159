/*
 * Puts private files in place of "-" arguments. bind copies standard input into one file before
 * the command runs and redirects an output to another. finish copies that output file to standard
 * output afterwards. Both share folder_ and output_, so bind must run before the command and
 * finish after it.
 */
#include "cli/standard_streams.h"

#include "cli/commands.h"
#include "storage/file_system.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace kestrova::cli {

namespace {

constexpr const char* standardName = "-";

Status copyStream(std::istream& from, std::ostream& to, const std::string& what) {
    // Streaming the rdbuf copies every byte until the end of input; a failure shows only in the
    // target's state, which is checked after the flush.
    to << from.rdbuf();
    to.flush();
    if (!to) return ioFailure("Не удалось записать в", what, errno);
    return Status::success();
}

} // namespace

Status StandardStreams::bind(Options& options, std::string& usageError) {
    // The first file of every command is read, the second and --csv are written.
    std::string* input = options.positional.empty() ? nullptr : &options.positional[0];
    std::string* outputs[] = {options.positional.size() > 1 ? &options.positional[1] : nullptr,
                              &options.csvPath};
    // A command that prints lines already uses standard output, so it counts as one; e.g. such a
    // command with OUT "-" counts two and is refused.
    int toStandardOutput = findCommand(options.command)->printsLines ? 1 : 0;
    for (const std::string* output : outputs)
        if (output && *output == standardName) ++toStandardOutput;
    if (toStandardOutput > 1) {
        usageError = "standard output (\"-\") takes one file and nothing else";
        // The refusal travels through usageError, not the status, and nothing has been bound yet.
        return Status::success();
    }
    if (input && *input == standardName) {
        if (!folder_.create())
            return ioFailure("Не удалось создать временную папку для", "-", errno);
        *input = folder_.file("standard-input");
        std::ofstream file(*input, std::ios::binary);
        std::cin >> std::noskipws;
        if (Status status = copyStream(std::cin, file, *input); !status.ok()) return status;
    }
    for (std::string* output : outputs) {
        if (!output || *output != standardName) continue;
        if (!folder_.create())
            return ioFailure("Не удалось создать временную папку для", "-", errno);
        // The check above leaves at most one output equal to "-", so output_ names a single
        // private file.
        output_ = *output = folder_.file("standard-output");
    }
    return Status::success();
}

Status StandardStreams::finish() {
    // Nothing to copy when no output went to "-".
    if (output_.empty()) return Status::success();
    std::ifstream file(output_, std::ios::binary);
    if (!file) return ioFailure("Не удалось открыть", output_, errno);
    return copyStream(file, std::cout, "стандартный вывод");
}

} // namespace kestrova::cli
