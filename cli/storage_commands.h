#pragma once
// The commands of kestrova-cli that work on files: seal, unseal, lzh-compress and
// lzh-decompress. OUT is replaced in one step once complete; it is never left partial.

#include "cli/options.h"
#include "model/status.h"

#include <ostream>
#include <string>

namespace kestrova::cli {

int runSeal(const Options& options, std::ostream& err);
int runUnseal(const Options& options, std::ostream& err);
int runLzhCompress(const Options& options, std::ostream& err);
int runLzhDecompress(const Options& options, std::ostream& err);

// A core message (Windows-1251, "\r" for a line break) as terminal text.
std::string terminalText(const std::string& message);

// Reports a failed Status on `err` and gives its exit code.
int reportFailure(const Status& status, std::ostream& err);

} // namespace kestrova::cli
