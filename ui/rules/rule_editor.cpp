/*
 * A modal dialog that creates or edits one rule of the session's task, either a simple rule or a
 * production rule. The constructor builds every control once: measureColumns fixes the column
 * widths, and then the name row, the grid of titles and rows, the weight row and the buttons are
 * built. For each use, createRule or editRule calls resetFor and, when editing, loads the rule
 * into the rows before running exec. Choosing a criterion makes the row show a number box, a word
 * list or a track bar, chosen by the criterion's type. On "&Ok", saveRule gathers the input and
 * checks it. If it passes, saveRule rewrites the held rule or adds a new one, and done then clears
 * editMode_, editedRule_ and editedTableRow_.
 */
#include "ui/rules/rule_editor.h"

#include "model/base/collation.h"
#include "model/base/text.h"
#include "model/editing/rule_edit.h"
#include "model/editing/rule_text.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/session/session.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

using kestrova::RuleControl;

namespace {

// Converts each core string with qtText, keeping the order; an empty vector gives an empty list.
QStringList qtTexts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << qtText(text);
    return list;
}

// Nothing selected (index -1) gives an empty string; otherwise the shown text passes through
// coreTextChecked.
std::string chosenText(const QComboBox* box) {
    return box->currentIndex() < 0 ? std::string() : coreTextChecked(box->currentText());
}

// Every selection by text picks the item bearing it; an unknown text selects nothing.
void selectText(QComboBox* box, const std::string& text) {
    // An empty text is not looked up at all, so it clears the selection even if some item has
    // empty text.
    box->setCurrentIndex(text.empty() ? -1 : box->findText(qtText(text)));
}

// Used for the "Если" and "То" row titles, whose width measureColumns reckons with the same bold
// font.
QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Bottom alignment puts a one-line title such as "Критерий" level with the lower line of the
// two-line operator titles.
QLabel* columnTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

// Not editable, so the user can only pick from the items added, and chosenText returns one of them
// or empty.
QComboBox* choiceBox(const QString& name, const QString& hint, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setEditable(false);
    return box;
}

// No step buttons; the caller sets the range (0–100 for the weight, the criterion's range for row
// values).
QDoubleSpinBox* numberBox(const QString& name, int decimals, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(decimals);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

// A control that keeps its place in the layout while hidden, so that showing and hiding it
// moves nothing else.
void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// The names of the criteria table, sorted, for the criterion boxes.
QStringList sortedCriterionNames(const kestrova::Task& task) {
    std::vector<std::string> sorted;
    const kestrova::StringGrid& criteria = task.criteria;
    // Row 0 of the criteria grid is skipped and names come from column critNameCol; a grid of one
    // row gives an empty list.
    for (int r = 1; r < criteria.rowCount(); ++r)
        sorted.push_back(criteria.cell(r, kestrova::critNameCol));
    kestrova::sortNames(sorted);
    return qtTexts(sorted);
}

// The width of a drop-down list wide enough for each of `texts`.
int choiceWidth(const QWidget* window, const QStringList& texts) {
    // A box that is never shown, filled with the texts and set to AdjustToContents so its size
    // hint covers the widest item; only its width is used.
    QComboBox probe;
    probe.setFont(window->font());
    probe.addItems(texts);
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return probe.sizeHint().width();
}

// Horizontal gap used by both the outer grid and the "То" panel's inner grid, so their columns
// line up.
constexpr int columnSpacing = 6;

} // namespace

// The columns shared by the title line, the first row and the "То" row: the row's bold title
// ("Если" / "То"), criterion, requirement operator, comparison operator and value. Each column
// has one width, fixed when the window is built, so the rows line up under the titles and no
// choice changes the window's size.
struct RuleEditor::Columns {
    // Pixel widths indexed by grid column, all zero until measureColumns fills them.
    int widths[5] = {};
    int height = 0; // of every control in a row

