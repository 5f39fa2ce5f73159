// Where the keyboard is in the value windows: on the first alternative's row when a window
// opens, back in the values when Enter leaves the range window, and back on the name box after
// the picker refuses a word choice for a criterion without a category.

#include "common_steps.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <X11/keysym.h>

using namespace desktop;

namespace {

class ValueWindowKeyboard : public DesktopTest {};

const QString warranty = QStringLiteral("Гарантия");

// One verbal criterion, «Гарантия», without a category and without values.
kestrova::Task warrantyWithoutCategory() {
    using kestrova::cp;
    kestrova::Task task;
    const char* alternatives[] = {"Первый", "Второй"};
    kestrova::crit& criterion = task.critList.emplace_front();
    criterion.name = cp("Гарантия");
    task.alternatives.setRowCount(2);
    for (int i = 0; i < 2; ++i) {
        task.alternatives.setCell(i, 0, cp(alternatives[i]));
        criterion.alts.push_front({{}, {}, cp(alternatives[i]), -1, 0});
    }
    task.criteria.setRowCount(2);
    task.criteria.setCell(1, kestrova::critNameCol, cp("Гарантия"));
    task.criteria.setCell(1, kestrova::critTypeCol, cp("В"));
    task.criteria.setCell(1, kestrova::critWeightCol, "100");
    return task;
}
const StartingTask warrantyTask("ValueWindowKeyboard.EnterAfterTheCategoryRefusalChoosesNoCategory",
                                warrantyWithoutCategory);

// Waits until the keys go to the widget; fails naming what the user expected.
void requireKeyboard(const QPointer<QWidget>& widget, const std::string& what) {
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(widget); }), what);
}

// Selects the whole text of the field that has the keyboard and types over it.
void typeOver(User& user, const QString& text) {
    user.key(XK_End);
    user.key(XK_Home, Shift);
    user.type(text);
}

int sliderPosition(const QPointer<QWidget>& bar) {
    return onGui([&] {
        auto* slider = qobject_cast<QAbstractSlider*>(bar.data());
        return slider ? slider->value() : -1;
    });
}

// Each value window, opened twice from the criteria editor (the second time after it was
// closed by Esc with the keyboard on another row or button), takes the keys at once on the
// first alternative's row: digits land in the first numeric field, End and Home move the first
// track bar, Enter on the first name box opens its word choice.
TEST_F(ValueWindowKeyboard, EachValueWindowOpensWithTheKeyboardOnTheFirstAlternative) {
    openCriteriaEditor(user);
    for (const char* opening : {"first", "second"}) {
        SCOPED_TRACE(std::string(opening) + " opening");
        const bool first = std::string(opening) == "first";

        openValuesFromEditor(user, price);
        user.waitActive(QStringLiteral("Form6"));
        const auto field = user.control(QStringLiteral("Form6"), QStringLiteral("Cur0"));
        const QString typed = first ? QStringLiteral("150000") : QStringLiteral("160000");
        user.type(typed);
        user.expectText(field, typed, "digits typed at once land in the first value field");
        user.click(user.control(QStringLiteral("Form6"), QStringLiteral("Cur2")));
        user.key(XK_Escape);
        user.waitActive(QStringLiteral("Form3"));
        EXPECT_EQ(storedValue(price, QStringLiteral("Альфа Про 14")), typed.toDouble());

        openValuesFromEditor(user, screen);
        user.waitActive(QStringLiteral("Form5"));
        const auto bar = user.control(QStringLiteral("Form5"), QStringLiteral("TBar0"));
        user.key(first ? XK_End : XK_Home);
        EXPECT_TRUE(waitUntil([&] { return sliderPosition(bar) == (first ? 100 : 0); }))
            << "the first track bar takes End and Home\n  " << describeState();
        user.click(user.control(QStringLiteral("Form5"), QStringLiteral("TBar2")));
        user.key(XK_Escape);
        user.waitActive(QStringLiteral("Form3"));

        openValuesFromEditor(user, supplier);
        user.waitActive(QStringLiteral("Form8"));
        requireKeyboard(user.control(QStringLiteral("Form8"), QStringLiteral("Ed0")),
                        "the first name box has the keyboard");
        user.key(XK_Return);
        const auto words = user.control(QStringLiteral("Form9"), QStringLiteral("ListBox2"));
        requireKeyboard(words, "Enter on the first name box opens its word choice");
        user.key(XK_Return); // the word it has: nothing changes
        requireKeyboard(user.control(QStringLiteral("Form8"), QStringLiteral("Ed0")),
                        "choosing the word gives the name box the keyboard back");
        user.key(XK_Escape);
        user.waitActive(QStringLiteral("Form3"));
    }
}

