#pragma once
// kestrova-cli robustness: how far every weight of an evaluation can move at once before its
// conclusion changes (model/evaluation/robustness.h), as UTF-8 lines. Returns the exit code.

#include "cli/options.h"

#include <ostream>

namespace kestrova::cli {

// "RADIUS" TAB the radius or "все"; unless "все", "WITNESS" TAB K<k>=w or R<p>=w for every
// parameter at the witness, and "WITNESS_RATIONAL" TAB the numbers concluded there ("-" for
// none); then "REACH" TAB number TAB the least d at which that participant can be in the
// conclusion ("-" for never), participants by their alternatives-table number. Without
// parameters: "RADIUS -" and "NOTE" TAB the reason. Exit codes as sensitivity's.
int runRobustness(const Options& options, std::ostream& out, std::ostream& err);

} // namespace kestrova::cli