    // No margins, the shared spacing, and a minimum width with no stretch on each of the five
    // columns. A nested grid given the same Columns, as the "То" panel's is, therefore places its
    // cells exactly under the outer grid's.
    void apply(QGridLayout* grid) const {
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(columnSpacing);
        for (int c = 0; c < 5; ++c) {
            grid->setColumnMinimumWidth(c, widths[c]);
            grid->setColumnStretch(c, 0);
        }
    }
};

// The object names of one row's controls.
struct RuleEditor::RowNames {
    // Each field is the object name for the matching control. The brace lists in buildRuleGrid and
    // buildThenRow fill these fields in declaration order, so the two must stay in step.
    const char* criterion;
    const char* requirement;
    const char* comparison;
    const char* numberPanel;
    const char* number;
    const char* wordPanel;
    const char* words;
    const char* trackPanel;
    const char* track;
    const char* trackLabel;
};

RuleEditor::RuleEditor(Session& session, QWidget* parent) : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("Form15"));
    // Adds a minimize button to whatever flags the base window already set.
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);

    const Columns columns = measureColumns();
    QHBoxLayout* nameRow = buildNameRow();
    QGridLayout* grid = buildRuleGrid(columns);
    QHBoxLayout* buttons = buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addSpacing(4);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The window is fixed to its layout's size hint, so the user cannot resize it. Hiding the "То"
    // panel, which does not keep its place, shrinks the window for a simple rule.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The lambdas capture each Row by reference, so firstRow_ and thenRow_ must outlive these
    // connections, as members of the window they do.
    connectRow(firstRow_);
    connectRow(thenRow_);
}

QHBoxLayout* RuleEditor::buildNameRow() {
    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName(QStringLiteral("Edit1"));
    nameBox_->setToolTip(QStringLiteral("Название правила"));
    // The validator is parented to the line edit and goes with it.
    nameBox_->setValidator(new Cp1251Validator(nameBox_));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Название правила"), this));
    // Stretch 1: the name field takes all width the row has beyond its label.
    nameRow->addWidget(nameBox_, 1);
    return nameRow;
}

// The title line, the first row ("Если" for a production rule), the "То" row and the weight row.
QGridLayout* RuleEditor::buildRuleGrid(const Columns& columns) {
    auto* grid = new QGridLayout;
    columns.apply(grid);
    buildTitleLine(grid);
    ifLabel_ = boldLabel(QStringLiteral("Если"), this);
    ifLabel_->setObjectName(QStringLiteral("Label1"));
    // Keeps its cell while hidden for simple rules, so the first row's controls do not shift when
    // the label comes and goes.
    keepPlaceWhenHidden(ifLabel_);
    grid->addWidget(ifLabel_, 1, 0);
    // The first row sits in grid row 1, under the title line in row 0.
    buildRow(firstRow_,
             {"ComboBox1", "ComboBox2", "ComboBox3", "Panel4", "CurrencyEdit1", "Panel5",
              "ComboBox4", "Panel10", "TrackBar1", "Label4"},
             columns, this, grid, 1);
    // Hidden for production rules, whose requirement is on the "То" row, but keeps its place so
    // the comparison and value do not move left.
    keepPlaceWhenHidden(firstRow_.requirement);
    buildThenRow(columns, grid);
    buildWeightRow(columns, grid);
    return grid;
}

// The titles over the columns. Over the requirement column stands the first row's label, or,
// for a production rule, whose first row has no requirement, the "То" row's.
void RuleEditor::buildTitleLine(QGridLayout* grid) {
    // Column 0 has no title; it holds the row titles "Если" and "То".
    grid->addWidget(columnTitle(QStringLiteral("Критерий"), this), 0, 1);
    firstRow_.requirementLabel = columnTitle(QStringLiteral("Оператор\nтребования"), this);
    firstRow_.requirementLabel->setObjectName(QStringLiteral("Label8"));
    keepPlaceWhenHidden(firstRow_.requirementLabel);
    grid->addWidget(firstRow_.requirementLabel, 0, 2);
    thenRequirementTitle_ = columnTitle(QStringLiteral("Оператор\nтребования"), this);
    thenRequirementTitle_->setObjectName(QStringLiteral("ThenRequirementTitle"));
    keepPlaceWhenHidden(thenRequirementTitle_);
    // Both requirement titles share cell (0, 2). resetFor shows exactly one of them, and each
    // keeps its place so the title line's height does not change when they swap.
    grid->addWidget(thenRequirementTitle_, 0, 2);
    grid->addWidget(columnTitle(QStringLiteral("Оператор\nсравнения"), this), 0, 3);
    grid->addWidget(columnTitle(QStringLiteral("Значение"), this), 0, 4);
}

