// The dictionary editor refuses a keystroke with a message box while a cell is being typed
// into; the program goes on and so does the typing.

#include "common_steps.h"

#include <QApplication>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class DictionaryEditor : public DesktopTest {};

// Whether a cell editor of the grid has the keyboard.
bool cellEditorOpen(const QPointer<QWidget>& grid) {
    return onGui([&] {
        const QWidget* focus = QApplication::focusWidget();
        return grid && focus && focus != grid.data() && grid->isAncestorOf(focus);
    });
}

TEST_F(DictionaryEditor, RefusedKeystrokesShowTheirMessageAndTypingGoesOn) {
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Service1"), QStringLiteral("N17"));
    user.waitActive(QStringLiteral("Form10"));
    user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn2"))); // «Создать»
    const auto name = user.control(QStringLiteral("Form10"), QStringLiteral("Edit1"));
    DESKTOP_REQUIRE(waitUntil([&] { return name->hasFocus(); }), "the name box has the focus");
    user.type(QStringLiteral("Оценка"));
    user.expectText(name, QStringLiteral("Оценка"), "the category's name as typed");
    user.key(XK_Return);

    const auto grid = user.control(QStringLiteral("Form10"), QStringLiteral("StringGrid1"));
    user.type(QStringLiteral("Хорошо"));
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(grid, 0, 0) == QStringLiteral("Хорошо"); }),
                    "the word stands in its cell, found \"" + utf8(cellText(grid, 0, 0)) + "\"");

    // 1, 5, then 0 makes 150: refused with its message, the 0 taken back.
    user.type(QStringLiteral("150"));
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Вес критерия должен быть 0-100"));
    user.answerMessage();
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(grid, 0, 1) == QStringLiteral("15"); }),
                    "the weight cell keeps 15 after the refusal, found \"" +
                        utf8(cellText(grid, 0, 1)) + "\"");
    // Typing goes on in the same cell: in its editor when that is still open, else in the
    // editor F2 opens on it, as a person would do.
    if (!cellEditorOpen(grid)) user.key(XK_F2);
    DESKTOP_REQUIRE(waitUntil([&] { return cellEditorOpen(grid); }),
                    "the cell can be edited again");
    user.key(XK_End);
    user.key(XK_BackSpace);
    user.type(QStringLiteral("0"));
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(grid, 0, 1) == QStringLiteral("10"); }),
                    "typing goes on after the refusal: the cell reads \"" +
                        utf8(cellText(grid, 0, 1)) + "\"");
    user.key(XK_Return);

    // A "*" at the end of a word: refused with its message, taken back.
    user.type(QStringLiteral("Плохо*"));
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Вы не можете использовать * в названии"));
    user.answerMessage();
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(grid, 1, 0) == QStringLiteral("Плохо"); }),
                    "the word cell keeps «Плохо» after the refusal, found \"" +
                        utf8(cellText(grid, 1, 0)) + "\"");
    user.key(XK_Return);
    user.type(QStringLiteral("0"));
    user.key(XK_Return);

    // «Сохранить» → «В текущую задачу»: the category with both words is in the dictionary.
    user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn4")));
    user.choosePopupItem(QStringLiteral("N5"));
    const QString words = [] {
        QString found;
        waitUntil([&] {
            const kestrova::ct* category =
                kestrova::findCategory(session().task, coreTextChecked(QStringLiteral("Оценка")));
            found.clear();
            if (category)
                for (const kestrova::W& word : category->words)
                    found += qtText(word.word) + QLatin1Char(' ') + QString::number(word.weight) +
                             QLatin1Char(';');
            return category != nullptr;
        });
        return found;
    }();
    EXPECT_TRUE(words.contains(QStringLiteral("Хорошо 10;")) &&
                words.contains(QStringLiteral("Плохо 0;")))
        << "the saved category holds: " << utf8(words);
}

} // namespace
