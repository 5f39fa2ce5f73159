#include "model/codepage.h"
#include "model/rule_text.h"
#include "scripted_dialogs.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/common/value_field.h"
#include "ui/editors/criteria_editor.h"
#include "ui/session/session.h"
#include "ui/values/category_picker.h"
#include "ui/values/graphical_values_window.h"
#include "ui/values/numeric_values_window.h"
#include "ui/values/value_range_window.h"
#include "ui/values/verbal_values_window.h"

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

// The program's windows over a task of three alternatives and one criterion of the given type,
// the criteria editor shown with that criterion's row current.
struct Values {
    Session session;
    ProgramWindows forms;
    std::unique_ptr<MainWindow> main;

    Values(const char* type, std::vector<double> values = {}) {
        session.decimalSeparator = ',';
        createProgramWindows(session, forms);
        main.reset(forms.mainWindow);
        kestrova::Task& task = session.task;
        task.alternatives.setRowCount(3);
        for (int r = 0; r < 3; ++r)
            task.alternatives.setCell(r, 0, std::string(1, char('A' + r)));
        task.criteria.setCell(1, 0, "K");
        task.criteria.setCell(1, 1, cp(type));
        kestrova::crit& criterion = task.critList.emplace_front();
        criterion.name = "K";
        for (std::size_t i = 0; i < values.size(); ++i)
            criterion.alts.push_front({{}, {}, std::string(1, char('A' + i)), values[i], 0});
        forms.criteriaEditor->show();
    }

    kestrova::crit& criterion() { return session.task.critList.front(); }
    double value(char name) { return kestrova::findCell(criterion(), std::string(1, name))->value; }

    // Opens the values of the criterion; `inside` runs in the value window, which it closes.
    void open(QDialog* window, const std::function<void()>& inside) {
        bool ran = false;
        QTimer::singleShot(0, window, [&] {
            QVERIFY(QTest::qWaitForWindowActive(window));
            inside();
            ran = true;
        });
        forms.criteriaEditor->openValues();
        QVERIFY(ran);
        QVERIFY(!window->isVisible());
    }
};

template <typename T> T* child(QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found) qWarning("control %s not found", qPrintable(name));
    return found;
}

} // namespace

class ValueWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void graphicalBarsStandAtZeroWhileTheCellKeepsNoValue() {
        ScriptedDialogs::install();
        Values values("Г");
        GraphicalValuesWindow* window = values.forms.graphicalValues;
        values.open(window, [&] {
            QCOMPARE(window->windowTitle(), QStringLiteral("Критерий: K"));
            auto* bar = child<QSlider>(window, QStringLiteral("TBar0"));
            auto* label = child<QLabel>(window, QStringLiteral("TLab0"));
            auto* second = child<QSlider>(window, QStringLiteral("TBar1"));
            QVERIFY(bar && label && second);
            QCOMPARE(bar->value(), 0);
            QCOMPARE(label->text(), QStringLiteral("0"));
            QCOMPARE(values.value('A'), -1.0);
            bar->setValue(100);
            QCOMPARE(values.value('A'), 100.0);
            QCOMPARE(label->text(), QStringLiteral("100"));
            second->setValue(5);
            second->setValue(0); // moving away and back is what stores 0
            QCOMPARE(values.value('B'), 0.0);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        QCOMPARE(values.value('C'), -1.0);
        values.open(window, [&] {
            QCOMPARE(window->findChildren<QSlider*>().size(), 3); // one row per alternative
            QCOMPARE(child<QSlider>(window, QStringLiteral("TBar0"))->value(), 100);
            child<QPushButton>(window, QStringLiteral("BitBtn1"))->click();
        });
    }

    void numericValuesOutsideTheRangeAreRefusedAndLeavingOrClosingStores() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("Ч");
        NumericValuesWindow* window = values.forms.numericValues;
        values.open(window, [&] {
            QVERIFY(values.forms.valueRange->isVisible());
            auto* first = child<ValueField>(window, QStringLiteral("Cur0"));
            auto* second = child<ValueField>(window, QStringLiteral("Cur1"));
            auto* third = child<ValueField>(window, QStringLiteral("Cur2"));
            QVERIFY(first && second && third);
            QCOMPARE(first->text(),
                     QStringLiteral("0")); // cells start at the least desirable value
            QCOMPARE(values.value('A'), 0.0);

            first->setFocus();
            first->setText(QStringLiteral("150"));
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
            QTRY_VERIFY(values.forms.valueRange->CurrencyEdit1->hasFocus()); // Enter moves on there

            window->activateWindow(); // the user clicks back into the values
            QTRY_VERIFY(window->isActiveWindow());
            third->setFocus();
            third->setText(QStringLiteral("77"));
            QTest::mouseClick(child<QPushButton>(window, QStringLiteral("BitBtn1")),
                              Qt::LeftButton);
        });
        QCOMPARE(values.value('C'), 77.0);
        QVERIFY(!values.forms.valueRange->isVisible());
        QVERIFY(script.scriptDone());
    }

