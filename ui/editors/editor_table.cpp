/*
 * Builds the window frame, table, buttons and selection step that the editors use. The functions
 * keep no state and only configure widgets the caller passes in.
 */
#include "ui/editors/editor_table.h"

#include "ui/common/readable_text.h"
#include "ui/common/value_table.h"

#include <QHeaderView>
#include <QPushButton>

void setUpEditorWindow(QWidget* window, const QString& title, QSize minimum, QSize first) {
    window->setWindowTitle(title);
    // Adding the maximize hint this way keeps every flag the window already has.
    window->setWindowFlags(window->windowFlags() | Qt::WindowMaximizeButtonHint);
    window->setMinimumSize(minimum);
    window->resize(first);
}

void setUpEditorTable(
    QTableWidget* table, LiveEditDelegate* delegate,
    const std::function<void(int row, int column, const QString& text)>& changed) {
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(18);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    setFixedBase(table, QColor(192, 192, 192));
    table->setItemDelegate(delegate);
    // A cell change can reach changed by three paths: the delegate's textEdited while typing,
    // itemChanged when an item's text is set, and closeEditor, which reports the current item. So
    // one edit can report the same text more than once, and changed has to accept repeats.
    QObject::connect(delegate, &LiveEditDelegate::textEdited, table, changed);
    QObject::connect(table, &QTableWidget::itemChanged, table, [changed](QTableWidgetItem* item) {
        changed(item->row(), item->column(), item->text());
    });
    QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, table, [table, changed] {
        // When there is no current item, closing the editor reports nothing.
        if (const QTableWidgetItem* item = table->currentItem())
            changed(item->row(), item->column(), item->text());
    });
}

QPushButton* editorButton(QWidget* panel, const char* objectName, const QString& caption) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    return button;
}

void growSelectionByOneRow(QTableWidget* table) {
    const RowRange rows = selectedRows(table);
    // The new last row is first + count, one past the last selected row, capped at the table's
    // last row. In a six-row table, rows 3 and 4 become rows 3 to 5; once row 5 is included, the
    // selection stays.
    const int last = std::min(rows.first + rows.count, table->rowCount() - 1);
    selectRowRange(table, rows.first, last);
}
