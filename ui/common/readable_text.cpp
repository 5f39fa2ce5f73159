#include "ui/common/readable_text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {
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
    const qreal start = base.pointSizeF() > 0 ? base.pointSizeF() : 9.0;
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
