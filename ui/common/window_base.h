#pragma once
// The base of every window but the main one: a dialog that knows the session.

#include <QDialog>

class QKeyEvent;
class Session;

class KestrovaWindow : public QDialog {
    Q_OBJECT
  public:
    KestrovaWindow(Session& session, QWidget* parent);

  protected:
    // Esc without modifiers: the window closes as by its cancel button once the key's own
    // handling has ended (closing may ask a question). True when the key was taken.
    bool closeLaterOnEscape(QKeyEvent* event);

    Session& session_;
};
