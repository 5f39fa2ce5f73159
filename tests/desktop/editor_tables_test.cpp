// The alternatives and criteria editors' tables under the user's keys and mouse: Esc while a
// name is being typed keeps the typing and asks to apply it; a double-click on a criterion
// opens its values and leaves its name alone.

#include "common_steps.h"

#include <QLineEdit>
#include <QTableWidget>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class EditorTables : public DesktopTest {};

const StartingTask escTask("EditorTables.EscWhileANameIsTypedAsksToApplyAndYesKeepsIt",
                           threeCriteria);
const StartingTask
    doubleClickTask("EditorTables.DoubleClickOnACriterionOpensItsValuesAndLeavesTheNameAlone",
                    threeCriteria);

// Whether the keyboard is in an in-place editor of the table (a cell is being typed in).
bool typingInCell(const QPointer<QWidget>& table) {
    return onGui([&] {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line && table && table->isAncestorOf(line);
    });
}

std::string coreCell(const kestrova::StringGrid& grid, int row, int column) {
    return grid.cell(row, column);
}

TEST_F(EditorTables, EscWhileANameIsTypedAsksToApplyAndYesKeepsIt) {
    struct Editor {
        const char* window;
        const char* menuItem;
        QString typed;
        // The name as the task holds it in the first row, and whether applying reached the
        // records (a cell renamed, a criterion renamed).
        std::function<std::string()> firstName;
        std::function<bool()> applied;
    };
    const QString alternative = QStringLiteral("Третий");
    const QString criterion = QStringLiteral("Стоимость");
    const Editor editors[] = {
        {"Form2", "Alternatives1", alternative,
         [] { return coreCell(session().task.alternatives, 0, 0); },
         [&] {
             const kestrova::crit* price =
                 kestrova::findCriterion(session().task, coreTextChecked(QStringLiteral("Цена")));
             return price && kestrova::findCell(*price, coreTextChecked(alternative));
         }},
        {"Form3", "Criteria1", criterion,
         [] { return coreCell(session().task.criteria, 1, kestrova::critNameCol); },
         [&] { return kestrova::findCriterion(session().task, coreTextChecked(criterion)); }},
    };
    for (const Editor& editor : editors) {
        SCOPED_TRACE(editor.window);
        const QString form = QString::fromLatin1(editor.window);
        user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Data1"),
                        QString::fromLatin1(editor.menuItem));
        user.waitActive(form);
        const QPointer<QWidget> window = user.window(form);
        const auto table = user.control(form, QStringLiteral("StringGrid1"));
        user.clickCell(table, 0, 0);
        user.type(editor.typed);
        const std::string typed = coreTextChecked(editor.typed);
        DESKTOP_REQUIRE(waitUntil([&] { return editor.firstName() == typed; }),
                        "the typed name reaches the table");
        DESKTOP_REQUIRE(typingInCell(table), "the name is still being typed in its cell");

        user.key(XK_Escape);
        EXPECT_EQ(user.waitForMessage(), QStringLiteral("Применить изменения?"));
        user.answerMessage(XK_Return); // «Да»
        DESKTOP_REQUIRE(waitUntil([&] { return !window->isVisible(); }),
                        "the editor closes after «Да»");
        EXPECT_EQ(onGui(editor.firstName), typed) << "the typed name is kept";
        EXPECT_TRUE(onGui(editor.applied)) << "the typed name is applied";
    }
}

TEST_F(EditorTables, DoubleClickOnACriterionOpensItsValuesAndLeavesTheNameAlone) {
    openCriteriaEditor(user);
    const auto table = user.control(QStringLiteral("Form3"), QStringLiteral("StringGrid1"));
    user.clickCell(table, 0, kestrova::critNameCol, 2);
    const QPointer<QWidget> numeric = user.window(QStringLiteral("Form6"));
    user.waitActive(QStringLiteral("Form6"));
    user.key(XK_Escape);
    DESKTOP_REQUIRE(waitUntil([&] { return !numeric->isVisible(); }), "Esc closes the values");
    user.waitActive(QStringLiteral("Form3"));
    EXPECT_FALSE(typingInCell(table)) << "the name cell is not open for typing";

    // Backspace types nothing into a cell that is not being edited.
    user.key(XK_BackSpace);
    user.key(XK_Return); // Enter moves to the type column either way: the key has been handled
    EXPECT_TRUE(waitUntil([&] {
        auto* grid = qobject_cast<QTableWidget*>(table.data());
        return grid && grid->currentColumn() == kestrova::critTypeCol;
    }));
    EXPECT_EQ(cellText(table, 0, kestrova::critNameCol), QStringLiteral("Цена"));
    EXPECT_EQ(onGui([] { return coreCell(session().task.criteria, 1, kestrova::critNameCol); }),
              coreTextChecked(QStringLiteral("Цена")));
}

} // namespace
