#pragma once
// The plain text of a task file: seven sections (alternatives, criteria table, rules table,
// comparison matrix, criterion records, the categories the criteria use, rules), one value a
// line, CR LF line ends and no line end after the final "---конец правил---".

#include "model/base/status.h"
#include "model/base/task.h"
#include "model/base/task_markers.h"

#include <string>
#include <string_view>

namespace kestrova {

// The task's text: every list walked from its head, numbers as value text with `separator`.
// Only the categories some criterion names (exact comparison) are written.
std::string WriteTaskText(const Task& task, char separator);

// Reads a task text into `task`, which holds a freed task, cleared tables and the dictionary
// in effect (categories in the text are laid over it, matched after case folding). Records go
// to the front of their lists, so lists come back in the reverse of the text's order. Numbers
// are read under either decimal separator. On failure (a text that ends before a marker, a
// number or integer that does not convert, an impossible matrix size, more than 255
// alternatives, criteria, categories or rules) `task` is left exactly as it was and the Status
// (kind Layout) says what and on which line. Time and memory grow linearly with the text.
Status ReadTaskText(std::string_view text, Task& task);

} // namespace kestrova
