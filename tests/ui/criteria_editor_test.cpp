/*
 * Tests the criteria editor through its widgets and checks what each action leaves in the
 * session's task. Each test builds an `Editor` fixture: a `Session` whose criteria grid holds the
 * given rows under a header row, with a matching `crit` record per row. The fixture shows the form
 * and looks up its table, type box and buttons by object name. Tests drive the form with cell
 * edits, key presses and button clicks. They then compare the widgets with the task's criteria
 * grid, rule list, rule rows and comparison matrix. Message boxes are answered by
 * `ScriptedDialogs`: each expected kind and answer is queued with `expect` before the action that
 * raises it, and the shown texts are read back afterwards.
 */
#include "model/base/codepage.h"
#include "model/editing/rule_text.h"
#include "scripted_dialogs.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/editors/criteria_editor.h"
#include "ui/session/session.h"
#include "ui/weights/weights_window.h"
#include "window_test.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <tuple>

using kestrova::cp;

namespace {

// Passes the UTF-8 bytes of `text` through `cp`, so Qt strings can be compared with the
// `std::string` cells and names of the task.
std::string c(const QString& text) {
    return cp(text.toUtf8().toStdString());
}

// The criteria editor over one session, alone or among the program's windows, shown with the
// criteria given as (name, type, weight), each applied with one cell for the alternative "A".
struct Editor {
    // `EditorAlone` builds only a `CriteriaEditor`, owned by `alone`; `Program` builds every
    // program window through `createProgramWindows`, which the weights tests need.
    enum class Windows { EditorAlone, Program };

    Session session;
    ProgramWindows windows;
    // Holds the main window made by `createProgramWindows`, so it is deleted with the fixture; it
    // stays empty in the `EditorAlone` mode.
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<CriteriaEditor> alone;
    // Points at the editor under test in either mode; the widget pointers below are looked up in
    // it by object name once it is shown.
    CriteriaEditor* form = nullptr;
    QTableWidget* grid = nullptr;
    QComboBox* typeBox = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* close = nullptr;
    QPushButton* remove = nullptr;

    // Grid rows are one above the given index because row 0 is the header: two given rows make
    // `setRowCount(3)`, with the first at row 1 and the second at row 2. Each row is written to
    // the criteria grid as name, type and weight columns, and also gets a `crit` record.
    explicit Editor(const QList<QStringList>& rows, Windows among = Windows::EditorAlone) {
        if (among == Windows::Program) {
            createProgramWindows(session, windows);
            main.reset(windows.mainWindow);
            form = windows.criteriaEditor;
        } else {
            alone = std::make_unique<CriteriaEditor>(session, nullptr);
            form = alone.get();
        }
        kestrova::Task& task = session.task;
        task.alternatives.setCell(0, 0, "A");
        task.criteria.setRowCount(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            for (int col = 0; col < 3; ++col)
                task.criteria.setCell(r + 1, col, c(rows[r][col]));
            // `emplace_front` leaves `critList` in reverse order, so its front is the last given
            // row; `oneApplyExchangesTwoNamesWithTheirValues` relies on this to reach "Вес".
            kestrova::crit& record = task.critList.emplace_front();
            record.name = c(rows[r][0]);
            // Gives the criterion one entry for the alternative "A" written into the alternatives
            // grid above.
            record.alts.push_front({{}, {}, "A", 5, 0});
        }
        // Shown before the controls are looked up, so the visibility checks on the type box see a
        // visible form.
        form->show();
        grid = control<QTableWidget>(form, "StringGrid1");
        typeBox = control<QComboBox>(form, "TypeBox");
        apply = control<QPushButton>(form, "BitBtn1");
        close = control<QPushButton>(form, "BitBtn2");
        remove = control<QPushButton>(form, "BitBtn4");
    }

    // `tableRow` counts like the task's criteria grid, where 1 is the first criterion, so the
    // table item is `tableRow - 1`. The text goes straight into the item, without opening an
    // in-place editor.
    void type(int tableRow, int column, const QString& text) {
        grid->item(tableRow - 1, column)->setText(text);
    }
    // Puts the rule at the front of `ruleList`, then appends its text rows to the task's rules
    // grid from that front element. The second operator is `op::less` only when `ifCriterion` is
    // non-empty; an empty condition gets an empty string.
    void addRule(const char* name, const char* criterion, const char* ifCriterion) {
        kestrova::Task& task = session.task;
        task.ruleList.push_front({name, cp(criterion), cp(ifCriterion), kestrova::op::greater,
                                  ifCriterion[0] ? kestrova::op::less : std::string(),
                                  kestrova::op::desirable, 10, 5, 7});
        kestrova::appendRuleRows(task, task.ruleList.front(), ',');
    }
    // Counts rules by walking `ruleList` from begin to end.
    int ruleCount() const {
        return static_cast<int>(
            std::distance(session.task.ruleList.begin(), session.task.ruleList.end()));
    }
};

} // namespace