void RuleEditor::buildThenRow(const Columns& columns, QGridLayout* grid) {
    thenPanel_ = new QWidget(this);
    thenPanel_->setObjectName(QStringLiteral("Panel6"));
    // The "То" row has its own panel, so resetFor can hide it in one step; its inner grid gets the
    // same Columns so its cells line up under the titles.
    auto* thenGrid = new QGridLayout(thenPanel_);
    columns.apply(thenGrid);
    thenGrid->addWidget(boldLabel(QStringLiteral("То"), thenPanel_), 0, 0);
    buildRow(thenRow_,
             {"ComboBox5", "ComboBox6", "ComboBox7", "Panel7", "CurrencyEdit2", "Panel8",
              "ComboBox8", "Panel11", "TrackBar2", "Label5"},
             columns, thenPanel_, thenGrid, 0);
    // Spans all five columns of grid row 2.
    grid->addWidget(thenPanel_, 2, 0, 1, 5);
}

// The weight row appears and goes with the requirement chosen; its place stays.
void RuleEditor::buildWeightRow(const Columns& columns, QGridLayout* grid) {
    weightPanel_ = new QWidget(this);
    weightPanel_->setObjectName(QStringLiteral("Panel9"));
    // Whole numbers only, from 0 to 100, sized like the comparison column.
    weightBox_ = numberBox(QStringLiteral("CurrencyEdit3"), 0, weightPanel_);
    weightBox_->setRange(0, 100);
    weightBox_->setToolTip(QStringLiteral("Вес правила;\nдиапазон значений (0 - 100)"));
    weightBox_->setFixedSize(columns.widths[3], columns.height);
    auto* weightRow = new QHBoxLayout(weightPanel_);
    weightRow->setContentsMargins(0, 0, 0, 0);
    weightRow->addWidget(new QLabel(QStringLiteral("Вес правила"), weightPanel_));
    weightRow->addWidget(weightBox_);
    weightRow->addStretch(1);
    keepPlaceWhenHidden(weightPanel_);
    // Spans columns 1 to 4 of grid row 3, leaving the title column empty.
    grid->addWidget(weightPanel_, 3, 1, 1, 4);
}

// The free width of the bar in quarters: one before "&Ok", two between, one after.
QHBoxLayout* RuleEditor::buildButtons() {
    auto* okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setObjectName(QStringLiteral("BitBtn1"));
    // The default button, so Enter in the fields runs saveRule; Cancel is not auto-default, so
    // focusing it does not take that role.
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("&Отмена"), this);
    cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &RuleEditor::saveRule);
    // reject closes through done with Rejected, which also clears the edit state.
    connect(cancelButton, &QPushButton::clicked, this, &RuleEditor::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addStretch(2);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    return buttons;
}

