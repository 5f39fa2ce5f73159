// Value windows with their companions: the range window beside the numeric values and the
// category and value picker beside the verbal values take the user's input while their
// window runs modally.

#include "common_steps.h"

#include "model/base/codepage.h"

#include <X11/keysym.h>

using namespace desktop;

namespace {

class ValueWindows : public DesktopTest {};

const QString score = QStringLiteral("Оценка");
const QString rangeQuestion =
    QStringLiteral("Изменение диапазона приведёт к изменению значений.\nПродолжить?");

// One numeric criterion, «Оценка», with the range 100 (best) to 0 and the values 10, 50, 90.
kestrova::Task threeScores() {
    using kestrova::cp;
    kestrova::Task task;
    const char* alternatives[] = {"Первая", "Вторая", "Третья"};
    const double values[] = {10, 50, 90};
    kestrova::crit& criterion = task.critList.emplace_front();
    criterion.name = cp("Оценка");
    task.alternatives.setRowCount(3);
    for (int i = 0; i < 3; ++i) {
        task.alternatives.setCell(i, 0, cp(alternatives[i]));
        criterion.alts.push_front({{}, {}, cp(alternatives[i]), values[i], 0});
    }
    task.criteria.setRowCount(2);
    task.criteria.setCell(1, kestrova::critNameCol, cp("Оценка"));
    task.criteria.setCell(1, kestrova::critTypeCol, cp("Ч"));
    task.criteria.setCell(1, kestrova::critWeightCol, "100");
    return task;
}
const StartingTask escTask("ValueWindows.EscInTheRangeWindowAppliesTheTypedRange", threeScores);
const StartingTask clickTask("ValueWindows.EnterCrossesToTheRangeAndAClickBackAppliesIt",
                             threeScores);

// The criterion's stored range: best, worst.
std::pair<double, double> storedRange(const QString& criterion) {
    return onGui([&] {
        const kestrova::crit* c =
            kestrova::findCriterion(session().task, coreTextChecked(criterion));
        return c ? std::make_pair(c->best, c->worst) : std::make_pair(-12345.0, -12345.0);
    });
}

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

    const auto range = storedRange(price);
    EXPECT_EQ(range.first, 10000.0);
    EXPECT_EQ(range.second, 300000.0);
    EXPECT_EQ(storedValue(price, QStringLiteral("Альфа Про 14")), 85000.0);
}

// Esc in the range window applies what was typed there before both windows close: 80 as the
// most desirable value leaves 90 outside, so the question comes first. No keeps the range and
// the values; Yes stores 80 and moves 90 to the least desirable value, not to the nearer bound.
TEST_F(ValueWindows, EscInTheRangeWindowAppliesTheTypedRange) {
    struct Answer {
        const char* name;
        unsigned long key;
        double best, third;
    };
    openCriteriaEditor(user);
    for (const Answer& answer :
         {Answer{"No", XK_Escape, 100, 90}, Answer{"Yes", XK_Return, 80, 0}}) {
        SCOPED_TRACE(std::string("answered ") + answer.name);
        openValuesFromEditor(user, score);
        const QPointer<QWidget> numeric = user.window(QStringLiteral("Form6"));
        const QPointer<QWidget> range = user.window(QStringLiteral("Form7"));
        user.waitActive(QStringLiteral("Form6"));
        const auto best = user.control(QStringLiteral("Form7"), QStringLiteral("CurrencyEdit1"));
        user.expectText(best, QStringLiteral("100"), "«Наиболее желательное» shows the range");

        user.retype(best, QStringLiteral("80"));
        user.expectText(best, QStringLiteral("80"), "«Наиболее желательное» takes the typing");
        user.key(XK_Escape);
        EXPECT_EQ(user.waitForMessage(), rangeQuestion);
        user.answerMessage(answer.key);
        DESKTOP_REQUIRE(waitUntil([&] { return !numeric->isVisible() && !range->isVisible(); }),
                        std::string("Esc closes both windows after ") + answer.name);

        EXPECT_EQ(storedRange(score), std::make_pair(answer.best, 0.0));
        EXPECT_EQ(storedValue(score, QStringLiteral("Первая")), 10.0);
        EXPECT_EQ(storedValue(score, QStringLiteral("Вторая")), 50.0);
        EXPECT_EQ(storedValue(score, QStringLiteral("Третья")), answer.third);
    }
}

