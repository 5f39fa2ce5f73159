#pragma once
// Shared pieces of the table editors: a table widget that shows a core table (StringGrid) from
// a given row on, and an in-place editor that reports every change of its text as it is typed
// and refuses characters Windows-1251 cannot hold.

#include "model/base/string_grid.h"

#include <QAction>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <initializer_list>

// Fills the widget from the core table: widget row i shows table row i + firstRow. Signals of
// the widget are blocked meanwhile, so filling is not taken for an edit.
void showGrid(QTableWidget* widget, const kestrova::StringGrid& table, int firstRow);

// Rows covered by the widget's selection, first and count; the current row when none.
struct RowRange {
    int first = 0;
    int count = 0;
};
RowRange selectedRows(const QTableWidget* widget);

// Makes the cell current and the whole selection, whatever modifier keys are held (the Ctrl of
// a shortcut such as Ctrl+A is still down while its command runs and would extend the selection).
void makeSoleCurrentCell(QTableWidget* widget, int row, int column);

// Selects whole rows first..last of the widget (the range a Delete acts on).
void selectRowRange(QTableWidget* widget, int first, int last);

// Makes `menu` the table's context menu: a right click pops it up, and `shortcutActions` work by
// their shortcuts while the table (or its in-place editor) has the focus.
void attachContextMenu(QTableWidget* widget, QMenu* menu,
                       std::initializer_list<QAction*> shortcutActions);

// The table editors' pop-up menu `PopupMenu1` with `N3` "Добавить" (Ctrl+A) and `Delete1`
// "Удалить" (Ctrl+D); the caller connects the two items and may add more.
struct EditorMenu {
    QMenu* menu;
    QAction* add;
    QAction* remove;
};
EditorMenu makeEditorMenu(QWidget* owner);

// The editors' change check: a real single-shot timer of 1 ms named "Timer1".
QTimer* makeChangeTimer(QObject* owner);

// What a cell's in-place editor does with the keys that belong to its table, for the eventFilter
// of the table's delegate (true when the event was dealt with):
// - Enter and Esc leave the cell, which keeps what was typed, as leaving it by a click does; the
//   key then goes on to the table, whose window decides what it does (Esc closes the editor
//   windows, asking to apply what changed).
// - A shortcut of the table or of its window (Ctrl+A "Добавить") stays theirs while a cell is
//   typed in; the line editor would take Ctrl+A as "select all".
bool handOnTableKeys(QAbstractItemDelegate* delegate, QObject* editor, QEvent* event);

// The in-place editor of the table editors.
class LiveEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    bool eventFilter(QObject* editor, QEvent* event) override;

  signals:
    // Every change of the editor's text, as typed.
    void textEdited(int row, int column, const QString& text) const;
};
