// The Kestrova desktop program.
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/session.h"
#include "ui/startup.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    Session session;
    // Setup failure is reported with no owner window, since none exists yet, and the program exits
    // with 1 before any form is built.
    if (!session.setupStatus.ok()) {
        dialogs().error(nullptr, messageText(session.setupStatus.message));
        return 1;
    }
    Forms forms;
    startProgram(session, forms, QApplication::arguments().mid(1));
    // The unique_ptr owns the main window, so it is destroyed when main returns, after endProgram
    // has run.
    std::unique_ptr<TForm1> mainWindow(forms.form1);
    mainWindow->showMaximized();
    const int result = QApplication::exec();
    endProgram(session);
    return result;
}
