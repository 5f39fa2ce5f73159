// The results window: Tab steps into the ranked rows, and the detailed evaluation opened from
// the rows' pop-up menu shows the selected alternative, before and after it was closed once.

#include "common_steps.h"

#include "ui/app/program_windows.h"
#include "ui/results/results_rows.h"
#include "ui/results/results_window.h"

#include <QApplication>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class ResultsWindow : public DesktopTest {};

int selectedRow() {
    return onGui([] { return windows().resultsWindow->selectedRow(); });
}

QString rowName(int n) {
    return onGui(
        [n] { return qtText(windows().resultsWindow->view().rows.at(std::size_t(n - 1)).name); });
}

TEST_F(ResultsWindow, TabReachesTheRowsAndDetailsKeepTheSelection) {
    // Данные → Оценка → По критериям; the Pareto-optimal set comes first and is closed.
    evaluateFromTheMenu(user, QStringLiteral("N3"));
    const QPointer<QWidget> results = user.window(QStringLiteral("Form11"));
    const auto rows = user.control(QStringLiteral("Form11"), QStringLiteral("Rows"));

    // Tab goes round the window's controls and reaches the first row.
    for (int i = 0; i < 8 && !onGui([&] { return rows->hasFocus(); }); ++i)
        user.key(XK_Tab);
    DESKTOP_REQUIRE(onGui([&] { return rows->hasFocus(); }),
                    "Tab never reaches the rows of the results window");
    EXPECT_EQ(selectedRow(), 1) << "Tab into the rows selects the first row";
    user.key(XK_Tab);
    DESKTOP_REQUIRE(waitUntil([] { return selectedRow() == 2; }),
                    "the next Tab selects the second row, selected: " +
                        std::to_string(selectedRow()));
    const QString second = rowName(2);

    // The pop-up menu of the selected name: «Детальная оценка».
    user.rightClick(rows, ResultsRows::nameRect(2).center());
    user.choosePopupItem(QStringLiteral("N2"));
    const QPointer<QWidget> details = user.window(QStringLiteral("Form12"));
    const auto name = user.control(QStringLiteral("Form12"), QStringLiteral("Label1"));
    user.expectText(name, second, "the detailed evaluation shows the selected alternative");

    user.click(user.control(QStringLiteral("Form12"), QStringLiteral("BitBtn1")));
    DESKTOP_REQUIRE(waitUntil([&] { return !details->isVisible() && results->isVisible(); }),
                    "closing the detailed evaluation brings the results back");
    user.waitActive(QStringLiteral("Form11"));
    EXPECT_EQ(selectedRow(), 2) << "the selection stays when the results come back";

    user.click(user.control(QStringLiteral("Form11"), QStringLiteral("BitBtn3")));
    user.window(QStringLiteral("Form12"));
    user.expectText(name, second, "a second detailed evaluation shows the same alternative");
}

} // namespace
