#pragma once
// The outcome of a core operation that can fail: failures are values, never exceptions that
// cross module borders. `ok()` is true for success; otherwise `kind` says what went wrong and
// `message` is the text a caller shows (Windows-1251, "\r" for a line break). A Status is never
// dropped silently: a caller that may go on after a failure says so with ignoreFailure.

#include <string>
#include <utility>

namespace kestrova {

enum class StatusKind {
    Ok,
    Io,         // an input/output failure; message names the file and the system's reason
    Refused,    // a sealed file was refused (damaged, truncated, another key)
    Incomplete, // the task cannot be evaluated yet; message is the completeness message
    Layout,     // a task text does not follow the layout; message says what and where
    Evaluation, // the evaluation was abandoned (empty numeric range, unreadable weight)
    Invalid,    // an argument or configuration value is not acceptable
};

struct [[nodiscard]] Status {
    StatusKind kind = StatusKind::Ok;
    std::string message;

    static Status success() { return {}; }
    static Status failure(StatusKind kind, std::string message) {
        return Status{kind, std::move(message)};
    }
    bool ok() const { return kind == StatusKind::Ok; }
};

// Drops the outcome of a best-effort step on purpose; `why` says at the call why a failure
// there does no harm (a file left behind is removed as stale later, the step cannot fail).
inline void ignoreFailure(const Status& status, const char* why) {
    static_cast<void>(status);
    static_cast<void>(why);
}

} // namespace kestrova
