// How the windows look with the fonts actually in use: every caption of a button and every
// label fits its widget, disabled lists stay readable, and the rule editor keeps its size
// while the user chooses.

#include "shell_fixture.h"

#include "model/evaluation/evaluation.h"
#include "ui/common/readable_text.h"
#include "ui/dictionary/dictionary_editor.h"
#include "ui/editors/alternatives_editor.h"
#include "ui/editors/criteria_editor.h"
#include "ui/results/detailed_window.h"
#include "ui/results/pareto_window.h"
#include "ui/results/report_window.h"
#include "ui/results/results_rows.h"
#include "ui/results/results_window.h"
#include "ui/rules/rule_editor.h"
#include "ui/rules/rules_list.h"
#include "ui/settings/settings_window.h"
#include "ui/values/category_picker.h"
#include "ui/values/graphical_values_window.h"
#include "ui/values/numeric_values_window.h"
#include "ui/values/value_range_window.h"
#include "ui/values/verbal_values_window.h"
#include "ui/weights/consistency_window.h"
#include "ui/weights/preference_picker.h"
#include "ui/weights/weights_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The text as shown: a mnemonic '&' is not drawn, "&&" draws one '&'.
QString shownText(QString text) {
    text.replace(QLatin1String("&&"), QChar(0xE000));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

QString describe(const QWidget* widget, const QString& text) {
    QString path;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (!w->objectName().isEmpty()) {
            path = w->objectName() + (path.isEmpty() ? QString() : QLatin1Char('/') + path);
            if (w->isWindow()) break;
        }
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(path, QString::fromLatin1(widget->metaObject()->className()), text);
}

// The room a button's caption is drawn in, by the style: inside the frame, beside the check
// mark, left of a menu arrow, right of an icon.
QRect captionRoom(const QAbstractButton* button) {
    QStyle* style = button->style();
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.features = push->isDefault() || push->autoDefault()
                              ? QStyleOptionButton::AutoDefaultButton
                              : QStyleOptionButton::None;
        if (push->menu()) option.features |= QStyleOptionButton::HasMenu;
        QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        if (push->menu())
            room.setRight(room.right() -
                          style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, push));
        if (!push->icon().isNull()) room.setLeft(room.left() + push->iconSize().width() + 4);
        return room;
    }
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
        return style->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    }
    if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        QStyleOptionToolButton option;
        option.initFrom(tool);
        option.subControls = QStyle::SC_ToolButton;
        if (tool->menu() || tool->popupMode() == QToolButton::MenuButtonPopup)
            option.features |= QStyleOptionToolButton::HasMenu;
        if (tool->popupMode() == QToolButton::MenuButtonPopup) {
            option.features |= QStyleOptionToolButton::MenuButtonPopup;
            option.subControls |= QStyle::SC_ToolButtonMenu;
        }
        QRect room =
            style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, tool);
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, tool);
        room.adjust(frame, frame, -frame, -frame);
        // An instant pop-up draws its arrow inside the button.
        if ((option.features & QStyleOptionToolButton::HasMenu) &&
            !(option.features & QStyleOptionToolButton::MenuButtonPopup))
            room.setRight(room.right() -
                          style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, tool));
        return room;
    }
    return button->contentsRect();
}

// A text shrunk to fit is not a text that fits: a fault when `widget` draws in a font smaller
// than its window's own.
void noteShrunkFont(QStringList& faults, const QWidget* widget, const QString& text) {
    const qreal drawn = QFontInfo(widget->font()).pointSizeF();
    const qreal own = QFontInfo(widget->window()->font()).pointSizeF();
    if (drawn < own)
        faults << describe(widget, text) +
                      QStringLiteral(": %1 pt, the window's font is %2 pt").arg(drawn).arg(own);
}

