#pragma once
// The desktop tests' harness. The program runs in the main thread exactly as it does for a
// user: its windows created by the start-up, the example task opened, the main window shown
// maximised, QApplication::exec() on the X server that run_on_xvfb.sh started. Each test runs
// in a second thread, the user: it looks at the windows only through onGui() (a call run in
// the program's thread) and acts on them only through XTest, so modal loops of the program
// never block it. Real message boxes show; the user reads and answers them like any window.

#include "xtest_input.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

class Session;
struct ProgramWindows;
namespace kestrova {
struct Task;
}

namespace desktop {

// The program's session and windows; touch them only inside onGui().
Session& session();
ProgramWindows& windows();

// Ends the test with a message; the harness reports it as the test's failure.
[[noreturn]] void fail(const std::string& message);

// Runs `fn` in the program's thread and waits for it; fails the test when the program does not
// answer within 20 s (a hang is a failure like any other).
void runOnGui(std::function<void()> fn);

template <typename F> auto onGui(F fn) -> std::invoke_result_t<F> {
    using Result = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<Result>) {
        runOnGui(std::move(fn));
    } else {
        std::optional<Result> result;
        runOnGui([&] { result.emplace(fn()); });
        return std::move(*result);
    }
}

// Polls `condition` in the program's thread every 20 ms; false when it did not hold in time.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// What the user does next: logged, and named in the report if the program crashes.
void step(const std::string& what);

// Starts keeping the latest changes of the window with the keyboard, for describeState(); called
// in the program's thread at its start.
void watchTheKeyboard();

// Where the program stands (active window, modal window, focus, shown windows, where the
// keyboard went lately), for messages.
std::string describeState();

// Whether the X server's window manager has given the keyboard to the widget's window
// (_NET_ACTIVE_WINDOW), which is where a person's keys go.
bool xActiveIs(const QPointer<QWidget>& widget);

// UTF-8 text for messages.
std::string utf8(const QString& text);

// The text a line edit, label, button or item view's current cell shows now.
QString textOf(const QPointer<QWidget>& widget);
// The text of a cell of a table or an item of a list.
QString cellText(const QPointer<QWidget>& view, int row, int column = 0);
// The row of a list or table (column 0) whose text is `text`; -1 when none.
int rowWithText(const QPointer<QWidget>& view, const QString& text);

// Registers the task the program opens at start when the named test (Suite.Name) runs; every
// other test starts with the example task. The task is sealed in the test's program folder
// and given on the command line, as a user opens a file.
struct StartingTask {
    StartingTask(const char* test, kestrova::Task (*make)());
};

// Registers a test (Suite.Name) whose program is given a task file that does not exist on its
// command line: its start-up shows "Файл … не найден" before the main window.
struct StartingWithAMissingFile {
    explicit StartingWithAMissingFile(const char* test);
};

// The person at the desk.
class User {
  public:
    // A window by object name, once it is shown and the X server has mapped it.
    QPointer<QWidget> window(const QString& name, int timeoutMs = 5000);
    // Waits until the named window is the active window for the program and for the X server
    // (it has the keyboard).
    void waitActive(const QString& name, int timeoutMs = 5000);
    // A control of a window by object name (the first in that window, not in windows it owns),
    // once it is visible.
    QPointer<QWidget> control(const QString& window, const QString& name, int timeoutMs = 5000);

    // Where the screen shows the widget: its window's place on the X server, which need not
    // be where the program believes it put the window.
    QRect screenRect(const QPointer<QWidget>& widget);
    // Where the screen shows the widget's window with the window manager's frame around it.
    QRect frameRect(const QPointer<QWidget>& widget);
    // The object name of the program's window the X server shows on top at a point of the
    // screen ("" when none of the program's windows is there; a message box's class name).
    QString windowOnTopAt(const QPoint& global);
    // What the window manager is asked for and offers for the widget's window.
    struct WindowManagerView {
        bool asksMinimise = true, asksMaximise = true; // _MOTIF_WM_HINTS functions or buttons
        bool offersMaximise = true;                    // _NET_WM_ALLOWED_ACTIONS
    };
    WindowManagerView windowManagerView(const QPointer<QWidget>& widget);
    // Minimises the widget's window through the window manager, as its window menu does.
    void minimise(const QPointer<QWidget>& widget);
    // Whether the X server shows the widget's window (mapped, not minimised).
    bool seesWindow(const QPointer<QWidget>& widget);
    // Moves the pointer to a point of the screen without clicking.
    void movePointer(const QPoint& global);

    // Records a failure (and goes on) unless the widget's window is the one on top at a point
    // of the widget (its centre by default), as a person must see it to use it. Like a click,
    // it gives the X server a moment to catch up with the program.
    void expectOnTop(const QPointer<QWidget>& widget, std::optional<QPoint> at = {});
    // Whether the widget's window is the one on top at that point now (nothing recorded).
    bool seesOnTop(const QPointer<QWidget>& widget, std::optional<QPoint> at = {});
    // Clicks a widget at a point of its own (its centre by default). Waits up to 4 s until the
    // X server shows the widget's window on top at that point (a window the program has just
    // hidden may still be mapped there); fails, naming what the X server shows, when it does not,
    // since a person's click would land there instead.
    void click(const QPointer<QWidget>& widget, std::optional<QPoint> at = {}, int button = 1,
               int count = 1);
    void doubleClick(const QPointer<QWidget>& widget, std::optional<QPoint> at = {}) {
        click(widget, at, 1, 2);
    }
    void rightClick(const QPointer<QWidget>& widget, std::optional<QPoint> at = {}) {
        click(widget, at, 3, 1);
    }
    // Clicks a cell of a table or an item of a list (row, column of the view's model).
    void clickCell(const QPointer<QWidget>& view, int row, int column, int count = 1);

    // Chooses a menu bar menu of a window and an item of it, both by object name.
    void chooseMenu(const QString& window, const QString& menu, const QString& item);
    // Chooses an item of the pop-up menu that is open now, by object name or caption.
    void choosePopupItem(const QString& item);

    void key(unsigned long keysym, unsigned modifiers = NoModifier);
    void type(const QString& text);
    // Clicks into a text field, waits until it has the keyboard, selects what it holds from
    // the keyboard and types over it.
    void retype(const QPointer<QWidget>& field, const QString& text);
    // Waits until the widget shows `expected` (textOf); fails naming `what` otherwise.
    void expectText(const QPointer<QWidget>& widget, const QString& expected,
                    const std::string& what, int timeoutMs = 3000);

    // Waits for a message box to be shown and active; gives its text.
    QString waitForMessage(int timeoutMs = 5000);
    // Answers the message box by a key (Enter by default) and waits until it has gone.
    void answerMessage(unsigned long keysym = 0xff0d /* Return */);

  private:
    // Where on the screen the point of the widget is, after checking the widget's window is
    // the one a person sees there.
    QPoint visiblePoint(const QPointer<QWidget>& widget, std::optional<QPoint> at,
                        const char* action, int timeoutMs);
    XTestInput input_;
};

// A desktop test: the program is up, its main window shown maximised and active.
class DesktopTest : public testing::Test {
  protected:
    void SetUp() override;
    User user;
};

} // namespace desktop

// Qt strings in test messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A requirement of the flow: when it does not hold, the test fails with the message and the
// program's state.
#define DESKTOP_REQUIRE(condition, message)                                                        \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::desktop::fail(std::string(message) + "\n  " + ::desktop::describeState());           \
    } while (false)
