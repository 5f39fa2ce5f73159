// The dictionary editor: a click on a category shows its words; a keystroke is refused with a
// message box while a cell is being typed into, and the program goes on and so does the typing.

#include "common_steps.h"

#include <QAbstractItemView>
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

// Сервис → Словарь.
void openDictionary(User& user) {
    user.chooseMenu(QStringLiteral("Form1"), QStringLiteral("Service1"), QStringLiteral("N17"));
    user.waitActive(QStringLiteral("Form10"));
}

// The grid's rows as "word weight", the dictionary's words of a category the same way.
QStringList gridWords(const QPointer<QWidget>& grid) {
    return onGui([&] {
        QStringList rows;
        auto* view = qobject_cast<QAbstractItemView*>(grid.data());
        for (int r = 0; view && r < view->model()->rowCount(); ++r)
            rows << view->model()->index(r, 0).data().toString() + QLatin1Char(' ') +
                        view->model()->index(r, 1).data().toString();
        return rows;
    });
}
QStringList dictionaryWords(const QString& name) {
    return onGui([&] {
        QStringList rows;
        if (const kestrova::ct* category =
                kestrova::findCategory(session().task, coreTextChecked(name)))
            for (const kestrova::W& word : category->words)
                rows << qtText(word.word) + QLatin1Char(' ') + QString::number(word.weight);
        return rows;
    });
}

// Every category of the list, clicked from the last up (the first one's words are shown at
// the start), shows its own words and weights.
TEST_F(DictionaryEditor, ClickOnACategoryShowsItsWords) {
    openDictionary(user);
    const auto list = user.control(QStringLiteral("Form10"), QStringLiteral("ListBox1"));
    const auto grid = user.control(QStringLiteral("Form10"), QStringLiteral("StringGrid1"));
    const int categories = onGui([&] {
        auto* view = qobject_cast<QAbstractItemView*>(list.data());
        return view ? view->model()->rowCount() : 0;
    });
    DESKTOP_REQUIRE(categories >= 2, "the dictionary lists at least two categories");
    for (int row = categories - 1; row >= 0; --row) {
        const QString name = cellText(list, row);
        const QStringList expected = dictionaryWords(name);
        DESKTOP_REQUIRE(!expected.isEmpty(), "the category «" + utf8(name) + "» has words");
        user.clickCell(list, row, 0);
        QStringList shown;
        EXPECT_TRUE(waitUntil([&] {
            shown = gridWords(grid);
            return shown == expected;
        })) << "a click on «"
            << utf8(name) << "» shows: " << utf8(shown.join(QStringLiteral(", ")))
            << "\n  its words: " << utf8(expected.join(QStringLiteral(", ")));
    }
}

// The pop-up menu of that name, once it is open.
QPointer<QWidget> openPopup(const QString& name) {
    QPointer<QWidget> menu;
    const bool open = waitUntil([&] {
        menu = QApplication::activePopupWidget();
        return menu && menu->objectName() == name && menu->isVisible();
    });
    DESKTOP_REQUIRE(open, "the pop-up menu " + utf8(name) + " did not open");
    return menu;
}

std::string placeText(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
}

// The editor centres itself on the screen whenever it is shown; the program must know where
// the window then stands, or whatever it places by screen position goes astray: the pop-up
// menu of the category list, the drop-down menu of «Сохранить», dragging the window.
//
// A borderless window that moves itself from its own show handler may be placed by the window
// system without the program learning where it stands (on a busy machine the program then
// believes it at the top-left corner of the screen, and the list's menu opens far up and left
// of the pointer); the editor is centred before it is shown, and every showing is checked.
TEST_F(DictionaryEditor, PopUpMenusOpenWhereTheWindowIsShown) {
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        openDictionary(user);
        const QPointer<QWidget> editor = user.window(QStringLiteral("Form10"));
        const auto list = user.control(QStringLiteral("Form10"), QStringLiteral("ListBox1"));
        const QRect shown = user.screenRect(editor);
        QRect believed;
        waitUntil(
            [&] {
                believed = QRect(editor->mapToGlobal(QPoint(0, 0)), editor->size());
                return believed == shown;
            },
            1000);
        EXPECT_EQ(placeText(believed), placeText(shown))
            << "where the program believes the dictionary stands, and where the screen shows it";

        user.rightClick(list, QPoint(20, 20));
        const QRect listMenu = user.screenRect(openPopup(QStringLiteral("PopupMenu1")));
        EXPECT_TRUE(user.screenRect(list).contains(listMenu.topLeft()))
            << "the category list's menu opens at the pointer: the list is shown at "
            << placeText(user.screenRect(list)) << ", the menu at " << placeText(listMenu);
        user.key(XK_Escape);
        DESKTOP_REQUIRE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }),
                        "Esc closes the pop-up menu");

        user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn2"))); // «Создать»
        const auto save = user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn4"));
        user.click(save);
        const QRect saveMenu = user.screenRect(openPopup(QStringLiteral("PopupMenu2")));
        const QRect button = user.screenRect(save);
        EXPECT_TRUE(button.adjusted(-4, -4, 4, 4).intersects(saveMenu))
            << "«Сохранить» drops its menu down beside the button: the button is shown at "
            << placeText(button) << ", the menu at " << placeText(saveMenu);
        user.key(XK_Escape);
        DESKTOP_REQUIRE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }),
                        "Esc closes the drop-down menu");
        user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn6"))); // «Отмена»
        user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn3"))); // «Закрыть»
        DESKTOP_REQUIRE(waitUntil([&] { return !editor->isVisible(); }),
                        "«Закрыть» closes the dictionary");
        user.waitActive(QStringLiteral("Form1"));
    }
}

TEST_F(DictionaryEditor, RefusedKeystrokesShowTheirMessageAndTypingGoesOn) {
    openDictionary(user);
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
