/*
 * Implements the FileSystem interface over POSIX calls, plus helpers that turn errno values into
 * Windows-1251 messages naming the path. A writer of a replacement file gets an intermediate from
 * createUnique. Its name is a fixed prefix, six random letters and a trailing "-". The file is
 * created with no permission bits, then locked with flock and given its mode.
 * removeStaleIntermediates later lists a folder and lets removeIfUnused delete such files only
 * when no one holds the lock and the file cannot be a fresh, not yet claimed one. readWholeFile
 * reads through any FileSystem, and defaultFileSystem returns the single POSIX instance.
 */
#include "storage/file_system.h"

#include "model/base/codepage.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

// Keeps everything up to and including the last "/": "a/b/c.txt" gives "a/b/". A path without a
// slash gives "", which the other functions treat as the current folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string pathForMessage(const std::string& path) {
    return toCp1251Message(path);
}

// The common causes in Russian whatever the locale; the system's own text for the rest.
std::string systemReason(int error) {
    switch (error) {
    case ENOSPC:
        return cp("нет места на диске");
    case EACCES:
    case EPERM:
        return cp("нет прав доступа");
    case EROFS:
        return cp("файловая система доступна только для чтения");
    case ENOENT:
        return cp("нет такого файла или папки");
    case EISDIR:
        return cp("это папка");
    case ENOTDIR:
        return cp("часть пути не является папкой");
    case EFBIG:
        return cp("файл слишком велик");
    case EDQUOT:
        return cp("превышена дисковая квота");
    case EIO:
        return cp("ошибка ввода-вывода");
    case ELOOP:
        return cp("слишком много символических ссылок");
    case ENAMETOOLONG:
        return cp("слишком длинное имя");
    default:
        return toCp1251Message(std::strerror(error));
    }
}

// Relies on the "<path>: <reason>" layout that ioFailure builds, and returns only the reason. If
// the path's text is not in the message, the whole message comes back.
std::string reasonOf(const Status& status, const std::string& path) {
    const std::string named = pathForMessage(path) + ": ";
    const auto at = status.message.find(named);
    return at == std::string::npos ? status.message : status.message.substr(at + named.size());
}

Status ioFailure(const char* whatUtf8, const std::string& path, int error) {
    return Status::failure(StatusKind::Io,
                           cp(whatUtf8) + " " + pathForMessage(path) + ": " + systemReason(error));
}

namespace {

constexpr const char* intermediatePrefix = "___.~";
constexpr int maxLinkHops = 40;
// A created intermediate has no permission bits until its writer holds it; one older than
// this without bits was left by a run killed in that instant.
constexpr auto unclaimedAge = std::chrono::seconds(60);

// Gives the prefix, six characters drawn from the 62 letters and digits, and a closing "-", the
// layout that isIntermediateName recognizes.
std::string uniqueIntermediateName() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator;
    thread_local pid_t seededFor = 0;
    // The generator is thread-local and is reseeded whenever the process id changes, mixing in the
    // new pid.
    if (seededFor != ::getpid()) { // a forked copy must not repeat its parent's names
        seededFor = ::getpid();
        generator.seed(std::random_device{}() ^ std::uint64_t(seededFor));
    }
    std::string name = intermediatePrefix;
    for (int i = 0; i < 6; ++i)
        name += letters[generator() % (sizeof letters - 1)];
    return name + "-";
}

// Whether a writer may have created the file an instant ago and not hold it yet.
bool mayBeUnclaimed(const struct stat& st) {
    // Any permission bit means the writer has already run fchmod and holds the file.
    if ((st.st_mode & 07777) != 0) return false;
    const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
    // A file with no bits that was modified under 60 s ago may still be about to be claimed.
    return std::chrono::system_clock::now() - modified < unclaimedAge;
}

} // namespace

bool isIntermediateName(const std::string& name) {
    const std::string prefix = intermediatePrefix;
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.back() == '-';
}

void removeStaleIntermediates(FileSystem& fs, const std::string& folder) {
    // Adds a trailing "/" so entry names can be appended. An empty folder stays empty: listFolder
    // reads it as "." and the paths become bare names.
    const std::string name = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed is passed over without an error.
    if (!fs.listFolder(name, entries).ok()) return;
    // Folders are skipped. The result of each removal is ignored, so the sweep never fails.
    for (const auto& entry : entries)
        if (!entry.isDirectory && isIntermediateName(entry.name))
            fs.removeIfUnused(name + entry.name);
}

