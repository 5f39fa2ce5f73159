#pragma once
// The commands of kestrova-cli that work on files: seal, unseal, lzh-compress and
// lzh-decompress. OUT is replaced in one step once complete; it is never left partial.

#include "cli/options.h"

#include <ostream>
#include <string>

namespace kestrova::cli {

int runSeal(const Options& options, std::ostream& err);
int runUnseal(const Options& options, std::ostream& err);
int runLzhCompress(const Options& options, std::ostream& err);
int runLzhDecompress(const Options& options, std::ostream& err);

} // namespace kestrova::cli
