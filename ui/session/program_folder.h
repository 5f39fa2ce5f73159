#pragma once
// The program folder: where Lexicon.res, Options.res, History.res, "~auto.lyr" and the
// temporary files live. The rule is the core's (storage/install_layout.h), shared with
// kestrova-cli: $KESTROVA_HOME; else, for an installed copy, the per-user data folder; else the
// folder of the executable when writable, else the per-user data folder. Qt names the per-user
// folder; it is the same folder the core names.

#include <QString>

#include <memory>

class QLockFile;

// The folder, ending with '/', created when it does not exist yet; empty when no usable folder
// can be had (then the program cannot keep its files).
QString resolveProgramFolder();

// A path as the file layer takes it (the system's file name bytes).
std::string nativePath(const QString& path);

// The program folder belongs to one running copy of the program at a time, so that no copy
// restores or deletes another's autosave: the first copy holds a lock file in it, and a copy
// that ended without letting it go (killed) leaves a lock the next copy takes over. A folder
// that cannot take the lock file (full, read-only) is held by no one: the program starts and
// tells what it cannot keep there as it goes.
class ProgramFolderLock {
  public:
    explicit ProgramFolderLock(const QString& folder);
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    // Whether another running copy holds the folder.
    bool heldByAnotherCopy() const { return heldByAnother_; }

  private:
    std::unique_ptr<QLockFile> lock_;
    bool heldByAnother_ = false;
};
