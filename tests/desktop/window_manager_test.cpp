// What the program asks of the window manager: fixed windows offer no minimise or maximise, and
// one minimised anyway (openbox offers it in every window's menu) comes back at once with the
// windows it stands over, since a minimised dialog hides the whole program; a box shown at
// start-up, before any window of the program, stands in the middle of the screen.

#include "common_steps.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class WindowManager : public DesktopTest {};

// Records a failure when the window asks for a minimise or maximise or is offered a maximise.
void expectFixed(User& user, const QPointer<QWidget>& window) {
    const std::string name = onGui([&] { return utf8(window->objectName()); });
    const User::WindowManagerView view = user.windowManagerView(window);
    EXPECT_FALSE(view.asksMinimise) << name << " asks the window manager for a minimise";
    EXPECT_FALSE(view.asksMaximise) << name << " asks the window manager for a maximise";
    EXPECT_FALSE(view.offersMaximise) << "the window manager offers " << name << " a maximise";
}

// Minimises the window through the window manager; every one of `shown` is back in sight soon.
void expectBackAfterMinimising(User& user, const QPointer<QWidget>& window,
                               const std::vector<QPointer<QWidget>>& shown) {
    user.minimise(window);
    const bool back = waitUntil(
        [&] {
            for (const QPointer<QWidget>& w : shown)
                if (!user.seesWindow(w)) return false;
            return true;
        },
        3000);
    EXPECT_TRUE(back) << "a minimised " << utf8(onGui([&] { return window->objectName(); }))
                      << " stays hidden with the windows it stands over";
}

TEST_F(WindowManager, FixedWindowsOfferNoMinimiseOrMaximiseAndComeBackWhenMinimised) {
    openValuesOf(user, price);
    user.waitActive(QStringLiteral("Form6"));
    const QPointer<QWidget> editor = user.window(QStringLiteral("Form3"));
    const QPointer<QWidget> values = user.window(QStringLiteral("Form6"));
    const QPointer<QWidget> range = user.window(QStringLiteral("Form7"));
    for (const QPointer<QWidget>& window : {values, range})
        expectFixed(user, window);
    expectBackAfterMinimising(user, range, {editor, values, range});
    expectOnTopAtCorners(user, range);

    // A message box of the values window: «Значение вне диапазона».
    user.retype(user.control(QStringLiteral("Form6"), QStringLiteral("Cur0")),
                QStringLiteral("99999999"));
    user.key(XK_Return);
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Значение вне диапазона"));
    const QPointer<QWidget> box =
        onGui([] { return QPointer<QWidget>(QApplication::activeModalWidget()); });
    expectFixed(user, box);
    user.answerMessage();
    user.waitActive(QStringLiteral("Form6"));
}

// «Файл … не найден» for the task named on the command line, before the main window shows.
class StartUpBox : public testing::Test {
  protected:
    User user;
};

const StartingWithAMissingFile missing("StartUpBox.StandsInTheMiddleOfTheScreen");

TEST_F(StartUpBox, StandsInTheMiddleOfTheScreen) {
    EXPECT_TRUE(user.waitForMessage(15000).endsWith(QStringLiteral("не найден")));
    const QPointer<QWidget> box =
        onGui([] { return QPointer<QWidget>(QApplication::activeModalWidget()); });
    const QPoint middle =
        onGui([] { return QGuiApplication::primaryScreen()->availableGeometry().center(); });
    const QPoint centre = user.frameRect(box).center();
    EXPECT_LE((centre - middle).manhattanLength(), 40)
        << "the box's centre is at (" << centre.x() << "," << centre.y()
        << "), the screen's middle at (" << middle.x() << "," << middle.y() << ")";
    user.answerMessage();
    user.waitActive(QStringLiteral("Form1"));
}

} // namespace
