#pragma once
// The shell tests' fixture: a program folder of its own (KESTROVA_HOME in a temporary folder),
// the session and the eighteen windows, and sealed task files to open.

#include "model/base/codepage.h"
#include "scripted_dialogs.h"
#include "storage/file_system.h"
#include "storage/sealed_text.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/app/startup.h"
#include "ui/common/qt_text.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"
#include "ui/session/task_files.h"
#include "window_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class ShellFixture {
  public:
    explicit ShellFixture(kestrova::FileSystem& fileSystem = kestrova::defaultFileSystem())
        : dialogs(ScriptedDialogs::install()) {
        qputenv("KESTROVA_HOME", home.path().toUtf8());
        session = std::make_unique<Session>(fileSystem);
    }

    // The windows as the program creates them, without the start-up's file work.
    MainWindow& createWindows() {
        createProgramWindows(*session, windows);
        main.reset(windows.mainWindow);
        return *main;
    }
    // The whole start-up with this command line.
    MainWindow& start(const QStringList& arguments = {}) {
        startProgram(*session, windows, arguments);
        main.reset(windows.mainWindow);
        return *main;
    }

    // A file of the program folder.
    QString file(const QString& name) const { return session->programFolder + name; }

    // Seals a plain Windows-1251 text under `path` with the installation key.
    void seal(const QString& path, const std::string& text) const {
        QVERIFY(kestrova::writeSealedText(*session->cryptLib(), nativePath(path), text).ok());
    }
    // The example task's text, sealed under `path`.
    void sealExample(const QString& path) const { seal(path, exampleText()); }
    // Opens `path` through the open command, as a recent-files entry does.
    void open(const QString& path) { main->openTask(path); }
    // Seals the example task as `name` in the program folder and opens it; gives its path.
    QString openExample(const QString& name) {
        const QString path = file(name);
        sealExample(path);
        open(path);
        return path;
    }
    static std::string exampleText() {
        QFile example(QStringLiteral(KESTROVA_SOURCE_DIR "/examples/laptop.txt"));
        if (!example.open(QIODevice::ReadOnly)) return {};
        return example.readAll().toStdString();
    }

    // The plain text of a sealed side file ("" when missing or refused).
    std::string sideText(const char* name) {
        kestrova::SealedRead read;
        const auto status = readSideFile(*session, name, kestrova::SealedFileRole::Task, read);
        return status.ok() ? read.text : std::string();
    }

    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray readBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir home;
    ScriptedDialogs& dialogs;
    std::unique_ptr<Session> session;
    ProgramWindows windows;
    std::unique_ptr<MainWindow> main; // deleted first: the windows know the session
};
