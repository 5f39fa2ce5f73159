#pragma once
// Long work of a window (an export, a print) shown in a progress dialog with "Отмена". While it
// runs the windows stay painted and the user can stop it; the dialog appears only once the work
// has lasted a moment, and when it closes the keyboard goes back to the window and control that
// had it. The work itself calls advance() as it goes.

#include "ui/common/keyboard_return.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

class LongWork {
  public:
    // `total` is the number of steps; `caption` titles the dialog over `window`.
    LongWork(QWidget* window, const QString& caption, qint64 total);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Records that `done` steps are done and lets the windows paint now and then; false once
    // the user has pressed "Отмена".
    bool advance(qint64 done, const QString& label = QString());
    bool stopped() const { return stopped_; }

  private:
    QPointer<QProgressDialog> dialog_;
    KeyboardReturn keyboardReturn_;
    QElapsedTimer sinceEvents_;
    bool stopped_ = false;
};
