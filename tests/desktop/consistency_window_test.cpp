// The consistency window over the comparison window and its preference picker: it opens from
// "&Согласованность" above both, takes the user's clicks while they wait, and a replacement
// made in it counts as a change of the matrix when the comparison window closes.

#include "common_steps.h"

#include "model/base/codepage.h"
#include "model/evaluation/weights.h"

#include <X11/keysym.h>

using namespace desktop;

namespace {

class ConsistencyWindow : public DesktopTest {};

// Three numeric criteria compared as 3, 5 and 3, and two alternatives.
kestrova::Task threeComparedCriteria() {
    kestrova::Task task = threeCriteria();
    kestrova::sizeComparisonMatrix(task.comparisons, task.criteria);
    const char* judgements[][4] = {{"3", "1/3"}, {"5", "1/5"}, {"3", "1/3"}};
    const int cells[][2] = {{1, 2}, {1, 3}, {2, 3}};
    for (int k = 0; k < 3; ++k) {
        task.comparisons.setCell(cells[k][0], cells[k][1], judgements[k][0]);
        task.comparisons.setCell(cells[k][1], cells[k][0], judgements[k][1]);
    }
    return task;
}
const StartingTask start("ConsistencyWindow.OpensAboveTheComparisonWindowAndReplacesAJudgement",
                         threeComparedCriteria);

// "&Согласованность" clicked with the mouse; in the window on top, K1 над K3 is replaced by the
// suggested 9; Esc closes it, and closing the comparison window asks "Вычислить веса?", whose
// Yes computes the weights of the now consistent matrix.
TEST_F(ConsistencyWindow, OpensAboveTheComparisonWindowAndReplacesAJudgement) {
    openCriteriaEditor(user);
    user.click(user.control(QStringLiteral("Form3"), QStringLiteral("BitBtn6")));
    const QPointer<QWidget> weights = user.window(QStringLiteral("Form16"));
    user.waitActive(QStringLiteral("Form16"));
    const auto matrix = user.control(QStringLiteral("Form16"), QStringLiteral("StringGrid1"));

    user.click(user.control(QStringLiteral("Form16"), QStringLiteral("ConsistencyButton")));
    const QPointer<QWidget> consistency = user.window(QStringLiteral("ConsistencyWindow"));
    user.waitActive(QStringLiteral("ConsistencyWindow"));
    const auto table =
        user.control(QStringLiteral("ConsistencyWindow"), QStringLiteral("JudgementsTable"));
    const auto replace =
        user.control(QStringLiteral("ConsistencyWindow"), QStringLiteral("ReplaceButton"));
    user.expectOnTop(table);
    user.expectOnTop(replace);
    EXPECT_EQ(
        textOf(user.control(QStringLiteral("ConsistencyWindow"), QStringLiteral("RatioLabel"))),
        QStringLiteral("Отношение согласованности: 0.03 (допустимо не больше 0.2)"));

    const int row = rowWithText(table, QStringLiteral("K1 над K3"));
    DESKTOP_REQUIRE(row >= 0, "the table lists K1 над K3");
    EXPECT_EQ(cellText(table, row, 5), QStringLiteral("9"));
    user.clickCell(table, row, 0);
    user.click(replace);
    DESKTOP_REQUIRE(waitUntil([&] { return cellText(matrix, 0, 2) == QStringLiteral("9"); }),
                    "the suggested 9 stands in K1/K3, found \"" + utf8(cellText(matrix, 0, 2)) +
                        "\"");
    EXPECT_EQ(cellText(matrix, 2, 0), QStringLiteral("1/9"));
    user.expectText(user.control(QStringLiteral("ConsistencyWindow"), QStringLiteral("RatioLabel")),
                    QStringLiteral("Отношение согласованности: 0.00 (допустимо не больше 0.2)"),
                    "the ratio after the replacement");

    user.key(XK_Escape);
    DESKTOP_REQUIRE(waitUntil([&] { return !consistency->isVisible(); }),
                    "Esc closes the consistency window");
    user.waitActive(QStringLiteral("Form16"));
    user.click(user.control(QStringLiteral("Form16"), QStringLiteral("BitBtn1")));
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Вычислить веса?"));
    user.answerMessage();
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Отношение согласованности: 0.00"));
    user.answerMessage();
    DESKTOP_REQUIRE(waitUntil([&] { return !weights->isVisible(); }),
                    "the comparison window closes after the weights are computed");
}

} // namespace
