// The sensitivity window opened from the results window: a double click on the most sensitive
// parameter shows its chart, clicks on the trial-weight slider move the weight down until
// another alternative leads the ranking, and Esc closes the window back to the results.

#include "common_steps.h"

#include "tests/core/task_builder.h"
#include "ui/app/program_windows.h"
#include "ui/results/sensitivity_window.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QSpinBox>
#include <QTableWidget>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class SensitivityWindow : public DesktopTest {};

// Гамма leads at the current weights; with the weight of Цена below 32 Бета leads. Альфа breaks
// the constraint.
kestrova::Task threeAlternatives() {
    kestrova::testing::TaskBuilder b;
    b.alternatives({"Альфа", "Бета", "Гамма"})
        .criterion("Цена", "Г", "60", {100, 25, 50})
        .criterion("Экран", "Г", "40", {0, 100, 80})
        .rule("R1", "Экран", "Должен быть", "Больше", 50, 0);
    return b.task();
}
const StartingTask start("SensitivityWindow.OpenedFromTheResultsTheSliderMovesTheRanking",
                         threeAlternatives);

QString leader(const QPointer<QWidget>& ranking) {
    return cellText(ranking, 0, 1);
}

TEST_F(SensitivityWindow, OpenedFromTheResultsTheSliderMovesTheRanking) {
    // Данные → Оценка → По критериям и правилам; the Pareto-optimal set first.
    evaluateFromTheMenu(user, QStringLiteral("N5"));
    const QPointer<QWidget> results = user.window(QStringLiteral("Form11"));
    user.click(user.control(QStringLiteral("Form11"), QStringLiteral("SensitivityButton")));

    const QString form = QStringLiteral("SensitivityWindow");
    const QPointer<QWidget> window = user.window(form);
    user.waitActive(form);
    const auto table = user.control(form, QStringLiteral("SensitivityTable"));
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("К1 Цена")) << "the most sensitive first";
    user.clickCell(table, 0, 0, 2);
    const auto slider = user.control(form, QStringLiteral("SensitivityTrialSlider"));
    const auto ranking = user.control(form, QStringLiteral("SensitivityRanking"));
    const auto value = [&] {
        return onGui([&] { return qobject_cast<QAbstractSlider*>(slider.data())->value(); });
    };
    EXPECT_EQ(value(), 60) << "the trial weight starts at the current weight";
    EXPECT_EQ(leader(ranking), QStringLiteral("Гамма"));

    // Clicks on the slider's groove at its left end step the weight down.
    for (int i = 0; i < 12 && leader(ranking) != QStringLiteral("Бета"); ++i) {
        const int before = value();
        user.click(slider, QPoint(4, onGui([&] { return slider->height() / 2; })));
        DESKTOP_REQUIRE(waitUntil([&] { return value() < before; }),
                        "a click left of the handle moves the trial weight down");
    }
    EXPECT_EQ(leader(ranking), QStringLiteral("Бета")) << "below 32 Бета leads";
    EXPECT_LT(value(), 32);
    const auto spin = user.control(form, QStringLiteral("SensitivityTrialWeight"));
    EXPECT_EQ(onGui([&] { return qobject_cast<QSpinBox*>(spin.data())->value(); }), value())
        << "the spin box follows the slider";
    EXPECT_TRUE(cellText(ranking, 0, 3).startsWith(QStringLiteral("▲")))
        << "the row that moved up has its arrow";

    user.key(XK_Escape);
    DESKTOP_REQUIRE(waitUntil([&] { return !window->isVisible(); }), "Esc closes the window");
    user.waitActive(QStringLiteral("Form11"));
    EXPECT_TRUE(onGui([&] { return results->isVisible(); })) << "the results stay open";
}

} // namespace
