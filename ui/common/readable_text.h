#pragma once
// Keeping texts readable whatever the desktop's font: a font that fits given texts into a fixed
// width, and a palette under which a disabled list still shows its words.

#include <QColor>
#include <QFont>
#include <QList>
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
