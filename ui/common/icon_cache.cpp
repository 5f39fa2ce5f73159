/*
 * Gives each theme name one QIcon for the whole run, kept in a function-local hash. The icon's
 * engine chooses between the desktop theme's icon and the bundled drawing only when Qt first asks
 * it to paint, measure or list sizes, then keeps that choice. Every engine method forwards to the
 * chosen icon.
 */
#include "ui/common/icon_cache.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>

#include <utility>

namespace {

// Stands for the theme's icon of a name, or the bundled drawing, chosen at the first draw.
class ThemeOrBundledEngine final : public QIconEngine {
  public:
    ThemeOrBundledEngine(const QString& themeName, std::function<QIcon()> draw)
        : themeName_(themeName), draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        chosen().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return chosen().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return chosen().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return chosen().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return chosen().availableSizes(mode, state);
    }
    QString iconName() override { return themeName_; }
    bool isNull() override { return false; } // the bundled drawing is always there
    QString key() const override { return QStringLiteral("KestrovaThemeOrBundled"); }
    QIconEngine* clone() const override { return new ThemeOrBundledEngine(*this); }

  private:
    // The theme is asked first, and the drawing is made only when the theme has nothing under the
    // name. Once chosen_ holds an icon it is never replaced, so a theme change later in the run
    // does not reach this icon.
    const QIcon& chosen() {
        if (chosen_.isNull()) {
            chosen_ = QIcon::fromTheme(themeName_);
            if (chosen_.isNull()) chosen_ = draw_();
        }
        return chosen_;
    }

    QString themeName_;
    std::function<QIcon()> draw_;
    QIcon chosen_;
};

} // namespace

QIcon cachedThemeIcon(const char* themeName, std::function<QIcon()> draw) {
    static QHash<QString, QIcon> built;
    const QString name = QString::fromLatin1(themeName);
    const auto found = built.constFind(name);
    // A repeated name returns the icon made the first time; the `draw` passed this time is dropped
    // unused.
    if (found != built.constEnd()) return *found;
    return built.insert(name, QIcon(new ThemeOrBundledEngine(name, std::move(draw)))).value();
}
