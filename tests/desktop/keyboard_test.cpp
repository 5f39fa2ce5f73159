// Where the keyboard goes: a user who never touches the mouse opens every window from the
// menus, uses it at once and closes it, and after every close the window returned to is the
// one the window manager gives the keys to, with the focus on the control that had it.

#include "common_steps.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class Keyboard : public DesktopTest {};

// The object name of the control that has the focus in the active window, "" when none.
QString focusName() {
    return onGui([] {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    });
}

// Waits until the named window has the keys for the program and the window manager, and its
// focus is on the named control.
void expectKeyboardOn(User& user, const QString& window, const QString& control) {
    user.waitActive(window);
    const auto widget = user.control(window, control);
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(widget); }),
                    "the focus is on " + utf8(window) + "/" + utf8(control) + ", not on " +
                        utf8(focusName()));
}

// A window of the main menus, opened by the keyboard alone: the menu's and the item's
// underlined letters.
struct MenuWindow {
    unsigned long menuKey, itemKey;
    const char* window;
    const char* focus; // the control that takes the focus when the window opens
};

TEST_F(Keyboard, EveryWindowOpenedFromTheMenusTakesTheKeysAndGivesThemBack) {
    const MenuWindow windows[] = {
        {XK_Cyrillic_de, XK_Cyrillic_a, "Form2", "StringGrid1"}, // Данные → Альтернативы
        {XK_Cyrillic_de, XK_Cyrillic_te, "Form3", "StringGrid1"}, // Данные → Критерии
        {XK_Cyrillic_de, XK_Cyrillic_er, "Form4", "StringGrid1"}, // Данные → Правила
        {XK_Cyrillic_es, XK_Cyrillic_el, "Form10", "ListBox1"},   // Сервис → Словарь
        {XK_Cyrillic_es, XK_Cyrillic_en, "Form18", "qt_tabwidget_tabbar"}, // Сервис → Настройка
    };
    for (const MenuWindow& entry : windows) {
        const QString name = QString::fromLatin1(entry.window);
        SCOPED_TRACE(entry.window);
        user.key(entry.menuKey, Alt);
        user.key(entry.itemKey);
        expectKeyboardOn(user, name, QString::fromLatin1(entry.focus));
        user.key(XK_Down); // used at once: the keys reach the window
        user.key(XK_Escape);
        // Closed, it gives the main window the keys back.
        user.waitActive(QStringLiteral("Form1"));
    }

    // Данные → Оценка → По критериям: the Pareto set first, its Esc shows the results, whose
    // Esc gives the main window the keys back.
    user.key(XK_Cyrillic_de, Alt);
    user.key(XK_Cyrillic_tse);
    user.key(XK_Cyrillic_ka);
    user.waitActive(QStringLiteral("Form14"));
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form11"));
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form1"));

    // Alt+X asks "Выйти из программы?"; «Нет» by its underlined letter keeps the program.
    user.key(XK_x, Alt);
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Выйти из программы?"));
    user.answerMessage(XK_Cyrillic_en);
    user.waitActive(QStringLiteral("Form1"));

    // F10 opens the menu bar, as on every desktop.
    user.key(XK_F10);
    DESKTOP_REQUIRE(waitUntil([] {
                        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                        return menu && menu->objectName() == QLatin1String("File1");
                    }),
                    "F10 opens the menu «Файл»");
    user.key(XK_Escape);
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form1"));
}

// Save As over the task's own file: after «Да» to the question about replacing it, the main
// window has the keys again and the next Shift+Ctrl+F2 opens the save dialog.
TEST_F(Keyboard, SaveAsOverAnExistingFileGivesTheMainWindowTheKeyboard) {
    const QString task =
        onGui([] { return session().programFolder + QStringLiteral("/task.lyr"); });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        user.key(XK_F2, Control | Shift);
        QPointer<QWidget> dialog;
        DESKTOP_REQUIRE(waitUntil([&] {
                            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                            return dialog && dialog->isActiveWindow() &&
                                   qobject_cast<QLineEdit*>(QApplication::focusWidget());
                        }),
                        "Shift+Ctrl+F2 opens the save dialog with the keys on the name");
        user.key(XK_a, Control);
        user.type(task);
        user.key(XK_Return);
        const QString question = user.waitForMessage();
        DESKTOP_REQUIRE(question.contains(QStringLiteral("task.lyr")),
                        "the dialog asks about replacing the file: " + utf8(question));
        user.key(XK_Tab, Shift); // from «Нет», the default, to «Да»
        user.key(XK_space);
        DESKTOP_REQUIRE(waitUntil([&] { return !dialog || !dialog->isVisible(); }),
                        "the save dialog closes after «Да»");
        user.waitActive(QStringLiteral("Form1"));
    }
}

} // namespace
