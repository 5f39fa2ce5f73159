// The Kestrova desktop program.
#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    TForm1 mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
