// The main window: its menus, the session commands (New, Save, Save As, Open, the recent
// files, the autosave) and the exit.
#include "held_writes.h"
#include "shell_fixture.h"

#include "settings/settings.h"
#include "storage/faulty_file_system.h"
#include "storage/task_text.h"
#include "ui/common/icon_cache.h"
#include "ui/editors/alternatives_editor.h"
#include "ui/settings/settings_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>

using Kind = ScriptedDialogs::Kind;

namespace {

QAction* item(MainWindow& main, const char* name) {
    return control<QAction>(&main, name);
}

// Runs a menu command to its end: a save's outcome arrives once its file has been written.
void trigger(MainWindow& main, const char* name) {
    item(main, name)->trigger();
    // Saving runs in the background, so without this wait the caller would check the title or the
    // file before the write ends.
    main.finishSaving();
}

QStringList menuCaptions(MainWindow& main) {
    // N15 is the history submenu (see submenusAndHintAreInPlace), so these are the recent-file
    // entries with their &1, &2 prefixes.
    QStringList captions;
    for (QAction* entry : control<QMenu>(&main, "N15")->actions())
        captions << entry->text();
    return captions;
}

// Closes the modal window that the next step opens.
void closeNextModalWindow() {
    // A zero timer fires once an event loop runs, and here that is the modal loop of the window
    // the next trigger opens. Only then is there an active modal widget to reject.
    QTimer::singleShot(0, [] {
        if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            window->reject();
    });
}

// The example task's first alternative as the task stores it, compared against cell(0, 0) after
// steps that must leave the task unchanged.
const std::string firstExampleAlternative = kestrova::cp("Альфа Про 14");

// The windows over a file layer that can hold a save in the middle, the example task open as
// "a.lyr" with its first alternative renamed. A held save is let go before the windows go.
struct HeldSaveShell {
    // The body runs after the member initialisers have opened the example, so this overwrites the
    // loaded cell and the task now differs from a.lyr.
    explicit HeldSaveShell(const char* firstAlternative) {
        shell.session->task.alternatives.setCell(0, 0, firstAlternative);
    }
    // Runs before the members are destroyed. A test that fails while a write is held therefore
    // still lets the writing thread finish, instead of the windows waiting on it forever.
    ~HeldSaveShell() { held.release(); }

