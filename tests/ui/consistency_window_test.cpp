/*
 * Runs the comparison window and the consistency window as the program creates and connects them,
 * over a task of n criteria with a judgement matrix, and checks the analysis table, the replace
 * and go-to actions and the boxes shown instead of the window. Program fills the criteria table
 * and the upper triangle of the matrix, writing the reciprocal of each judgement below the
 * diagonal. run opens the comparison window with exec; a zero-delay timer queued first clicks the
 * consistency button inside that loop, and a second timer queued before the click runs the test's
 * checks inside the consistency window, which must close. After the click returns, the test's
 * after step runs in the comparison window and must close it. ScriptedDialogs answers any box, and
 * the tests compare its texts afterwards.
 */
#include "model/base/codepage.h"
#include "model/evaluation/weights.h"
#include "scripted_dialogs.h"
#include "ui/app/main_window.h"
#include "ui/app/program_windows.h"
#include "ui/session/session.h"
#include "ui/weights/consistency_window.h"
#include "ui/weights/weights_window.h"
#include "window_test.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using Kind = ScriptedDialogs::Kind;

namespace {

// The columns of the consistency window's table.
enum Column { pair, value, consistent, deviation, share, suggestion, ratioAfter };

// The comparison window and the consistency window as the program creates and connects them,
// over a task of n numeric criteria whose matrix holds the given judgements.
struct Program {
    // Declared first so it is built before the windows created over it and destroyed after them.
    Session session;
    ProgramWindows windows;
    // Takes ownership of the main window that createProgramWindows made, so it is deleted when the
    // Program is.
    std::unique_ptr<MainWindow> main;

    // `judgements` fill the upper triangle row by row ("" leaves a cell empty).
    Program(int criteria, std::initializer_list<const char*> judgements) {
        createProgramWindows(session, windows);
        main.reset(windows.mainWindow);
        kestrova::StringGrid& table = session.task.criteria;
        // Row 0 is left for headers, so criteria occupy rows 1 to n and are named C1, C2, and so
        // on.
        table.setRowCount(criteria + 1);
        for (int r = 1; r <= criteria; ++r) {
            table.setCell(r, 0, "C" + std::to_string(r));
            table.setCell(r, 1, kestrova::cp("Ч"));
        }
        kestrova::StringGrid& matrix = session.task.comparisons;
        // The matrix is sized from the criteria table before any judgement is written into it.
        kestrova::sizeComparisonMatrix(matrix, table);
        auto it = judgements.begin();
        // Cells fill in the order (1,2), (1,3), (2,3) for three criteria: {"3", "5", "3"} gives
        // m12 = 3, m13 = 5 and m23 = 3. An empty string skips its pair, leaving both cells empty,
        // and the loop stops once the judgements run out.
        for (int i = 1; i <= criteria; ++i)
            for (int j = i + 1; j <= criteria && it != judgements.end(); ++j, ++it) {
                if (std::string(*it).empty()) continue;
                matrix.setCell(i, j, *it);
                // The mirror cell below the diagonal gets the reciprocal of the judgement.
                matrix.setCell(j, i, kestrova::scaleReciprocal(*it));
            }
    }
    WeightsWindow* weights() const { return windows.weightsWindow; }
    ConsistencyWindow* window() const { return windows.consistencyWindow; }
    // The matrix grid is 0-based while the task's cells start at 1, so task cell (1,3) is grid
    // item (0,2).
    QTableWidget* matrix() const { return control<QTableWidget>(weights(), "StringGrid1"); }
    QTableWidget* table() const { return control<QTableWidget>(window(), "JudgementsTable"); }
    QString label(const char* name) const { return control<QLabel>(window(), name)->text(); }
    void click(QWidget* window, const char* button) const {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
    std::string cell(int i, int j) const { return session.task.comparisons.cell(i, j); }
    // The table row of the judgement "Ki над Kj"; -1 when none.
    int rowOf(const QString& pairText) const {
        // Matches the pair column's text exactly; the first matching row wins.
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, pair)->text() == pairText) return r;
        return -1;
    }
    QString text(int row, int column) const { return table()->item(row, column)->text(); }