// Enter in a value field stores the value and hands the keyboard to «Наиболее желательное» in
// the range window; a range typed there is applied when the user clicks back into the values
// window: the question, Yes, and the value that fell out shows and holds the least desirable.
TEST_F(ValueWindows, EnterCrossesToTheRangeAndAClickBackAppliesIt) {
    openValuesOf(user, score);
    const QPointer<QWidget> numeric = user.window(QStringLiteral("Form6"));
    user.waitActive(QStringLiteral("Form6"));
    const auto first = user.control(QStringLiteral("Form6"), QStringLiteral("Cur0"));
    const auto third = user.control(QStringLiteral("Form6"), QStringLiteral("Cur2"));
    const auto best = user.control(QStringLiteral("Form7"), QStringLiteral("CurrencyEdit1"));

    user.retype(first, QStringLiteral("20"));
    user.key(XK_Return);
    DESKTOP_REQUIRE(waitUntil([&] { return hasKeyboard(best); }),
                    "Enter in a value field gives «Наиболее желательное» the keyboard");
    EXPECT_EQ(storedValue(score, QStringLiteral("Первая")), 20.0);

    // No click: the keys go to the range window now.
    user.key(XK_End);
    user.key(XK_Home, Shift);
    user.type(QStringLiteral("80"));
    user.expectText(best, QStringLiteral("80"), "the keys after Enter reach the range window");
    EXPECT_EQ(storedRange(score).first, 100.0) << "the range is not applied while typed";

    user.click(user.control(QStringLiteral("Form6"), QStringLiteral("Cur1")));
    EXPECT_EQ(user.waitForMessage(), rangeQuestion);
    user.answerMessage();
    user.expectText(third, QStringLiteral("0"), "the value that fell out of the range");
    EXPECT_EQ(storedRange(score), std::make_pair(80.0, 0.0));
    EXPECT_EQ(storedValue(score, QStringLiteral("Третья")), 0.0);
    EXPECT_EQ(storedValue(score, QStringLiteral("Вторая")), 50.0);

    user.click(user.control(QStringLiteral("Form6"), QStringLiteral("BitBtn1")));
    EXPECT_TRUE(waitUntil([&] { return !numeric->isVisible(); })) << "«Закрыть» closes Form6";
    EXPECT_EQ(storedValue(score, QStringLiteral("Первая")), 20.0);
}

