/*
 * Shared helpers of the table editors: filling a QTableWidget from a StringGrid, reading and
 * setting row selections, building the pop-up menu and the change timer, and the in-place cell
 * editor. LiveEditDelegate creates one QLineEdit per edited cell, which forwards each typed change
 * with that cell's row and column. Its event filter first passes events through handOnTableKeys,
 * which lets shortcuts of the table and window win over the editor, and closes the editor itself
 * before handing Enter and Esc on to the table.
 */
#include "ui/common/value_table.h"

#include "ui/common/qt_text.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

QAbstractItemView* tableOf(const QWidget* editor) {
    // Walks up from the editor's parent to the nearest item view, however deep the editor is
    // placed; null when it lies in no view.
    for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) return view;
    return nullptr;
}

// Whether the key is the shortcut of an enabled action of the editor's table or window.
bool isTableShortcut(QWidget* editor, const QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    // Actions are checked from the editor up through each parent, stopping after the first window,
    // so shortcuts of other windows and disabled actions never count.
    for (QWidget* w = editor; w; w = w->parentWidget()) {
        for (const QAction* action : w->actions())
            if (action->isEnabled() && action->shortcuts().contains(pressed)) return true;
        if (w->isWindow()) break;
    }
    return false;
}

bool leavesCell(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

void showGrid(QTableWidget* widget, const kestrova::StringGrid& table, int firstRow) {
    const QSignalBlocker blocker(widget);
    // Never negative; e.g. 5 table rows from firstRow 1 give 4 widget rows, and a firstRow past
    // the end gives none. Columns come from the widget, and existing items are reused.
    widget->setRowCount(std::max(table.rowCount() - firstRow, 0));
    for (int r = firstRow; r < table.rowCount(); ++r)
        for (int c = 0; c < widget->columnCount(); ++c) {
            QTableWidgetItem* item = widget->item(r - firstRow, c);
            if (!item) {
                item = new QTableWidgetItem;
                widget->setItem(r - firstRow, c, item);
            }
            item->setText(qtText(table.cell(r, c)));
        }
}

RowRange selectedRows(const QTableWidget* widget) {
    int first = -1, last = -1;
    // All selected ranges merge into one span from the smallest top to the largest bottom, so
    // unselected rows between them count too; e.g. ranges 2..3 and 6..6 give {2, 5}.
    for (const QTableWidgetSelectionRange& range : widget->selectedRanges()) {
        first = first < 0 ? range.topRow() : std::min(first, range.topRow());
        last = std::max(last, range.bottomRow());
    }
    if (first < 0) {
        // With no selection, the current row, or row 0 when there is none (-1), counts as one row,
        // even in an empty table.
        const int current = std::max(widget->currentRow(), 0);
        return {current, 1};
    }
    return {first, last - first + 1};
}

void selectRowRange(QTableWidget* widget, int first, int last) {
    // Cleared first, so the new range replaces the selection instead of adding to it.
    widget->clearSelection();
    widget->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, widget->columnCount() - 1),
                             true);
}

QWidget* LiveEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(new Cp1251Validator(editor));
    // Row and column are captured when the editor is created, so each editor reports the cell it
    // was opened on.
    const int row = index.row(), column = index.column();
    connect(editor, &QLineEdit::textEdited, this,
            [this, row, column](const QString& text) { emit textEdited(row, column, text); });
    return editor;
}

bool handOnTableKeys(QAbstractItemDelegate* delegate, QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        if (!isTableShortcut(editor, static_cast<QKeyEvent*>(event))) return false;
        event->ignore(); // the shortcut runs instead of the editor's own use of the key
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QAbstractItemView* table = tableOf(editor);
    // Other keys, and an editor outside any view, get their usual handling.
    if (!leavesCell(key->key()) || !table) return false;
    // The editor closes here, once: the table's own handling of the key moves the current cell,
    // which must find no editor left to close.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A copy with the same key, modifiers and text goes to the table; the original event stays
    // with the editor.
    QKeyEvent handedOn(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(table, &handedOn);
    return true;
}

bool LiveEditDelegate::eventFilter(QObject* editor, QEvent* event) {
    return handOnTableKeys(this, editor, event) || QStyledItemDelegate::eventFilter(editor, event);
}

void attachContextMenu(QTableWidget* widget, QMenu* menu,
                       std::initializer_list<QAction*> shortcutActions) {
    for (QAction* action : shortcutActions) {
        // Active while the table or any child of it, such as the in-place editor, has the focus,
        // and not elsewhere in the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        widget->addAction(action);
    }
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        widget, &QWidget::customContextMenuRequested, menu,
        [widget, menu](const QPoint& at) { menu->popup(widget->viewport()->mapToGlobal(at)); });
}

QTimer* makeChangeTimer(QObject* owner) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    // Single shot: each start runs the check once, 1 ms later, after the current event has been
    // handled.
    timer->setInterval(1);
    return timer;
}

EditorMenu makeEditorMenu(QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* add = menu->addAction(QStringLiteral("Добавить"));
    add->setObjectName(QStringLiteral("N3"));
    add->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QAction* remove = menu->addAction(QStringLiteral("Удалить"));
    remove->setObjectName(QStringLiteral("Delete1"));
    remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    return {menu, add, remove};
}

void makeSoleCurrentCell(QTableWidget* widget, int row, int column) {
    // ClearAndSelect drops any earlier selection whatever modifiers are held; with row selection
    // the Rows flag widens it to the whole row.
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
    if (widget->selectionBehavior() == QAbstractItemView::SelectRows)
        command |= QItemSelectionModel::Rows;
    widget->setCurrentCell(row, column, command);
}
