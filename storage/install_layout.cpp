/*
 * Derives where the program looks for its configuration and keeps its files, from the executable's
 * folder and environment values. Small helpers normalise folder strings to end with exactly one
 * '/'. installPrefix recognises an installed copy by a "bin" folder beside "share/kestrova", and
 * chooseProgramFolder combines this with the environment and write access. Nothing here keeps
 * state; results come from /proc/self/exe, the environment and file system checks.
 */
#include "storage/install_layout.h"

#include "storage/file_system.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace kestrova {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Keeps a lone "/" so the root stays root; "a//" becomes "a".
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// `path` as a folder name ending with exactly one '/'.
std::string asFolderPath(std::string_view path) {
    std::string folder(withoutTrailingSlashes(path));
    // An empty path becomes "/" here.
    if (folder != "/") folder += '/';
    return folder;
}

// The folder above `folder` ("/a/b/" gives "/a/"), and the last name in it ("b").
std::string parentFolder(std::string_view folder, std::string_view& lastName) {
    // "/a/b/" becomes "/a/b", the last slash is at index 2, giving lastName "b" and "/a/". A name
    // without a slash gives "" and leaves lastName unchanged.
    folder = withoutTrailingSlashes(folder);
    const auto slash = folder.rfind('/');
    if (slash == std::string_view::npos) return {};
    lastName = folder.substr(slash + 1);
    return std::string(folder.substr(0, slash + 1));
}

bool isFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload turns any failure into "not a folder" instead of an exception.
    return std::filesystem::is_directory(path, error);
}

} // namespace

ProgramPlace currentProgramPlace() {
    return {executableFolder(), environmentValue("KESTROVA_HOME"),
            environmentValue("XDG_DATA_HOME"), environmentValue("HOME")};
}

std::string executableFolder() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator, and a result filling the whole buffer may be cut short, so it
    // is treated as unknown.
    if (n <= 0 || std::size_t(n) >= buffer.size()) return {};
    buffer.resize(std::size_t(n));
    return folderOf(buffer);
}

std::string installPrefix(const std::string& executableFolder) {
    std::string_view lastName;
    const std::string prefix = parentFolder(executableFolder, lastName);
    // For "/usr/bin/" the prefix is "/usr/", lastName is "bin", and "/usr/share/kestrova" must be
    // a folder.
    if (prefix.empty() || lastName != "bin" || !isFolder(prefix + "share/kestrova")) return {};
    return prefix;
}

std::string prefixConfigFolder(const std::string& prefix) {
    std::string_view lastName;
    const std::string parent = parentFolder(prefix, lastName);
    // "/usr/" gives parent "/" and "/etc/kestrova/"; "/opt/k/" gives "/opt/k/etc/kestrova/".
    if (lastName == "usr" && !parent.empty()) return parent + "etc/kestrova/";
    return asFolderPath(prefix) + "etc/kestrova/";
}

std::string perUserDataFolder(const ProgramPlace& place) {
    const std::string base =
        !place.xdgDataHome.empty()
            ? place.xdgDataHome
            : asFolderPath(place.home.empty() ? "/" : place.home) + ".local/share";
    return asFolderPath(base) + "Kestrova/";
}

ProgramFolder chooseProgramFolder(const std::string& explicitHome, const ProgramPlace& place) {
    if (!explicitHome.empty()) return {ProgramFolderKind::Named, asFolderPath(explicitHome)};
    if (!place.kestrovaHome.empty())
        return {ProgramFolderKind::Named, asFolderPath(place.kestrovaHome)};
    // An installed copy never uses its own folder, even when that folder is writable.
    const bool installed = !installPrefix(place.executableFolder).empty();
    if (!installed && !place.executableFolder.empty() &&
        ::access(place.executableFolder.c_str(), W_OK) == 0)
        return {ProgramFolderKind::Executable, place.executableFolder};
    return {ProgramFolderKind::PerUser, perUserDataFolder(place)};
}

} // namespace kestrova
