#pragma once
// The one write rule for every file the core writes (the program, the command line, the tests):
// - the target name is resolved first: symbolic links are followed (also to a file that does
//   not exist yet), so a link stays a link and the file it leads to gets the new bytes;
// - an existing target that is not a regular file (a device, a FIFO, a socket, the terminal)
//   is written straight through, never renamed over or removed;
// - otherwise the new bytes go to an intermediate file with a unique name in the target's
//   folder, reach the device and then take the target's name in one step: the target holds
//   its old content or the whole new one, any number of writers side by side each produce
//   their own complete file, and a regular target keeps its permission bits;
// - intermediate files left in that folder by killed runs are removed first.
#include "model/base/status.h"
#include "storage/file_system.h"

#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

// One replacement of a target under the rule above. Destroyed before commit() succeeded, it
// removes its intermediate file and leaves the target as it was.
class ReplacementFile {
  public:
    explicit ReplacementFile(FileSystem& fs = defaultFileSystem()) : fs_(fs) {}
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Opens where the new bytes of `target` go; a target that does not exist yet gets
    // `newFileMode` less the umask.
    Status begin(const std::string& target, unsigned newFileMode);
    // Its failures name the target, never the intermediate file.
    WritableFile& file() { return *file_; }
    // The target as the caller named it: the name every message of the operation uses.
    const std::string& shownName() const { return shown_; }
    // Where the operation's own scratch files go: the target's folder, or the user's
    // temporary folder when the target is written straight through.
    const std::string& scratchFolder() const { return scratchFolder_; }
    // Puts the new bytes in place, forced to the device first when `sync`.
    Status commit(bool sync);

  private:
    FileSystem& fs_;
    std::string shown_;
    std::string target_;
    std::string written_;
    std::string scratchFolder_;
    std::unique_ptr<WritableFile> file_;
    bool direct_ = false;
    bool committed_ = false;
};

// A scratch file of one operation (owner-only, unique name), removed when it ends. Its failures
// name the file the operation is for (`shownAs`), never the scratch file.
class ScratchFile {
  public:
    explicit ScratchFile(FileSystem& fs) : fs_(fs) {}
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    Status create(const std::string& folder, const std::string& shownAs);
    WritableFile& file() { return *file_; }
    // Opens what was written for reading back.
    Status openRead(std::unique_ptr<ReadableFile>& file);

  private:
    FileSystem& fs_;
    std::string name_;
    std::string shown_;
    std::unique_ptr<WritableFile> file_;
};

// Replaces (or creates) `path` with `bytes` under the write rule. On failure the old file
// stays as it was and no intermediate file remains.
Status replaceFile(const std::string& path, std::string_view bytes,
                   FileSystem& fs = defaultFileSystem());

} // namespace kestrova