class CriteriaEditorTest : public QObject {
    Q_OBJECT
  private slots:
    // The table row here is one less than the grid row: table row 1 is "Вид", grid row 2. The box
    // appears only while the current cell is in column 1. It shows that cell's type, with the
    // type's full name as its tooltip.
    void theTypeBoxLiesOverTheTypeCellAndWritesTheType() {
        ScriptedDialogs::install();
        Editor editor({{QStringLiteral("Цена"), QStringLiteral("Ч"), QStringLiteral("50")},
                       {QStringLiteral("Вид"), QStringLiteral("Г"), QString()}});
        QVERIFY(!editor.typeBox->isVisible());
        editor.grid->setCurrentCell(1, 1);
        QVERIFY(editor.typeBox->isVisible());
        QCOMPARE(editor.typeBox->currentText(), QStringLiteral("Г"));
        QCOMPARE(editor.typeBox->toolTip(), QStringLiteral("Графический"));
        QCOMPARE(editor.typeBox->count(), 4);

        editor.typeBox->setCurrentIndex(editor.typeBox->findText(QStringLiteral("В")));
        // A choice in the box is written into the task's criteria grid at once, before any apply.
        QCOMPARE(editor.session.task.criteria.cell(2, 1), cp("В"));
        QCOMPARE(editor.typeBox->toolTip(), QStringLiteral("Вербальный"));
        // `QTRY_VERIFY` keeps processing events until the condition holds, so the button may be
        // enabled by a queued update.
        QTRY_VERIFY(editor.apply->isEnabled());

        QTest::keyClick(editor.typeBox, Qt::Key_Up);
        QCOMPARE(editor.grid->currentRow(), 0);
        QCOMPARE(editor.typeBox->currentText(), QStringLiteral("Ч"));
        QTest::keyClick(editor.typeBox, Qt::Key_Up); // row 1 is the first: stays
        QCOMPARE(editor.grid->currentRow(), 0);
        // Moving right leaves the type column for the weight column, which hides the box.
        QTest::keyClick(editor.typeBox, Qt::Key_Right);
        QCOMPARE(editor.grid->currentColumn(), 2);
        QVERIFY(!editor.typeBox->isVisible());
        editor.grid->setCurrentCell(0, 1);
        // From the type column, Left moves to the name column.
        QTest::keyClick(editor.typeBox, Qt::Key_Left);
        QCOMPARE(editor.grid->currentColumn(), 0);
        QTest::keyClick(editor.grid, Qt::Key_Return); // Enter in the name column: the type
        QCOMPARE(editor.grid->currentColumn(), 1);
        QVERIFY(editor.typeBox->isVisible());
    }

