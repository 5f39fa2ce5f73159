/*
 * Holds the session and window references shared by secondary windows and gives them a placeholder
 * filler and deferred Esc closing.
 */
#include "ui/window_base.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KestrovaWindow::KestrovaWindow(Session& session, Forms& forms, QWidget* parent)
    : QDialog(parent), session_(session), forms_(forms) {}

void KestrovaWindow::showPlaceholder(const QString& caption) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Это окно появится в следующей версии."), this));
    auto* close = new QPushButton(QStringLiteral("&Закрыть"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
}

bool KestrovaWindow::closeLaterOnEscape(QKeyEvent* event) {
    // Modifiers must be exactly none, so Shift+Esc and other combinations pass through.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return false;
    // The queued call runs reject after the key handler returns, so a question it asks opens
    // outside the key event.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    event->accept();
    return true;
}
