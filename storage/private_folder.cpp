#include "storage/private_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kestrova {

PrivateTemporaryFolder::~PrivateTemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool PrivateTemporaryFolder::create() {
    if (!path_.empty()) return true;
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "kestrova-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) return false;
    path_ = pattern;
    return true;
}

} // namespace kestrova
