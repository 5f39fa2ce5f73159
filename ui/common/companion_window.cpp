/*
 * Keeps a window's companion shown, stacked and hidden together with it. setVisible shows the
 * companion only after the base class has shown this window, then watches both native windows. The
 * companion is raised on its first exposure, on a mouse press in this window and whenever this
 * window becomes active.
 */
#include "ui/common/companion_window.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

void WindowWithCompanion::attachCompanion(QWidget* companion) {
    Q_ASSERT(companion->parentWidget() == this);
    companion_ = companion;
    // WA_ShowWithoutActivating leaves the activation with this window when setVisible shows the
    // companion.
    companion->setWindowFlags(companion->windowFlags() | Qt::Tool);
    companion->setAttribute(Qt::WA_ShowWithoutActivating);
}

bool WindowWithCompanion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == windowHandle() && companion_ &&
        companion_->isVisible())
        companion_->raise();
    // raisePending_ makes this raise happen once per showing: setVisible sets it, and the first
    // exposure of the companion's native window clears it.
    if (event->type() == QEvent::Expose && companion_ && watched == companion_->windowHandle() &&
        raisePending_ && companion_->windowHandle()->isExposed()) {
        raisePending_ = false;
        companion_->raise();
    }
    return KestrovaWindow::eventFilter(watched, event);
}

void WindowWithCompanion::changeEvent(QEvent* event) {
    KestrovaWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && companion_ &&
        companion_->isVisible())
        companion_->raise();
}

void WindowWithCompanion::setVisible(bool visible) {
    if (!visible && companion_) companion_->hide();
    // Only on the change from hidden to shown, before the base class shows this window, so the
    // opener is still the active window when it is read.
    if (visible && !isVisible()) standAboveOpener();
    KestrovaWindow::setVisible(visible);
    if (!visible || !companion_ || !isVisible()) return;
    raisePending_ = true;
    companion_->show();
    // Its native window exists from the first showing on; the exposure comes later.
    companion_->windowHandle()->installEventFilter(this);
    windowHandle()->installEventFilter(this);
    placeCompanion();
    companion_->raise();
    // The window keeps the activation where a platform activates every window it shows.
    activateWindow();
}

void WindowWithCompanion::standAboveOpener() {
    QWidget* opener = QApplication::activeWindow();
    if (!opener || opener == this || opener == companion_) return;
    winId(); // the native window, so that it can name the window it belongs to
    windowHandle()->setTransientParent(opener->windowHandle());
}

void WindowWithCompanion::activateCompanion() {
    if (!companion_) return;
    companion_->raise();
    companion_->activateWindow();
}
