/*
 * Tests the weights window by building a session of n criteria, opening the window modally and
 * filling the comparison matrix through the preference picker's scale. It then presses buttons and
 * checks the weights in column 2 of the criteria grid, the matrix cells and the texts of the
 * dialogs that ScriptedDialogs answers. Program owns the session, the window and the picker, and
 * its run puts the actions inside the window's own event loop. Each test installs ScriptedDialogs
 * and queues the answers it expects before the window runs.
 */
#include "model/base/codepage.h"
#include "model/evaluation/weights.h"
#include "scripted_dialogs.h"
#include "ui/session/session.h"
#include "ui/weights/preference_picker.h"
#include "ui/weights/weights_window.h"
#include "window_test.h"

#include <QFontInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using Kind = ScriptedDialogs::Kind;

// The weights window over a task of n numeric criteria, driven through the matrix and the picker.
class WeightsWindowTest : public QObject {
    Q_OBJECT

    // The window alone with its picker over a session of its own.
    struct Program {
        // Members are built in declaration order, so the session exists before the window is
        // handed it, and the picker is read from an already built window.
        Session session;
        WeightsWindow window{session, nullptr};
        PreferencePicker* picker = window.picker();

        explicit Program(int criteria) {
            // Row 0 of the grid is left alone and criteria fill rows 1..n, so three criteria give
            // four rows.
            kestrova::StringGrid& table = session.task.criteria;
            table.setRowCount(criteria + 1);
            for (int r = 1; r <= criteria; ++r) {
                table.setCell(r, 0, "C" + std::to_string(r));
                table.setCell(r, 1, kestrova::cp("Ч"));
            }
            // Called after the rows are filled, so the comparison grid is sized to match them.
            kestrova::sizeComparisonMatrix(session.task.comparisons, table);
        }
        QTableWidget* matrix() const { return control<QTableWidget>(&window, "StringGrid1"); }
        QTableWidget* scale() const { return control<QTableWidget>(picker, "StringGrid1"); }
        QPushButton* button(const char* name) const { return control<QPushButton>(&window, name); }
        QString weight(int row) const {
            return QString::fromStdString(session.task.criteria.cell(row, 2));
        }

        // Picks a step of the scale (column 1: Ki over Kj by `step`, column 2: the reverse)
        // for the matrix cell (i, j).
        void choose(int i, int j, int step, int column) {
            // Grid rows and columns count from 1 past row 0, while widget cells count from 0;
            // choose(1, 3, …) selects widget cell (0, 2).
            matrix()->setCurrentCell(i - 1, j - 1);
            scale()->setCurrentCell(step - 1, column - 1);
            // Return in the scale commits the selected step to the selected matrix cell.
            QTest::keyClick(scale(), Qt::Key_Return);
        }
        // Runs the window modally with `act` inside it; the window must close by itself.
        void run(const std::function<void()>& act) {
            // The zero-delay timer runs the actions only once exec has started the dialog's loop;
            // called before exec, the actions would find no open window.
            QTimer::singleShot(0, &window, [this, act] {
                act();
                if (window.isVisible()) {
                    // Records the failure and then ends exec, so a window that stays open cannot
                    // hang the test.
                    QTest::qFail("the window stayed open", __FILE__, __LINE__);
                    window.done(0);
                }
            });
            window.exec();
        }
    };

