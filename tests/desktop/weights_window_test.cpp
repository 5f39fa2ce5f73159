// The pairwise comparison window with its preference picker: the picker stands beside the
// window, above everything else, and takes the user's choices while the window runs modally.

#include "common_steps.h"

#include "model/base/codepage.h"

#include <QAbstractItemView>

#include <chrono>
#include <thread>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class WeightsWindow : public DesktopTest {};

const StartingTask start("WeightsWindow.PreferencesChosenInThePickerGiveTheWeights", threeCriteria);
const StartingTask keyboardStart("WeightsWindow.KeyboardGoesBackToTheMatrixAndEscInThePickerCloses",
                                 threeCriteria);

std::pair<int, int> currentCell(const QPointer<QWidget>& view) {
    return onGui([&] {
        auto* items = qobject_cast<QAbstractItemView*>(view.data());
        return items ? std::make_pair(items->currentIndex().row(), items->currentIndex().column())
                     : std::make_pair(-1, -1);
    });
}

// Closed, the comparison window gives the criteria editor the keys back, on its table with the
// weights current.
void expectCriteriaTableHasTheKeyboard(User& user) {
    user.waitActive(QStringLiteral("Form3"));
    const auto table = user.control(QStringLiteral("Form3"), QStringLiteral("StringGrid1"));
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(table); }),
                    "the criteria table has the keyboard after the comparison window closes");
}

// Moves the picker's current row to `row` with the arrow keys, as a person looking at it does.
void arrowTo(User& user, const QPointer<QWidget>& scale, int row) {
    for (int presses = 0;; ++presses) {
        const int now = onGui([&] {
            auto* view = qobject_cast<QAbstractItemView*>(scale.data());
            return view ? view->currentIndex().row() : -1;
        });
        DESKTOP_REQUIRE(now >= 0, "the preference scale has a current cell");
        if (now == row) return;
        DESKTOP_REQUIRE(presses < 12, "the arrow keys do not move the picker's current cell");
        user.key(now < row ? XK_Down : XK_Up);
    }
}

// K1 over K2 at 3, K1 over K3 at 5, K2 over K3 at 3 give 64, 26 and 10 with the ratio 0.03.
TEST_F(WeightsWindow, PreferencesChosenInThePickerGiveTheWeights) {
    openCriteriaEditor(user);
    user.click(user.control(QStringLiteral("Form3"), QStringLiteral("BitBtn6")));
    const QPointer<QWidget> weights = user.window(QStringLiteral("Form16"));
    user.waitActive(QStringLiteral("Form16"));
    const auto matrix = user.control(QStringLiteral("Form16"), QStringLiteral("StringGrid1"));
    const auto scale = user.control(QStringLiteral("Form17"), QStringLiteral("StringGrid1"));
    user.expectOnTop(scale);

    // K1 над K2: the matrix cell, Enter, the arrows to "3" in the first column, Enter.
    user.clickCell(matrix, 0, 1);
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return scale->hasFocus(); }),
                    "Enter on a cell above the diagonal gives the picker the focus");
    arrowTo(user, scale, 2);
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(matrix, 0, 1) == QStringLiteral("3"); }),
                    "the chosen preference 3 stands in K1/K2, found \"" +
                        utf8(cellText(matrix, 0, 1)) + "\"");
    EXPECT_EQ(cellText(matrix, 1, 0), QStringLiteral("1/3"));

    // K1 над K3: the matrix cell, a double-click on "5".
    user.clickCell(matrix, 0, 2);
    user.clickCell(scale, 4, 0, 2);
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(matrix, 0, 2) == QStringLiteral("5"); }),
                    "the double-clicked preference 5 stands in K1/K3, found \"" +
                        utf8(cellText(matrix, 0, 2)) + "\"");

    // K2 над K3: by the keyboard again.
    user.clickCell(matrix, 1, 2);
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return scale->hasFocus(); }),
                    "Enter gives the picker the focus again");
    arrowTo(user, scale, 2);
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(matrix, 1, 2) == QStringLiteral("3"); }),
                    "the chosen preference 3 stands in K2/K3");

    user.click(user.control(QStringLiteral("Form16"), QStringLiteral("BitBtn2")));
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Отношение согласованности: 0.03"));
    user.answerMessage();
    DESKTOP_REQUIRE(waitUntil([&] { return !weights->isVisible(); }),
                    "the window closes after the weights are computed");

    const auto criteriaTable = user.control(QStringLiteral("Form3"), QStringLiteral("StringGrid1"));
    EXPECT_EQ(cellText(criteriaTable, 0, kestrova::critWeightCol), QStringLiteral("64"));
    EXPECT_EQ(cellText(criteriaTable, 1, kestrova::critWeightCol), QStringLiteral("26"));
    EXPECT_EQ(cellText(criteriaTable, 2, kestrova::critWeightCol), QStringLiteral("10"));
}

