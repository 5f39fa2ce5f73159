#include "ui/common/keyboard_return.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

// Bumped whenever a window opens or a new return starts: a pending return of an older
// number gives up.
int returnGeneration = 0;

// How often and how long a return is asked again, in milliseconds.
constexpr int retryInterval = 50;
constexpr int retryCount = 30;

bool hasKeyboard(const QWidget* window) {
    return window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
}

void activate(QWidget* window, QWidget* focus) {
    window->activateWindow();
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

// Watches the return for a while: the window manager may take the keyboard away again when it
// learns late of the window that closed.
void retry(QPointer<QWidget> window, QPointer<QWidget> focus, int generation, int left) {
    QTimer::singleShot(retryInterval, qApp, [=] {
        if (generation != returnGeneration || !window || !window->isVisible()) return;
        // The user's own moves of the focus in the window are left alone.
        if (!hasKeyboard(window)) {
            // Another shown window of the program has the keyboard: it was given it on purpose.
            // (A window just hidden can still be named for a moment.)
            const QWindow* keyboard = QGuiApplication::focusWindow();
            if (keyboard && keyboard->isVisible()) return;
            // The window's own focus stands: the window may have moved it since it got the
            // keyboard back (the criteria editor to the weights it has just received).
            activate(window, window->focusWidget() ? nullptr : focus.data());
        }
        if (left > 1) retry(window, focus, generation, left - 1);
    });
}

} // namespace

KeyboardReturn::KeyboardReturn()
    : KeyboardReturn(QApplication::activeWindow(), QApplication::focusWidget()) {}

KeyboardReturn::KeyboardReturn(QWidget* window, QWidget* focus) : window_(window), focus_(focus) {}

void KeyboardReturn::giveBack() const {
    if (!window_ || !window_->isVisible()) return;
    const int generation = ++returnGeneration;
    activate(window_, focus_);
    retry(window_, focus_, generation, retryCount);
}

void noteWindowOpening() {
    ++returnGeneration;
}