// A fault for each button or label of `window` (and the windows inside it) whose text does
// not fit: wider than the room it is drawn in, or, for a word-wrapped label or one of several
// lines, taller than the label, or drawn in a font smaller than the window's.
QStringList clippedTexts(QWidget* window) {
    QStringList faults;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Child windows (the main window owns every other window) are checked on their own.
        if (widget->window() != window || !widget->isVisibleTo(window)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const QString text = shownText(button->text());
            if (text.isEmpty()) continue;
            noteShrunkFont(faults, button, text);
            const int needed = button->fontMetrics().horizontalAdvance(text);
            const QRect room = captionRoom(button);
            if (needed > room.width())
                faults << describe(button, text) +
                              QStringLiteral(": %1 px in %2").arg(needed).arg(room.width());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            QString text = label->text();
            if (text.isEmpty()) continue;
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument document;
                document.setHtml(text);
                text = document.toPlainText();
            }
            text = shownText(text);
            noteShrunkFont(faults, label, text);
            const QFontMetrics metrics = label->fontMetrics();
            const int margin = label->margin();
            QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
            if (label->indent() < 0 && label->frameWidth() > 0)
                room.adjust(0, 0, -metrics.horizontalAdvance(QLatin1Char('x')) / 2, 0);
            else if (label->indent() > 0)
                room.adjust(0, 0, -label->indent(), 0);
            const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
            QSize needed;
            if (label->wordWrap())
                needed = metrics
                             .boundingRect(QRect(0, 0, room.width(), 100000),
                                           Qt::TextWordWrap | label->alignment(), text)
                             .size();
            else
                needed = metrics.size(0, text);
            const bool tooWide = needed.width() > room.width();
            const bool tooHigh =
                (label->wordWrap() || lines > 1) && needed.height() > room.height();
            if (tooWide || tooHigh)
                faults << describe(label, text) + QStringLiteral(": %1x%2 px in %3x%4")
                                                      .arg(needed.width())
                                                      .arg(needed.height())
                                                      .arg(room.width())
                                                      .arg(room.height());
        }
    }
    return faults;
}

// Shows `window` (offscreen), lays it out and gives the faults of its texts.
QStringList clippedTextsShown(QWidget* window) {
    const bool wasVisible = window->isVisible();
    if (!wasVisible) window->show();
    QCoreApplication::processEvents();
    QStringList faults = clippedTexts(window);
    if (!wasVisible) window->hide();
    return faults;
}

void runModal(QDialog* window, const std::function<void()>& act,
              const std::function<void()>& open) {
    QTimer::singleShot(0, window, [window, act] {
        act();
        if (window->isVisible()) window->reject();
    });
    open();
}

// Gives the alternative in row `row` a new name, in the table and in its cells.
void renameAlternative(kestrova::Task& task, int row, const std::string& renamed) {
    const std::string old = task.alternatives.cell(row, 0);
    task.alternatives.setCell(row, 0, renamed);
    for (kestrova::crit& criterion : task.critList)
        for (kestrova::alt& cell : criterion.alts)
            if (cell.name == old) cell.name = renamed;
}

// The contrast ratio of two colours (1 to 21), as used for readable text.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class WindowLookTest : public QObject {
    Q_OBJECT
  private slots:
    void everyCaptionAndLabelFitsItsWidget();
    void disabledListsStayReadable();
    void ruleEditorKeepsItsSizeAcrossChoices();
};

