// Start-up and end of the program: temporary files, the side files' loading, the autosave of a
// run that did not end properly and the command-line file.
#include "folder_faults.h"
#include "shell_fixture.h"

#include "storage/install_layout.h"
#include "ui/session/program_folder.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using Kind = ScriptedDialogs::Kind;

namespace {

// Exact text of the start-up confirmation shown when an autosave file is found; tests compare the
// dialog texts against it word for word.
const QString autosaveQuestion = QStringLiteral(
    "Прошлый сеанс работы был завершён некорректно.\nЗагрузить файл автосохранения?");
// First alternative of the example task that sealExample writes, converted by cp; finding it in
// cell (0, 0) shows that the example task is the one that got loaded.
const std::string firstExampleAlternative = kestrova::cp("Альфа Про 14");

// Answers the autosave question with No, noting whether the autosave could run meanwhile.
class AutosaveQuestionProbe : public ScriptedDialogs {
  public:
    // Keeps the program's windows so that the main window's autosave timer can be read while the
    // question is on screen.
    explicit AutosaveQuestionProbe(ProgramWindows& windows) : forms_(windows) {}
    bool confirm(QWidget*, const QString&) override {
        // Read while the question is still open, so it shows whether the timer was already running
        // before the user answered.
        timerRanDuringQuestion = forms_.mainWindow->autosaveTimer().isActive();
        return false;
    }
    // Starts true, so a question that is never asked leaves it true and the test that checks it
    // fails.
    bool timerRanDuringQuestion = true;

  private:
    ProgramWindows& forms_;
};

// Answers the autosave question with Yes, the machine's folders being full from then on.
class DiskFullAtTheQuestion : public ScriptedDialogs {
  public:
    explicit DiskFullAtTheQuestion(FolderFaults& faults) : faults_(faults) {}
    // Every folder under "/" becomes full before the scripted answer is returned, so the recovery
    // that follows the Yes runs with no disk space at all.
    bool confirm(QWidget* parent, const QString& text) override {
        faults_.spoil("/", FolderFaults::Fault::Full);
        return ScriptedDialogs::confirm(parent, text);
    }

  private:
    FolderFaults& faults_;
};

// Counts only files in the program folder that match "~*.tmp"; QDir::Files leaves out a folder
// with such a name, such as "~9.tmp" in the stale-files test.
QStringList temporaryFiles(const ShellFixture& shell) {
    return QDir(shell.home.path()).entryList({QStringLiteral("~*.tmp")}, QDir::Files);
}

} // namespace

// Registers the fault type so that QTest::addColumn and QFETCH can carry it in data-driven rows.
Q_DECLARE_METATYPE(FolderFaults::Fault)

