#include "ui/session/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <string>

namespace {

// `folder` made to exist, as an absolute path ending with '/'; empty when it cannot be made.
QString usableFolder(const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

} // namespace

QString resolveProgramFolder() {
    const QString home = qEnvironmentVariable("KESTROVA_HOME");
    if (!home.isEmpty()) return usableFolder(home);
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (!executableFolder.isEmpty() && QFileInfo(executableFolder).isWritable())
        return usableFolder(executableFolder);
    return usableFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