    // Each row puts one bad value into the first criterion's name (column 0) or weight (column 2).
    // The message kind is stored as `int` and cast back in the test. "ВИД" counts as a duplicate
    // of "Вид" even though the letter case differs.
    void applyRefusesARowAndPointsAtTheCell_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate")
            << 0 << QStringLiteral("ВИД") << int(ScriptedDialogs::Kind::Warning)
            << QStringLiteral("Название критерия дублируется");
        QTest::newRow("reserved")
            << 0 << QStringLiteral("$$$-#-$$$") << int(ScriptedDialogs::Kind::Information)
            << QStringLiteral("Название «$$$-#-$$$» зарезервировано для формата файла задачи");
        QTest::newRow("fraction") << 2 << QStringLiteral("1.5")
                                  << int(ScriptedDialogs::Kind::Information)
                                  << QStringLiteral("Вес критерия должен быть целым числом");
        QTest::newRow("above 100")
            << 2 << QStringLiteral("101") << int(ScriptedDialogs::Kind::Information)
            << QStringLiteral("Вес критерия должен быть 0 - 100");
    }
    // After the refusal, the current cell is the offending one in table row 0 and apply stays
    // enabled. "Цена" is still found in the task, so nothing of the edit was applied.
    void applyRefusesARowAndPointsAtTheCell() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, message);
        ScriptedDialogs& script = ScriptedDialogs::install();
        Editor editor({{QStringLiteral("Цена"), QStringLiteral("Ч"), QStringLiteral("50")},
                       {QStringLiteral("Вид"), QStringLiteral("Г"), QString()}});
        editor.type(1, column, text);
        QTRY_VERIFY(editor.apply->isEnabled());
        // The answer is queued before the click because the message box opens while the click is
        // being handled.
        script.expect(static_cast<ScriptedDialogs::Kind>(kind));
        QTest::mouseClick(editor.apply, Qt::LeftButton);
        QCOMPARE(script.lastText(), message);
        QCOMPARE(editor.grid->currentRow(), 0);
        QCOMPARE(editor.grid->currentColumn(), column);
        QVERIFY(editor.apply->isEnabled());
        QVERIFY(kestrova::findCriterion(editor.session.task, cp("Цена")));
    }

    // R1 uses only "Цена", R2 uses "Вес" with a condition on "Цена", and R3 uses only "Вес".
    // Renaming "Цена" and changing the type of "Вес" from "Ч" to "Г" in one apply renames R1. It
    // also removes both rules that use "Вес" and empties the alternative values of "Вес".
    void applyCarriesRenamesIntoRulesAndATypeChangePurgesTheCriterion() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Editor editor({{QStringLiteral("Цена"), QStringLiteral("Ч"), QStringLiteral("50")},
                       {QStringLiteral("Вес"), QStringLiteral("Ч"), QString()}});
        editor.addRule("R1", "Цена", "");
        editor.addRule("R2", "Вес", "Цена");
        editor.addRule("R3", "Вес", "");
        // Keeps the text of a rules grid cell from before the apply, for the check at the end.
        const std::string r3Text = editor.session.task.rules.cell(6, 1);
        editor.type(1, 0, QStringLiteral("Стоимость"));
        // Lets pending events run between the name edit and the type change.
        QTest::qWait(5);
        // Table row 1 is "Вес" in grid row 2; column 1 brings up the type box.
        editor.grid->setCurrentCell(1, 1);
        editor.typeBox->setCurrentIndex(editor.typeBox->findText(QStringLiteral("Г")));
        QTRY_VERIFY(editor.apply->isEnabled());
        script.expect(ScriptedDialogs::Kind::Information);
        QTest::mouseClick(editor.apply, Qt::LeftButton);
        QCOMPARE(script.lastText(), QStringLiteral("Удалено правил: 2"));
        QVERIFY(!editor.apply->isEnabled());

        const kestrova::Task& task = editor.session.task;
        QCOMPARE(editor.ruleCount(), 1); // R1 stays, renamed; R2 and R3 used "Вес"
        QCOMPARE(task.ruleList.front().criterion, cp("Стоимость"));
        QVERIFY(task.rules.cell(1, 1).rfind(cp("Стоимость "), 0) == 0);
        const kestrova::crit* weight = kestrova::findCriterion(task, cp("Вес"));
        QVERIFY(weight && weight->alts.empty());
        QVERIFY(kestrova::findCriterion(task, cp("Стоимость")));
        QVERIFY(r3Text != task.rules.cell(3, 1));
    }

    // Values follow the rows, not the names: the record that was "Вес" holds 7, and after the two
    // names change places it is found as "Цена" with value 7. The apply raises no message box.
    void oneApplyExchangesTwoNamesWithTheirValues() {
        ScriptedDialogs::install();
        Editor editor({{QStringLiteral("Цена"), QStringLiteral("Ч"), QStringLiteral("50")},
                       {QStringLiteral("Вес"), QStringLiteral("Ч"), QString()}});
        // `critList.front()` is "Вес" because the fixture fills the list from the front.
        editor.session.task.critList.front().alts.front().value = 7; // Вес
        editor.type(1, 0, QStringLiteral("Вес"));
        editor.type(2, 0, QStringLiteral("Цена"));
        QTRY_VERIFY(editor.apply->isEnabled());
        QTest::mouseClick(editor.apply, Qt::LeftButton); // no message box
        QVERIFY(!editor.apply->isEnabled());
        const kestrova::crit* price = kestrova::findCriterion(editor.session.task, cp("Цена"));
        QVERIFY(price);
        QCOMPARE(price->alts.front().value, 7.0);
    }

    // The comparison matrix is sized for a header plus three criteria. K1's comparisons are 3
    // against K2 at (1,2) and 5 against K3 at (1,3). Deleting K2 must drop its row and column, so
    // K3 moves to index 2 and (1,2) then reads "5".
    void deleteConfirmsWithThePluralAndKeepsTheMatrixInStep() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Editor editor({{QStringLiteral("K1"), QStringLiteral("Ч"), QString()},
                       {QStringLiteral("K2"), QStringLiteral("Ч"), QString()},
                       {QStringLiteral("K3"), QStringLiteral("Ч"), QString()}});
        editor.addRule("R1", "K2", "");
        kestrova::StringGrid& matrix = editor.session.task.comparisons;
        matrix.resize(4, 4);
        matrix.setCell(1, 3, "5");
        matrix.setCell(1, 2, "3");

        editor.grid->setCurrentCell(0, 0);
        // After two Insert presses from the first cell, the deletion below covers three rows, as
        // the question counting 3 shows.
        QTest::keyClick(editor.grid, Qt::Key_Insert);
        QTest::keyClick(editor.grid, Qt::Key_Insert);
        // "No" to the first question leaves all three criteria in place.
        script.expect(ScriptedDialogs::Kind::Confirm, false);
        QTest::mouseClick(editor.remove, Qt::LeftButton);
        QCOMPARE(script.lastText(), QStringLiteral("Вы действительно хотите удалить 3 критерия"));

        editor.grid->setCurrentCell(1, 0);
        script.expect(ScriptedDialogs::Kind::Confirm, true)
            .expect(ScriptedDialogs::Kind::Information);
        QTest::mouseClick(editor.remove, Qt::LeftButton);
        // Texts are recorded in the order shown: index 0 is the refused question, index 1 this
        // one. The count picks the Russian plural form, "критерия" for 3 and "критерий" for 1.
        QCOMPARE(script.texts().at(1),
                 QStringLiteral("Вы действительно хотите удалить 1 критерий"));
        QCOMPARE(script.lastText(), QStringLiteral("Удалено правил: 1"));
        QCOMPARE(editor.grid->rowCount(), 2);
        QCOMPARE(editor.grid->item(1, 0)->text(), QStringLiteral("K3"));
        // Removing K2 also removes R1, the one rule that uses it, as the count of removed rules
        // shows.
        QVERIFY(!kestrova::findCriterion(editor.session.task, "K2"));
        QCOMPARE(matrix.rowCount(), 3);
        QCOMPARE(matrix.cell(1, 2), std::string("5"));

        // A typed new row is dropped by "No" to the apply question; the deletion stays.
        QTest::mouseClick(control<QPushButton>(editor.form, "BitBtn5"), Qt::LeftButton);
        // Grid row 3 is the row just added after K1 and K3.
        editor.type(3, 0, QStringLiteral("Новый"));
        QTRY_VERIFY(editor.apply->isEnabled());
        script.expect(ScriptedDialogs::Kind::Confirm, false);
        QTest::keyClick(editor.grid, Qt::Key_Escape);
        QTRY_VERIFY(!editor.form->isVisible()); // the question follows the key, not inside it
        // Header, K1 and K3 make three rows: the earlier deletion was already applied, while the
        // new row is gone.
        QCOMPARE(editor.session.task.criteria.rowCount(), 3);
        QCOMPARE(editor.session.task.criteria.cell(2, 0), std::string("K3"));
        // Fails if any queued answer was left unused.
        QVERIFY(script.scriptDone());
    }

    // The editor's button opens the weights window; whatever that window writes into the criteria
    // grid must show in the editor once it closes.
    void computedWeightsAreRegisteredForEveryRow() {
        ScriptedDialogs::install();
        Editor editor({{QStringLiteral("K1"), QStringLiteral("Ч"), QStringLiteral("10")},
                       {QStringLiteral("K2"), QStringLiteral("Ч"), QStringLiteral("20")}},
                      Editor::Windows::Program);
        QDialog* weights = editor.windows.weightsWindow;
        // Bound to the weights window and delayed to the next event loop turn, so it runs while
        // the click below is still being handled with that window open. The checks after the click
        // run only once the window has been rejected.
        QTimer::singleShot(0, weights, [&] {
            // The weights window sees the sized matrix and writes the first row's weight.
            QCOMPARE(editor.session.task.comparisons.cell(2, 0), std::string("K2"));
            editor.session.task.criteria.setCell(1, 2, "70");
            weights->reject();
        });
        QTest::mouseClick(control<QPushButton>(editor.form, "BitBtn6"), Qt::LeftButton);
        // The weight written to grid row 1 is shown in table row 0, with the current cell moved to
        // the weight column and apply enabled.
        QCOMPARE(editor.grid->item(0, 2)->text(), QStringLiteral("70"));
        QCOMPARE(editor.grid->currentColumn(), 2);
        QVERIFY(editor.apply->isEnabled());
    }

    // "Нет" to a too high consistency ratio empties the weights, and the editor behind the
    // still open weights window shows them empty at once.
    void refusedWeightsLeaveTheEditorAtOnce() {
        // The single queued answer is "No" to the warning about the consistency ratio.
        ScriptedDialogs::install().expect(ScriptedDialogs::Kind::WarningYesNo, false);
        Editor editor({{QStringLiteral("K1"), QStringLiteral("Ч"), QStringLiteral("10")},
                       {QStringLiteral("K2"), QStringLiteral("Ч"), QStringLiteral("20")},
                       {QStringLiteral("K3"), QStringLiteral("Ч"), QStringLiteral("30")}},
                      Editor::Windows::Program);
        QDialog* weights = editor.windows.weightsWindow;
        QStringList shownWhileOpen;
        QTimer::singleShot(0, weights, [&] {
            kestrova::StringGrid& matrix = editor.session.task.comparisons;
            // The pairs form a cycle: 1 beats 2 by 9, 2 beats 3 by 9, yet 3 beats 1 by 9. Each
            // cell's mirror holds the reciprocal, giving a ratio high enough to raise the warning.
            for (const auto& [i, j, cell, mirror] :
                 {std::tuple{1, 2, "9", "1/9"}, std::tuple{1, 3, "1/9", "9"},
                  std::tuple{2, 3, "9", "1/9"}}) {
                matrix.setCell(i, j, cell);
                matrix.setCell(j, i, mirror);
            }
            QTest::mouseClick(control<QPushButton>(weights, "BitBtn2"), Qt::LeftButton);
            // The weights are read only while the weights window is still open. If it closed, the
            // list stays empty, and the comparison below fails.
            if (weights->isVisible())
                for (int row = 0; row < 3; ++row)
                    shownWhileOpen << editor.grid->item(row, 2)->text();
            weights->reject();
        });
        QTest::mouseClick(control<QPushButton>(editor.form, "BitBtn6"), Qt::LeftButton);
        // All three weights must already be empty while the window is open, not just after it
        // closes.
        QCOMPARE(shownWhileOpen, QStringList(3, QString()));
        QCOMPARE(editor.grid->item(0, 2)->text(), QString());
    }

    // Enter in a name being typed keeps the name and moves on to the type box, closing the
    // in-place editor once (a second close would be reported by Qt as an editor the table does
    // not know); Ctrl+A while typing adds a row, as it does outside a cell.
    void enterAndCtrlAWhileANameIsTypedKeepTheName() {
        // Qt's warning about an editor that does not belong to the view fails the test, which
        // catches a second close of the in-place editor.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
        ScriptedDialogs::install();
        Editor editor({{QStringLiteral("Цена"), QStringLiteral("Ч"), QStringLiteral("50")}});
        // Waits until the form is active so that `focusWidget` returns the in-place line edit
        // opened below.
        QVERIFY(QTest::qWaitForWindowActive(editor.form));
        // Opens the in-place editor on the current row's name cell, then replaces its whole text
        // by typing `name` key by key.
        const auto typeName = [&](const QString& name) {
            editor.grid->editItem(editor.grid->item(editor.grid->currentRow(), 0));
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(line);
            line->selectAll();
            QTest::keyClicks(line, name);
        };
        typeName(QStringLiteral("Ves"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(editor.typeBox->hasFocus());
        QCOMPARE(editor.grid->currentColumn(), 1);
        // The name typed before Enter is in the task's grid row 1.
        QCOMPARE(editor.session.task.criteria.cell(1, 0), std::string("Ves"));
        QTest::qWait(20); // a late second close would come now

        // Returns from the type box to the name column so the next name can be typed in the same
        // row.
        QTest::keyClick(editor.typeBox, Qt::Key_Left);
        typeName(QStringLiteral("Srok"));
        // Ctrl+A is sent to the open line edit, not to the table.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(editor.grid->rowCount(), 2);
        QCOMPARE(editor.grid->currentRow(), 1);
        // The name typed before Ctrl+A stays in the first criterion's row, while the new row
        // becomes current.
        QCOMPARE(editor.session.task.criteria.cell(1, 0), std::string("Srok"));
        QTRY_VERIFY(editor.apply->isEnabled());
    }
};

QTEST_MAIN(CriteriaEditorTest)
#include "criteria_editor_test.moc"
