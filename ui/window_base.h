#pragma once
// The base of every window but the main one: it knows the session and the other windows.

#include <QDialog>

class QKeyEvent;
class Session;
struct Forms;

class KestrovaWindow : public QDialog {
    Q_OBJECT
  public:
    KestrovaWindow(Session& session, Forms& forms, QWidget* parent);

  protected:
    // Esc without modifiers: the window closes as by its cancel button once the key's own
    // handling has ended (closing may ask a question). True when the key was taken.
    bool closeLaterOnEscape(QKeyEvent* event);

    // Fills a window that is not built yet with a short note and a close button.
    void showPlaceholder(const QString& caption);

    Session& session_;
    Forms& forms_;
};