// Each value window's companion stays above the criteria editor the pair is opened from while
// the user clicks into the window, already active (openbox raises the window together with the
// window it belongs to); «Закрыть» closes the pair and gives the editor the keyboard back.
TEST_F(ValueWindows, CompanionStaysOnTopOfTheEditorAfterClicksIntoItsWindow) {
    struct Pair {
        const QString& criterion;
        const char* window;
        const char* companion;
    };
    openCriteriaEditor(user);
    for (const Pair& pair : {Pair{price, "Form6", "Form7"}, Pair{supplier, "Form8", "Form9"}}) {
        SCOPED_TRACE(pair.window);
        openValuesFromEditor(user, pair.criterion);
        const QString windowName = QString::fromLatin1(pair.window);
        const QPointer<QWidget> window = user.window(windowName);
        const QPointer<QWidget> companion = user.window(QString::fromLatin1(pair.companion));
        user.waitActive(windowName);
        expectOnTopAtCorners(user, companion);
        const QPoint background = onGui([&] { return QPoint(6, window->height() - 6); });
        for (int click = 0; click < 2; ++click) {
            user.click(window, background);
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the restack
            expectOnTopAtCorners(user, companion);
        }
        user.click(user.control(windowName, QStringLiteral("BitBtn1")));
        user.waitActive(QStringLiteral("Form3"));
        EXPECT_FALSE(onGui([&] { return window->isVisible() || companion->isVisible(); }));
    }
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

// The dictionary opened from the picker («Категории», «Словарь») changes the criterion's
// category: a word deleted, saved «В текущую задачу», the model change accepted. From then on,
// while the dictionary is still open, no alternative of the values window shows a word any
// more, and none has a value.
TEST_F(ValueWindows, DictionaryChangeOfTheCategoryEmptiesTheValueLabels) {
    openValuesOf(user, supplier);
    const QPointer<QWidget> verbal = user.window(QStringLiteral("Form8"));
    user.waitActive(QStringLiteral("Form8"));
    const int alternatives = onGui([] { return session().task.alternatives.rowCount(); });
    QList<QPointer<QWidget>> labels;
    for (int i = 0; i < alternatives; ++i) {
        labels.append(user.control(QStringLiteral("Form8"), QStringLiteral("Labl%1").arg(i)));
        DESKTOP_REQUIRE(!textOf(labels.back()).isEmpty(),
                        "alternative " + std::to_string(i) + " shows its word at the start");
    }

    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("BitBtn2")));
    user.click(user.control(QStringLiteral("Form9"), QStringLiteral("BitBtn1")));
    const QPointer<QWidget> dictionary = user.window(QStringLiteral("Form10"));
    user.waitActive(QStringLiteral("Form10"));
    const auto categories = user.control(QStringLiteral("Form10"), QStringLiteral("ListBox1"));
    const int risk = rowWithText(categories, QStringLiteral("Риск"));
    DESKTOP_REQUIRE(risk >= 0, "the dictionary lists «Риск»");
    user.clickCell(categories, risk, 0);
    user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn1"))); // «Изменить»

    const auto words = user.control(QStringLiteral("Form10"), QStringLiteral("StringGrid1"));
    const int dangerous = rowWithText(words, QStringLiteral("Опасный"));
    DESKTOP_REQUIRE(dangerous >= 0, "the words of «Риск» are shown for editing");
    user.clickCell(words, dangerous, 0);
    user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn8"))); // «Удалить»
    DESKTOP_REQUIRE(waitUntil([&] { return rowWithText(words, QStringLiteral("Опасный")) < 0; }),
                    "«Удалить» takes the word out");
    user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn4"))); // «Сохранить»
    user.choosePopupItem(QStringLiteral("N5"));
    EXPECT_EQ(user.waitForMessage(),
              QStringLiteral("Изменение категории приведёт к изменению модели.\nПродолжить?"));
    user.answerMessage();
    // «Надёжный поставщик» goes with the criterion's values; the other rules stay.
    EXPECT_EQ(user.waitForMessage(), QStringLiteral("Изменено критериев: 1\nУдалено правил: 1"));
    // The values window shows the change at once, with the dictionary still open over it.
    for (int i = 0; i < alternatives; ++i) {
        const QString name = onGui([i] { return qtText(session().task.alternatives.cell(i, 0)); });
        EXPECT_EQ(textOf(labels[i]), QString()) << "the value label of " << utf8(name);
        EXPECT_EQ(storedValue(supplier, name), -1.0) << utf8(name);
    }
    user.answerMessage();
    user.click(user.control(QStringLiteral("Form10"), QStringLiteral("BitBtn3"))); // «Закрыть»
    DESKTOP_REQUIRE(waitUntil([&] { return !dictionary->isVisible(); }),
                    "«Закрыть» closes the dictionary");
    for (int i = 0; i < alternatives; ++i)
        EXPECT_EQ(textOf(labels[i]), QString()) << "value label " << i << " after the close";
    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("BitBtn1")));
    EXPECT_TRUE(waitUntil([&] { return !verbal->isVisible(); })) << "«Закрыть» closes Form8";
}

} // namespace

// The category chosen by the keyboard: «Категории», Down, Enter on the next category. A change of
// a category the criterion already has asks first (the box comes after the key's own handling);
// Yes empties every value label and the cells.
TEST_F(ValueWindows, CategoryChangeByKeyboardAsksAndEmptiesTheValues) {
    openValuesOf(user, supplier);
    user.waitActive(QStringLiteral("Form8"));
    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("BitBtn2")));
    const auto categories = user.control(QStringLiteral("Form9"), QStringLiteral("ListBox1"));
    DESKTOP_REQUIRE(waitUntil([&] { return categories->isVisible() && categories->hasFocus(); }),
                    "«Категории» gives the category list the focus");
    user.key(XK_Down);
    user.key(XK_Return);
    EXPECT_EQ(user.waitForMessage(),
              QStringLiteral("Изменение категории приведёт к изменению модели - продолжить?"));
    user.answerMessage(); // «Да»
    user.expectText(user.control(QStringLiteral("Form8"), QStringLiteral("Labl0")), QString(),
                    "the value labels are emptied");
    EXPECT_EQ(storedValue(supplier, QStringLiteral("Альфа Про 14")), -1.0);
    EXPECT_NE(
        onGui([&] {
            return kestrova::findCriterion(session().task, coreTextChecked(supplier))->category;
        }),
        coreTextChecked(QStringLiteral("Риск")));
    user.click(user.control(QStringLiteral("Form8"), QStringLiteral("BitBtn1")));
}
