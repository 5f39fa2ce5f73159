#pragma once
// The installation configuration `kestrova.conf` (INI): the key of every file the program
// writes and reads ([CryptLib1]) and the container's own defaults ([TCryptLib]), each with
// Password, AddKey and MultKey. The values live only there, never in the program. A missing
// file, a missing value or a value out of range is an error (Status kind Invalid or Io) whose
// message names the file and what is wrong.

#include "model/base/status.h"
#include "storage/crypt_lib.h"
#include "storage/file_system.h"
#include "storage/install_layout.h"

#include <string>
#include <vector>

namespace kestrova {

struct InstallConfig {
    CryptKey cryptLib1;         // [CryptLib1]: password of at most 12 characters
    CryptKey componentDefaults; // [TCryptLib]: password of six decimal digits
    std::string path;           // the file the values came from
};

inline constexpr const char* installConfigName = "kestrova.conf";

// Reads and checks one configuration file.
Status loadInstallConfig(const std::string& path, InstallConfig& config,
                         FileSystem& fs = defaultFileSystem());

// Where the configuration is looked for, in order: `explicitPath` alone when it is not empty;
// otherwise beside the program in `binaryFolder` (the running program's by default), then,
// for an installed copy, in its prefix's configuration folder, then in /etc/kestrova/. So a
// package unpacked anywhere finds the key it carries.
std::vector<std::string>
installConfigCandidates(const std::string& explicitPath,
                        const std::string& binaryFolder = executableFolder());

// Loads the first candidate that exists; an error naming every place looked at when none does.
Status findInstallConfig(const std::string& explicitPath, InstallConfig& config,
                         FileSystem& fs = defaultFileSystem());

} // namespace kestrova
