#pragma once
// How kestrova-cli tells what went wrong: every message on stderr starts with "kestrova-cli: "
// (on its first line when it has several), in UTF-8, the core's "\r" line breaks as "\n".

#include "model/base/status.h"

#include <ostream>
#include <string>

namespace kestrova::cli {

// Starts a message on `err`: writes the program's name before it.
std::ostream& message(std::ostream& err);

// A core message (Windows-1251, "\r" for a line break) as terminal text.
std::string terminalText(const std::string& coreMessage);

// Reports a failed Status on `err` and gives its exit code.
int reportFailure(const Status& status, std::ostream& err);

} // namespace kestrova::cli
