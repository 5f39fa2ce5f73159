#pragma once
// What kestrova-cli reads sealed: task files and the program folder's Lexicon.res. The plain
// text goes through a private temporary folder of the system (never the program folder, which
// the command line leaves alone) and is removed at once; the folder of a run that was killed is
// removed by the next run.

#include "dictionary/dictionary.h"
#include "model/base/status.h"
#include "storage/crypt_lib.h"

#include <string>

namespace kestrova::cli {

// The installation key: from --config FILE, else where the program finds its configuration.
Status installationKey(const std::string& configPath, CryptKey& key);

// Unseals `path` under `key` into `text`. Refused when the container refuses the file.
Status readSealedFile(const CryptKey& key, const std::string& path, std::string& text);

// The dictionary of the program folder `home` (ending with '/'): Lexicon.res when it is there and
// readable, otherwise the built-in categories (nothing is written). Words sorted by weight.
Dictionary dictionaryOf(const CryptKey& key, const std::string& home);

// The program folder, ending with '/': `explicitHome`, else as the desktop program finds it
// (storage/install_layout.h). Nothing creates it: the command line only reads from it.
std::string programFolder(const std::string& explicitHome);

} // namespace kestrova::cli