RuleEditor::Columns RuleEditor::measureColumns() const {
    Columns columns;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    // Column 0 is the wider of the two bold titles plus 4 pixels of slack.
    columns.widths[0] = std::max(boldMetrics.horizontalAdvance(QStringLiteral("Если")),
                                 boldMetrics.horizontalAdvance(QStringLiteral("То"))) +
                        4;
    const QFontMetrics metrics(font());
    // A multi-line title is as wide as its widest line, because the operator titles break at the
    // newline.
    const auto titleWidth = [&](const QString& title) {
        int width = 0;
        for (const QString& line : title.split(QLatin1Char('\n')))
            width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    };
    // Each operator column is the wider of two widths: its widest item, measured in a real
    // drop-down by choiceWidth, and its two-line title.
    const int requirement = std::max(choiceWidth(this, qtTexts(kestrova::requirementOperators())),
                                     titleWidth(QStringLiteral("Оператор\nтребования")));
    const int comparison = std::max(choiceWidth(this, qtTexts(kestrova::comparisonOperators())),
                                    titleWidth(QStringLiteral("Оператор\nсравнения")));
    // Criterion names and words are the user's: room for some 20 characters, longer ones show
    // in full in the box's hint.
    const int named = std::max(requirement, 20 * metrics.averageCharWidth());
    columns.widths[1] = named;
    columns.widths[2] = requirement;
    columns.widths[3] = comparison;
    columns.widths[4] = named;
    QComboBox probe;
    probe.setFont(font());
    QDoubleSpinBox numberProbe;
    numberProbe.setFont(font());
    // Each control in a row gets the taller of a drop-down's and a number box's natural height, so
    // different control kinds line up.
    columns.height = std::max(probe.sizeHint().height(), numberProbe.sizeHint().height());
    return columns;
}

void RuleEditor::buildRow(Row& row, const RowNames& names, const Columns& columns, QWidget* parent,
                          QGridLayout* grid, int gridRow) {
    // Fixes a control to its column's width and the common height, so no item or value can change
    // the column.
    const auto fix = [&columns](QWidget* control, int column) {
        control->setFixedSize(columns.widths[column], columns.height);
    };
    row.criterion =
        choiceBox(QString::fromLatin1(names.criterion), QStringLiteral("Критерий"), parent);
    // The operator boxes have no tooltip; their items are the core's operator lists, in the order
    // those lists give.
    row.requirement = choiceBox(QString::fromLatin1(names.requirement), {}, parent);
    row.requirement->addItems(qtTexts(kestrova::requirementOperators()));
    row.comparison = choiceBox(QString::fromLatin1(names.comparison), {}, parent);
    row.comparison->addItems(qtTexts(kestrova::comparisonOperators()));
    // Their titles stand over the columns, out of reach of the window's naming.
    row.requirement->setAccessibleName(QStringLiteral("Оператор требования"));
    row.comparison->setAccessibleName(QStringLiteral("Оператор сравнения"));
    fix(row.criterion, 1);
    fix(row.requirement, 2);
    fix(row.comparison, 3);

    buildValueControls(row, names, columns, parent);

    grid->addWidget(row.criterion, gridRow, 1);
    grid->addWidget(row.requirement, gridRow, 2);
    grid->addWidget(row.comparison, gridRow, 3);
    // All three value panels are stacked in the same cell (gridRow, 4); showValueControl decides
    // which one is visible.
    for (QWidget* panel : {row.numberPanel, row.wordPanel, row.trackPanel})
        grid->addWidget(panel, gridRow, 4);
}

