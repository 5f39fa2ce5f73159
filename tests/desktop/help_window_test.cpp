// The guide as a person uses it: F1 in the main window and over a modal editor opens the guide
// at that window's section, the guide takes typing while the editor is modal, and closing it
// gives the keys back to the window F1 was pressed in; the help menu is reached by keys alone.

#include "common_steps.h"

#include "ui/app/program_windows.h"
#include "ui/common/help_window.h"

#include <QTextBrowser>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class HelpWindowTest : public DesktopTest {};

const QString guide = QStringLiteral("HelpWindow");

// F1 in the active window: the guide comes up with the keyboard, at `section`.
void pressF1Expecting(User& user, const QString& section) {
    user.key(XK_F1);
    user.waitActive(guide);
    DESKTOP_REQUIRE(waitUntil([&] { return windows().helpWindow->shownSection() == section; }),
                    "the guide shows " +
                        utf8(onGui([] { return windows().helpWindow->shownSection(); })) +
                        ", not " + utf8(section));
}

QString selectedGuideText() {
    return onGui([] {
        return windows().helpWindow->findChild<QTextBrowser*>()->textCursor().selectedText();
    });
}

TEST_F(HelpWindowTest, F1OpensTheSectionOfTheWindowItIsPressedInAndGivesTheKeysBack) {
    step("F1 in the main window");
    pressF1Expecting(user, QStringLiteral("Form1"));
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form1"));

    step("F1 in the criteria editor, a modal window");
    openCriteriaEditor(user);
    const auto table = user.control(QStringLiteral("Form3"), QStringLiteral("StringGrid1"));
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(table); }), "the table has no keyboard");
    pressF1Expecting(user, QStringLiteral("Form3"));
    user.expectOnTop(user.window(guide));

    step("a search typed into the guide while the editor is modal");
    user.retype(user.control(guide, QStringLiteral("SearchField")), QStringLiteral("Insert"));
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([] { return selectedGuideText() == QStringLiteral("Insert"); }),
                    "the search found " + utf8(selectedGuideText()));

    step("Esc closes the guide: the editor has the keys again, on its table");
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form3"));
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(table); }),
                    "the editor's table did not get the keyboard back");
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form1"));
}

TEST_F(HelpWindowTest, TheHelpMenuIsReachedByKeysAlone) {
    step("F10, the last menu, \"&Содержание\": the guide at its first page");
    user.key(XK_F10);
    user.key(XK_Left);
    user.key(XK_Down);
    user.key(XK_Cyrillic_es);
    user.waitActive(guide);
    EXPECT_EQ(onGui([] { return windows().helpWindow->shownSection(); }), QString());
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form1"));

    step("the box about the program, and back to the main window");
    user.key(XK_F10);
    user.key(XK_Left);
    user.key(XK_Down);
    user.key(XK_Cyrillic_o);
    const QString about = user.waitForMessage();
    EXPECT_TRUE(about.contains(QStringLiteral("Файл ключа: "))) << utf8(about);
    user.answerMessage();
    user.waitActive(QStringLiteral("Form1"));
}

} // namespace
