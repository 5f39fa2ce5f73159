// The Kestrova desktop program.
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/session.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    Session session;
    Forms forms;
    createForms(session, forms);
    std::unique_ptr<TForm1> mainWindow(forms.form1);
    mainWindow->show();
    return QApplication::exec();
}
