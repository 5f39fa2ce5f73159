// The guide and the box about the program: the help menu after "&Сервис", F1 in a window opens
// the guide at that window's section (also over a modal window), every window has its section,
// the guide's search, and "&О программе" tells the program folder and the key file.

#include "shell_fixture.h"
#include "window_test.h"

#include "ui/common/help_window.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QtTest>

#include <functional>

using Kind = ScriptedDialogs::Kind;

namespace {

// Separators are skipped, so a menu's captions compare as one plain list however its separator
// lines are placed.
QStringList captions(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator()) texts << action->text();
    return texts;
}

// Every window of the program that the user can be in: the main window and its dialogs.
QList<QWidget*> programWindows(MainWindow& main) {
    // findChildren searches the whole tree, so dialogs owned by other dialogs are found too;
    // dialogs embedded as plain widgets are skipped.
    QList<QWidget*> windows{&main};
    for (QDialog* dialog : main.findChildren<QDialog*>())
        if (dialog->isWindow()) windows << dialog;
    return windows;
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT
  private slots:
    void helpMenuFollowsServiceWithContentsAndAbout();
    void contentsOpensTheGuideAtItsStart();
    void f1OpensTheGuideAtTheSectionOfTheWindowItIsPressedIn_data();
    void f1OpensTheGuideAtTheSectionOfTheWindowItIsPressedIn();
    void everyWindowHasItsSectionInTheGuide();
    void searchFindsEachPlaceInTurnAndSaysWhenNothingIsFound();
    void aboutNamesVersionLicenceProgramFolderAndKeyFile();
};

void HelpTest::helpMenuFollowsServiceWithContentsAndAbout() {
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    const QStringList menus = captions(main.menuBar()->actions());
    // mid(size - 2) keeps only the last two titles, so the check holds however many menus come
    // first: with five menus it compares entries 3 and 4.
    QCOMPARE(menus.mid(menus.size() - 2),
             QStringList({QStringLiteral("&Сервис"), QStringLiteral("&Справка")}));
    auto* help = control<QMenu>(&main, "Help1");
    QCOMPARE(captions(help->actions()),
             QStringList({QStringLiteral("&Содержание"), QStringLiteral("&О программе")}));
    QCOMPARE(control<QAction>(&main, "Contents1")->shortcut(), QKeySequence(Qt::Key_F1));
}

void HelpTest::contentsOpensTheGuideAtItsStart() {
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    HelpWindow* help = shell.windows.helpWindow;
    // Checked first, so that a guide with no path fails here and not later as a text mismatch.
    QVERIFY(!help->guidePath().isEmpty());
    control<QAction>(&main, "Contents1")->trigger();
    QVERIFY(help->isVisible());
    // An empty section means the guide is shown from its start and not at some window's section.
    QCOMPARE(help->shownSection(), QString());
    QVERIFY(control<QTextBrowser>(help, "GuideText")
                ->toPlainText()
                .contains(QStringLiteral("Первое решение шаг за шагом")));
}

void HelpTest::f1OpensTheGuideAtTheSectionOfTheWindowItIsPressedIn_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("section");
    // Each row names the window by its object name and expects the guide section of that same
    // name.
    QTest::newRow("main window") << QStringLiteral("Form1") << QStringLiteral("Form1");
    QTest::newRow("alternatives editor") << QStringLiteral("Form2") << QStringLiteral("Form2");
    QTest::newRow("criteria editor") << QStringLiteral("Form3") << QStringLiteral("Form3");
    QTest::newRow("dictionary editor") << QStringLiteral("Form10") << QStringLiteral("Form10");
    QTest::newRow("settings") << QStringLiteral("Form18") << QStringLiteral("Form18");
    QTest::newRow("the guide itself")
        << QStringLiteral("HelpWindow") << QStringLiteral("HelpWindow");
}