// The three value controls share the value column; one of them is shown at a time.
void RuleEditor::buildValueControls(Row& row, const RowNames& names, const Columns& columns,
                                    QWidget* parent) {
    // Makes a fixed-size panel for the value column and returns its layout; the caller recovers
    // the panel through parentWidget.
    const auto valuePanel = [&](const char* name) {
        auto* panel = new QWidget(parent);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setFixedSize(columns.widths[4], columns.height);
        auto* layout = new QHBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        return layout;
    };
    QHBoxLayout* numberLayout = valuePanel(names.numberPanel);
    row.numberPanel = numberLayout->parentWidget();
    // Five decimals for criterion values; resetRow and applyCriterion set the range.
    row.number = numberBox(QString::fromLatin1(names.number), 5, row.numberPanel);
    row.number->setToolTip(QStringLiteral("Значение"));
    numberLayout->addWidget(row.number);

    QHBoxLayout* wordLayout = valuePanel(names.wordPanel);
    row.wordPanel = wordLayout->parentWidget();
    row.words =
        choiceBox(QString::fromLatin1(names.words), QStringLiteral("Значение"), row.wordPanel);
    wordLayout->addWidget(row.words);

    QHBoxLayout* trackLayout = valuePanel(names.trackPanel);
    row.trackPanel = trackLayout->parentWidget();
    row.track = new QSlider(Qt::Horizontal, row.trackPanel);
    row.track->setObjectName(QString::fromLatin1(names.track));
    // Positions 0 to 100 in steps of 1; setRowValue rounds a stored value with roundHalfEven to
    // fit this integer scale.
    row.track->setRange(0, 100);
    row.track->setSingleStep(1);
    row.track->setAccessibleName(QStringLiteral("Значение"));
    row.trackLabel = new QLabel(QStringLiteral("0"), row.trackPanel);
    row.trackLabel->setObjectName(QString::fromLatin1(names.trackLabel));
    row.trackLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is fixed to the width of "100", the widest position, so the slider keeps its
    // length as the number changes.
    row.trackLabel->setFixedWidth(
        row.trackLabel->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 2);
    trackLayout->addWidget(row.track, 1);
    trackLayout->addWidget(row.trackLabel);
}

void RuleEditor::connectRow(Row& row) {
    // Qt emits activated only for a user's choice, not for setCurrentIndex from code, so loading a
    // rule does not rerun these handlers; loadRow calls applyCriterion itself with Report::AtOnce.
    connect(row.criterion, &QComboBox::activated, this,
            [this, &row] { applyCriterion(row, Report::AfterInput); });
    // A requirement chosen in either row decides whether the single weight row shows.
    connect(row.requirement, &QComboBox::activated, this,
            [this, &row] { updateWeightRow(row.requirement); });
    connect(row.words, &QComboBox::activated, this, [&row] {
        row.words->setToolTip(QStringLiteral("Значение:\n") + row.words->currentText());
    });
    // valueChanged also fires on changes made by code, so the label follows setValue in resetRow
    // and setRowValue; setRowValue then overwrites it with the formatted stored value.
    connect(row.track, &QSlider::valueChanged, this,
            [&row](int position) { row.trackLabel->setText(QString::number(position)); });
}

bool RuleEditor::createRule(RuleKind kind) {
    // With no rule held and table row 0, saveRule appends a new rule instead of rewriting one, and
    // showEvent puts focus on the name.
    editedRule_ = nullptr;
    editedTableRow_ = 0;
    editMode_ = false;
    setWindowTitle(kind == RuleKind::Simple ? QStringLiteral("Создание простого правила")
                                            : QStringLiteral("Создание продукционного правила"));
    resetFor(kind);
    // exec blocks until the dialog closes; the result is true only when saveRule accepted it.
    return exec() == QDialog::Accepted;
}

bool RuleEditor::editRule(kestrova::Rule& rule, int firstRow) {
    // The rule is held by pointer only while the dialog runs, and done clears it. firstRow is the
    // rule's first row in the rules table, which saveRule passes to checkRuleInput and
    // writeRuleRows.
    editedRule_ = &rule;
    editedTableRow_ = firstRow;
    const bool production = rule.isProduction();
    resetFor(production ? RuleKind::Production : RuleKind::Simple);
    // A production rule's condition goes into the first row, and its conclusion with the
    // requirement goes into the "То" row; a simple rule uses only the first row, including its
    // requirement.
    if (production) {
        setWindowTitle(QStringLiteral("Изменение продукционного правила"));
        loadRow(firstRow_, rule.ifCriterion, rule.ifComparison, rule.ifValue);
        loadRow(thenRow_, rule.criterion, rule.comparison, rule.value);
        selectText(thenRow_.requirement, rule.requirement);
        updateWeightRow(thenRow_.requirement);
    } else {
        setWindowTitle(QStringLiteral("Изменение простого правила"));
        loadRow(firstRow_, rule.criterion, rule.comparison, rule.value);
        selectText(firstRow_.requirement, rule.requirement);
        updateWeightRow(firstRow_.requirement);
    }
    nameBox_->setText(qtText(rule.name));
    // The weight row is visible only if the loaded requirement is weighted; otherwise the weight
    // box keeps the 0 set by resetFor.
    if (!weightPanel_->isHidden()) weightBox_->setValue(rule.weight);
    // Set just before exec, so showEvent, which runs inside exec, leaves the name box unfocused
    // when editing.
    editMode_ = true;
    return exec() == QDialog::Accepted;
}

