/*
 * Drives the rules list and the rule editor through their named controls, while a scripted dialog
 * service answers every message box. Each test builds a Program whose session task has three
 * criteria, one category with three words, and an empty rules grid. The test then opens the list
 * or the editor modally through runModal. runModal queues the test's steps on a zero-delay timer,
 * so they run inside the modal loop. The list's actions open the editor, so those loops nest:
 * trigger queues the editor's steps before it fires the action. The checks read the task's rules
 * grid, its ruleList and the list's table.
 */
#include "model/base/codepage.h"
#include "model/editing/rules_table.h"
#include "scripted_dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/rules/rule_editor.h"
#include "ui/rules/rules_list.h"
#include "ui/session/session.h"
#include "window_test.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using Kind = ScriptedDialogs::Kind;
using kestrova::cp;

namespace {

// Twenty spaces that start every weight line in column 1, as in weightIndent + "(Вес = 40)".
const QString weightIndent(20, QLatin1Char(' '));

// Opens `window` modally with `open` and runs `act` inside it; `act` must close it.
void runModal(QDialog* window, const std::function<void()>& act,
              const std::function<void()>& open) {
    // A zero-delay single shot runs only once an event loop turns, so `act` runs inside the loop
    // that open() starts. If `act` leaves the window open, the test fails and done(0) ends that
    // loop so the test cannot hang.
    QTimer::singleShot(0, window, [window, act] {
        act();
        if (window->isVisible()) {
            QTest::qFail("the window stayed open", __FILE__, __LINE__);
            window->done(0);
        }
    });
    // Called after the timer is queued because open() blocks until the window closes.
    open();
}

} // namespace

// The rules list and the rule editor over a task of a numeric "Цена" (best 500, worst 2000), a
// graphical "Экран" and a verbal "Поставщик" of the category "Риск".
class RulesTest : public QObject {
    Q_OBJECT

    // The two windows alone over their session: the list creates and changes rules through the
    // editor.
    struct Program {
        // Members are built in declaration order, so the session exists before the editor that
        // takes it, and the editor exists before the list that takes both.
        Session session;
        RuleEditor editor{session, nullptr};
        RulesList list{session, editor, nullptr};

        Program() {
            session.decimalSeparator = ',';
            kestrova::Task& task = session.task;
            addCriterion("Цена", "Ч", "");
            addCriterion("Экран", "Г", "");
            addCriterion("Поставщик", "В", "Риск");
            // addCriterion sets only the name and category, so the range of "Цена" is filled in
            // here.
            findCriterion(task, cp("Цена"))->best = 500;
            findCriterion(task, cp("Цена"))->worst = 2000;
            // Words are pushed to the front, so the category ends up listing them in reverse:
            // Отсутствие, Допустимый, Опасный. The weights 0, 33 and 100 are what the tests later
            // read back as rule values.
            kestrova::ct& risk = task.ctList.emplace_front();
            risk.name = cp("Риск");
            for (auto [word, weight] :
                 {std::pair{"Опасный", 0}, {"Допустимый", 33}, {"Отсутствие", 100}})
                risk.words.push_front({cp(word), static_cast<std::uint8_t>(weight)});
        }
        // Row 0 is the header. The first criterion reuses an empty row 1, and later ones append at
        // rowCount. Three calls give rows 1, 2 and 3 and a row count of 4. Column 0 takes the name
        // and column 1 the type letter.
        void addCriterion(const char* name, const char* type, const char* category) {
            kestrova::StringGrid& table = session.task.criteria;
            const int row = table.cell(1, 0).empty() ? 1 : table.rowCount();
            table.setRowCount(row + 1);
            table.setCell(row, 0, cp(name));
            table.setCell(row, 1, cp(type));
            // The record goes to the front of critList, so that list holds the criteria in reverse
            // order of the grid.
            kestrova::crit& record = session.task.critList.emplace_front();
            record.name = cp(name);
            record.category = cp(category);
        }

        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run
        // the editor's handlers as a user's choice would. If the text is missing, QVERIFY2 fails
        // the test and returns before the box changes.
        void pick(const char* box, const char* utf8Text) const {
            QComboBox* combo = control<QComboBox>(&editor, box);
            const int index = combo->findText(QString::fromUtf8(utf8Text));
            QVERIFY2(index >= 0, utf8Text);
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        }
        void name(const char* utf8Name) const {
            control<QLineEdit>(&editor, "Edit1")->setText(QString::fromUtf8(utf8Name));
        }
        // A real mouse click, so the button's clicked handling runs. ok() and cancel() differ only
        // in the button: BitBtn1 and BitBtn2.
        void ok() const {
            QTest::mouseClick(control<QPushButton>(&editor, "BitBtn1"), Qt::LeftButton);
        }
        void cancel() const {
            QTest::mouseClick(control<QPushButton>(&editor, "BitBtn2"), Qt::LeftButton);
        }

