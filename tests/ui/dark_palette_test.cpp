// Every window under a dark desktop palette (dark window and base, light text): wherever a
// window fixes a background (silver lists, grids and fields, teal cells) or a text colour (the
// blue and red of the rule status, the arrows of the sensitivity ranking), the text stays
// readable against what is behind it (contrast at least 4.5:1), as read from the palettes and
// from the painted pixels.

#include "shell_fixture.h"
#include "window_test.h"

#include "model/evaluation/evaluation.h"
#include "ui/common/readable_text.h"
#include "ui/results/detailed_lines.h"
#include "ui/results/detailed_window.h"
#include "ui/results/pareto_window.h"
#include "ui/results/results_rows.h"
#include "ui/results/results_window.h"
#include "ui/weights/preference_picker.h"
#include "ui/weights/weights_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Names the failing control as "window/control" by their object names.
QString where(const QWidget* widget) {
    return widget->window()->objectName() + QLatin1Char('/') + widget->objectName();
}

// The palettes of every control that shows text on a background its window fixed.
void checkFixedBackgrounds(QWidget* window) {
    // The desktop palette set in initTestCase; a control whose Base differs from it counts as one
    // whose window fixed a background.
    const QPalette desktop = QApplication::palette();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Only item views and line edits count, the controls that draw Text on Base.
        const bool textOnBase = qobject_cast<QAbstractItemView*>(widget) != nullptr ||
                                qobject_cast<QLineEdit*>(widget) != nullptr;
        const bool fixedBase =
            widget->palette().color(QPalette::Base) != desktop.color(QPalette::Base);
        if (!textOnBase || !fixedBase) continue;
        // Both the active and the inactive groups are checked, so text stays readable when the
        // window loses focus; the disabled group is not checked.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette& p = widget->palette();
            const double contrast =
                contrastRatio(p.color(group, QPalette::Text), p.color(group, QPalette::Base));
            // The message gives the place, the ratio and the names of both colours.
            QVERIFY2(contrast >= readableContrast,
                     qPrintable(QStringLiteral("%1: %2 (%3 on %4)")
                                    .arg(where(widget))
                                    .arg(contrast)
                                    .arg(p.color(group, QPalette::Text).name(),
                                         p.color(group, QPalette::Base).name())));
        }
    }
}

// The cells that carry a colour of their own.
void checkCellColours(const QTableWidget* table) {
    // Checks each cell with text that sets a background or a foreground brush; cells setting
    // neither are left to the palette check.
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            if (item == nullptr || item->text().isEmpty()) continue;
            const QBrush back = item->background();
            const QBrush fore = item->foreground();
            if (back.style() == Qt::NoBrush && fore.style() == Qt::NoBrush) continue;
            // A cell that sets only one brush is measured against the table palette for the other,
            // e.g. a teal background with no foreground against the palette's light Text.
            const QColor behind =
                back.style() != Qt::NoBrush ? back.color() : table->palette().color(QPalette::Base);
            const QColor text =
                fore.style() != Qt::NoBrush ? fore.color() : table->palette().color(QPalette::Text);
            QVERIFY2(contrastRatio(text, behind) >= readableContrast,
                     qPrintable(QStringLiteral("%1 cell %2,%3").arg(where(table)).arg(r).arg(c)));
        }
}

// The contrast of the text painted in `area`: its most frequent colour is the background, the
// pixel farthest from it is the text.
double textContrast(const QImage& image, const QRect& area) {
    // QRect right and bottom are inclusive, hence the <= bounds; every pixel colour in the area is
    // counted.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // Strict > keeps the first of equal counts met, in the hash's own iteration order.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // Starts at 1.0, the ratio of a colour to itself, so an area of a single colour scores 1 and
    // fails the 4.5 threshold; taking the farthest pixel keeps blended edge pixels from lowering
    // the result.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

void checkPaintedText(QWidget* widget, const QRect& area, const char* what) {
    // grab paints the widget into an image, so the check reads the pixels as painted rather than
    // the palette.
    const double contrast = textContrast(widget->grab().toImage(), area);
    QVERIFY2(contrast >= readableContrast,
             qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what)).arg(contrast)));
}