// The keyboard alone after the first click: Enter on a cell gives the picker the keyboard, a
// choice gives it back to the matrix of the active comparison window, the arrows move in the
// matrix. Esc in the picker closes the window as «Закрыть» does: at once while nothing was
// chosen, after «Вычислить веса?» once something was.
TEST_F(WeightsWindow, KeyboardGoesBackToTheMatrixAndEscInThePickerCloses) {
    openCriteriaEditor(user);
    const auto openWeights = [&] {
        user.click(user.control(QStringLiteral("Form3"), QStringLiteral("BitBtn6")));
        user.waitActive(QStringLiteral("Form16"));
    };
    openWeights();
    const QPointer<QWidget> weights = user.window(QStringLiteral("Form16"));
    const auto matrix = user.control(QStringLiteral("Form16"), QStringLiteral("StringGrid1"));
    const auto scale = user.control(QStringLiteral("Form17"), QStringLiteral("StringGrid1"));

    // Twice: the window manager gave the keyboard to no window after the second time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("Esc in the picker, round " + std::to_string(round));
        user.clickCell(matrix, 0, 1);
        user.key(XK_Return);
        DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(scale); }),
                        "Enter on a cell above the diagonal gives the picker the keyboard");
        user.key(XK_Escape);
        DESKTOP_REQUIRE(waitUntil([&] { return !weights->isVisible(); }),
                        "Esc in the picker closes the unchanged window without a question");
        expectCriteriaTableHasTheKeyboard(user); // for the window manager too, not only for Qt
        openWeights();
    }

    struct Choice {
        unsigned long move; // the key that reaches the cell from the one before; 0: clicked
        int row, column, scaleRow;
        QString cell, mirror;
    };
    const Choice choices[] = {{0, 0, 1, 2, QStringLiteral("3"), QStringLiteral("1/3")},
                              {XK_Right, 0, 2, 4, QStringLiteral("5"), QStringLiteral("1/5")},
                              {XK_Down, 1, 2, 2, QStringLiteral("3"), QStringLiteral("1/3")}};
    for (const Choice& choice : choices) {
        SCOPED_TRACE("matrix cell " + std::to_string(choice.row) + "," +
                     std::to_string(choice.column));
        if (choice.move == 0)
            user.clickCell(matrix, choice.row, choice.column);
        else
            user.key(choice.move);
        DESKTOP_REQUIRE(waitUntil([&] {
                            return currentCell(matrix) == std::make_pair(choice.row, choice.column);
                        }),
                        "the matrix cell is current");
        user.key(XK_Return);
        DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(scale); }),
                        "Enter gives the picker the keyboard");
        arrowTo(user, scale, choice.scaleRow);
        user.key(XK_Return);
        DESKTOP_REQUIRE(
            waitUntil([&] { return cellText(matrix, choice.row, choice.column) == choice.cell; }),
            "the chosen preference stands in the matrix, found \"" +
                utf8(cellText(matrix, choice.row, choice.column)) + "\"");
        EXPECT_EQ(cellText(matrix, choice.column, choice.row), choice.mirror);
        DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(matrix); }),
                        "after the choice the comparison window is active, the matrix focused");
    }

    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(scale); }),
                    "Enter gives the picker the keyboard");
    user.key(XK_Escape);
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Вычислить веса?"));
    user.answerMessage();
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Отношение согласованности: 0.03"));
    user.answerMessage();
    DESKTOP_REQUIRE(waitUntil([&] { return !weights->isVisible(); }),
                    "the window closes after the weights are computed");
    expectCriteriaTableHasTheKeyboard(user);
    const auto criteriaTable = user.control(QStringLiteral("Form3"), QStringLiteral("StringGrid1"));
    EXPECT_EQ(cellText(criteriaTable, 0, kestrova::critWeightCol), QStringLiteral("64"));
    EXPECT_EQ(cellText(criteriaTable, 1, kestrova::critWeightCol), QStringLiteral("26"));
    EXPECT_EQ(cellText(criteriaTable, 2, kestrova::critWeightCol), QStringLiteral("10"));
}

// The picker stays above the windows it stands beside while its window is used by the mouse: a
// click into the comparison window while it is already active makes openbox raise that window
// together with the window it was opened from, which must not cover the picker where they
// overlap (on the example task: the picker's left column, "Нет" … "Сильное"). Closed, the pair
// gives the keyboard back to the criteria editor.
TEST_F(WeightsWindow, PickerStaysOnTopAfterAClickIntoTheActiveMatrix) {
    openCriteriaEditor(user);
    user.click(user.control(QStringLiteral("Form3"), QStringLiteral("BitBtn6")));
    user.waitActive(QStringLiteral("Form16"));
    const auto matrix = user.control(QStringLiteral("Form16"), QStringLiteral("StringGrid1"));
    const QPointer<QWidget> picker = user.window(QStringLiteral("Form17"));
    expectOnTopAtCorners(user, picker);

    for (const auto& [row, column] : {std::pair(0, 1), std::pair(4, 2), std::pair(0, 3)}) {
        user.clickCell(matrix, row, column);
        DESKTOP_REQUIRE(waitUntil([&] { return currentCell(matrix) == std::pair(row, column); }),
                        "the clicked cell is current");
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the restack after a click
        expectOnTopAtCorners(user, picker);
    }
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form3")); // the pair closed gives the editor the keyboard back
}

} // namespace
