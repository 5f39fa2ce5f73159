#pragma once
// The window base and the naming rule of the desktop program.
//
// Naming in ui/:
// - A window class is named after what the window is, and its file after the class
//   (CriteriaEditor in editors/criteria_editor.h, NumericValuesWindow in
//   values/numeric_values_window.h).
// - Each window keeps its object name "Form1" … "Form18" and each control, menu item and timer
//   the object name the window tables give it ("BitBtn3", "StringGrid1", "N4"). That name is set
//   once, with setObjectName, and is how tests find the control; nothing else uses it.
// - Members are named after what the control is for (closeButton_, criteriaTable_,
//   autosaveTimer_), handlers after what they do (computeWeights(), applyRange()), never after
//   the control or the event (no BitBtn3Click, N4Click, FormShow).
// - Members end in an underscore; functions and variables are lowerCamelCase, types UpperCamelCase.
// - A window tells what happened through its signals; the windows are created and connected in
//   app/ only. A window that needs data gets it as arguments when it is opened.

// The base of every window but the main one: a dialog that knows the session. Closed, it gives
// the keyboard back to the window it was opened from, on the control that had it there; a
// companion (shown without taking the activation) leaves that to its own window.

#include "ui/common/keyboard_return.h"

#include <QDialog>

class QKeyEvent;
class Session;

class KestrovaWindow : public QDialog {
    Q_OBJECT
  public:
    KestrovaWindow(Session& session, QWidget* parent);

    void setVisible(bool visible) override;

  protected:
    // Esc without modifiers: the window closes as by its cancel button once the key's own
    // handling has ended (closing may ask a question). True when the key was taken.
    bool closeLaterOnEscape(QKeyEvent* event);
    // A fixed window comes back at once when the window manager minimises it.
    void changeEvent(QEvent* event) override;

    Session& session_;

  private:
    KeyboardReturn keyboardReturn_;
};