void RuleEditor::showEvent(QShowEvent* event) {
    KestrovaWindow::showEvent(event);
    if (!editMode_) nameBox_->setFocus();
}

// Closing by any means ends edit mode and lets go of the rule under edit.
void RuleEditor::done(int result) {
    // Runs for accept and reject alike, so the held rule pointer is dropped however the dialog
    // ends.
    editMode_ = false;
    editedRule_ = nullptr;
    editedTableRow_ = 0;
    KestrovaWindow::done(result);
}

// The window for a rule of `kind`: the rows it needs, empty choices, values at 0.
void RuleEditor::resetFor(RuleKind kind) {
    // ruleInput reads kind_ to decide whether the "То" row is part of the rule.
    kind_ = kind;
    const bool production = kind == RuleKind::Production;
    nameBox_->clear();
    // A production rule shows the "То" panel, the "Если" label and the "То" requirement title, and
    // hides the first row's requirement box and title.
    thenPanel_->setVisible(production);
    ifLabel_->setVisible(production);
    firstRow_.requirement->setVisible(!production);
    firstRow_.requirementLabel->setVisible(!production);
    thenRequirementTitle_->setVisible(production);
    // Hidden until a weighted requirement is chosen or loaded.
    weightPanel_->hide();
    // Names are reread from the task on each opening, so the boxes list the criteria table as it
    // stands now.
    const QStringList names = sortedCriterionNames(session_.task);
    for (Row* row : {&firstRow_, &thenRow_}) {
        row->criterion->clear();
        row->criterion->addItems(names);
        resetRow(*row);
    }
    weightBox_->setValue(0);
}

void RuleEditor::resetRow(Row& row) {
    // No choices made and the number box shown with a range of ±1e15 until a criterion sets a
    // narrower one.
    row.criterion->setCurrentIndex(-1);
    row.criterion->setToolTip(QStringLiteral("Критерий"));
    row.requirement->setCurrentIndex(-1);
    row.comparison->setCurrentIndex(-1);
    row.words->clear();
    row.number->setRange(-1e15, 1e15);
    row.number->setValue(0);
    row.track->setValue(0);
    row.trackLabel->setText(QStringLiteral("0"));
    showValueControl(row, Row::Shown::Number);
}

void RuleEditor::showValueControl(Row& row, Row::Shown shown) {
    // row.shown records which control holds the value; setRowValue and rowInput read it back.
    row.shown = shown;
    row.numberPanel->setVisible(shown == Row::Shown::Number);
    row.wordPanel->setVisible(shown == Row::Shown::Words);
    row.trackPanel->setVisible(shown == Row::Shown::Track);
}