        // A weighted simple rule on "Цена": Желательно Меньше `value`, weight 40.
        void composePriceRule(const char* ruleName, double value) const {
            name(ruleName);
            pick("ComboBox1", "Цена");
            pick("ComboBox2", "Желательно");
            pick("ComboBox3", "Меньше");
            // CurrencyEdit1 holds the compared value and CurrencyEdit3 the weight; these show in
            // the grid as "Меньше 1500" and "(Вес = 40)".
            control<QDoubleSpinBox>(&editor, "CurrencyEdit1")->setValue(value);
            control<QDoubleSpinBox>(&editor, "CurrencyEdit3")->setValue(40);
        }
        void createRule(RuleKind kind, const std::function<void()>& act) {
            runModal(&editor, act, [this, kind] { editor.createRule(kind); });
        }
        void editRule(kestrova::Rule& rule, int firstRow, const std::function<void()>& act) {
            // The rule is captured by reference and opened from grid row `firstRow`, which may be
            // its first row or a continuation row.
            runModal(&editor, act, [this, &rule, firstRow] { editor.editRule(rule, firstRow); });
        }
        // Runs the editor directly, without the list. Each simple rule adds two grid rows, a rule
        // row and a weight row, so one call takes the row count from 1 to 3.
        void createPriceRule(const char* ruleName, double value) {
            createRule(RuleKind::Simple, [&] {
                composePriceRule(ruleName, value);
                ok();
            });
        }

        // cell() reads grid rows as the task stores them, header at row 0. shown() reads the
        // list's widget, whose row r-1 holds grid row r; a missing item reads as empty.
        QString cell(int row, int col) const { return qtText(session.task.rules.cell(row, col)); }
        QString shown(int row, int col) const {
            const QTableWidgetItem* item =
                control<QTableWidget>(&list, "StringGrid1")->item(row - 1, col);
            return item ? item->text() : QString();
        }
    };

    // Runs the rules list with `act` inside it and closes it afterwards.
    static void inRulesList(Program& p, const std::function<void()>& act) {
        runModal(
            &p.list,
            [&] {
                act();
                // The list is closed by its own BitBtn2 after `act`, so runModal's check that the
                // window closed passes.
                QTest::mouseClick(control<QPushButton>(&p.list, "BitBtn2"), Qt::LeftButton);
            },
            [&p] { p.list.exec(); });
    }
    // Triggers `action` of the rules list, with `inEditor` run inside the editor it opens.
    static void trigger(Program& p, const char* action, const std::function<void()>& inEditor) {
        // The action is looked up first, and then the editor's steps are queued on a timer owned
        // by the editor. That timer fires inside the editor's modal loop, which runs nested in the
        // list's loop while item->trigger() blocks.
        QAction* item = control<QAction>(&p.list, action);
        QTimer::singleShot(0, &p.editor, [&p, inEditor] {
            inEditor();
            if (p.editor.isVisible()) {
                QTest::qFail("the editor stayed open", __FILE__, __LINE__);
                p.editor.done(0);
            }
        });
        item->trigger();
    }
    static void selectRow(Program& p, int row) {
        // Grid row `row` is widget row row-1, as in shown().
        control<QTableWidget>(&p.list, "StringGrid1")->setCurrentCell(row - 1, 1);
    }

