#pragma once
// The desktop program's one task and what goes with it for the whole run: the settings in
// effect, the sealed-file refusal flag, the program folder, the regional decimal separator
// and the container CryptLib1 with the installation's key. Every window reads and changes
// this one session.

#include "model/base/status.h"
#include "model/base/task.h"
#include "settings/settings.h"

#include <QString>

#include <memory>
#include <string>

namespace kestrova {
class FileSystem;
class TCryptLib;
} // namespace kestrova

class Session {
  public:
    // Resolves the program folder and loads the installation configuration (kestrova.conf);
    // a failure of either is kept in `setupStatus`, and the program must not go on then. Every
    // file the session's container touches goes through `fileSystem` (tests make it fail).
    Session();
    explicit Session(kestrova::FileSystem& fileSystem);
    ~Session();

    kestrova::Task task;
    kestrova::Settings settings;
    bool badPassword = false;    // set when the container refuses a file; callers test and clear it
    QString programFolder;       // where Lexicon.res, Options.res, History.res and ~auto.lyr live
    char decimalSeparator = ','; // the user's regional decimal separator for value text
    kestrova::Status setupStatus; // why the program cannot keep its files, when it cannot
    QString configFile; // the installation configuration in use (kestrova.conf); empty when none

    // The container with the installation's key; nullptr while the configuration is missing.
    kestrova::TCryptLib* cryptLib() { return cryptLib_.get(); }

    // A file of the program folder, as the file layer takes it.
    std::string programFile(const char* name) const;
    kestrova::FileSystem& fileSystem() { return fileSystem_; }

  private:
    kestrova::FileSystem& fileSystem_;
    std::unique_ptr<kestrova::TCryptLib> cryptLib_;
};
