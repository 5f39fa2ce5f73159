#pragma once
// The heaviest task the editors allow, the same on every run: 255 alternatives, 255 criteria of
// all three types (weights from a full comparison matrix), 255 rules of every kind, most
// constraints lenient so that feasible alternatives remain; mode by criteria and rules.

#include "model/base/task.h"

namespace kestrova::bench {

Task largestTask();

// The largest task cut down to its first `alternatives` alternatives (rows and cells), for
// measuring how the work grows with their number.
Task largestTaskWith(int alternatives);

} // namespace kestrova::bench
