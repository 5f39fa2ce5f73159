// Value windows with their companions: the range window beside the numeric values and the
// category and value picker beside the verbal values take the user's input while their
// window runs modally.

#include "common_steps.h"

#include <X11/keysym.h>

using namespace desktop;

namespace {

class ValueWindows : public DesktopTest {};

const QString price = QStringLiteral("Цена");
const QString supplier = QStringLiteral("Надёжность поставщика");

// Smaller is better for the price: the range is typed as best 10000, worst 300000, then a
// price inside it into the first alternative's field, all through the keyboard.
TEST_F(ValueWindows, RangeAndValueAreTypedIntoTheNumericWindows) {
    openValuesOf(user, price);
    const QPointer<QWidget> numeric = user.window(QStringLiteral("Form6"));
    user.waitActive(QStringLiteral("Form6"));
    const auto best = user.control(QStringLiteral("Form7"), QStringLiteral("CurrencyEdit1"));
    const auto worst = user.control(QStringLiteral("Form7"), QStringLiteral("CurrencyEdit2"));

    user.retype(best, QStringLiteral("10000"));
    user.expectText(best, QStringLiteral("10000"), "«Наиболее желательное» takes the typing");
    user.key(XK_Return);
    user.retype(worst, QStringLiteral("300000"));
    user.expectText(worst, QStringLiteral("300000"), "«Наименее желательное» takes the typing");
    user.key(XK_Return);

    const auto alpha = user.control(QStringLiteral("Form6"), QStringLiteral("Cur0"));
    user.retype(alpha, QStringLiteral("85000"));
    user.expectText(alpha, QStringLiteral("85000"), "the value field takes the typing");
    user.key(XK_Return);
    EXPECT_TRUE(waitUntil([&] { return best && best->hasFocus(); }))
        << "Enter in a value field moves to «Наиболее желательное»\n  " << describeState();

    user.click(user.control(QStringLiteral("Form6"), QStringLiteral("BitBtn1")));
    DESKTOP_REQUIRE(waitUntil([&] { return !numeric->isVisible(); }), "«Закрыть» closes Form6");

    const auto range = onGui([] {
        const kestrova::crit* c = kestrova::findCriterion(session().task, coreTextChecked(price));
        return c ? std::make_pair(c->best, c->worst) : std::make_pair(-1.0, -1.0);
    });
    EXPECT_EQ(range.first, 10000.0);
    EXPECT_EQ(range.second, 300000.0);
    EXPECT_EQ(storedValue(price, QStringLiteral("Альфа Про 14")), 85000.0);
}

// The category by the mouse ("Категории", the category, "Выбрать"), then one word by the
// mouse (double-click on the name, double-click on the word) and one by the keyboard (Enter
// on the name, arrows in the word list, Enter).
TEST_F(ValueWindows, VerbalWordIsChosenByMouseAndByKeyboard) {
    openValuesOf(user, supplier);
    const QPointer<QWidget> verbal = user.window(QStringLiteral("Form8"));
    user.waitActive(QStringLiteral("Form8"));
    user.expectOnTop(user.window(QStringLiteral("Form9")));

    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("BitBtn2")));
    const auto categories = user.control(QStringLiteral("Form9"), QStringLiteral("ListBox1"));
    const int risk = rowWithText(categories, QStringLiteral("Риск"));
    DESKTOP_REQUIRE(risk >= 0, "the picker lists the category «Риск»");
    user.clickCell(categories, risk, 0);
    user.click(user.control(QStringLiteral("Form9"), QStringLiteral("BitBtn2")));
    DESKTOP_REQUIRE(waitUntil([&] { return categories && !categories->isVisible(); }),
                    "«Выбрать» chooses the category and hides the category list");

    // Бета Студио 16 (row 1) gets «Допустимый» (33) by the mouse.
    user.doubleClick(user.control(QStringLiteral("Form8"), QStringLiteral("Ed1")));
    const auto words = user.control(QStringLiteral("Form9"), QStringLiteral("ListBox2"));
    DESKTOP_REQUIRE(waitUntil([&] { return words->isEnabled() && words->hasFocus(); }),
                    "a double-click on the name gives the word list the focus");
    const int acceptable = rowWithText(words, QStringLiteral("Допустимый"));
    DESKTOP_REQUIRE(acceptable >= 0, "the word list shows the words of «Риск»");
    user.clickCell(words, acceptable, 0, 2);
    user.expectText(user.control(QStringLiteral("Form8"), QStringLiteral("Labl1")),
                    QStringLiteral("Допустимый"), "the chosen word shows beside the name");
    EXPECT_EQ(storedValue(supplier, QStringLiteral("Бета Студио 16")), 33.0);

    // Гамма Креатив 15 (row 3) holds «Минимальный» (67): two words down is «Опасный» (0).
    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("Ed3")));
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return words->isEnabled() && words->hasFocus(); }),
                    "Enter on the name gives the word list the focus");
    user.expectText(words, QStringLiteral("Минимальный"), "the word list starts at the shown word");
    user.key(XK_Down);
    user.key(XK_Down);
    user.key(XK_Return);
    user.expectText(user.control(QStringLiteral("Form8"), QStringLiteral("Labl3")),
                    QStringLiteral("Опасный"), "the word chosen by the keyboard shows");
    EXPECT_EQ(storedValue(supplier, QStringLiteral("Гамма Креатив 15")), 0.0);

    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("BitBtn1")));
    EXPECT_TRUE(waitUntil([&] { return !verbal->isVisible(); })) << "«Закрыть» closes Form8";
}

} // namespace
