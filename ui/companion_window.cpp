/*
 * Keeps a companion tool window shown, placed and raised with the window that owns it, and hides
 * it before that window hides.
 */
#include "ui/companion_window.h"

void WindowWithCompanion::attachCompanion(QWidget* companion) {
    Q_ASSERT(companion->parentWidget() == this);
    companion_ = companion;
    companion->setWindowFlags(companion->windowFlags() | Qt::Tool);
    companion->setAttribute(Qt::WA_ShowWithoutActivating);
}

void WindowWithCompanion::setVisible(bool visible) {
    if (!visible && companion_) companion_->hide();
    KestrovaWindow::setVisible(visible);
    // Stops after hiding, without a companion, or when the base call did not leave the window
    // visible.
    if (!visible || !companion_ || !isVisible()) return;
    companion_->show();
    placeCompanion();
    companion_->raise();
    // The window keeps the activation where a platform activates every window it shows.
    activateWindow();
}

void WindowWithCompanion::activateCompanion() {
    if (!companion_) return;
    companion_->raise();
    companion_->activateWindow();
}