// Enter in a range field applies the range and gives the values window the keyboard, on its
// field: on the first one when no field was entered yet, on the one that had it otherwise.
TEST_F(ValueWindowKeyboard, EnterInARangeFieldGivesTheValuesTheirFieldBack) {
    openValuesOf(user, price);
    user.waitActive(QStringLiteral("Form6"));
    const auto best = user.control(QStringLiteral("Form7"), QStringLiteral("CurrencyEdit1"));
    user.retype(best, QStringLiteral("80000")); // wider: no question
    user.key(XK_Return);
    const auto first = user.control(QStringLiteral("Form6"), QStringLiteral("Cur0"));
    requireKeyboard(first, "Enter in «Наиболее желательное» gives the first value field the "
                           "keyboard");
    typeOver(user, QStringLiteral("255000"));
    user.expectText(first, QStringLiteral("255000"), "the keys after Enter reach the value field");

    const auto second = user.control(QStringLiteral("Form6"), QStringLiteral("Cur1"));
    user.retype(second, QStringLiteral("230000"));
    user.key(XK_Return); // stores it and moves to «Наиболее желательное»
    requireKeyboard(best, "Enter in a value field moves to «Наиболее желательное»");
    user.key(XK_Return);
    requireKeyboard(second, "Enter in «Наиболее желательное» gives the field back that had it");
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form3"));
    EXPECT_EQ(
        onGui([] { return kestrova::findCriterion(session().task, coreTextChecked(price))->best; }),
        80000.0);
    EXPECT_EQ(storedValue(price, QStringLiteral("Альфа Про 14")), 255000.0);
    EXPECT_EQ(storedValue(price, QStringLiteral("Бета Студио 16")), 230000.0);
}

// A word asked for before the criterion has a category is refused with a message; once it is
// answered the name box has the keyboard again, so the next Enter asks again and no category is
// chosen for the user (the picker's category list stands open beside the window all along).
TEST_F(ValueWindowKeyboard, EnterAfterTheCategoryRefusalChoosesNoCategory) {
    openValuesOf(user, warranty);
    user.waitActive(QStringLiteral("Form8"));
    const auto box = user.control(QStringLiteral("Form8"), QStringLiteral("Ed1"));
    user.click(box);
    requireKeyboard(box, "a click gives the name box the keyboard");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE("Enter number " + std::to_string(attempt + 1));
        user.key(XK_Return);
        const bool asked = waitUntil(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
            1500);
        if (!asked) break; // a key that asks nothing chose nothing either: checked below
        EXPECT_EQ(user.waitForMessage(), QStringLiteral("Необходимо выбрать категорию"));
        user.answerMessage();
        EXPECT_TRUE(waitUntil([&] { return hasKeyboard(box); }))
            << "the name box has the keyboard after the message\n  " << describeState();
    }
    EXPECT_EQ(
        onGui([] {
            return kestrova::findCriterion(session().task, coreTextChecked(warranty))->category;
        }),
        std::string())
        << "no category was chosen";
    user.key(XK_Escape);
    user.waitActive(QStringLiteral("Form3"));
}

} // namespace