// Every window of the program, filled from the example task, in the machine's default font.
void WindowLookTest::everyCaptionAndLabelFitsItsWidget() {
    ShellFixture f;
    f.createWindows();
    f.openExample(QStringLiteral("laptop.lyr"));
    ProgramWindows& windows = f.windows;
    kestrova::Task& task = f.session->task;
    QVERIFY(task.alternatives.rowCount() > 0);
    QStringList faults;
    qInfo("default font: %s", qPrintable(QApplication::font().toString()));

    // The criteria editor with a three-digit weight.
    task.criteria.setCell(1, kestrova::critWeightCol, "100");
    QWidget* shownWindows[] = {
        windows.mainWindow,       windows.alternativesEditor, windows.criteriaEditor,
        windows.rulesList,        windows.numericValues,      windows.valueRange,
        windows.verbalValues,     windows.categoryPicker,     windows.dictionaryEditor,
        windows.reportWindow,     windows.paretoWindow,       windows.weightsWindow,
        windows.preferencePicker, windows.settingsWindow};
    // The range window shows the range of the criterion in the criteria table's current row.
    const kestrova::crit* numeric = windows.criteriaEditor->editedCriterion();
    QVERIFY(numeric);
    windows.valueRange->setRange(numeric->best, numeric->worst);
    for (QWidget* window : shownWindows)
        faults << clippedTextsShown(window);
    // The consistency window over the example's comparisons.
    runModal(
        windows.consistencyWindow, [&] { faults << clippedTexts(windows.consistencyWindow); },
        [&] { windows.consistencyWindow->openAnalysis(); });

    // The settings' report sections: every title whole, no scroll bar.
    auto* sections =
        windows.settingsWindow->findChild<QListWidget*>(QStringLiteral("CheckListBox1"));
    QVERIFY(sections);
    auto* pages = windows.settingsWindow->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    pages->setCurrentIndex(1);
    windows.settingsWindow->show();
    QCoreApplication::processEvents();
    for (int i = 0; i < sections->count(); ++i)
        if (sections->visualItemRect(sections->item(i)).right() >= sections->viewport()->width())
            faults << describe(sections, sections->item(i)->text());
    if (sections->horizontalScrollBar()->isVisible())
        faults << QStringLiteral("CheckListBox1 scrolls sideways");
    windows.settingsWindow->hide();

    // The criteria table: a weight of 100 and the title " Вес" whole in their 26 pixels.
    windows.criteriaEditor->show();
    QCoreApplication::processEvents();
    auto* criteria =
        windows.criteriaEditor->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    QVERIFY(criteria);
    const int weightWidth = criteria->columnWidth(kestrova::critWeightCol);
    const QModelIndex weight = criteria->model()->index(0, kestrova::critWeightCol);
    QCOMPARE(weight.data().toString(), QStringLiteral("100"));
    QStyleOptionViewItem option;
    option.font = criteria->font();
    if (criteria->itemDelegateForIndex(weight)->sizeHint(option, weight).width() > weightWidth)
        faults << QStringLiteral("weight 100 does not fit its %1 pixels").arg(weightWidth);
    if (criteria->horizontalHeader()->sectionSizeHint(kestrova::critWeightCol) > weightWidth)
        faults << QStringLiteral("\" Вес\" does not fit its %1 pixels").arg(weightWidth);
    windows.criteriaEditor->hide();

    // The graphical values with a bar at 100.
    kestrova::crit* graphical = kestrova::findCriterion(task, kestrova::cp("Качество экрана"));
    QVERIFY(graphical);
    windows.graphicalValues->fillRows(*graphical);
    auto* bar = windows.graphicalValues->findChild<QSlider*>(QStringLiteral("TBar0"));
    auto* value = windows.graphicalValues->findChild<QLabel*>(QStringLiteral("TLab0"));
    QVERIFY(bar && value);
    bar->setValue(100);
    QCOMPARE(value->text(), QStringLiteral("100"));
    faults << clippedTextsShown(windows.graphicalValues);
    // The value stands right of its bar.
    const QRect shown = value->fontMetrics().boundingRect(value->text());
    if (value->x() + value->width() - shown.width() < bar->x() + bar->width())
        faults << QStringLiteral("TLab0 runs into its bar");

    // The results window with a row fixed (the fix button then reads "Снять фиксацию"), and
    // the detailed window comparing two alternatives, all with long names.
    for (int row = 0; row < task.alternatives.rowCount(); ++row)
        renameAlternative(task, row,
                          task.alternatives.cell(row, 0) + kestrova::cp(" Ультра Максимальная"));
    kestrova::setEvaluationMode(task, kestrova::EvaluationMode::Both);
    kestrova::buildParetoSet(task, false);
    QVERIFY(kestrova::aggregateAndRank(task).ok());
    kestrova::ResultsView view = kestrova::makeResultsView(task);
    QVERIFY(view.rows.size() >= 2);
    ResultsWindow* results = windows.resultsWindow;
    runModal(
        results,
        [&] {
            faults << clippedTexts(results);
            auto* rows = results->findChild<ResultsRows*>(QStringLiteral("Rows"));
            QVERIFY(rows);
            QTest::mouseClick(rows, Qt::LeftButton, {}, ResultsRows::nameRect(1).center());
            QCOMPARE(results->selectedRow(), 1);
            results->toggleFixedRow();
            QCOMPARE(results->fixedRow(), 1);
            faults << clippedTexts(results);
            // The buttons take the normal font and end left of the strip's maximum text.
            auto* strip = results->findChild<QLabel*>(QStringLiteral("Panel2"));
            QVERIFY(strip);
            const int textLeft = strip->contentsRect().right() -
                                 strip->fontMetrics().horizontalAdvance(strip->text());
            for (auto* button : strip->findChildren<QPushButton*>()) {
                QCOMPARE(button->font().bold(), results->font().bold());
                if (button->geometry().right() >= textLeft)
                    faults << describe(button, button->text()) +
                                  QStringLiteral(" covers \"%1\"").arg(strip->text());
            }
            QTest::mouseClick(rows, Qt::LeftButton, {}, ResultsRows::nameRect(2).center());
            QCOMPARE(results->selectedRow(), 2);
            results->requestDetails();
            QVERIFY(windows.detailedWindow->isVisible());
            QCoreApplication::processEvents();
            faults << clippedTexts(windows.detailedWindow);
            windows.detailedWindow->reject();
        },
        [&] {
            results->fill(view);
            results->runModal();
        });

    // The rule editor for either kind of rule.
    for (const RuleKind kind : {RuleKind::Simple, RuleKind::Production})
        runModal(
            windows.ruleEditor, [&] { faults << clippedTexts(windows.ruleEditor); },
            [&] { windows.ruleEditor->createRule(kind); });

    if (!faults.isEmpty()) QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

// The picker's word list and the dictionary's words while their panels are disabled: the
// text is a dark grey that reads on the list's background.
void WindowLookTest::disabledListsStayReadable() {
    ShellFixture f;
    f.createWindows();
    auto* words = f.windows.categoryPicker->findChild<QListWidget*>(QStringLiteral("ListBox2"));
    auto* mark = f.windows.categoryPicker->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    auto* dictionary =
        f.windows.dictionaryEditor->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    QVERIFY(words && mark && dictionary);
    for (QWidget* list : {static_cast<QWidget*>(words), static_cast<QWidget*>(mark),
                          static_cast<QWidget*>(dictionary)}) {
        QVERIFY2(!list->isEnabled(), qPrintable(list->objectName()));
        const QPalette palette = list->palette();
        const QColor text = palette.color(QPalette::Disabled, QPalette::Text);
        const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
        QVERIFY2(
            contrast(text, base) >= 4.5,
            qPrintable(
                QStringLiteral("%1: %2 on %3").arg(list->objectName(), text.name(), base.name())));
    }
    // The word list keeps its silver.
    QCOMPARE(words->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));

    // Drawn: the darkest pixel of a disabled list of words is the dark grey of its text.
    words->addItems({QStringLiteral("Высокая"), QStringLiteral("Низкая")});
    words->resize(200, 60);
    words->doItemsLayout();
    const QImage image = words->viewport()->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    QVERIFY2(darkest <= disabledListText.lightness() + 16, qPrintable(QString::number(darkest)));
}

