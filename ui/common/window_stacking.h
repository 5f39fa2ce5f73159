#pragma once
// Where a window or a message box opened over a pair (a window with its companion beside it)
// stands: above the companion, which stays directly above its own window.
//
// A window manager raises a dialog together with the windows it belongs to. openbox, for one,
// lifts a modal dialog's whole chain of modal owners (the values window, the criteria editor)
// and leaves a companion that is not modal under them. A dialog opened from a pair therefore
// belongs, for the window manager, to the pair's companion: raising the dialog raises the
// companion and the dialog above it, and leaves the windows below where they are.

class QWidget;

// A companion: a tool window beside the window that owns it, shown without taking the keyboard.
bool isCompanion(const QWidget* window);

// Call before `dialog` is shown, with the window it is opened from active.
void standAboveCompanion(QWidget* dialog);

// Brings the program's windows back when the window manager has minimised `window`, a fixed
// window that asks for no minimising (openbox offers it for every window anyway, and minimising
// a dialog there hides the whole program with no way back under a desktop without a task bar):
// the windows come back, each companion above its window, and the modal window on top has the
// keyboard. Call on every change of the window's state.
void bringBackWhenMinimised(QWidget* window);
