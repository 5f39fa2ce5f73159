#pragma once
// kestrova-cli weight-sets: every weight set of a task (experts and scenarios) evaluated side by
// side, the group of the included experts and how far they agree (model/weight_sets.h), as
// UTF-8 lines. The sets come from --sets SETS.csv, from --extras FILE.lyd or else from the
// task's companion file beside it. Returns the process exit code.

#include "cli/options.h"

#include <ostream>
#include <string>

namespace kestrova::cli {

// Per set, numbered from 1 in file order, TAB between fields:
//   SET n name kind importance included(1/0) ratio("-" without a matrix or outside 3-10 criteria)
//   WEIGHTS n K<k>=w ... R<p>=w ...      the whole weights the set evaluates with
//   PLACES n place ...                   per alternatives row, "-" outside the Pareto set
//   RATIONAL n number ...                the alternatives-table numbers of the conclusion
// then, when an expert is included, the same WEIGHTS, PLACES and RATIONAL lines for GROUP; then
// "AGGREGATE geometric|arithmetic", "GROUP_CR ratio" (geometric, 3-10 criteria) and
// "KENDALL_W w" ("-" with fewer than two included experts). Exit codes as evaluate; a sets file
// that does not follow its layout exits 5 naming the row and column, a refused .lyd exits 3.
int runWeightSets(const Options& options, std::ostream& out, std::ostream& err);

// Refuses --sets with --extras (the table of options refuses them on other commands).
bool checkWeightSetsOptions(const Options& options, std::string& error);

} // namespace kestrova::cli
