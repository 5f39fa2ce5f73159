// Every control a screen reader can reach in a window has a name to say: a field, a list, a
// table or a slider after the label beside it, a table after its window.

#include "shell_fixture.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

namespace {

bool takesInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

// The controls of `window` a screen reader would announce without a name.
QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!takesInput(control) || control->focusPolicy() == Qt::NoFocus) continue;
        // The field inside a spin box or a combo box speaks through its owner.
        if (qobject_cast<QComboBox*>(control->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(control->parentWidget()))
            continue;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
        if (!spoken || spoken->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << window->objectName() + QLatin1Char('/') + control->objectName() +
                           QStringLiteral(" (") +
                           QString::fromLatin1(control->metaObject()->className()) +
                           QLatin1Char(')');
    }
    return unnamed;
}

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void everyControlOfEveryWindowHasAName() {
        ShellFixture f;
        MainWindow& main = f.createWindows();
        f.openExample(QStringLiteral("laptop.lyr"));
        QStringList unnamed;
        for (QDialog* window : main.findChildren<QDialog*>()) {
            window->show(); // names are given as a window is shown
            QCoreApplication::processEvents();
            unnamed << unnamedControls(window);
            if (window->windowTitle().isEmpty())
                QVERIFY2(!window->accessibleName().isEmpty(), qPrintable(window->objectName()));
            window->hide();
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