  private slots:
    void createsRulesOfBothKindsWithTheirDisplayRows() {
        ScriptedDialogs::install();
        Program p;
        inRulesList(p, [&] {
            trigger(p, "Simplerule1", [&] {
                QCOMPARE(p.editor.windowTitle(), QStringLiteral("Создание простого правила"));
                p.composePriceRule("Дешевле", 1500);
                p.ok();
            });
            // Header plus the new rule's two rows.
            QCOMPARE(p.session.task.rules.rowCount(), 3);
            trigger(p, "IfThenrule1", [&] {
                QCOMPARE(p.editor.windowTitle(), QStringLiteral("Создание продукционного правила"));
                // In a production rule, ComboBox2 stays hidden while its steps are filled in.
                QVERIFY(control<QComboBox>(&p.editor, "ComboBox2")->isHidden());
                p.name("Экран и поставщик");
                p.pick("ComboBox1", "Экран");
                p.pick("ComboBox3", "Больше");
                control<QSlider>(&p.editor, "TrackBar1")->setValue(70);
                QCOMPARE(control<QLabel>(&p.editor, "Label4")->text(), QStringLiteral("70"));
                p.pick("ComboBox5", "Поставщик");
                p.pick("ComboBox6", "Должен быть");
                p.pick("ComboBox7", "Равен");
                // Once "Должен быть" is chosen, the weight panel hides and the rule becomes a
                // constraint, stored with weight 0.
                QVERIFY(control<QWidget>(&p.editor, "Panel9")->isHidden());
                p.pick("ComboBox8", "Допустимый");
                p.ok();
            });
            QCOMPARE(p.shown(1, 0), QStringLiteral("Дешевле"));
            // Grid row 5 is the production's last row: its constraint line.
            QCOMPARE(p.shown(5, 1), weightIndent + QStringLiteral("(Правило - ограничение)"));
        });
        const QStringList expected{QStringLiteral("Дешевле"),
                                   QStringLiteral("Цена Желательно Меньше 1500"),
                                   QString(),
                                   weightIndent + QStringLiteral("(Вес = 40)"),
                                   QStringLiteral("Экран и поставщик"),
                                   QStringLiteral("Если Экран Больше 70%"),
                                   QString(),
                                   QStringLiteral("То Поставщик Должен быть Равен Допустимый"),
                                   QString(),
                                   weightIndent + QStringLiteral("(Правило - ограничение)")};
        // 1 header + 2 rows of the simple rule + 3 rows of the production = 6.
        QCOMPARE(p.session.task.rules.rowCount(), 6);
        for (int r = 1; r <= 5; ++r) {
            // Pairs of column 0 and column 1 texts per grid row. For r = 3 that is expected[4]
            // "Экран и поставщик" and expected[5] "Если Экран Больше 70%".
            QCOMPARE(p.cell(r, 0), expected[2 * (r - 1)]);
            QCOMPARE(p.cell(r, 1), expected[2 * (r - 1) + 1]);
        }
        // The newest rule is expected at the front of ruleList, so the production comes first and
        // the price rule of weight 40 second.
        const kestrova::Rule& production = p.session.task.ruleList.front();
        QCOMPARE(production.ifValue, 70.0);
        QCOMPARE(production.value, 33.0); // the word's weight is stored
        QCOMPARE(production.weight, 0);
        QCOMPARE(std::next(p.session.task.ruleList.begin())->weight, 40);
    }

