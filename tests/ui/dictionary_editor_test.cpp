/*
 * Drives the category dictionary editor through its buttons, actions and grid cells, then checks
 * both the task and the dictionary file Lexicon.res. Each test builds a Program, whose constructor
 * loads the dictionary into the task and adds two alternatives, two criteria and two rules, and
 * which owns the editor. run queues the test body on a zero-delay timer and then execs the editor,
 * so the body runs inside the editor's modal loop; afterwards it leaves editing if that is still
 * open and closes the editor. Message boxes a test expects are scripted on dialogs before run, and
 * their texts are compared after it.
 */
#include "shell_fixture.h"

#include "model/editing/rule_text.h"
#include "model/editing/rules_table.h"
#include "storage/lexicon_file.h"
#include "ui/dictionary/dictionary_editor.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <cmath>
#include <functional>

using Kind = ScriptedDialogs::Kind;
using kestrova::cp;

// The dictionary editor alone over a program folder of its own with the built-in Lexicon.res,
// and a task whose verbal criterion "Поставщик" uses the category "Риск".
class DictionaryEditorTest : public QObject {
    Q_OBJECT

    struct Program : ShellFixture {
        Program() {
            // Loads the dictionary from the program folder into the task, where the tests later
            // find and change it.
            session->task.ctList = loadDictionary(*session, nullptr);
            kestrova::Task& task = session->task;
            task.alternatives.setRowCount(2);
            task.alternatives.setCell(0, 0, "A");
            task.alternatives.setCell(1, 0, "B");
            addCriterion("Цена", "");
            addCriterion("Поставщик", "Риск");
            addRule("На поставщика", "Поставщик");
            addRule("На цену", "Цена");
        }
        // emplace_front puts each new criterion first, so "Поставщик" leads the list; each gets
        // one cell per alternative, also pushed to the front, so B's cell comes before A's.
        void addCriterion(const char* name, const char* category) {
            kestrova::crit& record = session->task.critList.emplace_front();
            record.name = cp(name);
            record.category = cp(category);
            record.alts.push_front({{}, {}, "A", 33, 0});
            record.alts.push_front({{}, {}, "B", 100, 0});
        }
        // Also placed at the front of the list; appendRuleRows writes the rule's rows into the
        // task's rules grid.
        void addRule(const char* name, const char* criterion) {
            kestrova::Rule& rule = session->task.ruleList.emplace_front();
            rule.name = cp(name);
            rule.criterion = cp(criterion);
            rule.requirement = cp("Желательно");
            rule.comparison = cp("Равен");
            kestrova::appendRuleRows(session->task, rule, ',');
        }

