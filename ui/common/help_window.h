#pragma once
// The guide: the program's Russian manual (HTML pages beside the program in a build tree, or
// installed with the package as <prefix>/share/doc/kestrova/html), shown in a window of our own
// with its links, a way back and a search field. F1 in any window of the program opens it at
// that window's section: the guide's anchor named after the window's object name ("Form11"),
// or the one of the window it was opened from, or else the guide's first page.

#include "ui/common/window_base.h"

#include <QSet>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTextBrowser;

// Where the guide's first page is looked for, in order: guide/index.html beside the program
// (the build tree copies it there), then the installed copy of the program's prefix, then
// /usr/share/doc/kestrova/html.
QStringList guideCandidates();
// The first candidate that exists; empty when there is none.
QString guideFile();

// The text of the box "О программе": name, version, licence, the program folder and the
// installation key file in use (what someone asked for help needs to know).
QString aboutText(const QString& programFolder, const QString& configFile);

class HelpWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    // Shows the guide at `guide` (a page path); a missing page is said in the window.
    HelpWindow(Session& session, QWidget* parent, const QString& guide = guideFile());

    // Shows the guide at the anchor `section` (the first page when empty or unknown), standing
    // over `over` so that it takes input while `over` is modal.
    void openAt(const QString& section, QWidget* over);
    // Opens the guide at the section of `window`: the first of it and the windows it was
    // opened from that has one.
    void openFor(QWidget* window);

    // Whether the guide has the anchor `section`.
    bool hasSection(const QString& section) const { return sections_.contains(section); }
    // The section shown last; empty for the first page.
    QString shownSection() const;
    const QString& guidePath() const { return guide_; }

  private:
    void loadGuide();
    void placeOver(QWidget* over);
    // Finds the search field's text from the cursor on, wrapping round at the end.
    void findNext(bool backwards);

    QString guide_;
    QSet<QString> sections_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QLabel* searchResult_ = nullptr;
};

// A menu of `bar` whose underlined letter another menu after it shares ("&Сервис" and
// "&Справка"): Alt with that letter always opens `owner`, as it did before the other menu came;
// the arrow keys go on from there to the other one.
class QMenu;
class QMenuBar;
void keepMenuLetter(QMenuBar& bar, QMenu& owner);

// Makes F1 open `help` from every window of the program (its own windows, message boxes,
// menus); the key is taken before any window sees it.
void installHelpKey(HelpWindow& help);
