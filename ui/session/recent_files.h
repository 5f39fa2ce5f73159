#pragma once
// The recent-files list: full paths, most recent first, at most `capacity` entries, and the
// plain text of History.res that keeps it (one path a line, CR LF after each).

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

class RecentFiles {
  public:
    static constexpr int designedCapacity = 3;

    const QStringList& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }
    int capacity() const { return capacity_; }

    // Cuts entries beyond the new capacity from the end.
    void setCapacity(int capacity);
    // A path not in the list goes first and the list is cut to the capacity; a listed path
    // moves up to the first place, the others keeping their order.
    void moveToTop(const QString& path);
    // Removes the first entry equal to `path`; false when there is none.
    bool removeOne(const QString& path);
    // Appends in file order when the list is read; the capacity applies when it is next set.
    void append(const QString& path) { entries_.append(path); }
    void clear() { entries_.clear(); }

  private:
    void cut();

    QStringList entries_;
    int capacity_ = designedCapacity;
};

// History.res's text (Windows-1251) for the entries, each a line of kestrova::toCp1251Line: a
// path Windows-1251 cannot hold is written with escapes and read back whole.
std::string historyText(const QStringList& entries);

// The entries of a History.res text in file order, lines whose text (escapes read) is nothing
// but blanks and control characters skipped, the others taken as read.
QStringList readHistoryText(std::string_view text);
