/*
 * Drives the alternatives editor through its Qt controls over a session holding a small task, and
 * checks what applying, refusing, deleting, closing and typing do to both the grid and the task.
 * The Editor helper builds the task with one criterion whose cell for the alternative in row r
 * holds 10 × (r + 1), shows the form and finds the grid and the buttons by object name. Every test
 * calls ScriptedDialogs::install before building the editor, so each box or question the editor
 * raises is answered by the script queued with expect, and texts and lastText report what was
 * shown. Results are read either from the grid (cell, rowCount, currentRow) or from the session's
 * task (valueOf, cellCount).
 */
#include "model/base/codepage.h"
#include "scripted_dialogs.h"
#include "ui/editors/alternatives_editor.h"
#include "ui/session/session.h"
#include "window_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using kestrova::cp;

namespace {

// The alternatives editor alone over its session, shown with a task of alternatives and one
// criterion whose cell values are 10, 20, ... in table order.
struct Editor {
    // Declared before form so the session exists when the form is constructed over it, and still
    // exists when the form is destroyed.
    Session session;
    AlternativesEditor form{session, nullptr};
    QTableWidget* grid = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* close = nullptr;

    explicit Editor(const QStringList& names) {
        kestrova::Task& task = session.task;
        task.alternatives.setRowCount(static_cast<int>(names.size()));
        // The one criterion is put at the front, which is where valueOf and cellCount look for it.
        kestrova::crit& price = task.critList.emplace_front();
        price.name = cp("Цена");
        for (int r = 0; r < names.size(); ++r) {
            const std::string name = names[r].toUtf8().toStdString();
            task.alternatives.setCell(r, 0, cp(name));
            // Each cell carries the alternative's name and the value 10 × (r + 1): for the names
            // Стол and Стул, Стол gets 10 and Стул 20.
            price.alts.push_front({{}, {}, cp(name), 10.0 * (r + 1), 0});
        }
        form.show();
        grid = control<QTableWidget>(&form, "StringGrid1");
        apply = control<QPushButton>(&form, "BitBtn3");
        close = control<QPushButton>(&form, "BitBtn2");
    }

    // Sets the item's text directly, without an item editor, which stands in for typing into the
    // cell; the row must already have an item.
    void type(int row, const QString& text) { grid->item(row, 0)->setText(text); }
    QString cell(int row) const { return grid->item(row, 0)->text(); }
    double valueOf(const char* name) const {
        const kestrova::alt* cell = kestrova::findCell(session.task.critList.front(), cp(name));
        // -99 when the criterion has no cell of that name, so a missing cell fails any comparison
        // against a real value.
        return cell ? cell->value : -99;
    }
    int cellCount() const {
        const auto& alts = session.task.critList.front().alts;
        // The list is counted by walking it.
        return static_cast<int>(std::distance(alts.begin(), alts.end()));
    }
};

} // namespace

class AlternativesEditorTest : public QObject {
    Q_OBJECT
  private slots:
    // Trace: two rows plus two added make four; row 3 becomes Шкаф, row 2 stays blank and row 0 is
    // renamed Парта. Applying drops the blank row, leaving three rows with Шкаф at index 2; the
    // rename carries Стол's value 10 over to Парта, and Шкаф gets no cell, so two cells remain.
    void applyDropsBlankRowsAndCarriesRenamesIntoTheCells() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Editor editor({QStringLiteral("Стол"), QStringLiteral("Стул")});
        // Apply starts disabled because nothing differs from the task yet.
        QVERIFY(!editor.apply->isEnabled());
        QPushButton* add = control<QPushButton>(&editor.form, "BitBtn1");
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        editor.type(3, QStringLiteral("Шкаф"));
        editor.type(0, QStringLiteral("Парта"));
        // QTRY_VERIFY lets the event loop run, since the button is enabled only once the change
        // has been processed.
        QTRY_VERIFY(editor.apply->isEnabled());
        QTest::mouseClick(editor.apply, Qt::LeftButton);
        QVERIFY(!editor.apply->isEnabled());
        // An empty list means the apply raised no box at all.
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(editor.grid->rowCount(), 3);
        QCOMPARE(editor.cell(2), QStringLiteral("Шкаф"));
        QCOMPARE(editor.valueOf("Парта"), 10.0);
        QCOMPARE(editor.valueOf("Стул"), 20.0);
        QCOMPARE(editor.cellCount(), 2); // the new alternative gets its cell from a value window
        QCOMPARE(editor.session.task.alternatives.cell(0, 0), cp("Парта"));

