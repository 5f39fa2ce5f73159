#pragma once
// kestrova-cli what-it-takes: what one alternative needs to be in the conclusion
// (model/evaluation/what_it_takes.h), as UTF-8 TAB-separated lines. Returns the exit code.

#include "cli/options.h"

#include <ostream>

namespace kestrova::cli {

// "RATIONAL" 1 or 0 and "GAP" with one decimal; when not rational, "DOMINATED" with the
// dominating alternatives' numbers (Pareto on, when any), one "BROKEN" per broken constraint
// (R<p>, criterion, operator, the rule's value, the alternative's), one "VALUE" per criterion
// (K<k>, now, the nearest value that makes it rational or "-") and one "WEIGHT" per parameter
// (K<k>/R<p>, now, the nearest whole weight or "-"). An incomplete task exits 4 as evaluate
// does; a missing or unknown alternative exits 2.
int runWhatItTakes(const Options& options, std::ostream& out, std::ostream& err);

} // namespace kestrova::cli