        void click(const char* button) const {
            QTest::mouseClick(control<QPushButton>(&editor, button), Qt::LeftButton);
        }
        void saveTo(const char* item) const { control<QAction>(&editor, item)->trigger(); }
        QLineEdit* nameBox() const { return control<QLineEdit>(&editor, "Edit1"); }
        // Selects by exact text and fails the test if the name is not listed.
        void selectCategory(const char* name) const {
            QListWidget* list = control<QListWidget>(&editor, "ListBox1");
            const auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            list->setCurrentItem(found.first());
        }
        QTableWidget* grid() const { return control<QTableWidget>(&editor, "StringGrid1"); }
        // Opens a cell for typing and types into its line edit as a user would, key by key
        // (Latin keys), after the text; gives the line edit, null when none opened.
        QLineEdit* typeInto(int row, int col, const QString& keys) const {
            grid()->setCurrentCell(row, col);
            grid()->edit(grid()->model()->index(row, col));
            QLineEdit* cellEditor = nullptr; // closed editors are hidden until they go
            for (QLineEdit* line : grid()->viewport()->findChildren<QLineEdit*>())
                if (line->isVisible()) cellEditor = line;
            if (!cellEditor) return nullptr;
            QTest::keyClick(cellEditor, Qt::Key_End); // type after the text, not over it
            QTest::keyClicks(cellEditor, keys);
            return cellEditor;
        }
        // Types into a cell and presses Enter.
        void type(int row, int col, const QString& keys) const {
            QLineEdit* cellEditor = typeInto(row, col, keys);
            QVERIFY(cellEditor);
            QTest::keyClick(cellEditor, Qt::Key_Return);
            // Lets the grid settle after Enter before the caller checks the cell.
            QCoreApplication::processEvents();
        }
        // Cells alternate word and weight: {"Красный", "10", "Синий", "20"} fills two rows. The
        // items are set directly, so none of the typing checks run.
        void setRows(const QStringList& cells) const {
            grid()->setRowCount(static_cast<int>(cells.size() / 2));
            for (int i = 0; i < cells.size(); ++i)
                grid()->setItem(i / 2, i % 2, new QTableWidgetItem(cells[i]));
        }
        // isVisibleTo(&editor) reads the panel's own visibility under the editor, whether or not
        // the editor itself is on screen.
        bool editing() const { return control<QWidget>(&editor, "Panel4")->isVisibleTo(&editor); }
        // Runs the editor with `act` inside it and closes it afterwards.
        void run(const std::function<void()>& act) {
            // The editor is the timer's context; editing is left with BitBtn6 before BitBtn3
            // closes the editor, so a test body may end with the edit still open.
            QTimer::singleShot(0, &editor, [this, act] {
                act();
                if (editing()) click("BitBtn6");
                click("BitBtn3");
            });
            editor.exec();
        }
        // The dictionary as Lexicon.res holds it now.
        kestrova::Dictionary fileDictionary() const {
            kestrova::Dictionary dictionary;
            std::string message;
            kestrova::ignoreFailure(
                kestrova::loadDictionary(*session->cryptLib(), session->badPassword,
                                         nativePath(session->programFolder), dictionary, message),
                "the tests compare the dictionary that was read");
            return dictionary;
        }
        // Returns the first category whose name matches exactly, or null.
        static const kestrova::ct* find(const kestrova::Dictionary& d, const char* name) {
            for (const kestrova::ct& c : d)
                if (c.name == cp(name)) return &c;
            return nullptr;
        }

        // As a member, it is built before the constructor body runs and fills the task.
        DictionaryEditor editor{*session, nullptr};
    };

