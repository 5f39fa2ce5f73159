#pragma once
// kestrova-cli sensitivity: how far each weight of an evaluation can move before its
// conclusion changes (model/sensitivity.h), as UTF-8 lines. Returns the process exit code.

#include "cli/options.h"

#include <ostream>

namespace kestrova::cli {

// Without --parameter: the caption, "Рациональная" TAB the concluded alternatives' numbers, then
// one line per parameter, most sensitive first: K<k> or R<p>, name, weight, lo, hi, margin ("-"
// when none), the conclusion below and above ("-" for none), TAB-separated. When there is
// nothing to analyse, the caption, the notice and, for a task without parameters, its reason.
// With --parameter: one line per segment, lo TAB hi TAB the concluded numbers ("-" for none).
// An incomplete task exits 4 as evaluate does; a parameter the mode does not use exits 2.
int runSensitivity(const Options& options, std::ostream& out, std::ostream& err);

} // namespace kestrova::cli
