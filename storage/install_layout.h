#pragma once
// Where a copy of the program finds its installation key and keeps its files. A copy is
// installed when it runs from <prefix>/bin/ and <prefix>/share/kestrova/ exists (the package puts
// the example task there); an installed copy keeps its files in the user's own data folder, even
// where it could write beside itself. Any other copy (a build tree) keeps them beside itself
// when it may write there. The desktop program and kestrova-cli follow this one rule.

#include <string>

namespace kestrova {

// What the rule looks at: the program's folder and the environment. Tests build their own.
struct ProgramPlace {
    std::string executableFolder; // ending with '/'; empty when it cannot be told
    std::string kestrovaHome;     // $KESTROVA_HOME, empty when unset
    std::string xdgDataHome;      // $XDG_DATA_HOME, empty when unset
    std::string home;             // $HOME, empty when unset
};

// The running program's place.
ProgramPlace currentProgramPlace();

// The folder of the running program's file, ending with '/' ("" when it cannot be told).
std::string executableFolder();

// The prefix of an installed copy running from `executableFolder` ("/usr/" for "/usr/bin/"),
// ending with '/'; empty for any other copy.
std::string installPrefix(const std::string& executableFolder);

// Where an installed prefix keeps its configuration: <prefix>/../etc/kestrova/ for a prefix
// ending in /usr (so /usr gives /etc/kestrova/), else <prefix>/etc/kestrova/.
std::string prefixConfigFolder(const std::string& prefix);

// The user's own data folder, ending with '/': $XDG_DATA_HOME/Kestrova/, else
// $HOME/.local/share/Kestrova/. It is the folder Qt names for the desktop program
// (application "Kestrova", no organisation); nothing here creates it.
std::string perUserDataFolder(const ProgramPlace& place);

enum class ProgramFolderKind {
    Named,      // --home DIR or $KESTROVA_HOME
    Executable, // beside the program (a build tree that may write there)
    PerUser,    // the user's own data folder
};

struct ProgramFolder {
    ProgramFolderKind kind;
    std::string path; // ending with '/'
};

// The program folder (where Lexicon.res, Options.res, History.res and "~auto.lyr" live):
// `explicitHome` when not empty, else $KESTROVA_HOME, else the per-user data folder for an
// installed copy, else the program's folder when it may write there, else the per-user folder.
ProgramFolder chooseProgramFolder(const std::string& explicitHome, const ProgramPlace& place);

} // namespace kestrova
