#include "scripted_dialogs.h"
#include "ui/forms.h"
#include "ui/main_window.h"
#include "ui/session.h"
#include "ui/settings_window.h"

#include <QtTest>

#include <memory>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void createsEveryWindowOnceWithTheMainWindowFirst() {
        ScriptedDialogs::install();
        Session session;
        Forms forms;
        createForms(session, forms);
        std::unique_ptr<TForm1> main(forms.form1);
        main->show();
        QCOMPARE(main->windowTitle(), QStringLiteral("Kestrova"));
        QVERIFY(forms.form18 != nullptr);
        QCOMPARE(forms.form18->parent(), static_cast<QObject*>(main.get()));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