    // Below a list longer than the window, "Ok" shows all three rows of the new production
    // rule at once, not its first row alone.
    void aNewRuleShowsWholeAtTheEndOfALongList() {
        ScriptedDialogs::install();
        Program p;
        kestrova::StringGrid& rules = p.session.task.rules;
        // 61 rows: the header and 30 pairs, with only each pair's first row filled.
        rules.setRowCount(1 + 2 * 30);
        for (int r = 0; r < 30; ++r) {
            rules.setCell(1 + 2 * r, 0, "R" + std::to_string(r));
            rules.setCell(1 + 2 * r, 1, "R");
        }
        inRulesList(p, [&] {
            trigger(p, "IfThenrule1", [&] {
                p.name("Экран и поставщик");
                p.pick("ComboBox1", "Экран");
                p.pick("ComboBox3", "Больше");
                p.pick("ComboBox5", "Поставщик");
                p.pick("ComboBox6", "Должен быть");
                p.pick("ComboBox7", "Равен");
                p.pick("ComboBox8", "Допустимый");
                p.ok();
            });
            QTableWidget* table = control<QTableWidget>(&p.list, "StringGrid1");
            // The widget has no header row, so 61 - 1 + 3 = 63 rows. The current row is 60, the
            // production's first row.
            QCOMPARE(table->rowCount(), 2 * 30 + 3);
            QCOMPARE(table->currentRow(), 2 * 30);
            // Each of widget rows 60, 61 and 62 must lie wholly inside the viewport.
            for (int row = 2 * 30; row < table->rowCount(); ++row) {
                const QRect shown = table->visualItemRect(table->item(row, 1));
                QVERIFY2(table->viewport()->rect().contains(shown),
                         qPrintable(QStringLiteral("row %1 at %2..%3 in a viewport %4 high")
                                        .arg(row)
                                        .arg(shown.top())
                                        .arg(shown.bottom())
                                        .arg(table->viewport()->height())));
            }
        });
    }