  private slots:
    // The word and weight columns share the grid beside its scroll bar, word to weight as 167
    // to 93: with the weight column current the grid does not scroll sideways, so every word
    // shows from its first letter.
    void wordsAndWeightsFitBesideTheScrollBar() {
        Program p;
        p.run([&] {
            QTableWidget* grid = p.grid();
            p.click("BitBtn2");
            p.setRows({QStringLiteral("Отличный"), QStringLiteral("100"), QStringLiteral("Красный"),
                       QStringLiteral("50")});
            // Making the weight column current in either row must leave the sideways scroll at 0.
            for (int row : {0, 1}) {
                grid->setCurrentCell(row, 1);
                QCOMPARE(grid->horizontalScrollBar()->value(), 0);
            }
            const int word = grid->columnWidth(0), weight = grid->columnWidth(1);
            QVERIFY2(word + weight <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1 + %2 in %3")
                                    .arg(word)
                                    .arg(weight)
                                    .arg(grid->viewport()->width())));
            // The ratio is cross-multiplied: exactly 167 and 93 give 0; at a weight of 93 px the
            // word may be about 2.8 px off (260 / 93).
            QVERIFY2(std::abs(word * 93 - weight * 167) <= 260,
                     qPrintable(QStringLiteral("%1 : %2").arg(word).arg(weight)));
        });
    }

    void typingRefusesNonDigitsBigWeightsAndAStar() {
        Program p;
        // Three information messages, in the order the typing below meets them.
        p.dialogs.expect(Kind::Information).expect(Kind::Information).expect(Kind::Information);
        p.run([&] {
            p.click("BitBtn2");
            QVERIFY(p.editing());
            // The star is refused and the rest of the word is kept.
            p.type(0, 0, QStringLiteral("Blue*"));
            QCOMPARE(p.grid()->item(0, 0)->text(), QStringLiteral("Blue"));
            // The x is refused, leaving 5.
            p.type(0, 1, QStringLiteral("5x"));
            QCOMPARE(p.grid()->item(0, 1)->text(), QStringLiteral("5"));
            QCOMPARE(p.grid()->currentRow(), 1); // Enter in the last weight added a row
            // Typed after the 5: "50" is kept, while the 1 that would make 501, over 100, is
            // refused.
            p.type(0, 1, QStringLiteral("01"));
            QCOMPARE(p.grid()->item(0, 1)->text(), QStringLiteral("50"));
        });
        QCOMPARE(p.dialogs.texts(),
                 (QStringList{QStringLiteral("Вы не можете использовать * в названии"),
                              QStringLiteral("Вы можете вводить только цифры"),
                              QStringLiteral("Вес критерия должен быть 0-100")}));
    }

    // While a word is typed, Ctrl+A ("Добавить") adds a row and keeps the word, and one Esc
    // ends the edit (the grid's Esc is "&Отмена").
    void ctrlAWhileAWordIsTypedAddsARowAndOneEscEndsTheEdit() {
        Program p;
        p.run([&] {
            QVERIFY(QTest::qWaitForWindowActive(&p.editor)); // shortcuts work in the active window
            p.click("BitBtn2");
            QLineEdit* word = p.typeInto(0, 0, QStringLiteral("Blue"));
            QVERIFY(word);
            QTest::keyClick(word, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(p.grid()->rowCount(), 2);
            QCOMPARE(p.grid()->currentRow(), 1);
            // Moving to the new row kept the typed word rather than dropping it.
            QCOMPARE(p.grid()->item(0, 0)->text(), QStringLiteral("Blue"));
            word = p.typeInto(1, 0, QStringLiteral("Red"));
            QVERIFY(word);
            QTest::keyClick(word, Qt::Key_Escape);
            QVERIFY(!p.editing());
        });
    }

    void aNewCategoryWithOnlyANameEndsTheEditWithoutSaving() {
        Program p;
        p.run([&] {
            p.click("BitBtn2");
            // A name with the grid left empty.
            p.nameBox()->setText(QStringLiteral("Пусто"));
            // N4 stores into both the task and Lexicon.res, as the next test shows.
            p.saveTo("N4");
            QVERIFY(!p.editing());
        });
        // No category of that name reached the task.
        QVERIFY(!Program::find(p.session->task.ctList, "Пусто"));
    }

    void savingRefusesDuplicatesAndStoresANewCategoryInTheFile() {
        Program p;
        p.dialogs.expect(Kind::Information).expect(Kind::Information).expect(Kind::Information);
        p.run([&] {
            p.click("BitBtn2");
            p.nameBox()->setText(QStringLiteral("Цвет"));
            // A blank middle row and two equal weights.
            p.setRows({QStringLiteral("Красный"), QStringLiteral("10"), QString(), QString(),
                       QStringLiteral("Синий"), QStringLiteral("10")});
            p.saveTo("N4");
            // The blank row is dropped first; the repeated weight is then refused, and the weight
            // cell of row 0 becomes current.
            QCOMPARE(p.dialogs.lastText(), QStringLiteral("Значение дублируется"));
            QCOMPARE(p.grid()->rowCount(), 2); // the blank row went
            QCOMPARE(p.grid()->currentRow(), 0);
            QCOMPARE(p.grid()->currentColumn(), 1);
            // Now the weights differ but the word repeats, which moves the current cell to the
            // word column.
            p.grid()->item(1, 0)->setText(QStringLiteral("Красный"));
            p.grid()->item(1, 1)->setText(QStringLiteral("90"));
            p.saveTo("N4");
            QCOMPARE(p.grid()->currentColumn(), 0);
            // Differs from the existing "Риск" only in case and is still refused, keeping the edit
            // open.
            p.nameBox()->setText(QStringLiteral("риск"));
            p.grid()->item(1, 0)->setText(QStringLiteral("Синий"));
            p.saveTo("N4");
            QCOMPARE(p.dialogs.lastText(),
                     QStringLiteral("Категория с таким названием уже существует"));
            QVERIFY(p.editing());
            p.nameBox()->setText(QStringLiteral("Цвет"));
            p.saveTo("N4");
            QVERIFY(!p.editing());
        });
        QVERIFY(p.dialogs.scriptDone());
        // The same check on the task's dictionary and on the file read afresh.
        for (const kestrova::Dictionary& d : {p.session->task.ctList, p.fileDictionary()}) {
            const kestrova::ct* colour = Program::find(d, "Цвет");
            QVERIFY(colour);
            // The stored words start with Синий, the grid's second row, at weight 90.
            QCOMPARE(qtText(colour->words.front().word), QStringLiteral("Синий"));
            QCOMPARE(int(colour->words.front().weight), 90);
        }
    }

    void changingAUsedCategoryAsksThenWipesValuesAndDeletesRules() {
        Program p;
        // No to the first question, Yes to the second, then the summary message.
        p.dialogs.expect(Kind::WarningYesNo, false)
            .expect(Kind::WarningYesNo, true)
            .expect(Kind::Information);
        p.run([&] {
            p.selectCategory("Риск");
            // The grid shows the selected category's words.
            QCOMPARE(p.grid()->item(0, 0)->text(), QStringLiteral("Отсутствие"));
            // BitBtn1 starts editing the selected category.
            p.click("BitBtn1");
            p.nameBox()->setText(QStringLiteral("Угроза"));
            // N5 saves into the task only; because Поставщик uses the category, it asks first.
            p.saveTo("N5");
            QVERIFY(p.editing()); // No: nothing changed
            QCOMPARE(qtText(kestrova::findCriterion(p.session->task, cp("Поставщик"))->category),
                     QStringLiteral("Риск"));
            p.saveTo("N5");
            QVERIFY(!p.editing());
        });
        // One criterion changed and one rule deleted.
        QCOMPARE(p.dialogs.lastText(), QStringLiteral("Изменено критериев: 1\nУдалено правил: 1"));
        const kestrova::crit& supplier = *kestrova::findCriterion(p.session->task, cp("Поставщик"));
        QCOMPARE(qtText(supplier.category), QStringLiteral("Угроза"));
        // Every value of the changed criterion is wiped to -1.
        for (const kestrova::alt& cell : supplier.alts)
            QCOMPARE(cell.value, -1.0);
        QCOMPARE(kestrova::ruleCount(p.session->task), 1);
        // Only the rule on Цена is left.
        QCOMPARE(qtText(p.session->task.rules.cell(1, 0)), QStringLiteral("На цену"));
        QVERIFY(Program::find(p.session->task.ctList, "Угроза"));
        QVERIFY(!Program::find(p.session->task.ctList, "Риск"));
        // "В текущую задачу": the file keeps the category as it was.
        QVERIFY(Program::find(p.fileDictionary(), "Риск"));
        QVERIFY(!Program::find(p.fileDictionary(), "Угроза"));
    }

    void deletingAUsedCategoryKeepsTheRulesAndLeavesTheFile() {
        Program p;
        // An error for deleting with nothing selected, then the two questions the delete asks.
        p.dialogs.expect(Kind::Error).expect(Kind::WarningYesNo).expect(Kind::WarningYesNo);
        p.run([&] {
            p.click("BitBtn5");
            QCOMPARE(p.dialogs.lastText(), QStringLiteral("Необходимо выбрать категорию"));
            p.selectCategory("Риск");
            p.click("BitBtn5");
        });
        const kestrova::crit& supplier = *kestrova::findCriterion(p.session->task, cp("Поставщик"));
        // The criterion loses its category and its values are wiped.
        QVERIFY(supplier.category.empty());
        QCOMPARE(supplier.alts.front().value, -1.0);
        // Both rules stay.
        QCOMPARE(kestrova::ruleCount(p.session->task), 2);
        QVERIFY(!Program::find(p.session->task.ctList, "Риск"));
        // The category goes from both the task and the file; the file's other categories stay.
        QVERIFY(!Program::find(p.fileDictionary(), "Риск"));
        QVERIFY(Program::find(p.fileDictionary(), "Да/Нет"));
    }
};

QTEST_MAIN(DictionaryEditorTest)
#include "dictionary_editor_test.moc"
