#pragma once
// Writing a plain file (an exported table) the crash-safe way: the new bytes go to a file beside
// the target, reach the device, and then take the target's name in one step. Whatever happens
// during the write, the target holds either its old content or the whole new one.
#include "model/status.h"
#include "storage/file_system.h"

#include <string>
#include <string_view>

namespace kestrova {

// Replaces (or creates) `path` with `bytes`. On failure the old file stays as it was and no
// intermediate file remains.
Status replaceFile(const std::string& path, std::string_view bytes,
                   FileSystem& fs = defaultFileSystem());

} // namespace kestrova