    // Runs the comparison window modally: "&Согласованность" is clicked and `act` runs inside
    // the consistency window, which must have closed by the end; then `after` runs in the
    // comparison window, which must close by itself.
    void run(const std::function<void()>& act, const std::function<void()>& after) {
        QTimer::singleShot(0, weights(), [this, act, after] {
            QTimer::singleShot(0, window(), [this, act] {
                // When a box is shown instead of the window, this step finds the window hidden and
                // does nothing, and the script answers the box.
                if (!window()->isVisible()) return; // a message came instead
                act();
                // Failing alone would leave the modal loop running, so done(0) closes the window
                // and lets the test finish.
                if (window()->isVisible()) {
                    QTest::qFail("the consistency window stayed open", __FILE__, __LINE__);
                    window()->done(0);
                }
            });
            // The click returns only after the consistency window or the box it brought has
            // closed, so after() sees the outcome.
            click(weights(), "ConsistencyButton");
            after();
            if (weights()->isVisible()) {
                QTest::qFail("the comparison window stayed open", __FILE__, __LINE__);
                weights()->done(0);
            }
        });
        // exec starts the loop in which the first timer fires.
        weights()->exec();
    }
};

} // namespace

class ConsistencyWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // (3, 5, 3): ratio 0.03; 9 for K1 над K3 makes the matrix consistent. "&Заменить" writes 9
    // and 1/9 as the picker would, the analysis follows, and closing the comparison window
    // asks "Вычислить веса?".
    void replacingWritesBothCellsAndClosingAsksToCompute() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // The one answer, No, is queued for the question asked when the comparison window closes.
        dialogs.expect(Kind::Confirm, false);
        Program p(3, {"3", "5", "3"});
        p.run(
            [&] {
                QCOMPARE(p.window()->windowTitle(), QStringLiteral("Согласованность оценок"));
                // The consistency window is a child of the comparison window.
                QVERIFY(p.window()->parentWidget() == p.weights());
                QCOMPARE(
                    p.label("RatioLabel"),
                    QStringLiteral("Отношение согласованности: 0.03 (допустимо не больше 0.2)"));
                QVERIFY(!control<QLabel>(p.window(), "NoSingleFixLabel")->isVisible());
                QCOMPARE(p.label("OrderCyclesLabel"), QStringLiteral("Нарушения порядка: нет"));
                QTableWidget* table = p.table();
                QCOMPARE(table->rowCount(), 3);
                QStringList headers;
                for (int c = 0; c < table->columnCount(); ++c)
                    headers << table->horizontalHeaderItem(c)->text();
                const QString expected = QStringLiteral(
                    "Пара|Оценка|Согласованная|Отклонение|Вклад в ОС|Предложение|ОС после замены");
                QCOMPARE(headers, expected.split(QLatin1Char('|')));
                double previous = 1e9;
                // Rows are sorted by share, largest first, so each share is at most the one above
                // it; the first row is compared with 1e9.
                for (int r = 0; r < table->rowCount(); ++r) { // sorted by share
                    const double s = p.text(r, share).toDouble();
                    QVERIFY(s <= previous);
                    previous = s;
                    QVERIFY(p.text(r, deviation).startsWith(QStringLiteral("×")));
                }
                const int row = p.rowOf(QStringLiteral("K1 над K3"));
                QVERIFY(row >= 0);
                QCOMPARE(p.text(row, value), QStringLiteral("5"));
                QCOMPARE(p.text(row, suggestion), QStringLiteral("9"));
                QCOMPARE(p.text(row, ratioAfter), QStringLiteral("0.00"));

                // Replace acts on the current row's judgement.
                table->setCurrentCell(row, 0);
                p.click(p.window(), "ReplaceButton");
                QCOMPARE(p.cell(1, 3), std::string("9"));
                QCOMPARE(p.cell(3, 1), std::string("1/9"));
                // Task cell (1,3) is item (0,2) of the grid and (3,1) is (2,0): the grid shows the
                // new values at once.
                QCOMPARE(p.matrix()->item(0, 2)->text(), QStringLiteral("9"));
                QCOMPARE(p.matrix()->item(2, 0)->text(), QStringLiteral("1/9"));
                QCOMPARE(p.cell(1, 2), std::string("3")); // the others stay
                QCOMPARE(
                    p.label("RatioLabel"),
                    QStringLiteral("Отношение согласованности: 0.00 (допустимо не больше 0.2)"));
                // The table is refilled and may reorder after a replace, so the current row is
                // read again rather than reusing row.
                const int after = table->currentRow(); // the same judgement stays current
                QCOMPARE(p.text(after, pair), QStringLiteral("K1 над K3"));
                QCOMPARE(p.text(after, value), QStringLiteral("9"));
                QCOMPARE(p.text(after, suggestion), QStringLiteral("—"));
                // With no suggestion left for the current judgement, Replace is disabled.
                QVERIFY(!control<QPushButton>(p.window(), "ReplaceButton")->isEnabled());
                QTest::keyClick(table, Qt::Key_Escape);
                QTRY_VERIFY(!p.window()->isVisible());
            },
            [&] { p.click(p.weights(), "BitBtn1"); });
        QVERIFY(dialogs.scriptDone());
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Вычислить веса?")});
        // Answering No leaves column 2 of criterion 1 empty in the criteria table.
        QCOMPARE(p.session.task.criteria.cell(1, 2), std::string());
    }

    // (9, 1/9, 9): ratio 6.13, the order cycle listed; "&Перейти к оценке" closes the window and
    // makes the judgement's cell current in the matrix; nothing changed, so no question.
    void aCycleIsListedAndGoingToAJudgementMakesItsCellCurrent() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // K1 over K2 by 9, K3 over K1 (1/9 for K1 over K3) and K2 over K3 by 9 give the cycle K1 >
        // K2 > K3 > K1.
        Program p(3, {"9", "1/9", "9"});
        p.run(
            [&] {
                QCOMPARE(
                    p.label("RatioLabel"),
                    QStringLiteral("Отношение согласованности: 6.13 (допустимо не больше 0.2)"));
                QCOMPARE(p.label("OrderCyclesLabel"), QStringLiteral("Нарушения порядка:"));
                auto* cycles = control<QListWidget>(p.window(), "OrderCyclesList");
                QCOMPARE(cycles->count(), 1);
                QCOMPARE(cycles->item(0)->text(), QStringLiteral("K1 > K2 > K3 > K1"));
                // K2 над K3 is task cell (2,3), which is grid row 1, column 2, as checked in the
                // after step.
                const int row = p.rowOf(QStringLiteral("K2 над K3"));
                QVERIFY(row >= 0);
                QCOMPARE(p.text(row, deviation).left(1), QStringLiteral("×"));
                p.table()->setCurrentCell(row, 0);
                p.click(p.window(), "GoToJudgementButton");
                QVERIFY(!p.window()->isVisible());
            },
            [&] {
                QCOMPARE(p.matrix()->currentRow(), 1);
                QCOMPARE(p.matrix()->currentColumn(), 2);
                p.click(p.weights(), "BitBtn1");
            });
        // Only going to a cell changed nothing, so no question about computing was asked.
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(p.cell(2, 3), std::string("9"));
    }

    // Two criteria and an incomplete matrix are told in a box; the window does not open.
    void twoCriteriaAndAnIncompleteMatrixAreToldInABox_data() {
        // Each row gives the number of criteria, the expected text, and the grid column that must
        // be current after the box, or -1 to skip that check.
        QTest::addColumn<int>("criteria");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("emptyColumn");
        // Two criteria use only the first judgement; the rest are ignored when the triangle is
        // full.
        QTest::newRow("two") << 2 << QStringLiteral("Для двух критериев оценки всегда согласованы")
                             << -1;
        // With four criteria the third judgement, for (1,4), is empty, so grid row 0, column 3 is
        // the first empty cell.
        QTest::newRow("incomplete")
            << 4 << QStringLiteral("Необходимо ввести все значения\nнад главной диагональю") << 3;
    }
    void twoCriteriaAndAnIncompleteMatrixAreToldInABox() {
        QFETCH(int, criteria);
        QFETCH(QString, message);
        QFETCH(int, emptyColumn);
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // One information box is queued and no question, since nothing in the matrix changes.
        dialogs.expect(Kind::Information);
        // Four criteria: K1 над K4 is the first empty cell.
        Program p(criteria, {"3", "5", "", "3", "2", "2"});
        // Stays false because the box is shown instead of the window, so act never runs.
        bool opened = false;
        p.run([&] { opened = true; },
              [&] {
                  if (emptyColumn >= 0) {
                      QCOMPARE(p.matrix()->currentRow(), 0);
                      QCOMPARE(p.matrix()->currentColumn(), emptyColumn);
                  }
                  p.click(p.weights(), "BitBtn1");
              });
        QVERIFY(!opened);
        QVERIFY(dialogs.scriptDone());
        QCOMPARE(dialogs.texts(), QStringList{message});
    }
};

// QTEST_MAIN runs each data row of the data-driven test as its own case.
QTEST_MAIN(ConsistencyWindowTest)
#include "consistency_window_test.moc"
