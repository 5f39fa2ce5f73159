/*
 * Picks fonts and colours that keep texts readable. fittedFont shrinks a font step by step until
 * every text fits its width, and setFittedText applies that to a label. The colour functions
 * compare relative luminance: contrastRatio underlies textColourOn, withFixedBase and readableOn,
 * which choose black or white on fixed backgrounds and lighten coloured words on dark ones. The
 * palette helpers leave the selection colours to the desktop.
 */
#include "ui/common/readable_text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
// Below this luminance a background is dark: white text reads better on it than black.
constexpr double darkBackground = 0.18;

// The relative luminance of a colour (sRGB channels made linear, weighted as the eye sees them).
double luminance(const QColor& colour) {
    // The usual sRGB linearisation: small channel values are scaled linearly, and larger ones are
    // raised to the power 2.4.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

bool fits(const QFont& font, const QList<std::pair<QString, int>>& textsAndWidths) {
    const QFontMetrics metrics(font);
    return std::all_of(textsAndWidths.begin(), textsAndWidths.end(), [&](const auto& text) {
        return metrics.horizontalAdvance(text.first) <= text.second;
    });
}
} // namespace

QFont fittedFont(const QFont& base, const QList<std::pair<QString, int>>& textsAndWidths,
                 qreal smallest) {
    if (fits(base, textsAndWidths)) return base;
    QFont font = base;
    // A font sized in pixels has no point size (pointSizeF is not positive), so 9 points is the
    // starting guess.
    const qreal start = base.pointSizeF() > 0 ? base.pointSizeF() : 9.0;
    // Each size tries unstretched, then condensed. From 9 with smallest 6 that is 14 tries, from 9
    // unstretched down to 6 condensed. From 9.2 the last size tried is 6.2, because 5.7 is below
    // the limit. When start is already below smallest nothing is tried, and the base comes back
    // unchanged.
    for (qreal points = start; points >= smallest; points -= 0.5) {
        font.setPointSizeF(points);
        for (const int stretch : {QFont::Unstretched, QFont::Condensed}) {
            font.setStretch(stretch);
            if (fits(font, textsAndWidths)) return font;
        }
    }
    return font;
}

QFont fittedFont(const QFont& base, const QStringList& texts, int width, qreal smallest) {
    QList<std::pair<QString, int>> textsAndWidths;
    for (const QString& text : texts)
        textsAndWidths.append({text, width});
    return fittedFont(base, textsAndWidths, smallest);
}

void setFittedText(QLabel* label, const QString& text, const QFont& base, qreal smallest) {
    // The label's margin is taken off both sides, so the width is what the text can actually use.
    const int width = label->contentsRect().width() - 2 * label->margin();
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QFont font = fittedFont(base, lines, width, smallest);
    const QFontMetrics metrics(font);
    QStringList shown;
    for (const QString& line : lines)
        shown << metrics.elidedText(line, Qt::ElideRight, width);
    label->setFont(font);
    label->setText(shown.join(QLatin1Char('\n')));
    label->setToolTip(text);
}

void keepTextReadableWhenDisabled(QWidget* list) {
    QPalette palette = list->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, disabledListText);
    list->setPalette(palette);
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 added to both keeps the ratio finite: black on white gives (1 + 0.05) / (0 + 0.05)
    // = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textColourOn(const QColor& background) {
    const QColor black(0, 0, 0);
    return contrastRatio(black, background) >= readableContrast ? black : QColor(255, 255, 255);
}

void setFixedBase(QWidget* widget, const QColor& base) {
    widget->setPalette(withFixedBase(widget->palette(), base));
}

QPalette withFixedBase(QPalette palette, const QColor& base) {
    const QColor text = textColourOn(base);
    // Only active and inactive text is fixed; disabled text keeps whatever the palette had, while
    // the disabled background still matches.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    return palette;
}

QColor readableOn(const QColor& text, const QColor& background) {
    // On a light background the colour stays the windows' own, as at the toolkit's defaults.
    if (luminance(background) >= darkBackground ||
        contrastRatio(text, background) >= readableContrast)
        return text;
    QColor colour = text.toHsl();
    // Each step adds 5 to the HSL lightness, clamped to 255. After 51 steps the colour is white,
    // so the loop ends well inside its 100-step bound even when no lightness reaches the ratio.
    for (int step = 0; step < 100 && contrastRatio(colour, background) < readableContrast; ++step) {
        const int lightness = colour.lightness() + 5;
        colour.setHsl(colour.hslHue(), colour.hslSaturation(), std::clamp(lightness, 0, 255));
    }
    return colour.toRgb();
}

QPalette darkDesktopPalette() {
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), faint(128, 128, 128);
    // QPalette's nine-colour constructor takes window text, button, light, dark, mid, text, bright
    // text, base and window; the button gets the window's colour.
    QPalette dark(text, window, QColor(75, 75, 80), QColor(15, 15, 15), QColor(35, 35, 38), text,
                  text, base, window);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Highlight, QColor(61, 110, 168));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::Link, QColor(110, 170, 255));
        dark.setColor(group, QPalette::LinkVisited, QColor(180, 140, 255));
        dark.setColor(group, QPalette::PlaceholderText, faint);
    }
    // Runs after the loop above, so the disabled highlighted text ends faint rather than white.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        dark.setColor(QPalette::Disabled, role, faint);
    return dark;
}
