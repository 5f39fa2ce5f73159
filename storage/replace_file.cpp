#include "storage/replace_file.h"

#include "model/codepage.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kestrova {

namespace {

constexpr unsigned scratchMode = 0600;

std::string userTemporaryFolder() {
    std::error_code error;
    const std::string name = std::filesystem::temp_directory_path(error).string();
    if (error || name.empty()) return "/tmp/";
    return name.back() == '/' ? name : name + "/";
}

// The names of open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) stand for files a
// program already holds: written straight through, never replaced.
bool isDescriptorName(const std::string& path) {
    for (const char* prefix : {"/proc/", "/dev/fd/", "/dev/stdout", "/dev/stderr"})
        if (path.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

ReplacementFile::~ReplacementFile() {
    if (committed_ || direct_ || written_.empty()) return;
    fs_.remove(written_); // while still held, so no cleaner takes it for stale
    file_.reset();
}

Status ReplacementFile::begin(const std::string& target, unsigned newFileMode) {
    target_ = fs_.resolveLinks(target);
    const auto existing = fs_.info(target);
    direct_ = existing && !existing->isDirectory &&
              (!existing->isRegular || isDescriptorName(target) || isDescriptorName(target_));
    if (direct_) {
        written_ = target;
        scratchFolder_ = userTemporaryFolder();
        return fs_.openWrite(target, file_);
    }
    scratchFolder_ = folderOf(target_);
    removeStaleIntermediates(fs_, scratchFolder_);
    const unsigned mode = existing ? existing->mode : lessUmask(newFileMode);
    return fs_.createUnique(scratchFolder_, mode, written_, file_);
}

Status ReplacementFile::commit(bool sync) {
    if (direct_) {
        committed_ = true;
        return file_->close();
    }
    if (sync) {
        if (Status status = file_->sync(); !status.ok()) return status;
    }
    // Renamed while still held, then closed.
    if (Status status = fs_.rename(written_, target_); !status.ok()) return status;
    committed_ = true;
    if (Status status = file_->close(); !status.ok()) return status;
    return sync ? fs_.syncFolder(folderOf(target_)) : Status::success();
}

ScratchFile::~ScratchFile() {
    if (!name_.empty()) fs_.remove(name_);
    file_.reset();
}

Status ScratchFile::create(const std::string& folder) {
    return fs_.createUnique(folder, lessUmask(scratchMode), name_, file_);
}

Status replaceFile(const std::string& path, std::string_view bytes, FileSystem& fs) {
    ReplacementFile replacement(fs);
    Status status = replacement.begin(path, 0666);
    if (!status.ok()) return status;
    std::size_t written = 0;
    status = replacement.file().write(bytes.data(), bytes.size(), written);
    if (status.ok() && written < bytes.size())
        status = ioFailure("Ошибка записи в файл", replacement.writtenName(), ENOSPC);
    if (!status.ok()) return status;
    return replacement.commit(true);
}

} // namespace kestrova