    // Declared before shell, which is built over it; members are built in declaration order.
    HeldWrites held;
    ShellFixture shell{held};
    MainWindow& main = shell.createWindows();
    const QString a = shell.openExample(QStringLiteral("a.lyr"));
    const QString autosave = shell.file(QStringLiteral("~auto.lyr"));
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void createsEveryWindowOnceWithTheMainWindowFirst() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));
        QVERIFY(shell.windows.settingsWindow != nullptr);
        QCOMPARE(shell.windows.settingsWindow->parent(), static_cast<QObject*>(&main));
    }

    void menuItemsHaveTheirCaptionsShortcutsIconsAndStartState_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        // The name is both the row's tag and the action's object name; the captions are UTF-8
        // literals.
        const auto row = [](const char* name, const char* caption, QKeySequence shortcut,
                            bool enabled) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption)
                                << shortcut << enabled;
        };
        row("N9", "&Новый", QKeySequence(QStringLiteral("Ctrl+N")), true);
        row("N7", "&Сохранить", QKeySequence(QStringLiteral("Ctrl+S")), false);
        row("N10", "С&охранить как", QKeySequence(QStringLiteral("Shift+Ctrl+F2")), true);
        row("N8", "&Загрузить", QKeySequence(QStringLiteral("Ctrl+O")), true);
        row("Exit1", "&Выход", QKeySequence(QStringLiteral("Alt+X")), true);
        row("Alternatives1", "&Альтернативы", {}, true);
        row("Criteria1", "Кри&терии", {}, true);
        row("Rules1", "П&равила", {}, true);
        row("N3", "По &критериям", {}, true);
        row("N4", "По &правилам", {}, true);
        row("N5", "По критериям &и правилам", {}, true);
        row("N11", "&Отчёт", {}, false);
        row("N17", "С&ловарь", {}, true);
        row("N13", "&Настройка", {}, true);
        // N2 has no caption, only Alt+F4, and it is the one item whose icon is not checked below.
        row("N2", "", QKeySequence(QStringLiteral("Alt+F4")), true);
    }
    void menuItemsHaveTheirCaptionsShortcutsIconsAndStartState() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        auto* action = control<QAction>(&main, name);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
        if (name != QLatin1String("N2")) QVERIFY(!action->icon().isNull());
    }

    void anIconIsBuiltOnceAndDrawnOnlyWhenShown() {
        int drawings = 0;
        const auto draw = [&drawings] {
            ++drawings;
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::red);
            return QIcon(pixmap);
        };
        // The name is one that no theme provides, so draw is the only source. The second lookup
        // must reuse the cached icon and not call draw again.
        const QIcon first = cachedThemeIcon("kestrova-test-no-such-icon", draw);
        const QIcon again = cachedThemeIcon("kestrova-test-no-such-icon", draw);
        QVERIFY(!first.isNull());
        QCOMPARE(drawings, 0); // nothing is drawn while the windows are made
        QCOMPARE(first.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(again.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        // Two pixmap requests across both icons led to exactly one drawing, so the drawing waited
        // until the first pixmap() and both lookups share it.
        QCOMPARE(drawings, 1);
    }

    void submenusAndHintAreInPlace() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        auto* history = control<QMenu>(&main, "N15");
        auto* evaluation = control<QMenu>(&main, "Evalute1");
        QCOMPARE(history->title(), QStringLiteral("&История"));
        // Disabled at start: no file has been opened yet, so the list is empty.
        QVERIFY(!history->menuAction()->isEnabled());
        QVERIFY(!history->menuAction()->icon().isNull());
        QCOMPARE(evaluation->title(), QStringLiteral("О&ценка"));
        QCOMPARE(item(main, "N13")->toolTip(),
                 QStringLiteral("Находить парето-оптимальное множество перед обработкой данных"));
    }

    void evaluationSubmenuEnablesTheRuleModesOnlyWithARule() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        auto* evaluation = control<QMenu>(&main, "Evalute1");
        // Emitted by hand because the enabled states are refreshed when the submenu is about to
        // open, not when the rules change, as the second emit below shows.
        emit evaluation->aboutToShow();
        QVERIFY(item(main, "N3")->isEnabled());
        QVERIFY(!item(main, "N4")->isEnabled());
        QVERIFY(!item(main, "N5")->isEnabled());
        // A name in row 1, column 0 is enough for both rule modes to be enabled.
        shell.session->task.rules.setCell(1, 0, "R1");
        emit evaluation->aboutToShow();
        QVERIFY(item(main, "N4")->isEnabled());
        QVERIFY(item(main, "N5")->isEnabled());
    }

    void dataItemsOpenTheirWindowsAndRulesNeedACriterion() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        // With no criteria, Rules answers with this one information box and opens no window.
        shell.dialogs.expect(Kind::Information);
        trigger(main, "Rules1");
        QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Критерии не определены"));
        // Once a criterion exists, Rules opens its window and can join the loop below.
        shell.session->task.criteria.setCell(1, 0, "K1");
        for (const char* name : {"Alternatives1", "Criteria1", "Rules1", "N17", "N13"}) {
            // Armed before each trigger, so the window that trigger opens modally is closed and
            // trigger returns.
            closeNextModalWindow();
            trigger(main, name);
        }
        QVERIFY(shell.dialogs.scriptDone());
    }

    void newAnsweredNoKeepsTheTaskAndYesEmptiesIt() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        const QString path = shell.openExample(QStringLiteral("a.lyr"));
        // Report and byCriteria are set so that the Yes branch can be seen clearing them.
        main.setReportEnabled(true);
        shell.session->task.byCriteria = true;

        // Answered No: the task, its first cell and the title must stay as they were opened.
        shell.dialogs.expect(Kind::Confirm, false);
        trigger(main, "N9");
        QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Несохранённые данные будут утеряны"));
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), firstExampleAlternative);
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + path);

        shell.dialogs.expect(Kind::Confirm, true);
        trigger(main, "N9");
        const kestrova::Task& task = shell.session->task;
        QVERIFY(task.alternatives.cell(0, 0).empty());
        QVERIFY(task.critList.empty());
        QCOMPARE(std::distance(task.ctList.begin(), task.ctList.end()), 5L); // the dictionary again
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));
        QVERIFY(!item(main, "N7")->isEnabled());
        QVERIFY(!item(main, "N11")->isEnabled());
        QVERIFY(!task.byCriteria && !task.byRules);
    }

    void saveOnAnUntitledTaskAsksForANameAndCancellingDisablesSave() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        // An empty name from the save dialog stands for Cancel.
        shell.dialogs.expectSaveFile(QString());
        trigger(main, "N10");
        QVERIFY(!item(main, "N7")->isEnabled());
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));

        // A name without extension gets ".lyr"; the saved task opens again.
        shell.session->task.alternatives.setCell(0, 0, "A1");
        // The name has no extension; the task must be saved as task.lyr.
        shell.dialogs.expectSaveFile(shell.file(QStringLiteral("task")));
        trigger(main, "N10");
        const QString saved = shell.file(QStringLiteral("task.lyr"));
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + saved);
        QVERIFY(item(main, "N7")->isEnabled());
        QCOMPARE(main.recentFiles().entries(), QStringList{saved});
        // History.res holds one native path per line, each ended by CRLF.
        QCOMPARE(shell.sideText("History.res"), nativePath(saved) + "\r\n");
        shell.session->task.alternatives.setCell(0, 0, "changed");
        shell.open(saved);
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), std::string("A1"));
        QVERIFY(shell.dialogs.scriptDone());
        // The dialog itself was given the extension (so it asks about replacing task.lyr, not
        // task) and told to refuse read-only files.
        QCOMPARE(shell.dialogs.savesAsked().size(), 2u);
        for (const ScriptedDialogs::SaveAsked& asked : shell.dialogs.savesAsked()) {
            QCOMPARE(asked.suffix, QStringLiteral("lyr"));
            QVERIFY(asked.request.refuseReadOnly);
        }
    }

    void saveWritesTheCurrentFileAndSaveAsMovesTheRecentList() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        const QString a = shell.file(QStringLiteral("a.lyr"));
        const QString b = shell.file(QStringLiteral("b.lyr"));
        const QString c = shell.file(QStringLiteral("c.lyr"));
        shell.sealExample(a);
        shell.sealExample(c);
        // Opened c first and a second, so the list, newest first, reads a, c.
        for (const QString& path : {c, a}) {
            shell.open(path);
        }
        QCOMPARE(main.recentFiles().entries(), (QStringList{a, c}));

        shell.session->task.alternatives.setCell(0, 0, "saved");
        trigger(main, "N7"); // no dialog: the task has its file
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + a);

        shell.dialogs.expectSaveFile(QString()); // Save As cancelled: nothing moves
        trigger(main, "N10");
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + a);
        QCOMPARE(main.recentFiles().entries(), (QStringList{a, c}));

        shell.dialogs.expectSaveFile(b);
        trigger(main, "N10");
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + b);
        // a is replaced by b and does not stay lower in the list: Save As moves the current entry
        // instead of adding one.
        QCOMPARE(main.recentFiles().entries(), (QStringList{b, c}));
        QCOMPARE(menuCaptions(main),
                 (QStringList{QStringLiteral("&1 ") + b, QStringLiteral("&2 ") + c}));
        QCOMPARE(shell.sideText("History.res"), nativePath(b) + "\r\n" + nativePath(c) + "\r\n");

        // Save As left a holding what the plain Save wrote, so reopening a shows "saved".
        shell.open(a);
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), std::string("saved"));
        QVERIFY(shell.dialogs.scriptDone());
    }

    void recentListKeepsItsCapacityAndMovesEntriesUp() {
        // Four pushes leave three entries, newest first; the oldest, a, drops out.
        RecentFiles recent;
        for (const char* path : {"a", "b", "c", "d"})
            recent.moveToTop(QString::fromLatin1(path));
        QCOMPARE(recent.entries(),
                 (QStringList{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b")}));
        // An entry already present moves to the top and is not duplicated: d, c, b becomes b, d,
        // c.
        recent.moveToTop(QStringLiteral("b"));
        QCOMPARE(recent.entries(),
                 (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("c")}));
        // Shrinking keeps the newest entries.
        recent.setCapacity(1);
        QCOMPARE(recent.entries(), QStringList{QStringLiteral("b")});
        // Empty lines and lines of only spaces and tabs are dropped, but spaces around text are
        // kept, as in " y ". The last line needs no CRLF.
        QCOMPARE(readHistoryText("x\r\n  \t\r\n\r\n y \r\nz"),
                 (QStringList{QStringLiteral("x"), QStringLiteral(" y "), QStringLiteral("z")}));
    }

    void historyKeepsPathsWindows1251CannotHold() {
        const QStringList paths{QStringLiteral("/tmp/文件.lyr"), QStringLiteral("/tmp/Задача.lyr")};
        const std::string text = historyText(paths);
        // The path that needs escaping is written on a line starting with '?'; the other is
        // written as is. Reading must give both back unchanged.
        QCOMPARE(text, "?/tmp/%6587;%4EF6;.lyr\r\n" + kestrova::cp("/tmp/Задача.lyr") + "\r\n");
        QCOMPARE(readHistoryText(text), paths);
    }

    // An escaped line whose path reads as blank would come back as an empty menu entry and
    // then be lost at the next write; it is skipped as a blank line is.
    void historySkipsEscapedLinesThatReadAsBlank() {
        // Per the expected entries, only the fourth escaped line yields a path, A; the three
        // before it read as blank. The plain line is kept.
        const std::string text = "?\r\n?%20;\r\n?%9;%20;\r\n?%41;\r\n/a\r\n";
        const QStringList entries{QStringLiteral("A"), QStringLiteral("/a")};
        QCOMPARE(readHistoryText(text), entries);
        // Writing the list and reading it back gives the same list, so no blank entry comes back
        // at the next write.
        QCOMPARE(readHistoryText(historyText(entries)), entries);
    }

    void openingAFourthFileDropsTheOldestAndAListedFileMovesFirst() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        QStringList paths;
        for (const char* name : {"1.lyr", "2.lyr", "3.lyr", "4 & more.lyr"}) {
            paths << shell.file(QString::fromLatin1(name));
            shell.sealExample(paths.last());
        }
        // Opened 1, 2 and 3, so the list reads 3, 2, 1 and the third menu entry is file 1.
        for (int i = 0; i < 3; ++i) {
            shell.open(paths[i]);
        }
        auto* history = control<QMenu>(&main, "N15");
        QVERIFY(history->menuAction()->isEnabled());
        history->actions().at(2)->trigger(); // the third entry, the first file, moves first
        QCOMPARE(main.recentFiles().entries(), (QStringList{paths[0], paths[2], paths[1]}));
        // A fourth file pushes out the oldest entry, file 2.
        shell.open(paths[3]);
        QCOMPARE(main.recentFiles().entries(), (QStringList{paths[3], paths[0], paths[2]}));
        // The & in the file name is doubled in the caption, so Qt shows it and does not take it as
        // a mnemonic marker; &1 is the entry's own mnemonic.
        QCOMPARE(menuCaptions(main).first(),
                 QStringLiteral("&1 ") + shell.file(QStringLiteral("4 && more.lyr")));
    }

    void recentEntryWhoseFileIsGoneWarnsAndStays() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        const QString path = shell.openExample(QStringLiteral("gone.lyr"));
        // Removed after it entered the recent list, so the menu entry now names a missing file.
        QVERIFY(QFile::remove(path));
        shell.dialogs.expect(Kind::Warning);
        control<QMenu>(&main, "N15")->actions().first()->trigger();
        QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Файл %1 не найден").arg(path));
        QCOMPARE(main.recentFiles().entries(), QStringList{path});
    }

    void aDamagedTaskFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("sealedText"); // empty: the bytes below are not sealed at all
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not sealed") << QByteArray() << QByteArray("plain words, no container");
        // Sealed, but its text ends part way through, as the row name says.
        QTest::newRow("text breaks off") << QByteArray("A1\r\nA2\r\n---") << QByteArray();
        QTest::newRow("matrix size no number")
            << QByteArray("A1\r\n---\xea\xee\xed\xe5\xf6 Form2---\r\n"
                          "---\xea\xee\xed\xe5\xf6 Form3---\r\n"
                          "---\xea\xee\xed\xe5\xf6 Form4---\r\nx")
            << QByteArray();
    }
    void aDamagedTaskFileChangesNothing() {
        QFETCH(QByteArray, sealedText);
        QFETCH(QByteArray, bytes);
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        const QString good = shell.openExample(QStringLiteral("good.lyr"));
        const QString bad = shell.file(QStringLiteral("bad.lyr"));
        // Unsealed rows write their raw bytes; sealed rows go through the fixture's sealing.
        if (sealedText.isEmpty())
            ShellFixture::writeBytes(bad, bytes);
        else
            shell.seal(bad, sealedText.toStdString());
        // The bad file's bytes and the task's text are taken before the open, so a change to
        // either by the failed load is caught.
        const QByteArray badBefore = ShellFixture::readBytes(bad);
        const std::string before = kestrova::WriteTaskText(shell.session->task, ',');

        // The open dialog returns bad, and an error box is expected next.
        shell.dialogs.expectOpenFile(bad).expect(Kind::Error);
        trigger(main, "N8");
        QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Файл повреждён"));
        QVERIFY(kestrova::WriteTaskText(shell.session->task, ',') == before);
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + good);
        QCOMPARE(main.recentFiles().entries(), QStringList{good});
        QCOMPARE(ShellFixture::readBytes(bad), badBefore);
        // The failed open leaves no ~*.tmp files in the home folder.
        QVERIFY(
            QDir(shell.home.path()).entryList({QStringLiteral("~*.tmp")}, QDir::Files).isEmpty());

        shell.dialogs.expectOpenFile(QString()); // the next open asks again
        trigger(main, "N8");
        QVERIFY(shell.dialogs.scriptDone());
    }

    void autosaveWritesOnlyTheAutosaveFile() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        const QString a = shell.openExample(QStringLiteral("a.lyr"));
        const QByteArray historyBefore =
            ShellFixture::readBytes(shell.file(QStringLiteral("History.res")));
        const QByteArray aBefore = ShellFixture::readBytes(a);
        shell.session->task.alternatives.setCell(0, 0, "autosaved");

        kestrova::Settings settings;
        settings.autosave = true;
        settings.autosaveMinutes = 5;
        main.applySettings(settings);
        QVERIFY(main.autosaveTimer().isActive());
        // 5 minutes × 60 × 1000 = 300000 ms.
        QCOMPARE(main.autosaveTimer().interval(), 300000);

        // Called directly instead of waiting for the timer; finishSaving then waits for its
        // background write.
        main.autosave();
        main.finishSaving();
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + a);
        QCOMPARE(main.recentFiles().entries(), QStringList{a});
        // Both files are compared byte for byte: the autosave touched neither the history nor a.
        QCOMPARE(ShellFixture::readBytes(shell.file(QStringLiteral("History.res"))), historyBefore);
        QCOMPARE(ShellFixture::readBytes(a), aBefore);

        // The unsaved change exists only in ~auto.lyr.
        shell.open(shell.file(QStringLiteral("~auto.lyr")));
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), std::string("autosaved"));
    }

    void autosaveFiresWhileAModalWindowIsOpenAndLeavesItOpen() {
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        auto* timer = control<QTimer>(&main, "Timer1");
        // 10 ms, so the timer fires many times while the editor's modal loop runs.
        timer->start(10);
        const QString autosave = shell.file(QStringLiteral("~auto.lyr"));
        bool stillOpen = false;
        // The editor runs modally, so trigger returns only after this timer has checked the editor
        // and closed it.
        QTimer::singleShot(300, [&] {
            stillOpen = shell.windows.alternativesEditor->isVisible();
            shell.windows.alternativesEditor->reject();
        });
        trigger(main, "Alternatives1");
        QVERIFY(stillOpen);
        // The file exists, so the timer's autosave ran inside the editor's modal loop.
        QVERIFY(QFile::exists(autosave));
        timer->stop();
    }

    void aSaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy() {
        kestrova::FaultyFileSystem faulty;
        ShellFixture shell(faulty);
        MainWindow& main = shell.createWindows();
        const QString a = shell.openExample(QStringLiteral("a.lyr"));
        const QByteArray before = ShellFixture::readBytes(a);

        faulty.failWritesAfter(100); // the disk fills up during the write
        shell.dialogs.expect(Kind::Error);
        trigger(main, "N7");
        // The message must begin with the file's path and a line break, followed by the reason.
        QVERIFY2(
            shell.dialogs.lastText().startsWith(QStringLiteral("Файл %1 не сохранён:\n").arg(a)),
            qPrintable(shell.dialogs.lastText()));
        // a keeps its old bytes: the failed write did not replace it.
        QCOMPARE(ShellFixture::readBytes(a), before);
        // Faults end here, so the steps below write normally.
        faulty.heal();

        // A path in a folder the test never made, so creating the file fails.
        const QString vanished = shell.file(QStringLiteral("gone/b.lyr"));
        shell.dialogs.expectSaveFile(vanished).expect(Kind::Error);
        trigger(main, "N10");
        QVERIFY(shell.dialogs.lastText().contains(vanished));
        // After the failed Save As, the title and the recent list still name a.
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + a);
        QCOMPARE(main.recentFiles().entries(), QStringList{a});

        trigger(main, "N7"); // the program goes on and saves again
        QVERIFY(shell.dialogs.scriptDone());
        // The task was never changed in this test, so its first cell still holds the example's
        // value.
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), firstExampleAlternative);
    }

    void aSaveRunsInTheBackgroundAndTheTaskMayChangeMeanwhile() {
        // "as saved" is set before the save begins, so it is what the held save must write.
        HeldSaveShell at("as saved");
        MainWindow& main = at.main;
        const QString b = at.shell.file(QStringLiteral("b.lyr"));
        // Held before the trigger, so the write that starts the new file waits.
        at.held.hold();
        at.shell.dialogs.expectSaveFile(b);
        // Triggered directly and not through trigger(), whose finishSaving would wait on the held
        // write before the test could release it.
        item(main, "N10")->trigger();
        QVERIFY(main.saving());
        // QTRY because the writing thread reaches the held call some time after the trigger.
        QTRY_VERIFY(at.held.writeWaiting());
        QVERIFY(QApplication::overrideCursor() &&
                QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        QTRY_VERIFY(main.findChild<QStatusBar*>()); // a save that takes a while says so
        auto* status = control<QStatusBar>(&main, "SavingStatus");
        QVERIFY(!status->isHidden());
        QCOMPARE(status->currentMessage(), QStringLiteral("Сохранение файла %1…").arg(b));
        // Not written yet: the caption and the recent files still name the old file.
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + at.a);
        QCOMPARE(main.recentFiles().entries(), QStringList{at.a});
        // A change made while the save is held must not reach the file being written.
        at.shell.session->task.alternatives.setCell(0, 0, "typed meanwhile");

        at.held.release();
        QTRY_VERIFY(!main.saving());
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + b);
        QCOMPARE(main.recentFiles().entries(), QStringList{b});
        QVERIFY(status->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        // The change made during the save stays in the task, for the next save to write.
        QCOMPARE(at.shell.session->task.alternatives.cell(0, 0), std::string("typed meanwhile"));
        // The file holds the task as it was when the save began, not the later change.
        at.shell.open(b);
        QCOMPARE(at.shell.session->task.alternatives.cell(0, 0), std::string("as saved"));
        QVERIFY(at.shell.dialogs.scriptDone());
    }

    void savesAskedWhileOneRunsFollowIt() {
        HeldSaveShell at("first");
        at.held.hold();
        item(at.main, "N7")->trigger();
        QTRY_VERIFY(at.held.writeWaiting());
        at.shell.session->task.alternatives.setCell(0, 0, "second");
        at.main.autosave(); // its period came during the save: it follows
        // No autosave file yet: the autosave waits behind the held save.
        QVERIFY(!QFile::exists(at.autosave));

        // Ctrl+S again waits for the save under way, then writes the task as it is now.
        QTimer::singleShot(50, [&at] { at.held.release(); });
        item(at.main, "N7")->trigger();
        at.main.finishSaving();
        QVERIFY(!at.main.saving());
        // The autosave ran after both saves, so its file now exists.
        QVERIFY(QFile::exists(at.autosave));
        at.shell.open(at.a);
        // a holds the task as it was at the second Save.
        QCOMPARE(at.shell.session->task.alternatives.cell(0, 0), std::string("second"));
        QVERIFY(at.shell.dialogs.scriptDone());
    }

    void closingDuringASaveWaitsForIt_data() {
        QTest::addColumn<bool>("autosaving");
        QTest::newRow("the user's save") << false;
        QTest::newRow("an autosave") << true;
    }
    void closingDuringASaveWaitsForIt() {
        QFETCH(bool, autosaving);
        HeldSaveShell at("last words");
        at.main.show();
        // No exit question, so close() goes ahead without a scripted answer.
        at.shell.session->settings.confirmExit = false;
        at.held.hold();
        if (autosaving)
            at.main.autosave();
        else
            item(at.main, "N7")->trigger();
        QTRY_VERIFY(at.held.writeWaiting());
        // close() waits for the held save, and the timer lets that save go during the wait.
        QTimer::singleShot(50, [&at] { at.held.release(); });
        QVERIFY(at.main.close());
        QVERIFY(!at.main.saving());
        // The autosave ended before its file was removed, so it cannot come back; the user's
        // save reached its file.
        QVERIFY(!QFile::exists(at.autosave));
        at.shell.open(at.a);
        QCOMPARE(at.shell.session->task.alternatives.cell(0, 0),
                 autosaving ? firstExampleAlternative : std::string("last words"));
    }

    void exitAsksWhenTheSettingsSaySo_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("confirmExit");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Alt+X, answered No") << false << true << false << false;
        QTest::newRow("Alt+X, answered Yes") << false << true << true << true;
        QTest::newRow("Alt+X, no question") << false << false << false << true;
        QTest::newRow("close box, answered No") << true << true << false << false;
        QTest::newRow("close box, answered Yes") << true << true << true << true;
    }
    void exitAsksWhenTheSettingsSaySo() {
        QFETCH(bool, closeBox);
        QFETCH(bool, confirmExit);
        QFETCH(bool, answer);
        QFETCH(bool, ends);
        ShellFixture shell;
        MainWindow& main = shell.createWindows();
        main.show();
        shell.session->settings.confirmExit = confirmExit;
        const QString autosave = shell.file(QStringLiteral("~auto.lyr"));
        // An autosave file is put in place first: it must be removed exactly when the program
        // ends.
        shell.sealExample(autosave);
        if (confirmExit) shell.dialogs.expect(Kind::Confirm, answer);
        // The close box is close() on the window; Alt+X is the Exit1 item.
        if (closeBox)
            main.close();
        else
            trigger(main, "Exit1");
        if (confirmExit) QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Выйти из программы?"));
        // The window stays visible, and the autosave file stays, only when the exit is refused.
        QCOMPARE(main.isVisible(), !ends);
        QCOMPARE(QFile::exists(autosave), !ends);
        QVERIFY(shell.dialogs.scriptDone());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
