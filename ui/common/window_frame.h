#pragma once
// What the evaluation windows share: their colours and fonts, the fixed dialog frame centred on
// the screen, and the horizontal bar gauge: a black frame, a teal back and a bar of the given
// colour filling the share of the position in the range (clamped to it; an empty range shows
// no bar). The gauge is painted directly, so a row of a long list costs no widget of its own.

#include <QColor>
#include <QFont>
#include <QWidget>

class QPainter;

namespace gauge_colors {
inline const QColor back{0, 128, 128};   // teal
inline const QColor feasible{0, 0, 255}; // blue
inline const QColor broken{255, 0, 0};   // red
inline const QColor frame{0, 0, 0};      // black
inline const QColor silver{192, 192, 192};
} // namespace gauge_colors

struct GaugeValue {
    long long maximum = 0; // the range is 0 to maximum
    long long position = 0;
    QColor bar = gauge_colors::feasible;
};

// `base` in bold (or not) at `points`.
QFont sizedFont(const QFont& base, int points, bool bold);

// A fixed frame with only the close box; the window is centred on the screen when shown.
void setFixedDialogFrame(QWidget* window, int clientWidth, int clientHeight);

// Moves `window` to the middle of its screen's free area; with a companion, the window and the
// companion beside it on the right stand there together.
void centreOnScreen(QWidget* window, const QWidget* companion = nullptr);

// Binds Alt+F4 to an empty command in the window, as the main window's pop-up menu does: the
// shortcut closes no window.
void swallowAltF4(QWidget* window);

// Paints a gauge into `rect` (frame included).
void paintGauge(QPainter& painter, const QRect& rect, const GaugeValue& value);

// A gauge as a widget of its own (the fixed-row strip's Gauge1).
class Gauge : public QWidget {
    Q_OBJECT
  public:
    explicit Gauge(QWidget* parent = nullptr);
    void setValue(const GaugeValue& value);
    const GaugeValue& value() const { return value_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    GaugeValue value_;
};
