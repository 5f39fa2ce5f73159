/*
 * Sets the session up in order: program folder, then installation configuration, then the
 * container with the configuration's key. Each failing step records setupStatus and returns, so
 * cryptLib() stays null. Only a container whose key was accepted gets the hook that raises
 * badPassword.
 */
#include "ui/session/session.h"

#include "model/base/codepage.h"
#include "storage/crypt_lib.h"
#include "storage/file_system.h"
#include "storage/install_config.h"
#include "ui/session/program_folder.h"

#include <QFile>
#include <QLocale>

namespace {

char regionalDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    // A locale point that is longer than one character or not ASCII cannot fit in a char, so it
    // falls back to '.'. A comma locale gives ','.
    return point.size() == 1 && point.at(0).unicode() < 128
               ? static_cast<char>(point.at(0).unicode())
               : '.';
}

} // namespace

Session::Session() : Session(kestrova::defaultFileSystem()) {}

Session::Session(kestrova::FileSystem& fileSystem)
    : decimalSeparator(regionalDecimalSeparator()), fileSystem_(fileSystem) {
    programFolder = resolveProgramFolder();
    if (programFolder.isEmpty()) {
        setupStatus = kestrova::Status::failure(
            kestrova::StatusKind::Io, kestrova::cp("Нет доступной папки для файлов программы"));
        return;
    }
    kestrova::InstallConfig config;
    setupStatus = kestrova::findInstallConfig({}, config);
    if (!setupStatus.ok()) return;
    configFile = QFile::decodeName(config.path.c_str());
    cryptLib_ = std::make_unique<kestrova::TCryptLib>(config.componentDefaults, fileSystem_);
    setupStatus = cryptLib_->setKey(config.cryptLib1);
    if (!setupStatus.ok()) {
        // A container whose key was refused is dropped, so every caller's null check sees the
        // failure.
        cryptLib_.reset();
        return;
    }
    // The hook captures this; the session owns the container, so it never outlives the session.
    cryptLib_->OnBadPassword = [this](kestrova::TCryptLib&) { badPassword = true; };
}

Session::~Session() = default;

std::string Session::programFile(const char* name) const {
    return nativePath(programFolder) + name;
}
