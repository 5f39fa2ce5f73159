#include "ui/main_window.h"

#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsItsCaption() {
        TForm1 window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrova"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
