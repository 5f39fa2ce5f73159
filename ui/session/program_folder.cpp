/*
 * Turns the core's choice of program folder into a usable Qt path, converts paths to the file
 * layer's bytes, and holds the folder's lock file. A per-user choice uses Qt's writable app-data
 * location; any other choice decodes the core's path from system bytes. Either way the folder is
 * created and made absolute with a trailing '/'.
 */
#include "ui/session/program_folder.h"

#include "storage/install_layout.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <string>

namespace {

// `folder` made to exist, as an absolute path ending with '/'; empty when it cannot be made.
QString usableFolder(const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    QString path = QDir(folder).absolutePath();
    // The trailing '/' lets callers append a file name directly, as programFile and the lock file
    // do.
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

} // namespace

QString resolveProgramFolder() {
    const kestrova::ProgramFolder folder =
        kestrova::chooseProgramFolder({}, kestrova::currentProgramPlace());
    if (folder.kind == kestrova::ProgramFolderKind::PerUser)
        return usableFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return usableFolder(QFile::decodeName(folder.path.c_str()));
}

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

ProgramFolderLock::ProgramFolderLock(const QString& folder)
    : lock_(std::make_unique<QLockFile>(folder + QStringLiteral("kestrova.lock"))) {
    // tryLock(0) does not wait. Only LockFailedError, a lock held by another live process, counts
    // as held; permission or other errors leave the folder unheld.
    heldByAnother_ = !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
}

ProgramFolderLock::~ProgramFolderLock() = default;
