#include "ui/common/window_base.h"

#include <QKeyEvent>

KestrovaWindow::KestrovaWindow(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {}

bool KestrovaWindow::closeLaterOnEscape(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return false;
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    event->accept();
    return true;
}
