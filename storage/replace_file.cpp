/*
 * Implements the write rule. ReplacementFile::begin either writes straight into an existing target
 * that is not regular or has a descriptor name, or creates a uniquely named intermediate file in
 * the resolved target's folder; commit then syncs, renames the intermediate over the resolved
 * target and closes it. Every file an operation creates is wrapped so that messages naming its
 * internal unique name name the caller's file instead. ScratchFile uses the same wrapping for
 * owner-only files removed at destruction, and replaceFile chains begin, one write and
 * commit(true).
 */
#include "storage/replace_file.h"

#include "model/base/codepage.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kestrova {

namespace {

constexpr unsigned scratchMode = 0600;

// Falls back to "/tmp/" when no temporary folder can be found or its name is empty; the result
// always ends with '/' so a file name can be appended directly.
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

// `status` with the operation's own file `internal` named as `shown`, the file the user asked
// for; the unique name occurs nowhere else in a message.
Status shownAs(Status status, const std::string& internal, const std::string& shown) {
    if (status.ok() || internal.empty()) return status;
    const std::string from = pathForMessage(internal);
    const std::string to = pathForMessage(shown);
    // The search resumes after the inserted text, so a shown name that contains the internal one
    // is not rewritten again: internal "a", shown "ab" turns "a a" into "ab ab".
    for (auto at = status.message.find(from); at != std::string::npos;
         at = status.message.find(from, at + to.size()))
        status.message.replace(at, from.size(), to);
    return status;
}

// An operation's own file whose failures name the file the user asked for.
class ShownAsFile final : public WritableFile {
  public:
    ShownAsFile(std::unique_ptr<WritableFile> inner, std::string internal, std::string shown)
        : inner_(std::move(inner)), internal_(std::move(internal)), shown_(std::move(shown)) {}
    Status write(const void* data, std::size_t count, std::size_t& written) override {
        return shown(inner_->write(data, count, written));
    }
    Status sync() override { return shown(inner_->sync()); }
    Status close() override { return shown(inner_->close()); }

  private:
    Status shown(Status status) const { return shownAs(std::move(status), internal_, shown_); }

    std::unique_ptr<WritableFile> inner_;
    std::string internal_;
    std::string shown_;
};

// Creates a unique file in `folder` whose failures name `shown`.
Status createShownAs(FileSystem& fs, const std::string& folder, unsigned mode,
                     const std::string& shown, std::string& name,
                     std::unique_ptr<WritableFile>& file) {
    std::unique_ptr<WritableFile> inner;
    // `name` is filled by createUnique, so its failure is rewritten too; the wrapper is built only
    // on success.
    Status status = shownAs(fs.createUnique(folder, mode, name, inner), name, shown);
    if (status.ok()) file = std::make_unique<ShownAsFile>(std::move(inner), name, shown);
    return status;
}

} // namespace

ReplacementFile::~ReplacementFile() {
    // Nothing is removed after a successful commit (the intermediate already has the target's
    // name), for a direct target (that is the target itself), or when begin created no file.
    if (committed_ || direct_ || written_.empty()) return;
    // While still held, so no cleaner takes it for stale.
    ignoreFailure(fs_.remove(written_), "the next write there removes a stale one");
    file_.reset();
}

Status ReplacementFile::begin(const std::string& target, unsigned newFileMode) {
    shown_ = target;
    target_ = fs_.resolveLinks(target);
    const auto existing = fs_.info(target);
    // Both the given and the resolved names are tested, so a descriptor name counts whether it is
    // given directly or reached through a link.
    direct_ = existing && !existing->isDirectory &&
              (!existing->isRegular || isDescriptorName(target) || isDescriptorName(target_));
    if (direct_) {
        written_ = target;
        // A direct target's folder is not written to, so scratch files go to the user's temporary
        // folder.
        scratchFolder_ = userTemporaryFolder();
        return fs_.openWrite(target, file_);
    }
    scratchFolder_ = folderOf(target_);
    // Stale intermediates are cleared before this run's own file is created, so it cannot be among
    // them.
    removeStaleIntermediates(fs_, scratchFolder_);
    // The intermediate takes the existing target's mode, so the rename keeps its permission bits;
    // a new target with 0666 and umask 022 gets 0644.
    const unsigned mode = existing ? existing->mode : lessUmask(newFileMode);
    return createShownAs(fs_, scratchFolder_, mode, shown_, written_, file_);
}

Status ReplacementFile::commit(bool sync) {
    if (direct_) {
        // Set before closing, so the destructor leaves the target alone even if the close fails.
        committed_ = true;
        return file_->close();
    }
    // Syncing before the rename means the target name never leads to bytes that are not yet on the
    // device.
    if (sync) {
        if (Status status = file_->sync(); !status.ok()) return status;
    }
    // Renamed while still held, then closed.
    if (Status status = fs_.rename(written_, target_); !status.ok())
        return shownAs(status, written_, shown_);
    // From here on the intermediate is the target, so a failed close must not make the destructor
    // remove it.
    committed_ = true;
    if (Status status = file_->close(); !status.ok()) return status;
    // Syncing the folder makes the rename itself reach the device.
    return sync ? fs_.syncFolder(folderOf(target_)) : Status::success();
}

ScratchFile::~ScratchFile() {
    if (!name_.empty()) ignoreFailure(fs_.remove(name_), "stale copies go at the next start");
    file_.reset();
}

Status ScratchFile::create(const std::string& folder, const std::string& shownAs) {
    shown_ = shownAs;
    // Owner-only: 0600 less the umask.
    return createShownAs(fs_, folder, lessUmask(scratchMode), shown_, name_, file_);
}

Status ScratchFile::openRead(std::unique_ptr<ReadableFile>& file) {
    return shownAs(fs_.openRead(name_, file), name_, shown_);
}

Status replaceFile(const std::string& path, std::string_view bytes, FileSystem& fs) {
    ReplacementFile replacement(fs);
    Status status = replacement.begin(path, 0666);
    if (!status.ok()) return status;
    std::size_t written = 0;
    status = replacement.file().write(bytes.data(), bytes.size(), written);
    // A short write that reports no error is told as a full device, naming the path the caller
    // gave.
    if (status.ok() && written < bytes.size())
        status = ioFailure("Ошибка записи в файл", path, ENOSPC);
    // Returning early leaves the intermediate to the ReplacementFile destructor, which removes it.
    if (!status.ok()) return status;
    return replacement.commit(true);
}

} // namespace kestrova