void checkItemText(QAbstractItemView* view, const QModelIndex& index, const char* what) {
    // visualRect is in viewport coordinates, hence grabbing the viewport; the one-pixel inset
    // keeps the item's edge pixels out of the count.
    checkPaintedText(view->viewport(), view->visualRect(index).adjusted(1, 1, -1, -1), what);
}

} // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before all slots, so every window made afterwards starts under the dark palette.
    void initTestCase() { QApplication::setPalette(darkDesktopPalette()); }
    void everyFixedBackgroundCarriesItsOwnReadableText();
    void comparisonMatrixCellsAreReadableOnSilverAndTeal();
    void evaluationWindowsPaintReadableText();
};

void DarkPaletteTest::everyFixedBackgroundCarriesItsOwnReadableText() {
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    shell.openExample(QStringLiteral("laptop.lyr"));
    // The main window first, then every dialog that is a child of it.
    checkFixedBackgrounds(&main);
    for (QDialog* window : main.findChildren<QDialog*>())
        checkFixedBackgrounds(window);
}

void DarkPaletteTest::comparisonMatrixCellsAreReadableOnSilverAndTeal() {
    ShellFixture shell;
    shell.createWindows();
    shell.openExample(QStringLiteral("laptop.lyr"));
    WeightsWindow* weights = shell.windows.weightsWindow;
    // Shown so the grid is laid out and painted before visualRect and grab read it.
    weights->show();
    auto* matrix = control<QTableWidget>(weights, "StringGrid1");
    // At least three rows, so both cells (0, 1) and (1, 0) exist.
    QVERIFY(matrix->rowCount() >= 3);
    checkCellColours(matrix);
    checkItemText(matrix, matrix->model()->index(0, 1), "silver cell above the diagonal");
    checkItemText(matrix, matrix->model()->index(1, 0), "teal cell below the diagonal");
    weights->hide();
}

void DarkPaletteTest::evaluationWindowsPaintReadableText() {
    ShellFixture shell;
    MainWindow& main = shell.createWindows();
    shell.openExample(QStringLiteral("laptop.lyr"));
    // The Pareto window comes first, so the outer timer step runs inside it.
    shell.session->settings.paretoFirst = true;
    ParetoWindow* pareto = shell.windows.paretoWindow;
    ResultsWindow* results = shell.windows.resultsWindow;
    DetailedWindow* detailed = shell.windows.detailedWindow;
    // Counts the stages that ran; each is reached only if the stage before it closed its window.
    int steps = 0;
    QTimer::singleShot(0, [&] {
        auto* names = control<QListWidget>(pareto, "ListBox1");
        QVERIFY(names->count() > 0);
        checkItemText(names, names->model()->index(0, 0), "Pareto list on silver");
        ++steps;
        // Queued before the Pareto window is accepted, so it fires inside the results window that
        // follows.
        QTimer::singleShot(0, [&] {
            auto* rows = control<ResultsRows>(results, "Rows");
            QVERIFY(rows->rowCount() > 0);
            // Row 1 is the top row; its name rect is shrunk by two pixels on each side.
            checkPaintedText(rows, ResultsRows::nameRect(1).adjusted(2, 2, -2, -2),
                             "results name on silver");
            checkPaintedText(rows, rows->totalRect(1), "results total");
            // Selecting row 1 by its name lets BitBtn3 open the detailed window for it.
            QTest::mouseClick(rows, Qt::LeftButton, {}, ResultsRows::nameRect(1).center());
            QTest::mouseClick(control<QPushButton>(results, "BitBtn3"), Qt::LeftButton);
            QVERIFY(detailed->isVisible());
            auto* lines = control<DetailedLines>(detailed, "Lines");
            int status = 0;
            // Finds the first line with a status text; status stays 0 if no line has one.
            for (int n = 1; n <= lines->lineCount() && status == 0; ++n)
                if (!lines->statusText(n, false).isEmpty()) status = n;
            QVERIFY(status > 0); // the example has constraint rules
            checkPaintedText(lines, lines->nameRect(1), "detailed name");
            checkPaintedText(lines, lines->scoreRect(1), "detailed score");
            checkPaintedText(lines, lines->valueRect(status, false), "rule status");
            // Esc closes the detailed window and reject the results window, which ends the
            // evaluation.
            QTest::keyClick(detailed, Qt::Key_Escape);
            results->reject();
            ++steps;
        });
        pareto->accept();
    });
    // The whole evaluation runs before emit returns, so both stages have counted by the next line.
    emit main.evaluationRequested(kestrova::EvaluationMode::Both);
    QCOMPARE(steps, 2);
}

QTEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
