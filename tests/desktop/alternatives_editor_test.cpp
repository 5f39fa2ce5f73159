// The alternatives editor: a row added with Ctrl+A becomes the current row alone, so
// «Удалить» asks about that one row.

#include "common_steps.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class AlternativesEditor : public DesktopTest {};

// Gives -1 when the widget is gone or is not an item view, so the expectation of exactly one
// selected row then fails.
int selectedRowCount(const QPointer<QWidget>& table) {
    return onGui([&] {
        auto* view = qobject_cast<QAbstractItemView*>(table.data());
        return view ? static_cast<int>(view->selectionModel()->selectedRows().size()) : -1;
    });
}

TEST_F(AlternativesEditor, DeleteAfterTwoAddsAsksAboutTheNewRowOnly) {
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"),
                    QStringLiteral("Alternatives1"));
    user.waitActive(QStringLiteral("Form2"));
    const auto table = user.control(QStringLiteral("Form2"), QStringLiteral("StringGrid1"));
    const int before = onGui([] { return session().task.alternatives.rowCount(); });

    // Each Ctrl+A adds a row; the typed name goes into it and Return commits it.
    for (const QString& name : {QStringLiteral("Новый 1"), QStringLiteral("Новый 2")}) {
        user.key(XK_a, Control);
        user.type(name);
        user.key(XK_Return);
    }
    const int rows = onGui([] { return session().task.alternatives.rowCount(); });
    DESKTOP_REQUIRE(rows == before + 2, "two Ctrl+A add two rows: " + std::to_string(before) +
                                            " rows before, " + std::to_string(rows) + " after");
    // Rows are indexed from 0, so the second added row is at before + 1.
    EXPECT_EQ(cellText(table, before + 1, 0), QStringLiteral("Новый 2"));
    EXPECT_EQ(selectedRowCount(table), 1) << "the added row is selected alone";

    user.click(user.control(QStringLiteral("Form2"), QStringLiteral("BitBtn4")));
    EXPECT_EQ(user.waitForMessage(),
              QStringLiteral("Вы действительно хотите удалить 1 альтернативу"));
    // Escape dismisses the question, so the test ends without deleting anything.
    user.answerMessage(XK_Escape);
}

} // namespace
