#include "ui/common/value_table.h"

#include "ui/common/qt_text.h"

#include <QItemSelection>
#include <QLineEdit>
#include <QSignalBlocker>

void showGrid(QTableWidget* widget, const kestrova::StringGrid& table, int firstRow) {
    const QSignalBlocker blocker(widget);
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
    for (const QTableWidgetSelectionRange& range : widget->selectedRanges()) {
        first = first < 0 ? range.topRow() : std::min(first, range.topRow());
        last = std::max(last, range.bottomRow());
    }
    if (first < 0) {
        const int current = std::max(widget->currentRow(), 0);
        return {current, 1};
    }
    return {first, last - first + 1};
}

void selectRowRange(QTableWidget* widget, int first, int last) {
    widget->clearSelection();
    widget->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, widget->columnCount() - 1),
                             true);
}

QWidget* LiveEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(new Cp1251Validator(editor));
    const int row = index.row(), column = index.column();
    connect(editor, &QLineEdit::textEdited, this,
            [this, row, column](const QString& text) { emit textEdited(row, column, text); });
    return editor;
}

void attachContextMenu(QTableWidget* widget, QMenu* menu,
                       std::initializer_list<QAction*> shortcutActions) {
    for (QAction* action : shortcutActions) {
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
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
    if (widget->selectionBehavior() == QAbstractItemView::SelectRows)
        command |= QItemSelectionModel::Rows;
    widget->setCurrentCell(row, column, command);
}
