/*
 * Every opening and closing passes through setVisible. A window opened other than as a companion
 * records where the keyboard was and is stacked above a companion, and its controls are named once
 * shown. On closing, that record gives the keyboard back.
 */
#include "ui/common/window_base.h"

#include "ui/common/accessible_names.h"
#include "ui/common/window_stacking.h"

#include <QKeyEvent>

KestrovaWindow::KestrovaWindow(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {}

void KestrovaWindow::setVisible(bool visible) {
    const bool opening = visible && !isVisible();
    const bool closing = !visible && isVisible();
    if (opening && !isCompanion(this)) {
        noteWindowOpening();
        keyboardReturn_ = KeyboardReturn();
        // A record that points at this window itself is replaced by an empty one, so closing never
        // hands the keyboard back to the window being closed.
        if (keyboardReturn_.window() == this) keyboardReturn_ = KeyboardReturn(nullptr, nullptr);
        standAboveCompanion(this);
    }
    QDialog::setVisible(visible);
    if (opening) nameControlsForAssistiveTechnology(this);
    if (closing && !isCompanion(this)) keyboardReturn_.giveBack();
}

void KestrovaWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) bringBackWhenMinimised(this);
}

bool KestrovaWindow::closeLaterOnEscape(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return false;
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    event->accept();
    return true;
}
