#include "ui/startup.h"

#include "storage/sealed_text.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/program_folder.h"
#include "ui/session.h"
#include "ui/settings_window.h"
#include "ui/task_files.h"

#include <QFileInfo>

namespace {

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