    void narrowingTheRangeAsksAndYesSendsOutsideValuesToTheLeastDesirable() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("Ч", {10, 50, 90});
        NumericValuesWindow* window = values.forms.numericValues;
        values.open(window, [&] {
            ValueRangeWindow* range = values.forms.valueRange;
            QCOMPARE(range->CurrencyEdit1->text(), QStringLiteral("100"));
            range->CurrencyEdit1->setText(QStringLiteral("70"));
            script.expect(ScriptedDialogs::Kind::WarningYesNo, false);
            range->CurrencyEdit1KeyDown(range->CurrencyEdit1, Qt::Key_Return);
            QCOMPARE(
                script.lastText(),
                QStringLiteral("Изменение диапазона приведёт к изменению значений.\nПродолжить?"));
            QCOMPARE(range->CurrencyEdit1->text(), QStringLiteral("100")); // No restores
            QCOMPARE(values.criterion().best, 100.0);
            QCOMPARE(values.value('C'), 90.0);

            range->CurrencyEdit1->setText(QStringLiteral("80"));
            script.expect(ScriptedDialogs::Kind::WarningYesNo, true);
            range->CurrencyEdit1KeyDown(range->CurrencyEdit1, Qt::Key_Return);
            QCOMPARE(values.criterion().best, 80.0);
            QCOMPARE(values.value('C'), 0.0); // the least desirable value, not the nearer bound
            QCOMPARE(values.value('B'), 50.0);
            QCOMPARE(child<ValueField>(window, QStringLiteral("Cur2"))->text(),
                     QStringLiteral("0"));

            range->CurrencyEdit2->setText(QStringLiteral("-10")); // widening asks nothing
            range->CurrencyEdit1KeyDown(range->CurrencyEdit2, Qt::Key_Return);
            QCOMPARE(values.criterion().worst, -10.0);
            window->BitBtn1Click();
        });
        QVERIFY(script.scriptDone());
    }

    void verbalWordsComeFromTheChosenCategoryAndAChangeResetsTheModel() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Values values("В");
        kestrova::Task& task = values.session.task;
        auto addCategory = [&](const char* name, std::vector<std::pair<const char*, int>> words) {
            kestrova::ct category{cp(name), {}};
            auto tail = category.words.before_begin();
            for (const auto& [word, weight] : words)
                tail = category.words.insert_after(tail,
                                                   {cp(word), static_cast<std::uint8_t>(weight)});
            task.ctList.push_front(category);
        };
        addCategory("Цвет", {{"Красный", 80}, {"Серый", 20}});
        addCategory("Да/Нет", {{"Да", 100}, {"Может быть", 50}, {"Нет", 0}});
        VerbalValuesWindow* window = values.forms.verbalValues;
        CategoryPicker* picker = values.forms.categoryPicker;
        values.open(window, [&] {
            auto* box = child<QLineEdit>(window, QStringLiteral("Ed0"));
            auto* label = child<QLabel>(window, QStringLiteral("Labl0"));
            auto* categories = child<QListWidget>(picker, QStringLiteral("ListBox1"));
            auto* words = child<QListWidget>(picker, QStringLiteral("ListBox2"));
            auto* panel = child<QWidget>(picker, QStringLiteral("Panel2"));
            QVERIFY(box && label && categories && words && panel);
            QVERIFY(picker->isVisible());
            QCOMPARE(child<QLabel>(picker, QStringLiteral("Label2"))->text(),
                     QStringLiteral("Слова"));
            QTRY_VERIFY(panel->isVisible()); // a criterion without a category asks for one

            script.expect(ScriptedDialogs::Kind::Information);
            QTest::mouseDClick(box, Qt::LeftButton);
            QCOMPARE(script.lastText(), QStringLiteral("Необходимо выбрать категорию"));

            categories->setCurrentItem(
                categories->findItems(QStringLiteral("Да/Нет"), Qt::MatchExactly).first());
            QTest::mouseClick(child<QPushButton>(picker, QStringLiteral("BitBtn2")),
                              Qt::LeftButton);
            QCOMPARE(values.criterion().category, cp("Да/Нет")); // the first choice asks nothing
            QVERIFY(!panel->isVisible());
            QCOMPARE(child<QTableWidget>(picker, QStringLiteral("StringGrid1"))->item(0, 0)->text(),
                     QStringLiteral("*"));

            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return); // handled at the next turn of the event loop
            QTRY_VERIFY(words->currentItem() &&
                        words->currentItem()->text() == QStringLiteral("Да"));
            words->setCurrentRow(1);
            picker->ListBox2KeyPress(nullptr, Qt::Key_Return);
            QCOMPARE(label->text(), QStringLiteral("Может быть"));
            QCOMPARE(values.value('A'), 50.0);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        values.open(window, [&] {
            // Reopened: the word is found again by its weight.
            QCOMPARE(child<QLabel>(window, QStringLiteral("Labl0"))->text(),
                     QStringLiteral("Может быть"));
            QCOMPARE(child<QLabel>(window, QStringLiteral("Labl1"))->text(), QString());

            task.ruleList.push_front(
                {"R1", "K", "", kestrova::op::equal, "", kestrova::op::desirable, 5, 50, 0});
            kestrova::appendRuleRows(task, task.ruleList.front(), ',');
            task.ruleList.push_front(
                {"R2", "Z", "", kestrova::op::equal, "", kestrova::op::desirable, 5, 1, 0});
            kestrova::appendRuleRows(task, task.ruleList.front(), ',');
            window->BitBtn2Click();
            auto* categories = child<QListWidget>(picker, QStringLiteral("ListBox1"));
            QCOMPARE(categories->currentItem()->text(), QStringLiteral("Да/Нет"));
            categories->setCurrentItem(
                categories->findItems(QStringLiteral("Цвет"), Qt::MatchExactly).first());
            script.expect(ScriptedDialogs::Kind::WarningYesNo, false);
            picker->ListBox1KeyPress(Qt::Key_Return);
            QCOMPARE(values.criterion().category, cp("Да/Нет")); // No changes nothing
            QCOMPARE(values.value('A'), 50.0);
            QCOMPARE(categories->currentItem()->text(), QStringLiteral("Да/Нет"));

            window->BitBtn2Click();
            categories->setCurrentItem(
                categories->findItems(QStringLiteral("Цвет"), Qt::MatchExactly).first());
            script.expect(ScriptedDialogs::Kind::WarningYesNo, true)
                .expect(ScriptedDialogs::Kind::Information);
            picker->ListBox1KeyPress(Qt::Key_Return);
            QCOMPARE(script.lastText(), QStringLiteral("Удалено правил: 1"));
            QCOMPARE(values.criterion().category, cp("Цвет"));
            QCOMPARE(values.value('A'), -1.0);
            QCOMPARE(child<QLabel>(window, QStringLiteral("Labl0"))->text(), QString());
            QCOMPARE(task.ruleList.front().name, std::string("R2"));
            window->BitBtn1Click();
        });
        QVERIFY(!picker->isVisible());
        QVERIFY(script.scriptDone());
    }
};

QTEST_MAIN(ValueWindowsTest)
#include "value_windows_test.moc"
