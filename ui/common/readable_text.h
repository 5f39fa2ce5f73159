#pragma once
// Keeping texts readable whatever the desktop's font and palette: a font that fits given texts
// into a fixed width, a palette under which a disabled list still shows its words, and text
// colours that stay readable on the few backgrounds the windows fix (silver lists and grids,
// teal cells) while everything else follows the desktop's palette.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QStringList>

#include <utility>

class QWidget;

// `base`, or the first of its narrower or smaller variants (condensed, then half a point less
// at a time, down to `smallest` points) in which every text is at most its width in pixels. The
// smallest variant when none fits.
QFont fittedFont(const QFont& base, const QList<std::pair<QString, int>>& textsAndWidths,
                 qreal smallest = 6.0);
QFont fittedFont(const QFont& base, const QStringList& texts, int width, qreal smallest = 6.0);

// Shows the lines of `text` in `label`, in `base` or a font fitted down to `smallest` points;
// a line longer still ends in an ellipsis, and the label's hint holds the whole text. For
// names of the user's in a label of fixed width.
class QLabel;
void setFittedText(QLabel* label, const QString& text, const QFont& base, qreal smallest);

// The dark grey of a disabled list's text, readable on silver and on white.
inline const QColor disabledListText{64, 64, 64};

// A list or grid that is disabled while it still shows what the user must read (the words of
// the chosen category, the words of a category being browsed) keeps its text readable: its
// disabled text is a dark grey rather than the style's faint grey. Its background is kept.
void keepTextReadableWhenDisabled(QWidget* list);

// The contrast ratio of two colours as the accessibility guidelines define it: 1 (the same
// lightness) to 21 (black on white). Text is readable from 4.5 on.
double contrastRatio(const QColor& a, const QColor& b);
inline constexpr double readableContrast = 4.5;

// The text colour on a background the windows fix, the same under every desktop palette: black,
// as on silver, unless black is not readable there (teal), then white.
QColor textColourOn(const QColor& background);

// A list, grid or field with the fixed background `base` (silver): its text, in the active and
// the inactive window, is textColourOn(base) whatever the desktop's palette; a selection keeps
// the desktop's own highlight and its text.
void setFixedBase(QWidget* widget, const QColor& base);
// `palette` with that fixed background and text.
QPalette withFixedBase(QPalette palette, const QColor& base);

// A text colour a window gives a word on the desktop's own background (blue "Выполняется", red
// "Не выполняется"): the colour itself on a light background and wherever it is readable, else,
// on a dark background, the same hue lightened until it is.
QColor readableOn(const QColor& text, const QColor& background);

// A dark desktop palette (dark window and base, light text), for trying the windows the way a
// dark desktop shows them: the program takes it when KESTROVA_PALETTE is "dark".
QPalette darkDesktopPalette();