    // Fills the upper triangle from steps row by row: positive = column 1, negative = column 2.
    static void fill(Program& p, std::initializer_list<int> steps) {
        // Takes n from the comparison grid, which has one more row than there are criteria.
        const int n = p.session.task.comparisons.rowCount() - 1;
        auto it = steps.begin();
        // Steps are used pair by pair in the order (1,2), (1,3), (2,3) for three criteria; {9, -9,
        // 9} gives step 9 in column 1, then step 9 in column 2, then step 9 in column 1.
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j, ++it)
                p.choose(i, j, std::abs(*it), *it > 0 ? 1 : 2);
    }

  private slots:
    // Each row lists its steps in upper-triangle order and gives the weights as the exact strings
    // written to the grid.
    void computesTheWeightsAndTheRatioOfTheExamples_data() {
        QTest::addColumn<int>("criteria");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QStringList>("weights");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("three") << 3 << QList<int>{3, 5, 3}
                               << QStringList{QStringLiteral("64"), QStringLiteral("26"),
                                              QStringLiteral("10")}
                               << QStringLiteral("Отношение согласованности: 0.03");
        QTest::newRow("four") << 4 << QList<int>{-3, 5, 9, 7, 9, 3}
                              << QStringList{QStringLiteral("30"), QStringLiteral("57"),
                                             QStringLiteral("8"), QStringLiteral("4")}
                              << QStringLiteral("Отношение согласованности: 0.07");
        // An empty ratio means no information dialog is expected, and the last dialog text is then
        // empty.
        QTest::newRow("two, no ratio")
            << 2 << QList<int>{3} << QStringList{QStringLiteral("75"), QStringLiteral("25")}
            << QString();
        // Eight criteria have 8·7/2 = 28 pairs above the diagonal, all with step 1.
        QTest::newRow("eight equal")
            << 8 << QList<int>(28, 1) << QStringList(8, QStringLiteral("12"))
            << QStringLiteral("Отношение согласованности: 0.00");
    }
    void computesTheWeightsAndTheRatioOfTheExamples() {
        QFETCH(int, criteria);
        QFETCH(QList<int>, steps);
        QFETCH(QStringList, weights);
        QFETCH(QString, ratio);
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // The information dialog is queued only when a ratio text is expected.
        if (!ratio.isEmpty()) dialogs.expect(Kind::Information);
        Program p(criteria);
        p.run([&] {
            QVERIFY(p.matrix() && p.scale() && p.button("BitBtn2"));
            QVERIFY(p.picker->isVisible());
            const int n = criteria;
            int k = 0;
            for (int i = 1; i <= n; ++i)
                for (int j = i + 1; j <= n; ++j, ++k)
                    p.choose(i, j, std::abs(steps[k]), steps[k] > 0 ? 1 : 2);
            QTest::mouseClick(p.button("BitBtn2"), Qt::LeftButton);
        });
        QVERIFY(dialogs.scriptDone());
        QCOMPARE(dialogs.lastText(), ratio);
        for (int r = 1; r <= criteria; ++r)
            QCOMPARE(p.weight(r), weights[r - 1]);
        // Closing the window also hides its picker.
        QVERIFY(!p.picker->isVisible());
    }

    void choosingWritesTheStepAndItsReciprocalOnlyAboveTheDiagonal() {
        // The confirm dialog shown on closing after a change is answered No, so no weights are
        // written.
        ScriptedDialogs::install().expect(Kind::Confirm, false);
        Program p(3);
        p.run([&] {
            const kestrova::StringGrid& m = p.session.task.comparisons;
            p.choose(1, 2, 3, 1);
            QCOMPARE(m.cell(1, 2), std::string("3"));
            QCOMPARE(m.cell(2, 1), std::string("1/3"));
            // Widget cell (1, 0) is grid cell (2, 1), the mirror of the chosen cell.
            QCOMPARE(p.matrix()->item(1, 0)->text(), QStringLiteral("1/3"));
            p.choose(1, 2, 3, 2);
            QCOMPARE(m.cell(1, 2), std::string("1/3"));
            QCOMPARE(m.cell(2, 1), std::string("3"));
            p.choose(2, 1, 5, 1); // below the diagonal: nothing changes
            QCOMPARE(m.cell(2, 1), std::string("3"));
            // Selecting grid cell (1, 3) retitles the two scale columns with that pair.
            p.matrix()->setCurrentCell(0, 2);
            const QTableWidget* scale = p.scale();
            QCOMPARE(scale->horizontalHeaderItem(0)->text(), QStringLiteral("K1 над K3"));
            QCOMPARE(scale->horizontalHeaderItem(1)->text(), QStringLiteral("K3 над K1"));
            QCOMPARE(p.matrix()->item(2, 1)->background().color(), QColor(0, 128, 128));
            QTest::mouseClick(p.button("BitBtn1"), Qt::LeftButton); // "Вычислить веса?" No
        });
        QCOMPARE(p.weight(1), QString());
    }

    void aTooHighRatioAsksAndNoEmptiesTheWeights() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // Answers are used in order: No to keeping the weights despite the warning, then No to
        // computing on close.
        dialogs.expect(Kind::WarningYesNo, false).expect(Kind::Confirm, false);
        Program p(3);
        // A weight set beforehand shows that answering No empties earlier weights too.
        p.session.task.criteria.setCell(1, 2, "40"); // an earlier weight goes too
        p.run([&] {
            // Mutually contradicting steps of 9 push the consistency ratio far above the limit.
            fill(p, {9, -9, 9});
            QTest::mouseClick(p.button("BitBtn2"), Qt::LeftButton);
            QVERIFY(p.window.isVisible()); // No keeps the window open
            QTest::mouseClick(p.button("BitBtn1"), Qt::LeftButton);
        });
        QCOMPARE(dialogs.texts().first(),
                 QStringLiteral("Отношение согласованности: 6.13\nДанное значение выше "
                                "допустимого.\nСохранить значения весов?"));
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(p.weight(r), QString());
    }

    // At its narrowest the window still has room for "&Согласованность" in the window's own
    // font between "&Закрыть" and "&Вычислить веса", which stand a quarter of the free width
    // in from either edge.
    void theConsistencyButtonKeepsItsFontAtTheNarrowestWindow() {
        ScriptedDialogs::install();
        Program p(3);
        p.run([&] {
            p.window.resize(p.window.minimumSize());
            // Lets the resize and the new layout take effect before anything is measured.
            QCoreApplication::processEvents();
            QCOMPARE(p.window.width(), p.window.minimumWidth());
            QPushButton* close = p.button("BitBtn1");
            QPushButton* compute = p.button("BitBtn2");
            QPushButton* consistency = p.button("ConsistencyButton");
            QVERIFY(close && compute && consistency);
            QCOMPARE(QFontInfo(consistency->font()).pointSizeF(),
                     QFontInfo(p.window.font()).pointSizeF());
            QVERIFY(consistency->width() >= consistency->sizeHint().width());
            QVERIFY(consistency->geometry().left() > close->geometry().right());
            QVERIFY(consistency->geometry().right() < compute->geometry().left());
            const int bar = close->parentWidget()->width();
            // With a bar of 400 px and two buttons of 100 px, the free 200 px give a gap of 50:
            // close starts at x 50 and compute ends at x 350.
            const int gap = (bar - close->width() - compute->width()) / 4;
            QCOMPARE(close->x(), gap);
            QCOMPARE(compute->geometry().right() + 1, bar - gap);
            QTest::mouseClick(close, Qt::LeftButton);
        });
    }

    void closingAfterAChangeComputesAndClosesEvenWhenIncomplete() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // Yes to computing on close, then the information dialog reports the empty cells.
        dialogs.expect(Kind::Confirm, true).expect(Kind::Information);
        Program p(3);
        p.run([&] {
            p.choose(1, 2, 3, 1);
            QTest::keyClick(p.scale(), Qt::Key_Escape); // Esc in the picker closes as "&Закрыть"
            // Polls, because the window closes only after the key event has been handled.
            QTRY_VERIFY(!p.window.isVisible());         // once the key's handling has ended
        });
        QCOMPARE(dialogs.lastText(),
                 QStringLiteral("Необходимо ввести все значения\nнад главной диагональю"));
        // The current cell moves to widget (0, 2), which is grid cell (1, 3), the first pair left
        // empty.
        QCOMPARE(p.matrix()->currentRow(), 0);
        QCOMPARE(p.matrix()->currentColumn(), 2);
        QCOMPARE(p.weight(1), QString());
    }
};

// The test class is declared in this file, so its moc output is included here.
QTEST_MAIN(WeightsWindowTest)
#include "weights_window_test.moc"
