#pragma once
// Where the keyboard goes when a window, a message box or a file dialog closes: back to the
// window the user opened it from, with the focus on the control that had it.
//
// Asking the window system once is not enough: when the window that had the keyboard closes
// just before its owner (a companion, a box closed by the window's own Esc), a window manager
// may give the keyboard to no window at all and leave the next keys unheard. So the return is
// asked again, for a short while, as long as no window of the program has the keyboard and
// nothing was opened since.

#include <QPointer>
#include <QWidget>

class KeyboardReturn {
  public:
    // Remembers the active window and its focused control now.
    KeyboardReturn();
    // The window and control the keyboard goes back to.
    KeyboardReturn(QWidget* window, QWidget* focus);

    // Gives the keyboard back to the remembered window and control, if still shown.
    void giveBack() const;

    QWidget* window() const { return window_; }

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

// Asks a return that has not happened yet to stop: a window or a box was opened and the
// keyboard belongs to it now.
void noteWindowOpening();
