#pragma once
// The scrolling area of the value windows and the pieces of their control rows: row i lies at
// top 30*i + 5; controls tied to an alternative are named by a prefix and the row number.

#include <QRect>
#include <QString>

class QObject;

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

inline int rowTop(int row) {
    return 30 * row + 5;
}

// The scrolling area (no horizontal scroll bar) and the widget it scrolls.
QScrollArea* makeScrollBox(QWidget* parent, const QRect& geometry);
QWidget* scrollContent(QScrollArea* box);

// Removes every control left from the last filling; frames stay.
void clearRows(QScrollArea* box);

// The alternative's name label at the left of row i (text and hint).
QLabel* addNameLabel(QScrollArea* box, int row, const QString& name);

// An empty label (width 0) so that the area reaches below the last row; sizes the content.
void addSpacer(QScrollArea* box, int top, const QString& objectName = {});

// The keyboard of a value window that opens goes to the control of the first row named
// `prefix` + 0 (a text field has its whole text selected, so typing replaces it), whichever
// control had it when the window was last closed.
void focusFirstRow(QScrollArea* box, const QString& prefix);

// The row number in a control's name after `prefix`, or -1.
int rowNumber(const QObject* control, const QString& prefix);

// A bold title label.
QLabel* addTitle(QWidget* parent, const QString& text, const QRect& geometry);

// A boxed column frame inside a scrolling area, as tall as any list of rows.
QFrame* addColumnFrame(QScrollArea* box, const QString& objectName, int left, int width);

// A value window's button under its rows (90 by 25, not taking Enter by default).
QPushButton* addBottomButton(QWidget* window, const QString& objectName, const QString& caption,
                             int left, int top);