// The umask can only be read by setting it, so the lambda sets 022 and restores the old value at
// once. This happens once per process, and later umask changes are not seen. Example: mode 0666
// with mask 022 gives 0644.
unsigned lessUmask(unsigned mode) {
    static const mode_t mask = [] {
        const mode_t current = ::umask(022);
        ::umask(current);
        return current;
    }();
    return mode & ~unsigned(mask);
}

namespace {

class PosixReadableFile final : public ReadableFile {
  public:
    PosixReadableFile(int fd, std::string path, std::uint64_t size)
        : fd_(fd), path_(std::move(path)), size_(size) {}
    ~PosixReadableFile() override { ::close(fd_); }

    // Retries only on EINTR. One call may return fewer bytes than capacity, and success with got =
    // 0 means end of file.
    Status read(void* buffer, std::size_t capacity, std::size_t& got) override {
        got = 0;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, capacity);
            if (n >= 0) {
                got = std::size_t(n);
                return Status::success();
            }
            if (errno != EINTR) return ioFailure("Ошибка чтения файла", path_, errno);
        }
    }
    std::uint64_t size() const override { return size_; }

  private:
    int fd_;
    std::string path_;
    std::uint64_t size_;
};

class PosixWritableFile final : public WritableFile {
  public:
    PosixWritableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~PosixWritableFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    Status write(const void* data, std::size_t count, std::size_t& written) override {
        written = 0;
        const char* bytes = static_cast<const char*>(data);
        // Short writes continue from where they stopped until count bytes are written or an error
        // occurs.
        while (written < count) {
            const ssize_t n = ::write(fd_, bytes + written, count - written);
            if (n > 0) {
                written += std::size_t(n);
            } else if (n == 0) {
                // Success with written below count; callers must compare the two, as
                // FaultyFileSystem's error-0 mode imitates.
                return Status::success(); // the device took no more
            } else if (errno != EINTR) {
                return ioFailure("Ошибка записи в файл", path_, errno);
            }
        }
        return Status::success();
    }
    Status sync() override {
        if (::fsync(fd_) != 0) return ioFailure("Ошибка записи в файл", path_, errno);
        return Status::success();
    }
    Status close() override {
        const int fd = fd_;
        // Cleared before closing, so the destructor never closes the descriptor a second time,
        // even when close fails.
        fd_ = -1;
        if (fd >= 0 && ::close(fd) != 0) return ioFailure("Ошибка записи в файл", path_, errno);
        return Status::success();
    }

  private:
    int fd_;
    std::string path_;
};

