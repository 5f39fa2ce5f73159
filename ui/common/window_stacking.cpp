#include "ui/common/window_stacking.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// Set on a window whose owner for the window manager was made a companion, so that an opening
// from elsewhere gives it its own owner back.
constexpr char ownedByCompanion[] = "kestrovaOwnedByCompanion";

// A companion: a tool window beside the window that owns it, shown without taking the keyboard.
bool isCompanion(const QWidget* window) {
    return window->windowType() == Qt::Tool && window->parentWidget() &&
           window->testAttribute(Qt::WA_ShowWithoutActivating);
}

QWidget* shownCompanionOf(const QWidget* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->parentWidget() == window && top->isVisible() && isCompanion(top)) return top;
    return nullptr;
}

} // namespace

void standAboveCompanion(QWidget* dialog) {
    QWidget* opener = QApplication::activeWindow();
    QWidget* companion = nullptr;
    if (opener && opener != dialog)
        companion = isCompanion(opener) ? opener : shownCompanionOf(opener);
    if (companion == dialog) return;
    dialog->winId(); // the native window, so that it can name the window it belongs to
    if (companion) {
        dialog->windowHandle()->setTransientParent(companion->windowHandle());
        dialog->setProperty(ownedByCompanion, true);
    } else if (dialog->property(ownedByCompanion).toBool()) {
        QWidget* parent = dialog->parentWidget();
        dialog->windowHandle()->setTransientParent(parent ? parent->window()->windowHandle()
                                                          : nullptr);
        dialog->setProperty(ownedByCompanion, false);
    }
}
