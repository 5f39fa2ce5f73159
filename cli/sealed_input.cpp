/*
 * Reads sealed inputs for the command line. installationKey takes the key from the installation
 * configuration. readSealedFile unseals a file into a private temporary folder and reads the plain
 * copy back. dictionaryOf builds on both to load the program folder's Lexicon.res. The key must be
 * obtained first, since every unsealing step takes it.
 */
#include "cli/sealed_input.h"

#include "storage/private_folder.h"

#include "storage/file_system.h"
#include "storage/install_config.h"
#include "storage/install_layout.h"

#include <cerrno>

namespace kestrova::cli {

Status installationKey(const std::string& configPath, CryptKey& key) {
    InstallConfig config;
    if (Status status = findInstallConfig(configPath, config); !status.ok()) return status;
    // The key is the configuration's cryptLib1 field; `key` is left untouched when no
    // configuration is found.
    key = config.cryptLib1;
    return Status::success();
}

Status readSealedFile(const CryptKey& key, const std::string& path, std::string& text) {
    PrivateTemporaryFolder folder;
    // errno is read right after the failed create, so the message carries the system's reason.
    if (!folder.create()) return ioFailure("Не удалось создать временную папку для", path, errno);
    const std::string plain = folder.file("task.txt");
    if (Status status = unsealFile(key, path, plain); !status.ok()) return status;
    return readWholeFile(defaultFileSystem(), plain, text);
}

Dictionary dictionaryOf(const CryptKey& key, const std::string& home) {
    Dictionary dictionary;
    std::string text;
    const std::string lexicon = home + "Lexicon.res";
    // The three steps short-circuit, so a missing file, a failed unsealing or an unreadable text
    // each fall back to the built-in categories, and no failure is reported.
    const bool read = defaultFileSystem().exists(lexicon) &&
                      readSealedFile(key, lexicon, text).ok() &&
                      readDictionaryText(text, dictionary).ok();
    if (!read) dictionary = builtInDictionary();
    // Sorting runs on either source, so callers get the words in the same order whichever was
    // used.
    sortDictionary(dictionary);
    return dictionary;
}

std::string programFolder(const std::string& explicitHome) {
    return chooseProgramFolder(explicitHome, currentProgramPlace()).path;
}

} // namespace kestrova::cli