class PosixFileSystem final : public FileSystem {
  public:
    Status openRead(const std::string& path, std::unique_ptr<ReadableFile>& file) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return ioFailure("Не удалось открыть файл", path, errno);
        struct stat st {};
        // Opening a folder read-only succeeds, so a folder is refused here as EISDIR. If fstat
        // itself fails, st stays zeroed and errno is reported.
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
            ::close(fd);
            return ioFailure("Не удалось открыть файл", path, error);
        }
        file = std::make_unique<PosixReadableFile>(fd, path, std::uint64_t(st.st_size));
        return Status::success();
    }

    Status create(const std::string& path, unsigned mode,
                  std::unique_ptr<WritableFile>& file) override {
        // Removes any existing file or link first, so O_EXCL with O_NOFOLLOW always makes a fresh
        // file instead of writing through a link or into an existing one.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return ioFailure("Не удалось создать файл", path, errno);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              mode_t(mode));
        if (fd < 0) return ioFailure("Не удалось создать файл", path, errno);
        file = std::make_unique<PosixWritableFile>(fd, path);
        return Status::success();
    }

    Status createUnique(const std::string& folder, unsigned mode, std::string& path,
                        std::unique_ptr<WritableFile>& file) override {
        for (int attempt = 0;; ++attempt) {
            path = folder + uniqueIntermediateName();
            // Created without permission bits, which it gets once held (see removeIfUnused).
            const int fd =
                ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
            // A name collision retries with a new random name; on the 101st attempt the EEXIST
            // error is returned.
            if (fd < 0 && errno == EEXIST && attempt < 100) continue;
            if (fd < 0) return ioFailure("Не удалось создать файл", path, errno);
            ::flock(fd, LOCK_EX | LOCK_NB);
            // On failure the file is closed and unlinked so that no bitless intermediate stays
            // behind.
            if (::fchmod(fd, mode_t(mode)) != 0) {
                const int error = errno;
                ::close(fd);
                ::unlink(path.c_str());
                return ioFailure("Не удалось создать файл", path, error);
            }
            file = std::make_unique<PosixWritableFile>(fd, path);
            return Status::success();
        }
    }

    Status openWrite(const std::string& path, std::unique_ptr<WritableFile>& file) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return ioFailure("Не удалось открыть файл", path, errno);
        struct stat st {};
        // Appends by moving to the end once at open, and only for regular files; other kinds are
        // written from their current position.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::lseek(fd, 0, SEEK_END);
        file = std::make_unique<PosixWritableFile>(fd, path);
        return Status::success();
    }

    // Follows up to 40 links. It stops at the first path that is not a link or cannot be examined,
    // such as a missing target. Relative targets are taken against the link's own folder.
    std::string resolveLinks(const std::string& path) override {
        std::string current = path;
        for (int hop = 0; hop < maxLinkHops; ++hop) {
            struct stat st {};
            if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
            // One byte more than lstat reports, so a target longer than expected (n equal to the
            // size) is detected and resolution stops there; 4096 is used when the link reports
            // size 0.
            std::string target(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
            const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
            if (n <= 0 || std::size_t(n) >= target.size()) return current;
            target.resize(std::size_t(n));
            current = target.front() == '/' ? target : folderOf(current) + target;
        }
        return current;
    }

    bool removeIfUnused(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // EACCES here is what a bitless file gives on open, so only that case goes on to the age
        // check.
        if (fd < 0) return errno == EACCES && removeIfLeftUnclaimed(path);
        struct stat held {
        }, named{};
        // Unlinks only a regular file whose lock could be taken (no writer holds it), that is not
        // possibly fresh, and whose path still names the same device and inode. That way a file
        // put in its place after the open is not removed. Closing releases the lock.
        const bool stale = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 && !mayBeUnclaimed(held) &&
                           ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
                           named.st_dev == held.st_dev;
        const bool removed = stale && ::unlink(path.c_str()) == 0;
        ::close(fd);
        return removed;
    }

    // An intermediate file no one may open: left without permission bits by a run killed
    // between creating it and taking it, long enough ago that no writer is about to.
    static bool removeIfLeftUnclaimed(const std::string& path) {
        struct stat named {};
        return ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
               (named.st_mode & 07777) == 0 && !mayBeUnclaimed(named) &&
               ::unlink(path.c_str()) == 0;
    }

    Status rename(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return ioFailure("Не удалось заменить файл", to, errno);
        return Status::success();
    }

    Status remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return ioFailure("Не удалось удалить файл", path, errno);
        return Status::success();
    }

    Status syncFolder(const std::string& folder) override {
        // An empty folder name means the current folder.
        const std::string name = folder.empty() ? "." : folder;
        const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return ioFailure("Не удалось открыть папку", name, errno);
        const int result = ::fsync(fd);
        const int error = errno;
        ::close(fd);
        // EINVAL is ignored: some file systems do not support fsync on a folder.
        if (result != 0 && error != EINVAL) return ioFailure("Ошибка записи в папку", name, error);
        return Status::success();
    }

    Status listFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
        entries.clear();
        const std::string name = folder.empty() ? "." : folder;
        DIR* dir = ::opendir(name.c_str());
        if (dir == nullptr) return ioFailure("Не удалось открыть папку", name, errno);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string entryName = entry->d_name;
            if (entryName == "." || entryName == "..") continue;
            // stat follows links, so a link to a folder counts as a folder. An entry that vanishes
            // or cannot be examined counts as not a folder.
            const auto entryInfo = info((name.back() == '/' ? name : name + "/") + entryName);
            entries.push_back({entryName, entryInfo && entryInfo->isDirectory});
        }
        ::closedir(dir);
        return Status::success();
    }

    std::optional<FileInfo> info(const std::string& path) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        // Only the permission bits of the mode are kept.
        return FileInfo{std::uint64_t(st.st_size), unsigned(st.st_mode & 07777),
                        S_ISDIR(st.st_mode), S_ISREG(st.st_mode)};
    }

    bool sameFile(const std::string& a, const std::string& b) override {
        struct stat sa {
        }, sb{};
        // Compares device and inode after following links; false if either path cannot be
        // examined.
        return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
               sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
};

} // namespace

Status readWholeFile(FileSystem& fs, const std::string& path, std::string& bytes) {
    std::unique_ptr<ReadableFile> file;
    Status status = fs.openRead(path, file);
    if (!status.ok()) return status;
    bytes.clear();
    // The size at open is only a hint for reserving memory; reading goes on until read returns 0
    // bytes.
    bytes.reserve(std::size_t(file->size()));
    char buffer[65536];
    for (;;) {
        std::size_t got = 0;
        status = file->read(buffer, sizeof buffer, got);
        // Returns success at end of file, or the first read error with the bytes read so far left
        // in `bytes`.
        if (!status.ok() || got == 0) return status;
        bytes.append(buffer, got);
    }
}

// A function-local static: built once on first use and shared by every caller.
FileSystem& defaultFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace kestrova