void HelpTest::f1OpensTheGuideAtTheSectionOfTheWindowItIsPressedIn() {
    QFETCH(QString, window);
    QFETCH(QString, section);
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    main.show();
    HelpWindow* help = shell.windows.helpWindow;
    // findChild searches only children, so the main window is matched by its own name and every
    // other window is looked up under it.
    QWidget* target = window == main.objectName() ? &main : main.findChild<QWidget*>(window);
    QVERIFY(target != nullptr);
    auto* dialog = qobject_cast<QDialog*>(target);
    // The guide is a dialog too, but it is not run modally here; it is shown and pressed like the
    // main window.
    const bool modal = dialog != nullptr && window != help->objectName();

    bool checked = false;
    // A lambda lets the same checks run either inline or from inside the modal loop of exec().
    const auto pressF1 = [&] {
        // The key goes to the focused control when there is one, as a real F1 would, so the
        // shortcut must work from inside the window and not only on the window itself.
        QWidget* focus = target->focusWidget() != nullptr ? target->focusWidget() : target;
        QTest::keyClick(focus, Qt::Key_F1);
        QTRY_VERIFY(help->isVisible());
        QTRY_COMPARE(help->shownSection(), section);
        // Over a modal window the guide is that window's own, so it takes input there.
        if (modal) QCOMPARE(help->parentWidget(), target);
        // A failed check returns only from this lambda. checked then stays false and the last
        // QVERIFY reports it, while close() and reject() in the timer still run, so exec()
        // returns.
        checked = true;
    };
    if (modal) {
        // exec() blocks in its own event loop, so the key press is queued with a zero timer and
        // runs once the dialog is modal.
        QTimer::singleShot(0, [&] {
            pressF1();
            help->close();
            dialog->reject();
        });
        dialog->exec();
    } else {
        target->show();
        pressF1();
    }
    QVERIFY(checked);
}

void HelpTest::everyWindowHasItsSectionInTheGuide() {
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    const HelpWindow* help = shell.windows.helpWindow;
    const QList<QWidget*> windows = programWindows(main);
    // A floor and not an exact count, so a window added later passes as long as it too has a
    // section.
    QVERIFY(windows.size() >= 21); // the eighteen, consistency, sensitivity and the guide
    for (const QWidget* window : windows)
        QVERIFY2(help->hasSection(window->objectName()), qPrintable(window->objectName()));
}

void HelpTest::searchFindsEachPlaceInTurnAndSaysWhenNothingIsFound() {
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    HelpWindow* help = shell.windows.helpWindow;
    control<QAction>(&main, "Contents1")->trigger();
    auto* field = control<QLineEdit>(help, "SearchField");
    auto* browser = control<QTextBrowser>(help, "GuideText");
    auto* result = control<QLabel>(help, "SearchResult");

    // A stem and not a whole word. The number of places is counted from the guide's own text, so
    // the test follows edits to the guide.
    const QString word = QStringLiteral("согласованност");
    const int places = browser->toPlainText().count(word, Qt::CaseInsensitive);
    // With fewer than three places, the order and wrap-around checks below would prove little.
    QVERIFY(places >= 3);
    field->setText(word);
    QList<int> found;
    // places + 1 presses: one per place, plus one that must wrap round to the first. With 3 places
    // that makes 4 presses and 4 positions in found.
    for (int i = 0; i <= places; ++i) {
        QTest::keyClick(field, Qt::Key_Return);
        // Lowered because both the count and the search ignore case, and a place may begin with a
        // capital.
        QCOMPARE(browser->textCursor().selectedText().toLower(), word);
        found << browser->textCursor().selectionStart();
    }
    // Every place once, in order, and then round to the first again.
    QCOMPARE(found.last(), found.first());
    // Every position except the last, wrapped one must rise, as in 10, 40, 90 followed by 10.
    QVERIFY(std::is_sorted(found.begin(), found.end() - 1));
    // The set drops the repeated first position, so its size equals places only if each place was
    // visited exactly once.
    QCOMPARE(QSet<int>(found.begin(), found.end()).size(), places);
    // A search that finds something leaves the result label empty; only a search that finds
    // nothing writes into it.
    QCOMPARE(result->text(), QString());

    field->setText(QStringLiteral("абракадабра"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(result->text(), QStringLiteral("Не найдено"));
}

void HelpTest::aboutNamesVersionLicenceProgramFolderAndKeyFile() {
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    // The about box goes through the scripted dialogs, so its text can be read back with
    // lastText().
    shell.dialogs.expect(Kind::Information);
    control<QAction>(&main, "About1")->trigger();
    QVERIFY(shell.dialogs.scriptDone());
    const QString text = shell.dialogs.lastText();
    // With an empty key-file path, the key-file check below would pass on its label alone.
    QVERIFY(!shell.session->configFile.isEmpty());
    // Each part is checked on its own and the whole text is printed on failure, so the order of
    // the lines in the box is free.
    for (const QString& part : {QStringLiteral("Kestrova 0."), QStringLiteral("Лицензия: GNU GPL"),
                                QStringLiteral("Папка программы: ") + shell.session->programFolder,
                                QStringLiteral("Файл ключа: ") + shell.session->configFile})
        QVERIFY2(text.contains(part), qPrintable(text));
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