    void checksTheNameAndKeepsAConstraintsFormerWeight() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // Two boxes are scripted: the duplicate name and then the empty name.
        dialogs.expect(Kind::Information).expect(Kind::Information);
        Program p;
        p.createPriceRule("A", 1500);
        p.createPriceRule("B", 1000);
        inRulesList(p, [&] {
            // Grid rows 1–2 hold "A" and rows 3–4 hold "B", so row 4 is B's continuation row, and
            // editing from there still opens B.
            selectRow(p, 4); // the weight row of "B"
            trigger(p, "N4", [&] {
                QCOMPARE(p.editor.windowTitle(), QStringLiteral("Изменение простого правила"));
                QCOMPARE(control<QLineEdit>(&p.editor, "Edit1")->text(), QStringLiteral("B"));
                QCOMPARE(control<QDoubleSpinBox>(&p.editor, "CurrencyEdit1")->value(), 1000.0);
                p.name("A");
                p.ok();
                QCOMPARE(dialogs.lastText(),
                         QStringLiteral("Правило с таким названием уже существует"));
                // After a refused name, the editor stays open for another try.
                QVERIFY(p.editor.isVisible());
                p.name("");
                p.ok();
                QCOMPARE(dialogs.lastText(), QStringLiteral("Необходимо ввести название правила"));
                // Accepted, since the name check tells "a" from "A".
                p.name("a"); // differs from "A" in letter case only
                p.pick("ComboBox2", "Должен быть");
                QVERIFY(control<QWidget>(&p.editor, "Panel9")->isHidden());
                p.ok();
            });
        });
        QCOMPARE(p.cell(3, 0), QStringLiteral("a"));
        QCOMPARE(p.cell(3, 1), QStringLiteral("Цена Должен быть Меньше 1000"));
        // Now a constraint, B's grid line reads as one, while its stored weight below stays 40.
        QCOMPARE(p.cell(4, 1), weightIndent + QStringLiteral("(Правило - ограничение)"));
        const kestrova::Rule& changed = p.session.task.ruleList.front();
        QCOMPARE(qtText(changed.name), QStringLiteral("a"));
        QCOMPARE(changed.weight, 40);
        QVERIFY(!p.editor.editMode());
    }

    void creatingAndCancellingLeavesTheTaskAsItWas() {
        ScriptedDialogs::install();
        Program p;
        p.createPriceRule("A", 1500);
        // A copy of the grid, compared whole after the cancelled creation.
        const kestrova::StringGrid rulesBefore = p.session.task.rules;
        inRulesList(p, [&] {
            trigger(p, "IfThenrule1", [&] {
                p.name("B");
                p.pick("ComboBox1", "Экран");
                p.cancel();
            });
        });
        QCOMPARE(p.session.task.rules, rulesBefore);
        QCOMPARE(std::distance(p.session.task.ruleList.begin(), p.session.task.ruleList.end()), 1L);
    }

    void deletesTheRuleOfAContinuationRowAndStopsAt255Rules() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // Only the 255-rule notice is scripted.
        dialogs.expect(Kind::Information);
        Program p;
        p.createPriceRule("A", 1500);
        p.createPriceRule("B", 1000);
        inRulesList(p, [&] {
            // Row 2 is the weight row of "A". Deleting from there removes all of "A", so "B" moves
            // up to row 1.
            selectRow(p, 2);
            QTest::mouseClick(control<QPushButton>(&p.list, "BitBtn3"), Qt::LeftButton);
            QCOMPARE(p.shown(1, 0), QStringLiteral("B"));
        });
        QCOMPARE(p.session.task.rules.rowCount(), 3);
        QCOMPARE(qtText(p.session.task.ruleList.front().name), QStringLiteral("B"));

        kestrova::StringGrid& rules = p.session.task.rules;
        // 1 + 2 * 255 = 511 rows, which the list counts as 255 rules.
        rules.setRowCount(1 + 2 * 255);
        for (int r = 0; r < 255; ++r)
            rules.setCell(1 + 2 * r, 0, "R" + std::to_string(r));
        // The action is triggered with no editor steps queued, so the test would hang if the
        // editor opened. Here the limit notice is expected instead.
        inRulesList(p, [&] { control<QAction>(&p.list, "Simplerule1")->trigger(); });
        QCOMPARE(dialogs.lastText(),
                 QStringLiteral("Извините, но данная версия поддерживает только 255 правил"));
    }

    void loadsAVerbalRuleWhoseCategoryOrWordIsGone() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        Program p;
        p.createRule(RuleKind::Simple, [&] {
            p.name("V");
            p.pick("ComboBox1", "Поставщик");
            p.pick("ComboBox2", "Желательно");
            p.pick("ComboBox3", "Равен");
            p.pick("ComboBox4", "Отсутствие");
            p.ok();
        });
        // A verbal rule stores the chosen word's weight as its value, here 100 for "Отсутствие".
        QCOMPARE(p.cell(1, 1), QStringLiteral("Поставщик Желательно Равен Отсутствие"));
        kestrova::Rule& rule = p.session.task.ruleList.front();

        rule.value = 50; // no word of that weight: the word stays unmatched
        // Nothing is scripted for this opening, so any box shown here would fail the test.
        p.editRule(rule, 1, [&] {
            QCOMPARE(control<QComboBox>(&p.editor, "ComboBox1")->currentText(),
                     QStringLiteral("Поставщик"));
            QCOMPARE(control<QComboBox>(&p.editor, "ComboBox4")->currentIndex(), -1);
            p.cancel();
        });

        // The category was deleted: the criterion is left without one, and so is the box.
        dialogs.expect(Kind::Information).expect(Kind::Information);
        findCriterion(p.session.task, cp("Поставщик"))->category.clear();
        p.editRule(rule, 1, [&] {
            QCOMPARE(control<QComboBox>(&p.editor, "ComboBox1")->currentIndex(), -1);
            p.ok();
            QCOMPARE(dialogs.lastText(), QStringLiteral("Необходимо выбрать критерий"));
            p.cancel();
        });
        QCOMPARE(dialogs.texts().first(),
                 QStringLiteral("Категория для данного критерия не выбрана"));
        QCOMPARE(rule.value, 50.0); // cancelling leaves the rule untouched
        // Confirms that both scripted boxes were shown.
        QVERIFY(dialogs.scriptDone());
    }
};

// Each private slot runs as one test and installs its own dialog service before building its
// Program.
QTEST_MAIN(RulesTest)
#include "rules_test.moc"