// The value control follows the criterion's type: a number box bounded to its range, the
// words of its category, or the track bar. A criterion without a record (a criteria-table row
// never applied) cannot be chosen as numeric or verbal: the box goes back to no selection.
void RuleEditor::applyCriterion(Row& row, Report report) {
    const std::string name = chosenText(row.criterion);
    row.criterion->setToolTip(QStringLiteral("Критерий:\n") + qtText(name));
    const kestrova::Task& task = session_.task;
    // A type not listed below returns at once and leaves the value control as it was.
    switch (kestrova::criterionType(task, name)) {
    case kestrova::typeNumeric: {
        showValueControl(row, Row::Shown::Number);
        // The number box is already shown when the range is looked up, so a criterion without a
        // range leaves it visible with its previous range.
        const auto range = kestrova::numberRange(task, name);
        if (!range) {
            row.criterion->setCurrentIndex(-1);
            return;
        }
        row.number->setRange(range->lower, range->upper);
        // The box starts at the range's start value; loadRow later overwrites this with the rule's
        // value.
        row.number->setValue(range->start);
        return;
    }
    case kestrova::typeVerbal:
        showValueControl(row, Row::Shown::Words);
        // A verbal criterion without a category is deselected after listCriterionWords has
        // reported it.
        if (!listCriterionWords(row, report)) row.criterion->setCurrentIndex(-1);
        return;
    case kestrova::typeGraphical:
        // Track bars need nothing from the task, because their scale is always 0 to 100.
        showValueControl(row, Row::Shown::Track);
        return;
    default:
        return;
    }
}

// The words of the row's verbal criterion's category into the word box, none chosen; false,
// after the message, when the criterion has no category.
bool RuleEditor::listCriterionWords(Row& row, Report report) {
    const kestrova::Task& task = session_.task;
    const std::string name = chosenText(row.criterion);
    const kestrova::crit* record = kestrova::findCriterion(task, name);
    if (record == nullptr || record->category.empty()) {
        const QString message = QStringLiteral("Категория для данного критерия не выбрана");
        // AtOnce shows the message now, which is used when loading a rule. AfterInput queues it
        // until control returns to the event loop, so applyCriterion deselects the box before the
        // message appears.
        if (report == Report::AtOnce)
            dialogs().information(this, message);
        else
            QMetaObject::invokeMethod(
                this, [this, message] { dialogs().information(this, message); },
                Qt::QueuedConnection);
        return false;
    }
    row.words->clear();
    // Words are added in the category's own order.
    if (const kestrova::ct* category = kestrova::criterionCategory(task, name))
        for (const kestrova::W& word : category->words)
            row.words->addItem(qtText(word.word));
    // No word is preselected, so the user must pick one; setRowValue picks one when a rule is
    // loaded.
    row.words->setCurrentIndex(-1);
    return true;
}

// A weighted requirement shows the weight row.
void RuleEditor::updateWeightRow(const QComboBox* requirement) {
    // The caller passes the requirement box of whichever row carries it: the first row for a
    // simple rule, the "То" row for a production rule.
    weightPanel_->setVisible(kestrova::isWeightedRequirement(chosenText(requirement)));
}

void RuleEditor::loadRow(Row& row, const std::string& criterion, const std::string& comparison,
                         double value) {
    selectText(row.criterion, criterion);
    // The criterion has to set up its value control before the value is applied. If the name is
    // not in the list, the box stays at -1 and the value is skipped.
    if (row.criterion->currentIndex() >= 0) applyCriterion(row, Report::AtOnce);
    selectText(row.comparison, comparison);
    // Checked again because applyCriterion deselects a criterion that lacks a range or a category.
    if (row.criterion->currentIndex() >= 0) setRowValue(row, value);
}

void RuleEditor::setRowValue(Row& row, double value) {
    switch (row.shown) {
    case Row::Shown::Number:
        row.number->setValue(value);
        return;
    case Row::Shown::Words: {
        const kestrova::ct* category =
            kestrova::criterionCategory(session_.task, chosenText(row.criterion));
        // A verbal value is stored as a weight, and wordWithWeight maps it back to a word of the
        // category; with no match the word box stays unselected and keeps its tooltip.
        const std::string* word =
            category == nullptr ? nullptr : kestrova::wordWithWeight(*category, value);
        row.words->setCurrentIndex(word == nullptr ? -1 : row.words->findText(qtText(*word)));
        if (word != nullptr)
            row.words->setToolTip(QStringLiteral("Значение:\n") + row.words->currentText());
        return;
    }
    case Row::Shown::Track:
        // The slider takes the rounded value, while the label shows the stored value formatted by
        // valueText with the session's decimal separator.
        row.track->setValue(static_cast<int>(kestrova::roundHalfEven(value)));
        row.trackLabel->setText(qtText(kestrova::valueText(value, session_.decimalSeparator)));
        return;
    }
}

