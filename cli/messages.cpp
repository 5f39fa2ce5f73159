/*
 * Formats what kestrova-cli writes on stderr: a program-name prefix, and core messages turned from
 * Windows-1251 into UTF-8 with carriage returns as line feeds. It also maps a failed Status to an
 * exit code.
 */
#include "cli/messages.h"

#include "cli/options.h"
#include "model/base/codepage.h"

namespace kestrova::cli {

std::ostream& message(std::ostream& err) {
    return err << "kestrova-cli: ";
}

std::string terminalText(const std::string& coreMessage) {
    std::string text = messageToUtf8(coreMessage);
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

int reportFailure(const Status& status, std::ostream& err) {
    message(err) << terminalText(status.message) << '\n';
    // Any kind not named here gives exit 1.
    switch (status.kind) {
    case StatusKind::Refused:
        return exitRefused;
    case StatusKind::Incomplete:
        return exitIncomplete;
    case StatusKind::Evaluation:
        return exitEvaluation;
    case StatusKind::Layout:
        return exitLayout;
    default:
        return exitIo;
    }
}

} // namespace kestrova::cli
