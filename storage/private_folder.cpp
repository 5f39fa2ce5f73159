#include "storage/private_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

namespace {

// The private folders of the plain texts are named after the run that made them
// ("kestrova-plain-<process>-XXXXXX"), so that the folder of a run killed before it could remove
// its own is removed by the next run, once that process has ended.
constexpr std::string_view plainFolderPrefix = "kestrova-plain-";

// The process a private folder's name gives; 0 when the name is not one of ours.
pid_t processOfFolder(const std::string& name) {
    if (name.rfind(plainFolderPrefix, 0) != 0) return 0;
    const std::string rest = name.substr(plainFolderPrefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos) return 0;
    pid_t process = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9' || process > 100000000) return 0;
        process = process * 10 + (c - '0');
    }
    return process;
}

bool isRunning(pid_t process) {
    return ::kill(process, 0) == 0 || errno == EPERM;
}

// Removes the private folders of this user's runs that have ended (a folder is only this user's
// when it is a real folder of theirs, not a link to one).
void removeFoldersOfEndedRuns(const std::filesystem::path& temporary) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             temporary, std::filesystem::directory_options::skip_permission_denied, error)) {
        const pid_t process = processOfFolder(entry.path().filename().string());
        if (process <= 0 || process == ::getpid() || isRunning(process)) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        std::filesystem::remove_all(entry.path(), error);
    }
}

} // namespace

PrivateTemporaryFolder::~PrivateTemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool PrivateTemporaryFolder::create() {
    if (!path_.empty()) return true;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return false;
    removeFoldersOfEndedRuns(temporary);
    std::string pattern =
        (temporary / (std::string(plainFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    if (!::mkdtemp(pattern.data())) return false;
    path_ = pattern;
    return true;
}

} // namespace kestrova
