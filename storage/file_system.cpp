#include "storage/file_system.h"

#include "model/codepage.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string pathForMessage(const std::string& path) {
    return toCp1251(path).value_or(path);
}

// The system's reason comes in the locale's encoding (UTF-8 on a Russian desktop, where it is
// Russian), while messages are Windows-1251.
std::string systemReason(int error) {
    const char* reason = std::strerror(error);
    return toCp1251(reason).value_or(std::string(reason));
}

Status ioFailure(const char* whatUtf8, const std::string& path, int error) {
    return Status::failure(StatusKind::Io,
                           cp(whatUtf8) + " " + pathForMessage(path) + ": " + systemReason(error));
}

namespace {

class PosixReadableFile final : public ReadableFile {
  public:
    PosixReadableFile(int fd, std::string path, std::uint64_t size)
        : fd_(fd), path_(std::move(path)), size_(size) {}
    ~PosixReadableFile() override { ::close(fd_); }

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
        while (written < count) {
            const ssize_t n = ::write(fd_, bytes + written, count - written);
            if (n > 0) {
                written += std::size_t(n);
            } else if (n == 0) {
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
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return ioFailure("Не удалось создать файл", path, errno);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              mode_t(mode));
        if (fd < 0) return ioFailure("Не удалось создать файл", path, errno);
        file = std::make_unique<PosixWritableFile>(fd, path);
        return Status::success();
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
        const std::string name = folder.empty() ? "." : folder;
        const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return ioFailure("Не удалось открыть папку", name, errno);
        const int result = ::fsync(fd);
        const int error = errno;
        ::close(fd);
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
            const auto entryInfo = info((name.back() == '/' ? name : name + "/") + entryName);
            entries.push_back({entryName, entryInfo && entryInfo->isDirectory});
        }
        ::closedir(dir);
        return Status::success();
    }

    std::optional<FileInfo> info(const std::string& path) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        return FileInfo{std::uint64_t(st.st_size), unsigned(st.st_mode & 07777),
                        S_ISDIR(st.st_mode)};
    }

    bool sameFile(const std::string& a, const std::string& b) override {
        struct stat sa {
        }, sb{};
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
    bytes.reserve(std::size_t(file->size()));
    char buffer[65536];
    for (;;) {
        std::size_t got = 0;
        status = file->read(buffer, sizeof buffer, got);
        if (!status.ok() || got == 0) return status;
        bytes.append(buffer, got);
    }
}

FileSystem& defaultFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace kestrova
