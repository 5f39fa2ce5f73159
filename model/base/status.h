#pragma once
// The outcome of a core operation that can fail: failures are values, never exceptions that
// cross module borders. `ok()` is true for success; otherwise `kind` says what went wrong and
// `message` is the text a caller shows (Windows-1251, "\r" for a line break).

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

struct Status {
    StatusKind kind = StatusKind::Ok;
    std::string message;

    static Status success() { return {}; }
    static Status failure(StatusKind kind, std::string message) {
        return Status{kind, std::move(message)};
    }
    bool ok() const { return kind == StatusKind::Ok; }
};

} // namespace kestrova