// Choosing criteria of each type, operators and words moves no control: the window keeps its
// width and height, and the "Если" and "То" rows stand in the same columns.
void WindowLookTest::ruleEditorKeepsItsSizeAcrossChoices() {
    ShellFixture f;
    f.createWindows();
    f.openExample(QStringLiteral("laptop.lyr"));
    RuleEditor* editor = f.windows.ruleEditor;
    const auto box = [editor](const char* name) {
        auto* found = editor->findChild<QComboBox*>(QString::fromLatin1(name));
        if (!found) qWarning("no %s", name);
        return found;
    };
    const auto choose = [](QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QCoreApplication::processEvents();
    };
    // Verbal criteria of the example have categories, so no message box comes.
    const QStringList criteria = {QStringLiteral("Цена"), QStringLiteral("Качество экрана"),
                                  QStringLiteral("Надёжность поставщика"),
                                  QStringLiteral("Время работы от батареи")};
    QList<QSize> simpleSizes, productionSizes;
    runModal(
        editor,
        [&] {
            QCoreApplication::processEvents();
            simpleSizes << editor->size();
            for (const QString& criterion : criteria) {
                choose(box("ComboBox1"), criterion);
                simpleSizes << editor->size();
                for (const QString& requirement :
                     {QStringLiteral("Желательно"), QStringLiteral("Должен быть")}) {
                    choose(box("ComboBox2"), requirement);
                    simpleSizes << editor->size();
                }
            }
            choose(box("ComboBox3"), QStringLiteral("Не больше"));
            simpleSizes << editor->size();
        },
        [&] { editor->createRule(RuleKind::Simple); });
    runModal(
        editor,
        [&] {
            QCoreApplication::processEvents();
            productionSizes << editor->size();
            for (const QString& criterion : criteria) {
                choose(box("ComboBox1"), criterion);
                choose(box("ComboBox5"), criterion);
                productionSizes << editor->size();
                choose(box("ComboBox6"), QStringLiteral("Нежелательно"));
                productionSizes << editor->size();
            }
            // The rows line up column by column.
            for (const auto& [upper, lower] :
                 {std::pair{"ComboBox1", "ComboBox5"}, std::pair{"ComboBox3", "ComboBox7"}}) {
                const QRect a(box(upper)->mapTo(editor, QPoint()), box(upper)->size());
                const QRect b(box(lower)->mapTo(editor, QPoint()), box(lower)->size());
                QCOMPARE(a.left(), b.left());
                QCOMPARE(a.width(), b.width());
            }
            QWidget* ifValue = editor->findChild<QWidget*>(QStringLiteral("Panel5"));
            QWidget* thenValue = editor->findChild<QWidget*>(QStringLiteral("Panel8"));
            QVERIFY(ifValue && thenValue);
            QCOMPARE(ifValue->mapTo(editor, QPoint()).x(), thenValue->mapTo(editor, QPoint()).x());
        },
        [&] { editor->createRule(RuleKind::Production); });
    QVERIFY(simpleSizes.size() > 2 && productionSizes.size() > 2);
    for (const QSize& size : simpleSizes)
        QCOMPARE(size, simpleSizes.front());
    for (const QSize& size : productionSizes)
        QCOMPARE(size, productionSizes.front());
    // Both kinds of rule have the same columns, so the same width.
    QCOMPARE(productionSizes.front().width(), simpleSizes.front().width());
    QVERIFY(f.dialogs.texts().isEmpty());
}

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