        // Changing a name back to what was applied disables "&Применить" again.
        editor.type(1, QStringLiteral("Кресло"));
        QTRY_VERIFY(editor.apply->isEnabled());
        editor.type(1, QStringLiteral("Стул"));
        QTRY_VERIFY(!editor.apply->isEnabled());
    }

    // Each row gives the row edited, its new text, the kind of box expected, its text and the row
    // that must be current after the refusal.
    void applyRefusesEmptyAndDuplicateNamesAndPointsAtTheRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("current");
        QTest::newRow("empty") << 1 << QString() << int(ScriptedDialogs::Kind::Information)
                               << QStringLiteral(
                                      "Необходимо удалить альтернативу\nлибо ввести название")
                               << 1;
        // The lower-case стол on row 2 clashes with Стол on row 0, so the duplicate check ignores
        // letter case, and the earlier row is made current.
        QTest::newRow("duplicate")
            << 2 << QStringLiteral("стол") << int(ScriptedDialogs::Kind::Warning)
            << QStringLiteral("Альтернатива дублируется") << 0;
        QTest::newRow("reserved")
            << 2 << QStringLiteral("---конец Form2---") << int(ScriptedDialogs::Kind::Information)
            << QStringLiteral(
                   "Название «---конец Form2---» зарезервировано для формата файла задачи")
            << 2;
    }
    void applyRefusesEmptyAndDuplicateNamesAndPointsAtTheRow() {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(int, current);
        ScriptedDialogs& script = ScriptedDialogs::install();
        // The answer is queued before the box appears, so the editor's box is answered by the
        // script as soon as it is shown.
        script.expect(static_cast<ScriptedDialogs::Kind>(kind));
        Editor editor({QStringLiteral("Стол"), QStringLiteral("Стул"), QStringLiteral("Шкаф")});
        editor.type(row, text);
        QTRY_VERIFY(editor.apply->isEnabled());
        QTest::mouseClick(editor.apply, Qt::LeftButton);
        QCOMPARE(script.lastText(), message);
        QCOMPARE(editor.grid->currentRow(), current);
        // Apply stays enabled because the refused change is still pending.
        QVERIFY(editor.apply->isEnabled());
        QCOMPARE(editor.valueOf("Стол"), 10.0); // nothing in the task changed

        // Closing with "No" restores the names as last applied.
        script.expect(ScriptedDialogs::Kind::Confirm, false);
        QTest::mouseClick(editor.close, Qt::LeftButton);
        QCOMPARE(script.lastText(), QStringLiteral("Применить изменения?"));
        QVERIFY(!editor.form.isVisible());
        // Answering No discards the edit: row 1 goes back to Стул in the empty case and row 2 to
        // Шкаф in the other two.
        QCOMPARE(editor.session.task.alternatives.cell(row, 0), cp(row == 1 ? "Стул" : "Шкаф"));
        QVERIFY(script.scriptDone());
    }

    void closingWithYesToAFailingApplyKeepsTheWindowOpen() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Editor editor({QStringLiteral("Стол"), QStringLiteral("Стул")});
        // The upper-case СТОЛ clashes with Стол on row 0 for the same reason as the duplicate case
        // above.
        editor.type(1, QStringLiteral("СТОЛ"));
        QTRY_VERIFY(editor.apply->isEnabled());
        // Yes to the question tries to apply, the apply fails with the duplicate warning, and the
        // window must stay open.
        script.expect(ScriptedDialogs::Kind::Confirm, true).expect(ScriptedDialogs::Kind::Warning);
        QTest::keyClick(editor.grid, Qt::Key_Escape);
        QTRY_VERIFY(script.scriptDone()); // the question follows the key, not inside it
        QVERIFY(editor.form.isVisible());
    }

    // Trace: row 0 is current and Insert extends the selection to rows 0 and 1, so the question
    // names two alternatives; No keeps all three cells, Yes removes Стол and Стул, leaving Шкаф
    // with its value 30.
    void deleteConfirmsWithThePluralAndRemovesTheCells() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        Editor editor({QStringLiteral("Стол"), QStringLiteral("Стул"), QStringLiteral("Шкаф")});
        QPushButton* remove = control<QPushButton>(&editor.form, "BitBtn4");
        editor.grid->setCurrentCell(0, 0);
        QTest::keyClick(editor.grid, Qt::Key_Insert); // the selection grows by one row

        script.expect(ScriptedDialogs::Kind::Confirm, false);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(script.lastText(),
                 QStringLiteral("Вы действительно хотите удалить 2 альтернативы"));
        QCOMPARE(editor.cellCount(), 3);

        script.expect(ScriptedDialogs::Kind::Confirm, true);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(editor.grid->rowCount(), 1);
        QCOMPARE(editor.cell(0), QStringLiteral("Шкаф"));
        QCOMPARE(editor.cellCount(), 1);
        QCOMPARE(editor.valueOf("Шкаф"), 30.0);

        // A deletion stays when the window is closed without applying.
        script.expect(ScriptedDialogs::Kind::Confirm, true);
        // Deleting the last alternative leaves one empty row rather than none.
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(script.lastText(),
                 QStringLiteral("Вы действительно хотите удалить 1 альтернативу"));
        QCOMPARE(editor.grid->rowCount(), 1);
        QCOMPARE(editor.cell(0), QString());
        // No answer is queued here, and scriptDone at the end confirms that this click asked
        // nothing.
        QTest::mouseClick(remove, Qt::LeftButton); // a single empty row: nothing to delete
        QTest::mouseClick(editor.close, Qt::LeftButton);
        // The deletions are already in the task: one row with an empty name.
        QCOMPARE(editor.session.task.alternatives.rowCount(), 1);
        QCOMPARE(editor.session.task.alternatives.cell(0, 0), std::string());
        QVERIFY(script.scriptDone());
    }

    // 255 names fill the table; addAlternative is called directly and the information box refuses
    // a 256th, leaving the row count at 255, and closing a table that was never changed asks no
    // question.
    void a256thAlternativeIsRefusedAndAFullTableClosesAtOnce() {
        ScriptedDialogs& script = ScriptedDialogs::install();
        QStringList names;
        for (int i = 0; i < 255; ++i)
            names << QStringLiteral("A%1").arg(i);
        Editor editor(names);
        script.expect(ScriptedDialogs::Kind::Information);
        editor.form.addAlternative();
        QCOMPARE(script.lastText(),
                 QStringLiteral("Данная версия поддерживает\nтолько 255 альтернатив"));
        QCOMPARE(editor.grid->rowCount(), 255);
        QTest::mouseClick(editor.close, Qt::LeftButton);
        QVERIFY(!editor.form.isVisible());
        QCOMPARE(editor.session.task.alternatives.rowCount(), 255);
    }

    void enterMovesDownAndTheEditorRefusesCharactersOutsideTheCodePage() {
        ScriptedDialogs::install();
        Editor editor({QStringLiteral("Стол"), QStringLiteral("Стул")});
        editor.grid->setCurrentCell(0, 0);
        // Return moves to the next row; on the last row a second Return leaves the current row
        // unchanged.
        QTest::keyClick(editor.grid, Qt::Key_Return);
        QCOMPARE(editor.grid->currentRow(), 1);
        QTest::keyClick(editor.grid, Qt::Key_Return);
        QCOMPARE(editor.grid->currentRow(), 1);

        editor.grid->editItem(editor.grid->item(1, 0));
        // editItem opens the grid's item editor, a QLineEdit child of the grid.
        auto* line = editor.grid->findChild<QLineEdit*>();
        QVERIFY(line);
        line->selectAll();
        for (const QString& typed :
             {QStringLiteral("Ё"), QStringLiteral("ж"), QStringLiteral("中")}) {
            // Each event carries only text, with key code 0, so the line edit decides by the
            // character alone; Ё and ж are kept, while 中, outside the code page, is dropped.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
            QApplication::sendEvent(line, &press);
        }
        QCOMPARE(line->text(), QStringLiteral("Ёж"));
        QCOMPARE(editor.session.task.alternatives.cell(1, 0), cp("Ёж")); // stored as typed
    }
};

// QTEST_MAIN builds the application object and runs each private slot as one test.
QTEST_MAIN(AlternativesEditorTest)
#include "alternatives_editor_test.moc"
