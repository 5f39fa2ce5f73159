#include "ui/session/recent_files.h"

#include "model/codepage.h"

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

bool isBlankLine(std::string_view line) {
    for (unsigned char c : line)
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
        if (!isBlankLine(line))
            entries.append(QString::fromStdString(kestrova::fromCp1251Line(line)));
    }
    return entries;
}