class ShellStartupTest : public QObject {
    Q_OBJECT
  private slots:
    // With Yes, the autosave becomes an untitled task, the command-line file is passed over
    // without an error, the recent list still comes from History.res and the autosave file is
    // removed.
    void autosaveAnsweredYesRestoresAnUntitledTask() {
        ShellFixture shell;
        const QString listed = shell.file(QStringLiteral("listed.lyr"));
        // History.res holds one entry: the native path followed by CRLF.
        shell.seal(shell.file(QStringLiteral("History.res")), nativePath(listed) + "\r\n");
        shell.sealExample(shell.file(QStringLiteral("~auto.lyr")));
        shell.dialogs.expect(Kind::Confirm, true);
        // "ignored.lyr" does not exist, yet the only dialog text is the question, so the
        // command-line file is never opened once the autosave is accepted.
        MainWindow& main = shell.start({shell.file(QStringLiteral("ignored.lyr"))});
        QCOMPARE(shell.dialogs.texts(), QStringList{autosaveQuestion});
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), firstExampleAlternative);
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("~auto.lyr"))));
        // A bare program name in the title means the task has no file.
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));
        QCOMPARE(main.recentFiles().entries(), QStringList{listed});
        auto* save = control<QAction>(&main, "N7");
        QVERIFY(save->isEnabled());
        // With no file name, triggering the action must bring up a save-file dialog; scriptDone
        // then confirms that this dialog was asked for.
        shell.dialogs.expectSaveFile(QString()); // the restored task has no file yet
        save->trigger();
        QVERIFY(shell.dialogs.scriptDone());
    }

    // The recovery runs out of disk space. The error must name the shortage and ~auto.lyr, never
    // the "___.~" working name. The autosave stays byte for byte for the next start, nothing loads
    // and no temporary file stays behind.
    void aRecoveryThatFailsKeepsTheAutosaveForTheNextStart() {
        FolderFaults faults;
        ShellFixture shell(faults);
        const QString autosave = shell.file(QStringLiteral("~auto.lyr"));
        shell.sealExample(autosave);
        // The bytes are taken before start-up, so any rewrite of the autosave during the failed
        // recovery shows up at the final comparison.
        const QByteArray sealed = ShellFixture::readBytes(autosave);
        auto service = std::make_unique<DiskFullAtTheQuestion>(faults);
        DiskFullAtTheQuestion& dialogs = *service;
        // The service now owns the prober; the reference stays usable for as long as the service
        // is installed.
        setDialogService(std::move(service));
        dialogs.expect(Kind::Confirm, true).expect(Kind::Error);
        MainWindow& main = shell.start();
        QVERIFY(dialogs.scriptDone());
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("нет места на диске")) &&
                     dialogs.lastText().contains(QStringLiteral("~auto.lyr")) &&
                     !dialogs.lastText().contains(QStringLiteral("___.~")),
                 qPrintable(dialogs.lastText()));
        QCOMPARE(ShellFixture::readBytes(autosave), sealed);
        QVERIFY(shell.session->task.critList.empty());
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));
        QVERIFY(temporaryFiles(shell).isEmpty());
    }

    // With No, the autosave is deleted without being read (its content is not a task), and the
    // command-line file is opened, titled and added to the recent files.
    void autosaveAnsweredNoOpensTheCommandLineFile() {
        ShellFixture shell;
        shell.seal(shell.file(QStringLiteral("~auto.lyr")), "not a task");
        const QString task = shell.file(QStringLiteral("task.lyr"));
        shell.sealExample(task);
        shell.dialogs.expect(Kind::Confirm, false);
        MainWindow& main = shell.start({task});
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("~auto.lyr"))));
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + task);
        QCOMPARE(main.recentFiles().entries(), QStringList{task});
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), firstExampleAlternative);
        QVERIFY(shell.dialogs.scriptDone());
    }

    // Without Options.res the timer stays off (see the first-start test). With these options it
    // must start, but only after the question has been answered, and it then fires every 60000 ms,
    // once a minute.
    void autosaveWaitsUntilTheQuestionIsAnswered() {
        ShellFixture shell;
        shell.seal(shell.file(QStringLiteral("Options.res")), "1\r\n111\r\n3\r\n1111\r\n");
        // An autosave with the example text makes start-up ask the question, during which the
        // prober reads the timer.
        shell.seal(shell.file(QStringLiteral("~auto.lyr")), ShellFixture::exampleText());
        auto probe = std::make_unique<AutosaveQuestionProbe>(shell.windows);
        AutosaveQuestionProbe& answered = *probe;
        setDialogService(std::move(probe));
        MainWindow& main = shell.start();
        QVERIFY(!answered.timerRanDuringQuestion);
        QVERIFY(main.autosaveTimer().isActive());
        QCOMPARE(main.autosaveTimer().interval(), 60000);
    }

    // A command-line file that does not exist gives one error naming its path, and the program
    // goes on untitled with no criteria.
    void aCommandLineFileThatIsMissingIsReported() {
        ShellFixture shell;
        const QString missing = shell.file(QStringLiteral("missing.lyr"));
        shell.dialogs.expect(Kind::Error);
        MainWindow& main = shell.start({missing});
        QCOMPARE(shell.dialogs.lastText(), QStringLiteral("Файл %1 не найден").arg(missing));
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));
        QVERIFY(shell.session->task.critList.empty());
    }

    // A start in an empty program folder shows no message, has five categories and writes
    // Lexicon.res only; Options.res and History.res stay absent and autosave is off.
    void firstStartBuildsTheSideFilesItNeedsAndNoOthers() {
        ShellFixture shell;
        MainWindow& main = shell.start();
        QVERIFY(shell.dialogs.texts().isEmpty());
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova"));
        QCOMPARE(
            std::distance(shell.session->task.ctList.begin(), shell.session->task.ctList.end()),
            5L);
        QVERIFY(QFile::exists(shell.file(QStringLiteral("Lexicon.res"))));
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("Options.res"))));
        QVERIFY(!QFile::exists(shell.file(QStringLiteral("History.res"))));
        QVERIFY(!main.autosaveTimer().isActive());
    }

    // Start-up removes "~*.tmp" files even when they are read-only, but keeps a folder of that
    // pattern and a ".tmp" file without the tilde; endProgram removes one made afterwards.
    void staleTemporaryFilesGoAtStartAndAtTheEnd() {
        ShellFixture shell;
        const QString stale = shell.file(QStringLiteral("~3.tmp"));
        ShellFixture::writeBytes(stale, "plain text left behind");
        // The owner-only read permission shows that a temporary file is removed whether or not it
        // can be written.
        QFile(stale).setPermissions(QFileDevice::ReadOwner);
        QVERIFY(QDir(shell.home.path()).mkdir(QStringLiteral("~9.tmp")));
        ShellFixture::writeBytes(shell.file(QStringLiteral("keep.tmp")), "x");
        shell.start();
        QVERIFY(temporaryFiles(shell).isEmpty());
        QVERIFY(QFileInfo(shell.file(QStringLiteral("~9.tmp"))).isDir());
        QVERIFY(QFile::exists(shell.file(QStringLiteral("keep.tmp"))));

        ShellFixture::writeBytes(shell.file(QStringLiteral("~1.tmp")), "x");
        // The main window is destroyed first, so endProgram runs as it does after the window has
        // closed.
        shell.main.reset();
        endProgram(*shell.session);
        QVERIFY(temporaryFiles(shell).isEmpty());
    }

    // A task stored elsewhere still opens when the program folder cannot take its plain copy:
    // the copy goes to a private folder of the temporary area and nothing stays behind; only
    // the recent files cannot be written.
    void aTaskOpensWhenTheProgramFolderCannotTakeItsPlainCopy_data() {
        // Each row spoils the program folder in one way: no space left, or no writing allowed.
        QTest::addColumn<FolderFaults::Fault>("fault");
        QTest::newRow("full") << FolderFaults::Fault::Full;
        QTest::newRow("read-only") << FolderFaults::Fault::ReadOnly;
    }
    void aTaskOpensWhenTheProgramFolderCannotTakeItsPlainCopy() {
        QFETCH(FolderFaults::Fault, fault);
        QTemporaryDir temporaryArea, elsewhere;
        FolderFaults faults;
        ShellFixture shell(faults);
        MainWindow& main = shell.start();
        // TMPDIR is saved and pointed at a fresh folder, so the plain copy lands there and any
        // leftover can be seen.
        const QByteArray temporaryAreaBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporaryArea.path().toUtf8());
        const QString task = elsewhere.filePath(QStringLiteral("task.lyr"));
        shell.sealExample(task);
        // Listed before the fault, to prove that opening the task adds nothing to the program
        // folder.
        const QStringList programFiles = QDir(shell.home.path()).entryList(QDir::Files);
        faults.spoil(nativePath(shell.session->programFolder), fault);
        // Only one error is scripted: the one about History.res. Any other message would leave the
        // script unfinished.
        shell.dialogs.expect(Kind::Error);
        shell.open(task);
        // TMPDIR is restored before any check, because a failed QVERIFY returns at once and would
        // leave it changed for later tests.
        if (temporaryAreaBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporaryAreaBefore);
        QVERIFY(shell.dialogs.scriptDone());
        QVERIFY2(shell.dialogs.lastText().contains(QStringLiteral("History.res")),
                 qPrintable(shell.dialogs.lastText()));
        QCOMPARE(main.windowTitle(), QStringLiteral("Kestrova - ") + task);
        QCOMPARE(shell.session->task.alternatives.cell(0, 0), firstExampleAlternative);
        QCOMPARE(QDir(shell.home.path()).entryList(QDir::Files), programFiles);
        QVERIFY(QDir(temporaryArea.path()).isEmpty());
    }

    // Each row gives Options.res (empty: none written) and how many recent entries must survive.
    void recentFilesAreReadSkippingBlankLinesAndCutToTheCapacity_data() {
        QTest::addColumn<QByteArray>("options"); // empty: no Options.res
        QTest::addColumn<int>("kept");
        QTest::newRow("designed capacity") << QByteArray() << 3;
        QTest::newRow("nine remembered") << QByteArray("1\r\n011\r\n9\r\n1111\r\n") << 4;
        QTest::newRow("one remembered") << QByteArray("1\r\n011\r\n1\r\n1111\r\n") << 1;
    }
    void recentFilesAreReadSkippingBlankLinesAndCutToTheCapacity() {
        QFETCH(QByteArray, options);
        QFETCH(int, kept);
        ShellFixture shell;
        // Five lines, one of them only spaces and a tab. That leaves four entries, and the leading
        // space of the last one is kept.
        shell.seal(shell.file(QStringLiteral("History.res")),
                   "/d/a.lyr\r\n \t \r\n/d/b.lyr\r\n/d/c.lyr\r\n /d/d.lyr\r\n");
        if (!options.isEmpty())
            shell.seal(shell.file(QStringLiteral("Options.res")), options.toStdString());
        MainWindow& main = shell.start();
        const QStringList all{QStringLiteral("/d/a.lyr"), QStringLiteral("/d/b.lyr"),
                              QStringLiteral("/d/c.lyr"), QStringLiteral(" /d/d.lyr")};
        // first(kept) cuts the list in order: with no options 3 entries remain, the "9" row keeps
        // only the 4 that exist, and the "1" row keeps "/d/a.lyr".
        QCOMPARE(main.recentFiles().entries(), all.first(kept));
        // The menu named "N15" has one action per entry, numbered from "&1 " before the path.
        auto* history = control<QMenu>(&main, "N15");
        QCOMPARE(history->actions().size(), kept);
        QCOMPARE(history->actions().first()->text(), QStringLiteral("&1 /d/a.lyr"));
        QVERIFY(history->menuAction()->isEnabled());
    }

    // Each row gives a side file, the exact message and whether the file exists again after
    // start-up.
    void aDamagedSideFileIsReportedOnceAndReplacedByDefaults_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("History.res") << QStringLiteral("History.res")
                                     << QStringLiteral("Файл History.res повреждён.") << false;
        QTest::newRow("Lexicon.res")
            << QStringLiteral("Lexicon.res")
            << QStringLiteral("Файл Lexicon.res повреждён,\nБудет восстановлен исходный вариант.")
            << true;
        QTest::newRow("Options.res") << QStringLiteral("Options.res")
                                     << QStringLiteral("Файл Options.res повреждён.") << false;
    }
    void aDamagedSideFileIsReportedOnceAndReplacedByDefaults() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, rewritten);
        ShellFixture shell;
        // Plain bytes, not sealed, so the file cannot be read and counts as damaged.
        ShellFixture::writeBytes(shell.file(name), "sealed under some other key");
        shell.dialogs.expect(Kind::Error);
        MainWindow& main = shell.start();
        QCOMPARE(shell.dialogs.texts(), QStringList{message});
        // Lexicon.res is written back with defaults. History.res and Options.res are gone after
        // start-up.
        QCOMPARE(QFile::exists(shell.file(name)), rewritten);
        QVERIFY(main.recentFiles().isEmpty());
        QVERIFY(shell.session->settings == kestrova::Settings());
        QCOMPARE(
            std::distance(shell.session->task.ctList.begin(), shell.session->task.ctList.end()),
            5L);
        QVERIFY(temporaryFiles(shell).isEmpty());
    }

    // The program folder is the absolute home path with a trailing slash. With KESTROVA_HOME
    // pointing at a folder that does not exist yet, resolveProgramFolder creates it.
    void programFolderFollowsKestrovaHome() {
        ShellFixture shell;
        QCOMPARE(shell.session->programFolder,
                 QDir(shell.home.path()).absolutePath() + QLatin1Char('/'));
        QVERIFY(shell.session->setupStatus.ok());
        const QString nested = shell.home.path() + QStringLiteral("/not/yet");
        qputenv("KESTROVA_HOME", nested.toUtf8());
        QCOMPARE(resolveProgramFolder(), nested + QLatin1Char('/'));
        QVERIFY(QFileInfo(nested).isDir());
    }

    // One running copy holds the program folder; a second is refused it until the first lets
    // go, and the lock of a copy that was killed is taken over. A folder that cannot take the
    // lock file is no other copy's.
    void theProgramFolderBelongsToOneRunningCopy() {
        // Each ProgramFolderLock made inside the braces lets go when it is destroyed, so the lock
        // taken after the closing brace is free again.
        QTemporaryDir home;
        const QString folder = home.path() + QLatin1Char('/');
        {
            const ProgramFolderLock first(folder);
            QVERIFY(!first.heldByAnotherCopy());
            QVERIFY(ProgramFolderLock(folder).heldByAnotherCopy());
        }
        QVERIFY(!ProgramFolderLock(folder).heldByAnotherCopy());
        // A folder that does not exist cannot hold the lock file, so it reports no other holder.
        QVERIFY(!ProgramFolderLock(folder + QStringLiteral("missing/")).heldByAnotherCopy());

        const pid_t killed = ::fork();
        if (killed == 0) {
            // The child takes the lock in a fresh process and exits 0 only if no other copy held
            // it.
            ProgramFolderLock* never = new ProgramFolderLock(folder); // never let go
            // std::_Exit skips destructors and exit handlers, so the lock is never released, much
            // as when a process is killed.
            std::_Exit(never->heldByAnotherCopy() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(killed, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The lock file stays behind, yet the next lock must take it over, because its holder no
        // longer runs.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("kestrova.lock")));
        QVERIFY(!ProgramFolderLock(folder).heldByAnotherCopy());
    }

    // An installed copy keeps its files in the per-user folder, which Qt names for the desktop
    // program and the core names for kestrova-cli: both name the same folder.
    void perUserFolderIsTheOneTheCommandLineReads() {
        // The name, XDG_DATA_HOME and HOME are saved and restored at the end. AppDataLocation is
        // built from the application name, so "Kestrova" is set for the comparison.
        const QString testName = QCoreApplication::applicationName();
        const QByteArray xdg = qgetenv("XDG_DATA_HOME"), home = qgetenv("HOME");
        QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
        QTemporaryDir folder;
        qputenv("HOME", (folder.path() + QStringLiteral("/home/")).toUtf8());
        // Compared once with XDG_DATA_HOME set and once unset. When unset, both sides must fall
        // back to the folder under HOME.
        for (const QString& data : {folder.path() + QStringLiteral("/data"), QString()}) {
            if (data.isEmpty())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", data.toUtf8());
            QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QLatin1Char('/'),
                     QString::fromStdString(
                         kestrova::perUserDataFolder(kestrova::currentProgramPlace())));
        }
        QCoreApplication::setApplicationName(testName);
        qputenv("HOME", home);
        if (xdg.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg);
    }
};

QTEST_MAIN(ShellStartupTest)
#include "shell_startup_test.moc"
