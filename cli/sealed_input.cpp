#include "cli/sealed_input.h"

#include "storage/file_system.h"
#include "storage/install_config.h"
#include "storage/install_layout.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kestrova::cli {

namespace {

// A folder of the system's temporary area that only this user can enter, removed with its
// contents when it goes out of scope.
class PrivateFolder {
  public:
    PrivateFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "kestrova-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

} // namespace

Status installationKey(const std::string& configPath, CryptKey& key) {
    InstallConfig config;
    if (Status status = findInstallConfig(configPath, config); !status.ok()) return status;
    key = config.cryptLib1;
    return Status::success();
}

Status readSealedFile(const CryptKey& key, const std::string& path, std::string& text) {
    const PrivateFolder folder;
    if (!folder.ok()) return ioFailure("Не удалось создать временную папку для", path, errno);
    const std::string plain = folder.file("task.txt");
    if (Status status = unsealFile(key, path, plain); !status.ok()) return status;
    return readWholeFile(defaultFileSystem(), plain, text);
}

Dictionary dictionaryOf(const CryptKey& key, const std::string& home) {
    Dictionary dictionary;
    std::string text;
    const std::string lexicon = home + "Lexicon.res";
    const bool read = defaultFileSystem().exists(lexicon) &&
                      readSealedFile(key, lexicon, text).ok() &&
                      readDictionaryText(text, dictionary).ok();
    if (!read) dictionary = builtInDictionary();
    sortDictionary(dictionary);
    return dictionary;
}

std::string programFolder(const std::string& explicitHome) {
    return chooseProgramFolder(explicitHome, currentProgramPlace()).path;
}

} // namespace kestrova::cli
