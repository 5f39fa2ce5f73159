#include "ui/common/window_stacking.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// Set on a window whose owner for the window manager was made a companion, so that an opening
// from elsewhere gives it its own owner back.
constexpr char ownedByCompanion[] = "kestrovaOwnedByCompanion";

QWidget* shownCompanionOf(const QWidget* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->parentWidget() == window && top->isVisible() && isCompanion(top)) return top;
    return nullptr;
}

// A fixed window that asks for no minimise button.
bool refusesMinimising(const QWidget* window) {
    return window->minimumSize() == window->maximumSize() &&
           !window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
}

bool bringingBack = false;               // one bringing back for all the windows minimised together
constexpr int companionRaiseDelay = 300; // milliseconds

void raiseCompanions() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isCompanion(window)) window->raise();
}

void bringBackMinimisedWindows() {
    bringingBack = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible() && window->isMinimized() && refusesMinimising(window))
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // The window manager brings a window back with the windows it belongs to, over their
    // companions, and finishes on its own time: the companions are raised last, and once more
    // when it has.
    raiseCompanions();
    QTimer::singleShot(companionRaiseDelay, qApp, raiseCompanions);
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (!shownCompanionOf(modal) && !isCompanion(modal)) modal->raise();
    modal->activateWindow();
}

} // namespace

bool isCompanion(const QWidget* window) {
    return window->windowType() == Qt::Tool && window->parentWidget() &&
           window->testAttribute(Qt::WA_ShowWithoutActivating);
}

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

void bringBackWhenMinimised(QWidget* window) {
    if (!window->isMinimized() || !refusesMinimising(window) || bringingBack) return;
    bringingBack = true;
    QTimer::singleShot(0, qApp, bringBackMinimisedWindows);
}
