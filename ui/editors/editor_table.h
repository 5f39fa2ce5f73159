#pragma once
// What the alternatives and criteria editors share: a resizable window, their table of cells
// typed in place, the panel of buttons under it, and the key that grows the selection.

#include <QSize>
#include <QString>

#include <functional>

class LiveEditDelegate;
class QPushButton;
class QTableWidget;
class QWidget;

// The height of the button panel under an editor's table.
inline constexpr int editorPanelHeight = 70;

// The editor window's frame: its title, a maximize box, its smallest and its first size.
void setUpEditorWindow(QWidget* window, const QString& title, QSize minimum, QSize first);

// Makes `table` an editor's table: silver, without row numbers, 18-pixel rows, a contiguous
// selection, typing (or a double-click) starts an edit, and `delegate` its in-place editor.
// Every change of a cell, typed, set, or left by closing its editor, reaches `changed` with the
// cell's widget row and column and its text.
void setUpEditorTable(QTableWidget* table, LiveEditDelegate* delegate,
                      const std::function<void(int row, int column, const QString& text)>& changed);

// A button of an editor's panel: it never takes Enter as the default button.
QPushButton* editorButton(QWidget* panel, const char* objectName, const QString& caption);

// Insert: the selection grows by one row down (as far as the last row).
void growSelectionByOneRow(QTableWidget* table);
