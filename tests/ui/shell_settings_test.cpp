// The settings window: its controls, the spin buttons, applying and cancelling, Options.res
// and the history button.
#include "shell_fixture.h"

#include "ui/settings/settings_window.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

using Kind = ScriptedDialogs::Kind;

namespace {

// Sends a real left mouse click to the named button, so the window's own signal connections run
// just as they would for a user.
void click(SettingsWindow& window, const char* name) {
    QTest::mouseClick(control<QAbstractButton>(&window, name), Qt::LeftButton);
}

// One snapshot of what the settings window's controls show, with the fields in the order that
// shown fills them.
struct Shown {
    bool autosave;
    int minutes;
    bool pareto;
    bool confirmExit;
    int recentFiles;
    QList<bool> sections;
};

// The braces fill the fields in declaration order, so the control read for each position must
// match the field at that position; sections starts empty and is filled from the list afterwards.
Shown shown(SettingsWindow& window) {
    Shown values{control<QCheckBox>(&window, "CheckBox1")->isChecked(),
                 control<QSpinBox>(&window, "CurrencyEdit1")->value(),
                 control<QCheckBox>(&window, "CheckBox2")->isChecked(),
                 control<QCheckBox>(&window, "CheckBox3")->isChecked(),
                 control<QSpinBox>(&window, "CurrencyEdit2")->value(),
                 {}};
    auto* list = control<QListWidget>(&window, "CheckListBox1");
    // Each list row adds one flag, true only for Qt::Checked, so a partly checked row counts as
    // unchecked.
    for (int i = 0; i < list->count(); ++i)
        values.sections << (list->item(i)->checkState() == Qt::Checked);
    return values;
}

} // namespace

class ShellSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    // A start with no Options.res shows autosave off at 1 minute, the Pareto and exit boxes on, 3
    // recent files and all four sections, keeps Panel2 disabled while autosave is off, and writes
    // nothing.
    void withoutOptionsFileTheDefaultsAreShownAndNotWritten() {
        ShellFixture shell;
        shell.start();
        SettingsWindow& window = *shell.windows.settingsWindow;
        const Shown values = shown(window);
        QVERIFY(!values.autosave);
        QCOMPARE(values.minutes, 1);
        QVERIFY(values.pareto && values.confirmExit);
        QCOMPARE(values.recentFiles, 3);
        QCOMPARE(values.sections, (QList<bool>{true, true, true, true}));
        QVERIFY(!control<QWidget>(&window, "Panel2")->isEnabled());
        QCOMPARE(control<QTabWidget>(&window, "PageControl1")->tabText(0), QStringLiteral("Общие"));
        QCOMPARE(control<QTabWidget>(&window, "PageControl1")->tabText(1), QStringLiteral("Отчёт"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Настройка"));
        QVERIFY(control<QPushButton>(&window, "Button1")->isDefault());
        // The recent-files list already takes its capacity from the default count of 3.
        QCOMPARE(shell.main->recentFiles().capacity(), 3);
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("Options.res"))));
    }

    // Each row gives the spin box, its arrow, the value set before the click and the value
    // expected after. The minutes rows expect steps of 5 that stop at 1 and 1000: 995 rises to
    // 1000, but 996 stays at 996 because 1001 would be too high, and 6 falls to 1 while 5 stays at
    // 5. The count rows expect steps of 1 between 1 and 9.
    void spinButtonsKeepTheirLimits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const QString minutes = QStringLiteral("CurrencyEdit1");
        const QString count = QStringLiteral("CurrencyEdit2");
        QTest::newRow("minutes up at 995")
            << minutes << QStringLiteral("RxSpinButton1Up") << 995 << 1000;
        QTest::newRow("minutes up at 996")
            << minutes << QStringLiteral("RxSpinButton1Up") << 996 << 996;
        QTest::newRow("minutes down at 6")
            << minutes << QStringLiteral("RxSpinButton1Down") << 6 << 1;
        QTest::newRow("minutes down at 5")
            << minutes << QStringLiteral("RxSpinButton1Down") << 5 << 5;
        QTest::newRow("count up at 8") << count << QStringLiteral("RxSpinButton2Up") << 8 << 9;
        QTest::newRow("count up at 9") << count << QStringLiteral("RxSpinButton2Up") << 9 << 9;
        QTest::newRow("count down at 1") << count << QStringLiteral("RxSpinButton2Down") << 1 << 1;
        QTest::newRow("count down at 2") << count << QStringLiteral("RxSpinButton2Down") << 2 << 1;
    }
    void spinButtonsKeepTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(int, to);
        // A bare session and an unparented window, with no fixture, because only the controls are
        // exercised.
        Session session;
        SettingsWindow window(session, nullptr);
        auto* edit = control<QSpinBox>(&window, field);
        auto* arrow = control<QToolButton>(&window, button);
        edit->setValue(from);
        control<QCheckBox>(&window, "CheckBox1")->click(); // the minutes' panel takes clicks
        QTest::mouseClick(arrow, Qt::LeftButton);
        QCOMPARE(edit->value(), to);
    }

    // Autosave starts off, so the first click enables the minutes' panel and the second disables
    // it again.
    void panelOfTheMinutesFollowsTheAutosaveBox() {
        Session session;
        SettingsWindow window(session, nullptr);
        auto* panel = control<QWidget>(&window, "Panel2");
        click(window, "CheckBox1");
        QVERIFY(panel->isEnabled());
        click(window, "CheckBox1");
        QVERIFY(!panel->isEnabled());
    }

    // History.res holds three entries, so lowering the count to 1 must cut the list.
    void applyWritesOptionsAndPutsThemIntoEffect() {
        ShellFixture shell;
        shell.seal(shell.file(QStringLiteral("History.res")),
                   "/d/a.lyr\r\n/d/b.lyr\r\n/d/c.lyr\r\n");
        MainWindow& main = shell.start();
        SettingsWindow& window = *shell.windows.settingsWindow;
        window.show();
        // These steps turn autosave on at 5 minutes, turn the Pareto box off, set the count to 1
        // and uncheck the second section.
        click(window, "CheckBox1");
        control<QSpinBox>(&window, "CurrencyEdit1")->setValue(5);
        click(window, "CheckBox2");
        control<QSpinBox>(&window, "CurrencyEdit2")->setValue(1);
        control<QListWidget>(&window, "CheckListBox1")->item(1)->setCheckState(Qt::Unchecked);
        click(window, "Button1");
        QVERIFY(!window.isVisible());
        // The lines are the minutes (5), the flags for autosave, Pareto and exit confirmation (1,
        // 0, 1), the count (1) and one digit per section (1011).
        QCOMPARE(shell.sideText("Options.res"), std::string("5\r\n101\r\n1\r\n1011\r\n"));
        QVERIFY(main.autosaveTimer().isActive());
        // 5 minutes times 60000 ms gives 300000 ms.
        QCOMPARE(main.autosaveTimer().interval(), 300000);
        QVERIFY(!shell.session->settings.paretoFirst);
        // With a capacity of 1 only the first entry remains, and History.res is rewritten to hold
        // it.
        QCOMPARE(main.recentFiles().entries(), QStringList{QStringLiteral("/d/a.lyr")});
        QCOMPARE(shell.sideText("History.res"), std::string("/d/a.lyr\r\n"));

        // The next start reads what was applied.
        shell.main.reset();
        // A fresh session starts from the default settings, so the applied values can only come
        // back by reading and parsing Options.res, as done below.
        Session next;
        QVERIFY(next.settings == kestrova::Settings());
        kestrova::SealedRead read;
        QVERIFY(readSideFile(next, "Options.res", kestrova::SealedFileRole::Options, read).ok());
        kestrova::Settings settings;
        QVERIFY(kestrova::readOptionsText(read.text, settings).ok());
        QVERIFY(settings == shell.session->settings);
    }

    // Cancelling is checked without a file and, with a file, through the Отмена button, the Escape
    // key and the close box.
    void cancelPutsBackTheFileOrTheDefaults_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("how");
        QTest::newRow("no file, Отмена") << false << QStringLiteral("button");
        QTest::newRow("file, Отмена") << true << QStringLiteral("button");
        QTest::newRow("file, Esc") << true << QStringLiteral("escape");
        QTest::newRow("file, close box") << true << QStringLiteral("close");
    }
    void cancelPutsBackTheFileOrTheDefaults() {
        QFETCH(bool, withFile);
        QFETCH(QString, how);
        ShellFixture shell;
        if (withFile)
            shell.seal(shell.file(QStringLiteral("Options.res")), "20\r\n100\r\n2\r\n0101\r\n");
        MainWindow& main = shell.start();
        const kestrova::Settings before = shell.session->settings;
        QCOMPARE(before.autosaveMinutes, withFile ? 20 : 1);
        SettingsWindow& window = *shell.windows.settingsWindow;
        window.show();
        // The window is left on the second tab with three controls changed, so that the cancel has
        // both a page choice and values to undo.
        control<QTabWidget>(&window, "PageControl1")->setCurrentIndex(1);
        click(window, "CheckBox1");
        click(window, "CheckBox3");
        control<QSpinBox>(&window, "CurrencyEdit2")->setValue(7);
        if (how == QLatin1String("button"))
            click(window, "Button2");
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(shell.session->settings == before);
        // After cancelling, the controls show the earlier settings again, and the timer and list
        // capacity still follow those settings.
        QCOMPARE(shown(window).autosave, before.autosave);
        QCOMPARE(shown(window).confirmExit, before.confirmExit);
        QCOMPARE(shown(window).recentFiles, before.recentFiles);
        QCOMPARE(control<QTabWidget>(&window, "PageControl1")->currentIndex(), 0);
        QCOMPARE(main.autosaveTimer().isActive(), before.autosave);
        QCOMPARE(main.recentFiles().capacity(), before.recentFiles);
    }

    // Button3 empties the list and deletes History.res at once, and the later Отмена does not
    // bring either back.
    void deleteHistoryEmptiesTheListAtOnceEvenWhenCancelled() {
        ShellFixture shell;
        shell.seal(shell.file(QStringLiteral("History.res")), "/d/a.lyr\r\n");
        MainWindow& main = shell.start();
        SettingsWindow& window = *shell.windows.settingsWindow;
        window.show();
        click(window, "Button3");
        QVERIFY(main.recentFiles().isEmpty());
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("History.res"))));
        click(window, "Button2");
        QVERIFY(main.recentFiles().isEmpty());
        // With the list empty, the N15 menu's action is disabled.
        QVERIFY(!control<QMenu>(&main, "N15")->menuAction()->isEnabled());
        main.saveHistory(); // an empty list writes no History.res
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("History.res"))));
    }

    // Each row breaks one rule: minutes above 1000, a count that is not a number, five section
    // digits where there are four sections, and an empty file.
    void optionsFileThatHoldsNoSettingsIsTreatedAsDamaged_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("minutes beyond 1000") << QByteArray("1001\r\n011\r\n3\r\n1111\r\n");
        QTest::newRow("count not a number") << QByteArray("1\r\n011\r\nthree\r\n1111\r\n");
        QTest::newRow("too many sections") << QByteArray("1\r\n011\r\n3\r\n11111\r\n");
        QTest::newRow("empty") << QByteArray();
    }
    void optionsFileThatHoldsNoSettingsIsTreatedAsDamaged() {
        QFETCH(QByteArray, text);
        ShellFixture shell;
        shell.seal(shell.file(QStringLiteral("Options.res")), text.toStdString());
        // The error dialog is announced before the start so that the scripted dialogs answer it.
        // Afterwards the damaged file must be gone and the defaults must be in force.
        shell.dialogs.expect(Kind::Error);
        shell.start();
        QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Файл Options.res повреждён."));
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("Options.res"))));
        QVERIFY(shell.session->settings == kestrova::Settings());
    }
};

// The moc output is included at the end because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ShellSettingsTest)
#include "shell_settings_test.moc"
