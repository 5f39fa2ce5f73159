/*
 * Helpers for the evaluation windows: fonts, a fixed dialog frame, centring on the screen, an
 * Alt+F4 action, and the bar gauge. The gauge is painted by a free function that both the Gauge
 * widget and painters of list rows use.
 */
#include "ui/common/window_frame.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

QFont sizedFont(const QFont& base, int points, bool bold) {
    QFont font = base;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

void setFixedDialogFrame(QWidget* window, int clientWidth, int clientHeight) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(clientWidth, clientHeight);
}

void centreOnScreen(QWidget* window, const QWidget* companion) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    // With a companion, the frame is widened by the companion's width before centring, so the pair
    // stands centred together; e.g. 400 plus 200 gives a 600-wide span whose left part the window
    // takes.
    if (companion) frame.setWidth(frame.width() + companion->frameGeometry().width());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void swallowAltF4(QWidget* window) {
    auto* action = new QAction(window);
    action->setObjectName(QStringLiteral("AltF4"));
    action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
}

void paintGauge(QPainter& painter, const QRect& rect, const GaugeValue& value) {
    painter.fillRect(rect, gauge_colors::frame);
    const QRect inside = rect.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, gauge_colors::back);
    if (value.maximum <= 0) return;
    const long long position = std::clamp(value.position, 0LL, value.maximum);
    // The inside width is scaled by position over maximum, multiplying first in long long; e.g. an
    // inside 98 wide at position 3 of 4 gives a bar 73 wide.
    const auto width = static_cast<int>(inside.width() * position / value.maximum);
    if (width > 0)
        painter.fillRect(QRect(inside.topLeft(), QSize(width, inside.height())), value.bar);
}

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

void Gauge::setValue(const GaugeValue& value) {
    value_ = value;
    update();
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGauge(painter, rect(), value_);
}
