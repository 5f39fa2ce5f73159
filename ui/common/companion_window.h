#pragma once
// A modal window with a companion: a second window that stands beside it for as long as it is
// shown (numeric values with the value range, verbal values with the category picker, the
// weights window with the preference picker).
//
// How every pair is built, and why:
// - The companion is created once, at start-up, as a tool window whose parent is its modal
//   window (never re-parented later). The window system then keeps it stacked above that
//   window, and Qt counts it as part of that window when it decides what a modal window blocks:
//   the companion takes input while its window runs modally, also when that window was opened
//   from another modal window.
// - The companion is shown right after its window is on screen and modal (here, in setVisible,
//   after the base class has shown the window), never from a show handler: Qt decides whether a
//   window is blocked when the window is shown, and a companion shown before its own window was
//   modal would stay blocked by the window that opened the pair.
// - It is shown without taking the activation, so the window keeps the focus as it opens; the
//   pair hands the focus over with activateCompanion() and activateWindow().
// - A window manager stacks a window that opens without the focus where it likes (openbox: just
//   above the program's main window, under every dialog); the companion raises itself once the
//   window manager has taken it on, when it is first exposed, and again whenever its window
//   becomes active (a window manager raising the window alone would cover the companion).
// - It is hidden before its window is hidden, and the window places it (placeCompanion).

#include "ui/common/window_base.h"

#include <QPointer>

class WindowWithCompanion : public KestrovaWindow {
    Q_OBJECT
  public:
    using KestrovaWindow::KestrovaWindow;

    // Makes `companion`, a window created with this window as its parent, this window's
    // companion.
    void attachCompanion(QWidget* companion);
    QWidget* companion() const { return companion_; }

    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Moves the companion to its place beside this window.
    virtual void placeCompanion() = 0;
    // Makes the companion the active window (for a hand-over of the focus).
    void activateCompanion();

  private:
    // Makes the window the user opens this one from (the criteria editor, say) the one this
    // window belongs to for the window system, so that raising this window raises that one
    // below it and the companion above both.
    void standAboveOpener();

    QPointer<QWidget> companion_;
    bool raisePending_ = false; // shown, not yet raised over the windows the manager put above
};
