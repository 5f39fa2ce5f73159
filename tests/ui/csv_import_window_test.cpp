// The import window through its controls: a sheet typed as users type it, its guesses marked,
// its problems listed as links to their cells, the import button held back while one remains,
// a word column turned into a new category whose order the user sets.
#include "scripted_dialogs.h"
#include "window_test.h"

#include "dictionary/dictionary.h"
#include "model/base/codepage.h"
#include "ui/import/csv_import_window.h"
#include "ui/session/session.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

// A semicolon-separated sheet with CRLF line ends: a header line, then three models, with a price
// column carrying spaces and a ₽ sign and a word column whose words have no category yet.
const char* const typedSheet = "Модель;Цена;Надёжность\r\n"
                               "Альфа;145 000 ₽;Высокая\r\n"
                               "Бета;99 000 ₽;Средняя\r\n"
                               "Гамма;120 000 ₽;Низкая\r\n";

kestrova::CsvImportPlan planOf(const char* utf8) {
    kestrova::Dictionary dictionary = kestrova::builtInDictionary();
    kestrova::sortDictionary(dictionary);
    kestrova::CsvImportPlan plan;
    const kestrova::CsvProblem refused = kestrova::readImportPlan(utf8, dictionary, plan);
    // QTest::qFail only records the failure here; the plan is still returned, so the calling test
    // goes on with whatever readImportPlan left in it.
    if (!refused.ok()) QTest::qFail("the sheet is refused", __FILE__, __LINE__);
    return plan;
}

// Texts are gathered top to bottom, so a comparison checks both the words' order and the weight
// each line shows.
QStringList wordsShown(const QListWidget* list) {
    QStringList words;
    for (int i = 0; i < list->count(); ++i)
        words << list->item(i)->text();
    return words;
}

} // namespace

class CsvImportWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test slot, so every test starts with scripted dialogs installed afresh.
    void init() { ScriptedDialogs::install(); }

    void theImportWaitsUntilAVerbalColumnBecomesANewCategory() {
        Session session;
        CsvImportWindow window(session, nullptr);
        kestrova::CsvImportPlan plan = planOf(typedSheet);
        bool checked = false;
        // A zero-delay timer fires only once an event loop runs, so these checks happen while
        // review shows the window; checked proves afterwards that they ran at all.
        QTimer::singleShot(0, [&] {
            QCOMPARE(window.windowTitle(), QStringLiteral("Импорт из CSV"));
            auto* importButton = control<QPushButton>(&window, "ImportButton");
            auto* problems = control<QLabel>(&window, "CsvProblems");
            auto* table = control<QTableWidget>(&window, "CsvTable");
            // Table row 1 holds Альфа; its price cell shows the number without the ₽ sign.
            QCOMPARE(table->item(1, 1)->text(), QStringLiteral("145 000"));
            // Held back because the word column still lacks a category, the problem listed below.
            QVERIFY(!importButton->isEnabled());
            QVERIFY2(problems->text().contains(
                         QStringLiteral("Строка 3, столбец 3</a>: для вербального критерия не "
                                        "указана категория")),
                     qPrintable(problems->text()));
            // A problem's link makes its cell current.
            emit problems->linkActivated(QStringLiteral("3:3"));
            // Link targets are one-based "row:column", so "3:3" makes the zero-based cell (2, 2)
            // current.
            QCOMPARE(table->currentRow(), 2);
            QCOMPARE(table->currentColumn(), 2);

            // The price's direction is a guess until the user picks one by the keyboard.
            auto* direction = control<QComboBox>(&window, "Direction1");
            // The "guess" property marks a value the window chose itself; a choice made by the
            // keyboard clears it.
            QVERIFY(direction->property("guess").toBool());
            QCOMPARE(direction->currentText(), QStringLiteral("больше — лучше"));
            // Down moves one entry to "меньше — лучше", which later gives the price best 99000 and
            // worst 145000.
            QTest::keyClick(direction, Qt::Key_Down);
            QCOMPARE(direction->currentText(), QStringLiteral("меньше — лучше"));
            QVERIFY(!direction->property("guess").toBool());

            auto* category = control<QComboBox>(&window, "Category2");
            QVERIFY(category->property("guess").toBool());
            // End picks the last entry, here "новая категория", which fills the word list below.
            QTest::keyClick(category, Qt::Key_End);
            QCOMPARE(category->currentText(), QStringLiteral("новая категория"));
            auto* words = control<QListWidget>(&window, "NewCategoryWords");
            // Words start in sheet order with weights 0, 50 and 100 by position; when words move,
            // the weights stay with the positions.
            QCOMPARE(wordsShown(words),
                     QStringList({QStringLiteral("Высокая — 0"), QStringLiteral("Средняя — 50"),
                                  QStringLiteral("Низкая — 100")}));
            // From the least to the most desirable: Низкая, Средняя, Высокая.
            words->setCurrentRow(0);
            // Trace: from Высокая, Средняя, Низкая with row 0 current, two clicks carry Высокая to
            // the bottom (the moved word stays current), giving Средняя, Низкая, Высокая; one more
            // click from row 0 swaps the first two.
            auto* down = control<QPushButton>(&window, "WordDownButton");
            down->click();
            down->click();
            words->setCurrentRow(0);
            down->click();
            QCOMPARE(wordsShown(words),
                     QStringList({QStringLiteral("Низкая — 0"), QStringLiteral("Средняя — 50"),
                                  QStringLiteral("Высокая — 100")}));
            // No problem remains once the category is set, so the button is enabled.
            QVERIFY(importButton->isEnabled());
            checked = true;
            // Accepting closes the window, which makes review return true below.
            importButton->click();
        });
        QVERIFY(window.review(plan, QStringLiteral("sheet.csv")));
        QVERIFY(checked);
        kestrova::Task task;
        // The plan now carries the choices made in the window, so the built task shows them.
        QVERIFY(kestrova::buildImportedTask(plan, task).problem.ok());
        const kestrova::crit* price = kestrova::findCriterion(task, kestrova::cp("Цена"));
        QVERIFY(price);
        QCOMPARE(price->best, 99000.0);
        QCOMPARE(price->worst, 145000.0);
        const kestrova::crit* reliability =
            kestrova::findCriterion(task, kestrova::cp("Надёжность"));
        // The new category takes the column's own name.
        QVERIFY(reliability && reliability->category == kestrova::cp("Надёжность"));
        // Each model's value is its word's weight in the new category: Высокая is now last, so
        // 100; Низкая is first, so 0.
        QCOMPARE(kestrova::findCell(*reliability, kestrova::cp("Альфа"))->value, 100.0);
        QCOMPARE(kestrova::findCell(*reliability, kestrova::cp("Гамма"))->value, 0.0);
    }

    // Cancel gives the plan back as it came, whatever was changed in the window.
    void cancelKeepsThePlan() {
        Session session;
        CsvImportWindow window(session, nullptr);
        kestrova::CsvImportPlan plan = planOf(typedSheet);
        QTimer::singleShot(0, [&] {
            // End moves the price column's type away from its guess before Cancel is pressed.
            QTest::keyClick(control<QComboBox>(&window, "Type1"), Qt::Key_End);
            control<QPushButton>(&window, "CancelButton")->click();
        });
        // Cancel makes review return false.
        QVERIFY(!window.review(plan, QStringLiteral("sheet.csv")));
        // The plan still holds the guessed numeric type with its Guess origin, so nothing done in
        // the window reached it.
        QCOMPARE(plan.columns[0].type, kestrova::typeNumeric);
        QVERIFY(plan.columns[0].typeOrigin == kestrova::Origin::Guess);
    }
};

QTEST_MAIN(CsvImportWindowTest)
#include "csv_import_window_test.moc"
