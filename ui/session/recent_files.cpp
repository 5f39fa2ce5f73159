#include "ui/session/recent_files.h"

#include "model/base/codepage.h"

void RecentFiles::setCapacity(int capacity) {
    capacity_ = capacity < 1 ? 1 : capacity;
    cut();
}

void RecentFiles::moveToTop(const QString& path) {
    const qsizetype at = entries_.indexOf(path);
    if (at >= 0) {
        entries_.move(at, 0);
        return;
    }
    entries_.prepend(path);
    cut();
}

bool RecentFiles::removeOne(const QString& path) {
    return entries_.removeOne(path);
}

void RecentFiles::cut() {
    while (entries_.size() > capacity_)
        entries_.removeLast();
}

std::string historyText(const QStringList& entries) {
    std::string text;
    for (const QString& path : entries)
        text += kestrova::toCp1251Line(path.toStdString()) + "\r\n";
    return text;
}

namespace {

// Nothing but blanks and control characters: not a path.
bool isBlank(std::string_view text) {
    for (unsigned char c : text)
        if (c > ' ') return false;
    return true;
}

} // namespace

QStringList readHistoryText(std::string_view text) {
    QStringList entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Judged after the escapes are read: "?" alone or "?%20;" is as blank as an empty line,
        // and a blank entry would be written back as a line that is skipped.
        const std::string path = kestrova::fromCp1251Line(line);
        if (!isBlank(path)) entries.append(QString::fromStdString(path));
    }
    return entries;
}
