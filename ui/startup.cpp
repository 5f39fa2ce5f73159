#include "ui/startup.h"

#include "storage/sealed_text.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/program_folder.h"
#include "ui/session.h"
#include "ui/settings_window.h"
#include "ui/task_files.h"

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
    kestrova::removeTemporaryFiles(nativePath(session.programFolder), session.fileSystem());
}

// The windows' creation work on the files they own, in their order: recent files (main
// window), dictionary (dictionary editor), settings (settings window, which also cuts the
// recent files to the configured capacity).
void loadSideFiles(Session& session, Forms& forms) {
    forms.form1->LoadHistory();
    session.task.ctList = loadDictionary(session, forms.form1);
    forms.form18->FormCreate();
}

// The autosave of a run that did not end through the exit command, or the command-line file.
void openFirstTask(Session& session, Forms& forms, const QStringList& arguments) {
    TForm1& main = *forms.form1;
    const bool autosaveLeft = QFileInfo::exists(main.autosavePath());
    if (autosaveLeft && dialogs().confirm(&main, QStringLiteral("Прошлый сеанс работы был завершён "
                                                                "некорректно.\nЗагрузить файл "
                                                                "автосохранения?"))) {
        main.restoreAutosave();
        removeProgramFile(session, "~auto.lyr");
        return;
    }
    removeProgramFile(session, "~auto.lyr");
    if (arguments.isEmpty()) return;
    const QString& file = arguments.first();
    if (!QFileInfo(file).isFile()) {
        dialogs().error(&main, QStringLiteral("Файл %1 не найден").arg(file));
        return;
    }
    main.setOpenPreset(QFileInfo(file).absoluteFilePath());
    main.N8Click();
}

} // namespace

bool prepareToolkit() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new HintTimes(application));
    return installQtTranslation();
}

void startProgram(Session& session, Forms& forms, const QStringList& arguments) {
    removeTemporaryFiles(session);
    createForms(session, forms);
    forms.form1->holdAutosave(true);
    loadSideFiles(session, forms);
    openFirstTask(session, forms, arguments);
    forms.form1->holdAutosave(false);
}

void endProgram(Session& session) {
    kestrova::freeTask(session.task);
    removeTemporaryFiles(session);
}
