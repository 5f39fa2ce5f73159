#include "ui/app/startup.h"

#include "storage/sealed_text.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/common/dialogs.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"
#include "ui/session/task_files.h"
#include "ui/settings/settings_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

namespace {

// Gives every widget, as it is polished before it first shows, the hint time of the program
// unless it has a time of its own.
class HintTimes : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTipDuration() < 0) widget->setToolTipDuration(hintHidePause);
        }
        return false;
    }
};

bool installQtTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath()}) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

void removeTemporaryFiles(Session& session) {
    kestrova::ignoreFailure(
        kestrova::removeTemporaryFiles(nativePath(session.programFolder), session.fileSystem()),
        "a copy that stays is removed at the next start");
}

// The windows' creation work on the files they own, in their order: recent files (main
// window), dictionary (dictionary editor), settings (settings window, which also cuts the
// recent files to the configured capacity).
void loadSideFiles(Session& session, ProgramWindows& windows) {
    windows.mainWindow->loadHistory();
    session.task.ctList = loadDictionary(session, windows.mainWindow);
    windows.settingsWindow->loadSettings();
}

// The autosave of a run that did not end through the exit command, or the command-line file.
// A restored autosave is removed once its task is in memory; one that could not be restored
// (its failure has been shown) stays for the next start.
void openFirstTask(Session& session, ProgramWindows& windows, const QStringList& arguments) {
    MainWindow& main = *windows.mainWindow;
    const bool autosaveLeft = QFileInfo::exists(main.autosavePath());
    if (autosaveLeft && dialogs().confirm(&main, QStringLiteral("Прошлый сеанс работы был завершён "
                                                                "некорректно.\nЗагрузить файл "
                                                                "автосохранения?"))) {
        if (main.restoreAutosave())
            kestrova::ignoreFailure(removeProgramFile(session, "~auto.lyr"),
                                    "a stale autosave is offered at the next start");
        return;
    }
    kestrova::ignoreFailure(removeProgramFile(session, "~auto.lyr"),
                            "a stale autosave is offered at the next start");
    if (arguments.isEmpty()) return;
    const QString& file = arguments.first();
    if (!QFileInfo(file).isFile()) {
        dialogs().error(&main, QStringLiteral("Файл %1 не найден").arg(file));
        return;
    }
    main.openTask(QFileInfo(file).absoluteFilePath());
}

} // namespace

bool prepareToolkit() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new HintTimes(application));
    return installQtTranslation();
}

void startProgram(Session& session, ProgramWindows& windows, const QStringList& arguments) {
    removeTemporaryFiles(session);
    createProgramWindows(session, windows);
    windows.mainWindow->holdAutosave(true);
    loadSideFiles(session, windows);
    openFirstTask(session, windows, arguments);
    windows.mainWindow->holdAutosave(false);
}

void endProgram(Session& session) {
    kestrova::freeTask(session.task);
    removeTemporaryFiles(session);
}
