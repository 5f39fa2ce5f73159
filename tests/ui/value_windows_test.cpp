/*
 * Drives the value windows for graphical, numeric and verbal criteria on a small task of
 * alternatives A, B and C and one criterion K. Values builds the session, creates only the window
 * of the chosen type and adds categories on request. Its open schedules the checks on the window
 * and then calls enterValues, which shows the window modally, so the checks run inside that
 * window's own event loop, and open confirms afterwards that they ran and the window closed. The
 * tests read the stored cells back through findCell, with -1 meaning no value. ScriptedDialogs
 * answers the expected messages and scriptDone confirms each was shown.
 */
#include "model/base/codepage.h"
#include "model/editing/rule_text.h"
#include "scripted_dialogs.h"
#include "ui/common/value_field.h"
#include "ui/session/session.h"
#include "ui/values/category_picker.h"
#include "ui/values/graphical_values_window.h"
#include "ui/values/numeric_values_window.h"
#include "ui/values/value_dispatch.h"
#include "ui/values/value_range_window.h"
#include "ui/values/verbal_values_window.h"
#include "window_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using kestrova::cp;

namespace {

// A task of three alternatives and one criterion «K» of the given type, and the value window of
// that type alone, with its companion.
struct Values {
    // The session holds the task whose criterion K the windows edit.
    Session session;
    // The first character of cp(typeName). A graphical or numeric type picks that window; any
    // other value gives the verbal one.
    char type;
    // Only the pointer for the chosen type is set here; the same object is also owned by window.
    ValueWindows windows;
    std::unique_ptr<QDialog> window; // deleted first: the window knows the session

    // The i-th entry of values becomes the cell of alternative 'A' + i, so {10, 50, 90} gives
    // A=10, B=50, C=90.
    Values(const char* typeName, std::vector<double> values = {}) : type(cp(typeName).at(0)) {
        // A comma separator makes "12,5" read as 12.5 and 1234567.12345 show as "1234567,12345".
        session.decimalSeparator = ',';
        if (type == kestrova::typeGraphical)
            window.reset(windows.graphical = new GraphicalValuesWindow(session, nullptr));
        else if (type == kestrova::typeNumeric)
            window.reset(windows.numeric = new NumericValuesWindow(session, nullptr));
        else
            window.reset(windows.verbal = new VerbalValuesWindow(session, nullptr));
        kestrova::Task& task = session.task;
        task.alternatives.setRowCount(3);
        for (int r = 0; r < 3; ++r)
            task.alternatives.setCell(r, 0, std::string(1, char('A' + r)));
        // Row 1 of the criteria table names K and gives its type in column 1.
        task.criteria.setCell(1, 0, "K");
        task.criteria.setCell(1, 1, cp(typeName));
        // Placed at the front of critList, where criterion() looks for it.
        kestrova::crit& criterion = task.critList.emplace_front();
        criterion.name = "K";
        for (std::size_t i = 0; i < values.size(); ++i)
            criterion.alts.push_front({{}, {}, std::string(1, char('A' + i)), values[i], 0});
    }

    kestrova::crit& criterion() { return session.task.critList.front(); }
    // insert_after at the moving tail keeps the words in the given order. The category itself goes
    // to the front of ctList.
    void addCategory(const char* name, std::vector<std::pair<const char*, int>> words) {
        kestrova::ct category{cp(name), {}};
        auto tail = category.words.before_begin();
        for (const auto& [word, weight] : words)
            tail = category.words.insert_after(tail, {cp(word), static_cast<std::uint8_t>(weight)});
        session.task.ctList.push_front(category);
    }
    // The categories of the verbal tests.
    void addColoursAndYesNo() {
        // The later push_front puts "Да/Нет" ahead of "Цвет" in the list.
        addCategory("Цвет", {{"Красный", 80}, {"Серый", 20}});
        addCategory("Да/Нет", {{"Да", 100}, {"Может быть", 50}, {"Нет", 0}});
    }
    double value(char name) { return kestrova::findCell(criterion(), std::string(1, name))->value; }

    // Opens the values of the criterion as the criteria editor does; `inside` runs in the value
    // window, which it closes.
    void open(const std::function<void()>& inside) {
        // Set only once inside has run, so a callback that never fired fails the check after
        // enterValues.
        bool ran = false;
        // A zero-delay timer on the window fires once enterValues has started its modal loop. This
        // lets the checks run while the window is shown.
        QTimer::singleShot(0, window.get(), [&] {
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            inside();
            ran = true;
            if (window->isVisible()) window->reject(); // a failed check left it open
        });
        // Returns only when the window has closed.
        enterValues(session, windows, criterion(), type);
        QVERIFY(ran);
        QVERIFY(!window->isVisible());
    }
};

} // namespace

class ValueWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    // A bar starts at 0 while its cell stays -1. Only a change of the bar stores a value, so 0 is
    // stored by moving to 5 and back. Escape keeps what was stored and C stays -1.
    void graphicalBarsStandAtZeroWhileTheCellKeepsNoValue() {
        ScriptedDialogs::install();
        Values values("Г");
        GraphicalValuesWindow* window = values.windows.graphical;
        values.open([&] {
            QCOMPARE(window->windowTitle(), QStringLiteral("Критерий: K"));
            auto* bar = control<QSlider>(window, "TBar0");
            auto* label = control<QLabel>(window, "TLab0");
            auto* second = control<QSlider>(window, "TBar1");
            QCOMPARE(bar->value(), 0);
            QCOMPARE(label->text(), QStringLiteral("0"));
            QCOMPARE(values.value('A'), -1.0);
            bar->setValue(100);
            QCOMPARE(values.value('A'), 100.0);
            QCOMPARE(label->text(), QStringLiteral("100"));
            second->setValue(5);
            // QSlider signals only a real change, so setting 0 on a bar already at 0 would store
            // nothing.
            second->setValue(0); // moving away and back is what stores 0
            QCOMPARE(values.value('B'), 0.0);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        QCOMPARE(values.value('C'), -1.0);
        values.open([&] {
            // Reopened, the window has one bar per alternative and shows A's stored 100. BitBtn1
            // closes it.
            QCOMPARE(window->findChildren<QSlider*>().size(), 3); // one row per alternative
            QCOMPARE(control<QSlider>(window, "TBar0")->value(), 100);
            control<QPushButton>(window, "BitBtn1")->click();
        });
    }

    // The range window opens with the values window. 150 lies outside the range (100 down to 0),
    // so leaving the field refuses it, restores 0 and puts the focus back.
    void numericValuesOutsideTheRangeAreRefusedAndLeavingOrClosingStores() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("Ч");
        NumericValuesWindow* window = values.windows.numeric;
        ValueRangeWindow* range = window->rangeWindow();
        values.open([&] {
            QVERIFY(range->isVisible());
            auto* first = control<ValueField>(window, "Cur0");
            auto* second = control<ValueField>(window, "Cur1");
            auto* third = control<ValueField>(window, "Cur2");
            QCOMPARE(first->text(),
                     QStringLiteral("0")); // cells start at the least desirable value
            QCOMPARE(values.value('A'), 0.0);

            first->setFocus();
            first->setText(QStringLiteral("150"));
            // Expected before the focus moves, because leaving the field is what shows the
            // message.
            script.expect(ScriptedDialogs::Kind::Information);
            second->setFocus();
            QCOMPARE(script.lastText(), QStringLiteral("Значение вне диапазона"));
            QCOMPARE(first->text(), QStringLiteral("0"));
            QCOMPARE(values.value('A'), 0.0);
            QTRY_VERIFY(first->hasFocus());

            first->setText(QStringLiteral("100"));
            second->setFocus(); // leaving stores
            QCOMPARE(values.value('A'), 100.0);
            second->setText(QStringLiteral("12,5"));
            QTest::keyClick(second, Qt::Key_Return); // Enter stores too
            QTRY_COMPARE(values.value('B'), 12.5);   // at the next turn of the event loop
            // Enter also moves the focus on to the range window's first field.
            QTRY_VERIFY(control<ValueField>(range, "CurrencyEdit1")->hasFocus()); // Enter moves on

            window->activateWindow(); // the user clicks back into the values
            QTRY_VERIFY(window->isActiveWindow());
            third->setFocus();
            third->setText(QStringLiteral("77"));
            // Closing stores C's 77 even though its field was never left.
            QTest::mouseClick(control<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
        });
        QCOMPARE(values.value('C'), 77.0);
        // Closing the values window hides the range window too.
        QVERIFY(!range->isVisible());
        QVERIFY(script.scriptDone());
    }

    // Values longer than the 12 characters a user may type (an imported value, the range's
    // extreme end) are shown whole, and a click in and out of their fields and closing store
    // them unchanged; typing still stops at 12 characters.
    void longStoredValuesAreShownWholeAndSurviveAClickInAndOut() {
        // The stored values and the 12-digit range ends are longer than typing allows; they must
        // be shown in full and come back unchanged. Thirteen typed digits are cut to 12.
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("Ч", {1234567.12345, -98765432.1234, 5});
        values.criterion().best = 999999999999;
        values.criterion().worst = -999999999999;
        NumericValuesWindow* window = values.windows.numeric;
        ValueRangeWindow* range = window->rangeWindow();
        QStringList shown; // compared once the window has closed, so a failure cannot hang it
        QString typed;
        bool switched = false; // into the range window and back
        values.open([&] {
            auto* first = control<ValueField>(window, "Cur0");
            auto* second = control<ValueField>(window, "Cur1");
            auto* third = control<ValueField>(window, "Cur2");
            auto* best = control<ValueField>(range, "CurrencyEdit1");
            auto* worst = control<ValueField>(range, "CurrencyEdit2");
            // Taken before any focus change, so the texts are those the window first shows.
            shown = {first->text(), second->text(), worst->text()};
            // Mouse focus passes through each field in turn, the round trip that must store the
            // shown text unchanged.
            for (ValueField* field : {first, second, third})
                field->setFocus(Qt::MouseFocusReason);
            range->activateWindow();
            switched = QTest::qWaitForWindowActive(range);
            for (ValueField* field : {worst, best})
                field->setFocus(Qt::MouseFocusReason);
            window->activateWindow(); // leaving the range window applies it
            switched = QTest::qWaitForWindowActive(window) && switched;
            third->setFocus(Qt::MouseFocusReason);
            third->selectAll();
            // Thirteen digits are typed over the selection. The field stops at 12, and C stores
            // 123456789012.
            QTest::keyClicks(third, QStringLiteral("1234567890123"));
            typed = third->text();
            QTest::mouseClick(control<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
        });
        QVERIFY(switched);
        QCOMPARE(shown,
                 QStringList({QStringLiteral("1234567,12345"), QStringLiteral("-98765432,1234"),
                              QStringLiteral("-999999999999")}));
        QCOMPARE(typed, QStringLiteral("123456789012"));
        QCOMPARE(values.value('A'), 1234567.12345);
        QCOMPARE(values.value('B'), -98765432.1234);
        QCOMPARE(values.value('C'), 123456789012.0);
        // After the round trip through the range window, both ends keep their 12 digits.
        QCOMPARE(values.criterion().worst, -999999999999.0);
        QCOMPARE(values.criterion().best, 999999999999.0);
        QVERIFY(script.scriptDone());
    }

    // With A=10, B=50, C=90, lowering the best end to 70 leaves C outside, so the window asks. No
    // restores 100. At 80, Yes sends C to the worst end, 0, and keeps B.
    void narrowingTheRangeAsksAndYesSendsOutsideValuesToTheLeastDesirable() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("Ч", {10, 50, 90});
        NumericValuesWindow* window = values.windows.numeric;
        ValueRangeWindow* range = window->rangeWindow();
        values.open([&] {
            auto* best = control<ValueField>(range, "CurrencyEdit1");
            auto* worst = control<ValueField>(range, "CurrencyEdit2");
            QCOMPARE(best->text(), QStringLiteral("100"));
            best->setText(QStringLiteral("70"));
            script.expect(ScriptedDialogs::Kind::WarningYesNo, false);
            // Applies the field as pressing Enter in it would, which runs the range check at once.
            range->moveOnFromField(best, Qt::Key_Return);
            QCOMPARE(
                script.lastText(),
                QStringLiteral("Изменение диапазона приведёт к изменению значений.\nПродолжить?"));
            QCOMPARE(best->text(), QStringLiteral("100")); // No restores
            QCOMPARE(values.criterion().best, 100.0);
            QCOMPARE(values.value('C'), 90.0);

            best->setText(QStringLiteral("80"));
            script.expect(ScriptedDialogs::Kind::WarningYesNo, true);
            range->moveOnFromField(best, Qt::Key_Return);
            QCOMPARE(values.criterion().best, 80.0);
            QCOMPARE(values.value('C'), 0.0); // the least desirable value, not the nearer bound
            QCOMPARE(values.value('B'), 50.0);
            QCOMPARE(control<ValueField>(window, "Cur2")->text(), QStringLiteral("0"));

            // Lowering the worst end to -10 leaves every value inside the range, so no question is
            // scripted.
            worst->setText(QStringLiteral("-10")); // widening asks nothing
            range->moveOnFromField(worst, Qt::Key_Return);
            QCOMPARE(values.criterion().worst, -10.0);
            window->closeWindow();
        });
        QVERIFY(script.scriptDone());
    }

    // A criterion without a category opens the picker on its category panel. Asking for a word
    // first gives a message, and the first category chosen is taken without a question. A later
    // change asks first; Yes removes the rules on K and clears the values.
    void verbalWordsComeFromTheChosenCategoryAndAChangeResetsTheModel() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("В");
        kestrova::Task& task = values.session.task;
        values.addColoursAndYesNo();
        VerbalValuesWindow* window = values.windows.verbal;
        CategoryPicker* picker = window->picker();
        values.open([&] {
            auto* box = control<QLineEdit>(window, "Ed0");
            auto* label = control<QLabel>(window, "Labl0");
            auto* categories = control<QListWidget>(picker, "ListBox1");
            auto* words = control<QListWidget>(picker, "ListBox2");
            auto* panel = control<QWidget>(picker, "Panel2");
            QVERIFY(picker->isVisible());
            QCOMPARE(control<QLabel>(picker, "Label2")->text(), QStringLiteral("Слова"));
            // Waited for, since the panel shows after the window does.
            QTRY_VERIFY(panel->isVisible()); // a criterion without a category asks for one

            script.expect(ScriptedDialogs::Kind::Information);
            QTest::mouseDClick(box, Qt::LeftButton); // answered at the next turn of the loop
            QTRY_COMPARE(script.lastText(), QStringLiteral("Необходимо выбрать категорию"));

            categories->setCurrentItem(
                categories->findItems(QStringLiteral("Да/Нет"), Qt::MatchExactly).first());
            QTest::mouseClick(control<QPushButton>(picker, "BitBtn2"), Qt::LeftButton);
            QCOMPARE(values.criterion().category, cp("Да/Нет")); // the first choice asks nothing
            QVERIFY(!panel->isVisible());
            // Row 0 of the mark column gets "*", beside "Да", the word of weight 100.
            QCOMPARE(control<QTableWidget>(picker, "StringGrid1")->item(0, 0)->text(),
                     QStringLiteral("*"));

            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return); // handled at the next turn of the event loop
            QTRY_VERIFY(words->currentItem() &&
                        words->currentItem()->text() == QStringLiteral("Да"));
            // Row 1 is "Может быть", so the label shows it and A stores its weight 50.
            words->setCurrentRow(1);
            picker->chooseWord();
            QCOMPARE(label->text(), QStringLiteral("Может быть"));
            QCOMPARE(values.value('A'), 50.0);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // Reopened, A's 50 matches the weight of "Может быть". B has no value, so its label is
        // empty.
        values.open([&] {
            // Reopened: the word is found again by its weight.
            QCOMPARE(control<QLabel>(window, "Labl0")->text(), QStringLiteral("Может быть"));
            QCOMPARE(control<QLabel>(window, "Labl1")->text(), QString());

            // R1 refers to K and R2 to Z. Only R1 must go when K's category changes.
            task.ruleList.push_front(
                {"R1", "K", "", kestrova::op::equal, "", kestrova::op::desirable, 5, 50, 0});
            kestrova::appendRuleRows(task, task.ruleList.front(), ',');
            task.ruleList.push_front(
                {"R2", "Z", "", kestrova::op::equal, "", kestrova::op::desirable, 5, 1, 0});
            kestrova::appendRuleRows(task, task.ruleList.front(), ',');
            window->openCategories();
            auto* categories = control<QListWidget>(picker, "ListBox1");
            QCOMPARE(categories->currentItem()->text(), QStringLiteral("Да/Нет"));
            categories->setCurrentItem(
                categories->findItems(QStringLiteral("Цвет"), Qt::MatchExactly).first());
            // With No, the category, A's value and the list's selection all stay on "Да/Нет".
            script.expect(ScriptedDialogs::Kind::WarningYesNo, false);
            picker->chooseSelectedCategory();
            QCOMPARE(values.criterion().category, cp("Да/Нет")); // No changes nothing
            QCOMPARE(values.value('A'), 50.0);
            QCOMPARE(categories->currentItem()->text(), QStringLiteral("Да/Нет"));

            window->openCategories();
            categories->setCurrentItem(
                categories->findItems(QStringLiteral("Цвет"), Qt::MatchExactly).first());
            // Yes removes the rules and then reports how many, so two messages are scripted in
            // that order.
            script.expect(ScriptedDialogs::Kind::WarningYesNo, true)
                .expect(ScriptedDialogs::Kind::Information);
            picker->chooseSelectedCategory();
            QCOMPARE(script.lastText(), QStringLiteral("Удалено правил: 1"));
            QCOMPARE(values.criterion().category, cp("Цвет"));
            QCOMPARE(values.value('A'), -1.0);
            QCOMPARE(control<QLabel>(window, "Labl0")->text(), QString());
            // R1 is gone, so R2 heads the list.
            QCOMPARE(task.ruleList.front().name, std::string("R2"));
            window->closeWindow();
        });
        QVERIFY(!picker->isVisible());
        QVERIFY(script.scriptDone());
    }

    // A category clicked in the categories panel is only looked at: the word choice opened
    // afterwards from a name box lists the criterion's own category, at the alternative's word,
    // and the word chosen there is the one the cell holds.
    void wordChoiceListsTheCriterionsOwnCategoryAfterAnotherWasBrowsed() {
        // A holds 100, the weight of "Да". Browsing "Цвет" shows its words but changes nothing.
        // The words opened from the name box are those of "Да/Нет", with "Да" current.
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("В", {100});
        values.addColoursAndYesNo();
        values.criterion().category = cp("Да/Нет");
        VerbalValuesWindow* window = values.windows.verbal;
        CategoryPicker* picker = window->picker();
        values.open([&] {
            auto* box = control<QLineEdit>(window, "Ed0");
            auto* categories = control<QListWidget>(picker, "ListBox1");
            auto* words = control<QListWidget>(picker, "ListBox2");
            window->openCategories();
            QListWidgetItem* colours =
                categories->findItems(QStringLiteral("Цвет"), Qt::MatchExactly).first();
            QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                              categories->visualItemRect(colours).center());
            QCOMPARE(words->item(0)->text(), QStringLiteral("Красный")); // browsing shows it

            window->activateWindow(); // the user goes back to the name boxes
            QTRY_VERIFY(window->isActiveWindow());
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return); // handled at the next turn of the event loop
            // Three words means the list has gone back to "Да/Нет" from the two of "Цвет".
            QTRY_COMPARE(words->count(), 3);
            // Once a category is set, the label names it instead of showing "Слова".
            QCOMPARE(control<QLabel>(picker, "Label2")->text(), QStringLiteral("Да/Нет"));
            QVERIFY2(!control<QWidget>(picker, "Panel2")->isVisible(),
                     "the categories panel gives way to the words being chosen");
            QCOMPARE(words->currentItem()->text(), QStringLiteral("Да"));
            picker->chooseWord();
            QCOMPARE(control<QLabel>(window, "Labl0")->text(), QStringLiteral("Да"));
            QCOMPARE(values.value('A'), 100.0);
            window->closeWindow();
        });
        QVERIFY(script.scriptDone());
    }

    // The mark column beside the word list shows its "*" whole, its rows level with the words.
    void markOfTheHeaviestWordIsShownWhole() {
        // The "*" cell must lie inside the column's viewport and inside the picker, and be at
        // least as wide as the character. Each mark row must match its word row in top and height.
        ScriptedDialogs::install();
        Values values("В");
        values.addColoursAndYesNo();
        values.criterion().category = cp("Да/Нет");
        CategoryPicker* picker = values.windows.verbal->picker();
        values.open([&] {
            auto* marks = control<QTableWidget>(picker, "StringGrid1");
            auto* words = control<QListWidget>(picker, "ListBox2");
            QCOMPARE(marks->item(0, 0)->text(), QStringLiteral("*"));
            const QRect cell = marks->visualRect(marks->model()->index(0, 0));
            const QRect shown = marks->viewport()->rect();
            QVERIFY2(shown.contains(cell), "the mark's cell lies inside the column");
            // Mapped into picker coordinates so it can be compared with the picker's own
            // rectangle.
            const QRect inPicker(marks->viewport()->mapTo(picker, cell.topLeft()), cell.size());
            QVERIFY2(picker->rect().contains(inPicker), "the mark's cell lies inside the picker");
            QVERIFY(cell.width() >= marks->fontMetrics().horizontalAdvance(QStringLiteral("*")));
            for (int row = 0; row < words->count(); ++row) {
                const QRect mark = marks->visualRect(marks->model()->index(row, 0));
                const QRect word = words->visualItemRect(words->item(row));
                // Both tops are mapped into the picker, so rows of two separate views can be
                // compared.
                QCOMPARE(marks->viewport()->mapTo(picker, mark.topLeft()).y(),
                         words->viewport()->mapTo(picker, word.topLeft()).y());
                QCOMPARE(mark.height(), word.height());
            }
            values.windows.verbal->closeWindow();
        });
    }
};

QTEST_MAIN(ValueWindowsTest)
#include "value_windows_test.moc"
