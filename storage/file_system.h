#pragma once
// The one door through which the core touches files. Every open, read, write, sync, rename
// and delete of the storage code goes through a FileSystem, so tests can put a failing one in
// its place (a write that stops after N bytes, a full disk, a rename that fails) and check
// that nothing is lost. Failures are Status values of kind Io whose message names the file and
// the system's reason (Windows-1251).

#include "model/base/status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class ReadableFile {
  public:
    virtual ~ReadableFile() = default;
    // Reads up to `capacity` bytes; `got` is 0 at the end of the file.
    virtual Status read(void* buffer, std::size_t capacity, std::size_t& got) = 0;
    virtual std::uint64_t size() const = 0;
};

class WritableFile {
  public:
    virtual ~WritableFile() = default;
    // Writes `count` bytes; `written` says how many reached the file. Fewer than `count`
    // with an ok Status means the device took no more (a full disk); callers treat it as a
    // failure.
    virtual Status write(const void* data, std::size_t count, std::size_t& written) = 0;
    // Forces the written bytes to the device.
    virtual Status sync() = 0;
    virtual Status close() = 0;
};

struct FileInfo {
    std::uint64_t size = 0;
    unsigned mode = 0; // permission bits
    bool isDirectory = false;
    bool isRegular = true; // false for a folder, a device, a FIFO or a socket
};

struct FolderEntry {
    std::string name;
    bool isDirectory = false;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual Status openRead(const std::string& path, std::unique_ptr<ReadableFile>& file) = 0;
    // Creates a new file under `path` with permission bits `mode` (less the process's umask),
    // first removing any file of that name; a symbolic link there is removed, never followed.
    virtual Status create(const std::string& path, unsigned mode,
                          std::unique_ptr<WritableFile>& file) = 0;
    // Creates a new intermediate file with a unique name ("___.~", six letters or digits, "-")
    // in `folder` ("" for the current one), with exactly the permission bits `mode`, and puts
    // its name in `path`. The writer holds it as its own until `file` is closed or destroyed:
    // removeIfUnused leaves it alone meanwhile.
    virtual Status createUnique(const std::string& folder, unsigned mode, std::string& path,
                                std::unique_ptr<WritableFile>& file) = 0;
    // Opens an existing file (a device, a FIFO, an open descriptor's file) for writing
    // straight through; nothing is created, removed or truncated: a regular file is written
    // at its end, as a stream redirected into it is.
    virtual Status openWrite(const std::string& path, std::unique_ptr<WritableFile>& file) = 0;
    // The name a path stands for once every symbolic link on it is followed, also when the
    // last link leads to a file that does not exist yet; `path` itself when it is no link.
    virtual std::string resolveLinks(const std::string& path) = 0;
    // Deletes the intermediate file `path` unless a writer still holds it (left by a killed
    // run); true when it was removed.
    virtual bool removeIfUnused(const std::string& path) = 0;
    // Puts `from` in the place of `to` in one step (an existing `to` is replaced).
    virtual Status rename(const std::string& from, const std::string& to) = 0;
    // Deletes a file; a file that does not exist is not an error.
    virtual Status remove(const std::string& path) = 0;
    // Forces a folder's entries (a rename done in it) to the device.
    virtual Status syncFolder(const std::string& folder) = 0;
    virtual Status listFolder(const std::string& folder, std::vector<FolderEntry>& entries) = 0;
    // Nothing when there is no such file or folder.
    virtual std::optional<FileInfo> info(const std::string& path) = 0;
    // Whether two paths name one existing file.
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;

    bool exists(const std::string& path) { return info(path).has_value(); }
};

// The real file system of the machine (POSIX).
FileSystem& defaultFileSystem();

// Reads a whole file into `bytes`.
Status readWholeFile(FileSystem& fs, const std::string& path, std::string& bytes);

// Whether a file name (no folder) is an intermediate file's: "___.~", anything, "-".
bool isIntermediateName(const std::string& name);

// Removes the intermediate files that killed runs left in `folder`, whatever their unique
// names; files still being written are kept.
void removeStaleIntermediates(FileSystem& fs, const std::string& folder);

// `mode` less the process's umask: the bits a newly created file gets.
unsigned lessUmask(unsigned mode);

// The folder part of a path, ending with '/' ("" for a bare file name).
std::string folderOf(const std::string& path);

// A path as message text: Windows-1251, with the characters it cannot hold as message escapes
// (toCp1251Message), so the windows and the command line show the path as it is.
std::string pathForMessage(const std::string& path);

// The system's reason for `error` as message text: Russian for the common causes (no space, no
// permission, read-only file system, not found, a folder, not a folder, too large, quota,
// input/output error), the system's own text otherwise.
std::string systemReason(int error);

// The reason of a failure that names `path` ("<what> <path>: <reason>"); the whole message
// when it does not.
std::string reasonOf(const Status& status, const std::string& path);

// An Io failure naming `path`, with `what` before it and the system's reason for `error`.
Status ioFailure(const char* whatUtf8, const std::string& path, int error);

} // namespace kestrova
