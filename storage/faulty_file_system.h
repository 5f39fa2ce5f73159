/*
 * Wraps another FileSystem and makes chosen operations fail. Every writable file it hands out is
 * wrapped in File, which charges its writes against one byte budget shared by all files of this
 * object. Renames, folder syncs and file syncs fail with a set error number. Reads, listings and
 * the other calls go straight through to the wrapped file system. The settings are read on every
 * call, so they also apply to files that are already open, and the counters let a test see how
 * many renames and syncs were attempted, failed ones included.
 */
#pragma once
// A FileSystem for tests that fails on purpose: writes that stop after a budget of bytes (a
// full disk or an I/O error), renames or syncs that fail. Everything else goes to the real
// file system underneath. Not thread-safe; header-only so that only tests compile it.

#include "storage/file_system.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace kestrova {

class FaultyFileSystem final : public FileSystem {
  public:
    // The wrapped file system is held by reference and must outlive this object; by default it is
    // the process-wide POSIX one.
    explicit FaultyFileSystem(FileSystem& real = defaultFileSystem()) : real_(real) {}

    // From now on, writes take `bytes` more bytes in all; the write that reaches the limit
    // puts what fits and then fails with `error`, or with error 0 reports the shorter count
    // as a full device does.
    void failWritesAfter(std::uint64_t bytes, int error = ENOSPC) {
        writeBudget_ = bytes;
        writeError_ = error;
    }
    void failRenames(int error = EIO) { renameError_ = error; }
    void failSyncs(int error = EIO) { syncError_ = error; }
    // The write error number and both counters are kept as they are; only the budget and the
    // rename and sync failures are cleared.
    void heal() {
        writeBudget_ = unlimited;
        renameError_ = syncError_ = 0;
    }
    int renames() const { return renames_; }
    // Counts both syncFolder calls and File::sync calls, whether or not they were made to fail.
    int syncs() const { return syncs_; }

    Status openRead(const std::string& path, std::unique_ptr<ReadableFile>& file) override {
        return real_.openRead(path, file);
    }
    Status create(const std::string& path, unsigned mode,
                  std::unique_ptr<WritableFile>& file) override {
        std::unique_ptr<WritableFile> inner;
        Status status = real_.create(path, mode, inner);
        // Only a successful creation is wrapped; on failure `file` is left as it was.
        if (status.ok()) file = std::make_unique<File>(*this, std::move(inner), path);
        return status;
    }
    Status createUnique(const std::string& folder, unsigned mode, std::string& path,
                        std::unique_ptr<WritableFile>& file) override {
        std::unique_ptr<WritableFile> inner;
        Status status = real_.createUnique(folder, mode, path, inner);
        if (status.ok()) file = std::make_unique<File>(*this, std::move(inner), path);
        return status;
    }
    Status openWrite(const std::string& path, std::unique_ptr<WritableFile>& file) override {
        std::unique_ptr<WritableFile> inner;
        Status status = real_.openWrite(path, inner);
        if (status.ok()) file = std::make_unique<File>(*this, std::move(inner), path);
        return status;
    }
    std::string resolveLinks(const std::string& path) override { return real_.resolveLinks(path); }
    bool removeIfUnused(const std::string& path) override { return real_.removeIfUnused(path); }
    Status rename(const std::string& from, const std::string& to) override {
        ++renames_;
        if (renameError_ != 0) return ioFailure("Не удалось заменить файл", to, renameError_);
        return real_.rename(from, to);
    }
    Status remove(const std::string& path) override { return real_.remove(path); }
    Status syncFolder(const std::string& folder) override {
        ++syncs_;
        if (syncError_ != 0) return ioFailure("Ошибка записи в папку", folder, syncError_);
        return real_.syncFolder(folder);
    }
    Status listFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
        return real_.listFolder(folder, entries);
    }
    std::optional<FileInfo> info(const std::string& path) override { return real_.info(path); }
    bool sameFile(const std::string& a, const std::string& b) override {
        return real_.sameFile(a, b);
    }

  private:
    static constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

    class File final : public WritableFile {
      public:
        File(FaultyFileSystem& owner, std::unique_ptr<WritableFile> inner, std::string path)
            : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}
        // Example: with a budget of 10 bytes, a 25-byte write passes 10 bytes on and the budget
        // falls by the count actually written, to 0. Because 10 is not 25, it then fails with
        // writeError_, or with error 0 succeeds with written = 10. Every later write passes 0
        // bytes.
        Status write(const void* data, std::size_t count, std::size_t& written) override {
            const std::size_t allowed =
                std::size_t(std::min<std::uint64_t>(count, owner_.writeBudget_));
            Status status = inner_->write(data, allowed, written);
            // The unlimited value is never decremented, so an unlimited budget stays unlimited.
            if (owner_.writeBudget_ != unlimited) owner_.writeBudget_ -= written;
            // A failure from the inner file is returned as it is. A write that fits wholly in the
            // budget succeeds even if it uses the budget up exactly.
            if (!status.ok() || allowed == count) return status;
            if (owner_.writeError_ == 0) return Status::success();
            return ioFailure("Ошибка записи в файл", path_, owner_.writeError_);
        }
        Status sync() override {
            ++owner_.syncs_;
            if (owner_.syncError_ != 0)
                return ioFailure("Ошибка записи в файл", path_, owner_.syncError_);
            return inner_->sync();
        }
        Status close() override { return inner_->close(); }

      private:
        FaultyFileSystem& owner_;
        std::unique_ptr<WritableFile> inner_;
        std::string path_;
    };

    FileSystem& real_;
    std::uint64_t writeBudget_ = unlimited;
    int writeError_ = ENOSPC;
    int renameError_ = 0;
    int syncError_ = 0;
    int renames_ = 0;
    int syncs_ = 0;
};

} // namespace kestrova
