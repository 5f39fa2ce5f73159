/*
 * Supplies the menus' icons. Each MenuIcon names a desktop theme icon and a function that paints a
 * 16-pixel fallback. menuIcon looks the pair up in a static table indexed by the enum's value and
 * hands both to cachedThemeIcon, which makes the drawing only when the theme lacks the name. The
 * drawings share helpers (page, ruled lines, arrow, table, disc with sign) and start from the dark
 * grey one-pixel pen that bundledIcon sets.
 */
#include "ui/common/shell_icons.h"

#include "ui/common/icon_cache.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int side = 16;

struct IconInfo {
    const char* themeName;
    void (*draw)(QPainter&);
};

void page(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
}

void lines(QPainter& p, int left, int right, int top, int count) {
    // Rows 3 pixels apart: top 5 with count 3 gives rows at 5, 8 and 11.
    for (int i = 0; i < count; ++i)
        p.drawLine(left, top + 3 * i, right, top + 3 * i);
}

void drawNew(QPainter& p) {
    page(p);
    // The page above was outlined with the dark default pen; from here on the pen is green and 2
    // pixels wide, which only the cross uses.
    p.setPen(QPen(QColor(0, 140, 0), 2));
    p.drawLine(8, 6, 8, 12);
    p.drawLine(5, 9, 11, 9);
}

void drawSave(QPainter& p) {
    p.setBrush(QColor(40, 80, 170));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 2, 7, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(4, 9, 7, 5);
}

void drawSaveAs(QPainter& p) {
    drawSave(p);
    p.setPen(QPen(QColor(200, 120, 0), 2));
    p.drawLine(9, 14, 15, 8);
}

void drawOpen(QPainter& p) {
    p.setBrush(QColor(230, 190, 80));
    p.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
}

void drawHistory(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawEllipse(1, 1, 13, 13);
    p.drawLine(8, 4, 8, 8);
    p.drawLine(8, 8, 11, 10);
}

void drawExit(QPainter& p) {
    p.setBrush(QColor(150, 100, 60));
    p.drawRect(2, 1, 8, 13);
    p.setPen(QPen(QColor(190, 0, 0), 2));
    p.drawLine(7, 8, 14, 8);
    p.drawLine(11, 5, 14, 8);
    p.drawLine(11, 11, 14, 8);
}

void drawAlternatives(QPainter& p) {
    page(p);
    lines(p, 5, 11, 5, 3);
}

void drawCriteria(QPainter& p) {
    p.setBrush(QColor(40, 120, 200));
    p.drawRect(2, 8, 3, 6);
    p.drawRect(7, 4, 3, 10);
    p.drawRect(12, 1, 3, 13);
}

// A horizontal arrow at the icon's middle height from `tailX` to its head at `headX`.
void arrow(QPainter& p, const QColor& colour, int tailX, int headX) {
    // The barbs go 3 pixels back from the head: tail 5 and head 11 give back -3, so the barbs run
    // from (8, 5) and (8, 11) to (11, 8).
    const int back = headX > tailX ? -3 : 3;
    p.setPen(QPen(colour, 2));
    p.drawLine(tailX, 8, headX, 8);
    p.drawLine(headX + back, 5, headX, 8);
    p.drawLine(headX + back, 11, headX, 8);
}

void drawRules(QPainter& p) {
    page(p);
    arrow(p, QColor(40, 80, 170), 5, 11);
}

void drawEvaluation(QPainter& p) {
    p.setBrush(QColor(0, 0, 200));
    p.drawRect(1, 2, 12, 3);
    p.drawRect(1, 7, 8, 3);
    p.setBrush(QColor(200, 0, 0));
    p.drawRect(1, 12, 5, 3);
}

void drawReport(QPainter& p) {
    page(p);
    lines(p, 5, 11, 4, 4);
}

void drawDictionary(QPainter& p) {
    p.setBrush(QColor(160, 40, 40));
    p.drawRect(2, 1, 11, 14);
    p.setBrush(Qt::white);
    p.drawRect(5, 4, 6, 3);
}

void drawSettings(QPainter& p) {
    p.setBrush(QColor(130, 130, 130));
    p.drawEllipse(2, 2, 12, 12);
    p.setBrush(Qt::white);
    p.drawEllipse(6, 6, 4, 4);
}

// A small table with an arrow going into it (import) or out of it (export).
void table(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 10, 13);
    p.drawLine(1, 5, 11, 5);
    p.drawLine(1, 9, 11, 9);
    p.drawLine(6, 1, 6, 14);
}

void drawImportTable(QPainter& p) {
    table(p);
    // Tail at 15, head at 8: the arrow points left, into the table, which spans x from 1 to 11.
    arrow(p, QColor(0, 140, 0), 15, 8);
}

void drawExportTable(QPainter& p) {
    table(p);
    arrow(p, QColor(40, 80, 170), 8, 15);
}

// A blue disc with a white sign: "?" for the guide, "i" for the box about the program.
void sign(QPainter& p, const QString& text) {
    p.setBrush(QColor(40, 90, 180));
    p.drawEllipse(1, 1, 14, 14);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // Text takes the pen's colour, so the white pen set above, not the disc's brush, colours the
    // sign.
    p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, text);
}

void drawContents(QPainter& p) {
    sign(p, QStringLiteral("?"));
}

void drawAbout(QPainter& p) {
    sign(p, QStringLiteral("i"));
}

const IconInfo& info(MenuIcon icon) {
    static const IconInfo table[] = {
        {"document-new", drawNew},
        {"document-save", drawSave},
        {"document-save-as", drawSaveAs},
        {"document-open", drawOpen},
        {"document-open-recent", drawHistory},
        {"application-exit", drawExit},
        {"view-list-text", drawAlternatives},
        {"view-statistics", drawCriteria},
        {"format-indent-more", drawRules},
        {"accessories-calculator", drawEvaluation},
        {"x-office-document", drawReport},
        {"accessories-dictionary", drawDictionary},
        {"preferences-system", drawSettings},
        {"document-import", drawImportTable},
        {"document-export", drawExportTable},
        {"help-contents", drawContents},
        {"help-about", drawAbout},
    };
    // Indexed by the enum's value, so the rows must stay in the same order as MenuIcon's
    // enumerators.
    return table[static_cast<int>(icon)];
}

QIcon bundledIcon(const IconInfo& icon) {
    QPixmap pixmap(side, side);
    // Filled transparent first, so the pixmap's unset pixels do not show around the shapes.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    icon.draw(painter);
    // The painter is ended before the pixmap goes into the icon, so the icon gets the finished
    // drawing.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon menuIcon(MenuIcon icon) {
    const IconInfo& entry = info(icon);
    // The lambda holds a reference into the static table, which lasts the whole run, and it is
    // called only if the theme has no icon of this name.
    return cachedThemeIcon(entry.themeName, [&entry] { return bundledIcon(entry); });
}
