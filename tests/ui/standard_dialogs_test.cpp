// Qt's standard dialogs as the program sets the toolkit up: they speak Russian; hints
// disappear after three seconds.
#include "ui/startup.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QtTest>

class StandardDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(prepareToolkit()); }

    void qtSpeaksRussianAfterStartUp() {
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
                 QStringLiteral("&Имя файла:"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Перейти к:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
    }

    void hintsDisappearAfterThreeSeconds() {
        QLabel label(QStringLiteral("Альфа"));
        label.setToolTip(QStringLiteral("Альфа Про 14"));
        QLabel ownTime(QStringLiteral("Бета"));
        ownTime.setToolTipDuration(500);
        label.show();
        ownTime.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(label.toolTipDuration(), hintHidePause);
        QCOMPARE(ownTime.toolTipDuration(), 500);

        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&label, &hover);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Альфа Про 14"));
        // Qt's own time for a text this short would be ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 6000);
    }
};

QTEST_MAIN(StandardDialogsTest)
#include "standard_dialogs_test.moc"