kestrova::RuleRowInput RuleEditor::rowInput(const Row& row) const {
    kestrova::RuleRowInput in;
    in.criterion = chosenText(row.criterion);
    in.requirement = chosenText(row.requirement);
    in.comparison = chosenText(row.comparison);
    in.showsWords = row.shown == Row::Shown::Words;
    // The word is read only when the word list is shown and has a selection; otherwise it keeps
    // RuleRowInput's default.
    if (in.showsWords && row.words->currentIndex() >= 0) in.word = chosenText(row.words);
    // The track bar supplies the value when shown; in every other case, words included, the number
    // box's current value is taken.
    in.value = row.shown == Row::Shown::Track ? row.track->value() : row.number->value();
    return in;
}

kestrova::RuleInput RuleEditor::ruleInput() const {
    kestrova::RuleInput in;
    in.name = coreTextChecked(nameBox_->text());
    in.production = kind_ == RuleKind::Production;
    in.first = rowInput(firstRow_);
    // The "То" row is read only for a production rule. The weight is read even when its row is
    // hidden, and in that case it holds 0 from resetFor or whatever was entered before.
    if (in.production) in.then = rowInput(thenRow_);
    in.weight = weightBox_->value();
    return in;
}

QWidget* RuleEditor::controlOf(RuleControl control) const {
    // Maps the control named by a failed check to the widget that should get focus. None, and any
    // value not listed, gives null, and then saveRule focuses nothing.
    switch (control) {
    case RuleControl::Name:
        return nameBox_;
    case RuleControl::Criterion:
        return firstRow_.criterion;
    case RuleControl::Requirement:
        return firstRow_.requirement;
    case RuleControl::Comparison:
        return firstRow_.comparison;
    case RuleControl::Word:
        return firstRow_.words;
    case RuleControl::ThenCriterion:
        return thenRow_.criterion;
    case RuleControl::ThenRequirement:
        return thenRow_.requirement;
    case RuleControl::ThenComparison:
        return thenRow_.comparison;
    case RuleControl::ThenWord:
        return thenRow_.words;
    case RuleControl::None:
        break;
    }
    return nullptr;
}

// "&Ok": the checks in order; then the rule record and its rows in the rules table.
void RuleEditor::saveRule() {
    const kestrova::RuleInput in = ruleInput();
    kestrova::Task& task = session_.task;
    // editedTableRow_, which is 0 for a new rule, goes to the check along with the task and the
    // input.
    const kestrova::RuleCheck check = kestrova::checkRuleInput(task, in, editedTableRow_);
    // On a failed check the control it names gets focus and the message is shown; the task is left
    // unchanged and the window stays open.
    if (!check.ok()) {
        if (QWidget* control = controlOf(check.focus)) control->setFocus();
        dialogs().information(this, messageText(check.message));
        return;
    }
    const char separator = session_.decimalSeparator;
    // In edit mode the held rule is rewritten in place and its rows from editedTableRow_ onward;
    // otherwise a new rule is filled, its rows are appended, and the rule goes to the front of
    // ruleList.
    if (editMode_ && editedRule_ != nullptr) {
        kestrova::fillRule(task, in, *editedRule_);
        kestrova::writeRuleRows(task, editedTableRow_, *editedRule_, separator,
                                kestrova::chosenWords(in));
    } else {
        kestrova::Rule rule;
        kestrova::fillRule(task, in, rule);
        kestrova::appendRuleRows(task, rule, separator, kestrova::chosenWords(in));
        // The rule is moved into the list only after appendRuleRows has used it.
        task.ruleList.push_front(std::move(rule));
    }
    // accept closes through done, so exec returns Accepted and createRule or editRule returns
    // true.
    accept();
}
