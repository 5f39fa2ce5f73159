/*
 * Reads and writes sealed texts by setting TCryptLib's Infile and Outfile and calling Unseal or
 * sealText. A read unseals into a plain "~N.tmp" copy in the program folder. If that fails with an
 * input/output failure, it tries once more in a private temporary folder, then reads the copy into
 * memory and removes it. A refusal, seen through the bad-password flag or a Refused status, is
 * resolved by role. Failures that name a plain copy are retold as failures to open the sealed
 * file, and removeTemporaryFiles sweeps up leftover copies and intermediates.
 */
#include "storage/sealed_text.h"

#include "model/base/codepage.h"
#include "model/base/text.h"
#include "storage/private_folder.h"

namespace kestrova {

std::string refusalMessage(SealedFileRole role) {
    switch (role) {
    case SealedFileRole::Task:
        return cp("Файл повреждён");
    case SealedFileRole::Lexicon:
        return cp("Файл Lexicon.res повреждён,\rБудет восстановлен исходный вариант.");
    case SealedFileRole::LexiconBlockOperation:
        return {};
    case SealedFileRole::Options:
        return cp("Файл Options.res повреждён.");
    case SealedFileRole::History:
        return cp("Файл History.res повреждён.");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

namespace {

// A folder name ending with '/' ("" stays the current folder).
std::string asFolder(const std::string& folder) {
    // An empty folder stays empty, so built names are relative to the current folder.
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

} // namespace

std::string temporaryFileName(const std::string& folder, FileSystem& fs) {
    const std::string programFolder = asFolder(folder);
    // Probes upward from 1: with "~1.tmp" and "~2.tmp" present, the result is "~3.tmp".
    for (long long n = 1;; ++n) {
        std::string name = programFolder + "~" + integerText(n) + ".tmp";
        if (!fs.exists(name)) return name;
    }
}

namespace {

// Sets the container's flag and restores it when the scope ends.
class SyncOutputOff {
  public:
    // The destructor restores the saved flag even when Unseal leaves the scope early.
    explicit SyncOutputOff(TCryptLib& lib) : lib_(lib), saved_(lib.syncOutput) {
        lib.syncOutput = false;
    }
    ~SyncOutputOff() { lib_.syncOutput = saved_; }

  private:
    TCryptLib& lib_;
    bool saved_;
};

// Unseals `path` into the throw-away plain copy `temporary`.
Status unsealInto(TCryptLib& lib, const std::string& path, const std::string& temporary) {
    SyncOutputOff throwAwayCopy(lib); // the copy is deleted right after reading
    lib.Infile = path;
    lib.Outfile = temporary;
    return lib.Unseal();
}

// A failure of the plain copy told as a failure to open `path`, the file being read.
Status copyFailure(const Status& status, const std::string& path, const std::string& temporary) {
    // Only input/output failures whose message names the copy are retold; a failure naming the
    // sealed file itself passes through unchanged.
    if (status.kind != StatusKind::Io ||
        status.message.find(pathForMessage(temporary)) == std::string::npos)
        return status;
    return Status::failure(StatusKind::Io, cp("Не удалось открыть файл ") + pathForMessage(path) +
                                               ": " + reasonOf(status, temporary));
}

// Unseals `path` into "~N.tmp" of the program folder or, when that folder cannot take the
// copy (full, read-only), into `spare`; `temporary` names the copy tried last. A copy that
// could be made nowhere answers the program folder's failure.
Status unsealToCopy(TCryptLib& lib, const std::string& programFolder, const std::string& path,
                    PrivateTemporaryFolder& spare, std::string& temporary) {
    FileSystem& fs = lib.fileSystem();
    temporary = temporaryFileName(programFolder, fs);
    const std::string first = temporary;
    const Status status = unsealInto(lib, path, temporary);
    // The fallback is tried only for an input/output failure and only if the private folder can be
    // made; otherwise the first result, success included, goes out through copyFailure.
    if (status.kind != StatusKind::Io || !spare.create()) return copyFailure(status, path, first);
    // The partial first copy is removed here, so the caller only has to remove the copy tried
    // last.
    ignoreFailure(fs.remove(temporary), "stale copies go at the next start");
    // The private folder is new for this call, so "~1.tmp" needs no probing.
    temporary = spare.file("~1.tmp");
    const Status elsewhere = unsealInto(lib, path, temporary);
    // If the retry also fails on input/output, the program folder's failure is reported; success
    // or a refusal from the retry is returned as it is.
    return elsewhere.kind == StatusKind::Io ? copyFailure(status, path, first) : elsewhere;
}

} // namespace

Status readSealedText(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                      const std::string& path, SealedFileRole role, SealedRead& result) {
    result = SealedRead{};
    FileSystem& fs = lib.fileSystem();
    if (!fs.exists(path)) return Status::success();

    // Lives until the function returns; its destructor removes the private folder with any copy
    // still in it.
    PrivateTemporaryFolder spare;
    std::string temporary;
    Status status = unsealToCopy(lib, programFolder, path, spare, temporary);
    const bool refused = badPassword || status.kind == StatusKind::Refused;
    // Reset on every read past the existence check, so one file's bad password does not carry over
    // to the next read.
    badPassword = false;
    if (refused) {
        result.outcome = SealedRead::Outcome::Refused;
        result.message = refusalMessage(role);
        ignoreFailure(fs.remove(temporary), "stale copies go at the next start");
        // A task file is left in place and the read counts as a success; every other role deletes
        // the sealed file and returns the status of that removal.
        return role == SealedFileRole::Task ? Status::success() : fs.remove(path);
    }
    if (!status.ok()) {
        ignoreFailure(fs.remove(temporary), "stale copies go at the next start");
        return status;
    }
    status = readWholeFile(fs, temporary, result.text);
    // The copy is removed whether or not the read succeeded.
    const Status removed = fs.remove(temporary);
    if (!status.ok()) {
        result.text.clear();
        return copyFailure(status, path, temporary);
    }
    result.outcome = SealedRead::Outcome::Read;
    // The text is already taken; a failure to remove the copy is still returned alongside Read.
    return removed;
}

Status writeSealedText(TCryptLib& lib, const std::string& path, std::string_view text) {
    lib.Infile = path;
    lib.Outfile = path;
    return lib.sealText(text);
}

namespace {

bool isTemporaryName(const std::string& name) {
    const std::string suffix = ".tmp";
    // Needs '~' plus at least ".tmp", so "~.tmp" itself matches, and so does "~x.tmp" for any x.
    return name.size() >= 1 + suffix.size() && name.front() == '~' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

Status removeTemporaryFiles(const std::string& folder, FileSystem& fs) {
    const std::string programFolder = asFolder(folder);
    removeStaleIntermediates(fs, programFolder);
    std::vector<FolderEntry> entries;
    Status status = fs.listFolder(programFolder, entries);
    if (!status.ok()) return status;
    Status first;
    for (const auto& entry : entries) {
        // Folders are skipped even when their names match.
        if (entry.isDirectory || !isTemporaryName(entry.name)) continue;
        Status removed = fs.remove(programFolder + entry.name);
        // Only the first failed removal is kept; later ones do not replace it.
        if (first.ok() && !removed.ok()) first = removed;
    }
    return first;
}

} // namespace kestrova
