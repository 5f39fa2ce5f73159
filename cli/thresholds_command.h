#pragma once
// kestrova-cli thresholds: where a rule's compared value would change the conclusion
// (model/evaluation/rule_thresholds.h), as UTF-8 TAB-separated lines. Returns the exit code.

#include "cli/options.h"

#include <ostream>

namespace kestrova::cli {

// With --rule: one line per segment, lo TAB hi TAB ends ("[]", "[)", "(]", "()") TAB the
// concluded numbers ("-" for none). Without: one line per analysable rule value: R<p>, value,
// lo, hi, ends, margin, the conclusion below and above ("-" for none) and without the rule.
// An incomplete task exits 4 as evaluate does; an unknown or unanalysable rule exits 2.
int runThresholds(const Options& options, std::ostream& out, std::ostream& err);

} // namespace kestrova::cli
