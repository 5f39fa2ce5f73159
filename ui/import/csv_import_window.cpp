/*
 * Lets the user review a CSV import plan before it is applied. The window shows the records as
 * read, one settings row per column (type, direction, bounds, weight, category) and a word list
 * for a column that gets a new category. review copies the plan into plan_, rebuilds the table and
 * settings, and runs the dialog; only on Import is plan_ written back to the caller. Each control
 * writes straight into plan_ and marks the value as the user's; then refresh repaints the guess
 * marks and relists the problems from importProblems. While code fills controls itself, showing_
 * is raised so that their change signals are not taken as edits.
 */
#include "ui/import/csv_import_window.h"

#include "model/base/text.h"
#include "ui/common/qt_text.h"
#include "ui/session/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using kestrova::CsvColumn;
using kestrova::Direction;
using kestrova::Origin;

namespace {

// The problems listed at most; the rest are counted.
constexpr int listedProblems = 30;

const QString guessTip = QStringLiteral("Предположение: выберите значение, чтобы подтвердить его");

// The guess property drives the window's style sheet selector. A style sheet does not restyle a
// widget when a dynamic property changes, so the widget is unpolished and polished again. The
// early return skips that restyle and the tooltip reset when the mark is unchanged.
void markGuess(QWidget* control, bool guessed) {
    if (control->property("guess").toBool() == guessed) return;
    control->setProperty("guess", guessed);
    control->setToolTip(guessed ? guessTip : QString());
    control->style()->unpolish(control);
    control->style()->polish(control);
}

// Only the graphical caption depends on graphicalOffered; any type that is neither numeric nor
// graphical is captioned as verbal.
QString typeCaption(char type, bool graphicalOffered) {
    if (type == kestrova::typeNumeric) return QStringLiteral("Числовой (Ч)");
    if (type == kestrova::typeGraphical)
        return graphicalOffered ? QStringLiteral("Графический (Г): подходит")
                                : QStringLiteral("Графический (Г)");
    return QStringLiteral("Вербальный (В)");
}

// This is the item order of every type box: addSettingsRow adds captions in this order, chooseType
// maps an index back through it, and indexOf maps a type forward.
constexpr char types[] = {kestrova::typeNumeric, kestrova::typeGraphical, kestrova::typeVerbal};
// This is the item order of every direction box. showSettings selects an item by the enum's
// integer value, so Direction's values have to run in this same order.
constexpr Direction directions[] = {Direction::LargerBetter, Direction::SmallerBetter,
                                    Direction::Range};

// Counts the entries before the first match; a type that is not in the array yields the array's
// length.
int indexOf(char type) {
    return static_cast<int>(std::find(std::begin(types), std::end(types), type) - types);
}

QLabel* headerLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

CsvImportWindow::CsvImportWindow(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("CsvImport"));
    setWindowTitle(QStringLiteral("Импорт из CSV"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // Any widget whose guess property is true gets the highlighted background; markGuess sets and
    // clears that property.
    setStyleSheet(QStringLiteral("[guess=\"true\"] { background-color: #fff2a8; }"));
    buildControls();
    resize(1000, 720);
}

void CsvImportWindow::buildControls() {
    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("CsvFileLabel"));
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("CsvTable"));
    // The record grid is read-only. With Tab navigation off, Tab leaves the grid for the next
    // control in the order that setTabOrderOfControls builds.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    // The panel starts without a parent; setWidget hands it to the scroll area, and
    // widgetResizable lets it grow with the area so the grid's stretch settings take effect.
    settingsPanel_ = new QWidget;
    settingsGrid_ = new QGridLayout(settingsPanel_);
    auto* settingsScroll = new QScrollArea(this);
    settingsScroll->setObjectName(QStringLiteral("CsvSettings"));
    settingsScroll->setWidget(settingsPanel_);
    settingsScroll->setWidgetResizable(true);

    auto* legend = new QLabel(
        QStringLiteral("Жёлтым отмечены предположения: выберите значение, чтобы подтвердить его."),
        this);
    problemsLabel_ = new QLabel(this);
    problemsLabel_->setObjectName(QStringLiteral("CsvProblems"));
    // Problems are links of the form row:column, and activating one calls selectCell. Keyboard
    // access to the links matters because the label sits in the Tab chain.
    problemsLabel_->setTextFormat(Qt::RichText);
    problemsLabel_->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                            Qt::LinksAccessibleByKeyboard);
    problemsLabel_->setWordWrap(true);
    problemsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(problemsLabel_, &QLabel::linkActivated, this, &CsvImportWindow::selectCell);
    auto* problemsScroll = new QScrollArea(this);
    problemsScroll->setWidget(problemsLabel_);
    problemsScroll->setWidgetResizable(true);
    problemsScroll->setMaximumHeight(fontMetrics().height() * 7);

    confirmButton_ = new QPushButton(QStringLiteral("&Подтвердить предположения"), this);
    confirmButton_->setObjectName(QStringLiteral("ConfirmGuessesButton"));
    importButton_ = new QPushButton(QStringLiteral("&Импортировать"), this);
    importButton_->setObjectName(QStringLiteral("ImportButton"));
    // Import is the only default button, so Enter imports while Import is enabled. The other
    // buttons have auto-default off so that focusing them does not take over Enter.
    importButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    confirmButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);
    connect(confirmButton_, &QPushButton::clicked, this, &CsvImportWindow::confirmGuesses);
    connect(importButton_, &QPushButton::clicked, this, &CsvImportWindow::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CsvImportWindow::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(confirmButton_);
    buttons->addStretch();
    buttons->addWidget(importButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel_);
    // Spare height is split two parts to the record table and three parts to the settings.
    layout->addWidget(table_, 2);
    layout->addWidget(settingsScroll, 3);
    layout->addWidget(legend);
    layout->addWidget(buildWordsBox());
    layout->addWidget(problemsScroll);
    layout->addLayout(buttons);
}

QGroupBox* CsvImportWindow::buildWordsBox() {
    wordsBox_ = new QGroupBox(this);
    wordsBox_->setObjectName(QStringLiteral("NewCategoryBox"));
    wordsList_ = new QListWidget(wordsBox_);
    wordsList_->setObjectName(QStringLiteral("NewCategoryWords"));
    wordsList_->setMaximumHeight(fontMetrics().height() * 6);
    auto* weightLabel = new QLabel(QStringLiteral("В&ес слова:"), wordsBox_);
    wordWeight_ = new QSpinBox(wordsBox_);
    wordWeight_->setObjectName(QStringLiteral("WordWeight"));
    // This range keeps setWordWeight's cast to an 8-bit weight within bounds.
    wordWeight_->setRange(0, 100);
    weightLabel->setBuddy(wordWeight_);
    upButton_ = new QPushButton(QStringLiteral("В&ыше"), wordsBox_);
    upButton_->setObjectName(QStringLiteral("WordUpButton"));
    downButton_ = new QPushButton(QStringLiteral("&Ниже"), wordsBox_);
    downButton_->setObjectName(QStringLiteral("WordDownButton"));
    evenButton_ = new QPushButton(QStringLiteral("По&ровну 0…100"), wordsBox_);
    evenButton_->setObjectName(QStringLiteral("EvenWeightsButton"));
    for (QPushButton* button : {upButton_, downButton_, evenButton_})
        button->setAutoDefault(false);
    // Moving through the list shows the chosen word's weight. showing_ is raised around setValue
    // so that setWordWeight does not write the value back as an edit. Row changes made while
    // fillWords rebuilds the list are ignored the same way.
    connect(wordsList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || row < 0) return;
        const auto& words = plan_.columns[wordsColumn_].newWords;
        if (row < static_cast<int>(words.size())) {
            showing_ = true;
            wordWeight_->setValue(words[row].weight);
            showing_ = false;
        }
    });
    connect(wordWeight_, &QSpinBox::valueChanged, this, &CsvImportWindow::setWordWeight);
    connect(upButton_, &QPushButton::clicked, this, [this] { moveWord(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { moveWord(1); });
    connect(evenButton_, &QPushButton::clicked, this, &CsvImportWindow::spreadWeights);
    auto* side = new QVBoxLayout;
    auto* weightRow = new QHBoxLayout;
    weightRow->addWidget(weightLabel);
    weightRow->addWidget(wordWeight_);
    side->addLayout(weightRow);
    side->addWidget(upButton_);
    side->addWidget(downButton_);
    side->addWidget(evenButton_);
    side->addStretch();
    auto* layout = new QHBoxLayout(wordsBox_);
    layout->addWidget(wordsList_, 1);
    layout->addLayout(side);
    wordsBox_->hide();
    return wordsBox_;
}

bool CsvImportWindow::review(kestrova::CsvImportPlan& plan, const QString& fileName) {
    // The window works on a copy: the caller's plan changes only when the dialog is accepted.
    plan_ = plan;
    fileLabel_->setText(QStringLiteral("Файл: %1").arg(fileName));
    fillTable();
    fillSettings();
    // A words box left open by an earlier review belongs to a column of the old plan, so it is
    // hidden.
    wordsBox_->hide();
    refresh();
    // Focus starts on the first column's type box, or on Import when there are no columns.
    if (!rows_.empty())
        rows_.front().type->setFocus();
    else
        importButton_->setFocus();
    if (exec() != QDialog::Accepted) return false;
    plan = plan_;
    return true;
}

void CsvImportWindow::keyPressEvent(QKeyEvent* event) {
    // Keys that closeLaterOnEscape does not take go to the base class.
    if (!closeLaterOnEscape(event)) KestrovaWindow::keyPressEvent(event);
}

// The records as read, numbered as the problems number them: rows by the file's records,
// columns from 1.
void CsvImportWindow::fillTable() {
    const kestrova::CsvTable& table = plan_.table;
    int columns = 0;
    for (const auto& row : table.rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    table_->clear();
    table_->setRowCount(static_cast<int>(table.rows.size()));
    table_->setColumnCount(columns);
    QStringList rowNumbers;
    for (int line : table.lines)
        rowNumbers << QString::number(line);
    table_->setVerticalHeaderLabels(rowNumbers);
    for (int r = 0; r < table_->rowCount(); ++r) {
        const auto& row = table.rows[r];
        for (int c = 0; c < static_cast<int>(row.size()); ++c)
            if (!row[c].empty()) table_->setItem(r, c, new QTableWidgetItem(qtText(row[c])));
    }
    table_->resizeColumnsToContents();
}

void CsvImportWindow::fillSettings() {
    // Clears the old grid: each layout item's widget, header labels included, is deleted along
    // with its item. rows_ is emptied only afterwards, so its old pointers must not be used in
    // between.
    while (QLayoutItem* item = settingsGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rows_.clear();
    const QStringList titles = {QStringLiteral("Критерий"),
                                QStringLiteral("Тип"),
                                QStringLiteral("Направление"),
                                QStringLiteral("Наиболее желательное"),
                                QStringLiteral("Наименее желательное"),
                                QStringLiteral("Вес"),
                                QStringLiteral("Категория")};
    // Headers take grid row 0, columns 0 to 6; the words button in column 7 has no header.
    for (int i = 0; i < titles.size(); ++i)
        settingsGrid_->addWidget(headerLabel(titles[i], settingsPanel_), 0, i);
    // For each column the controls are made and stored in rows_, then connected, then filled,
    // because connectSettingsRow and showSettings both read rows_[c].
    for (std::size_t c = 0; c < plan_.columns.size(); ++c) {
        addSettingsRow(c);
        connectSettingsRow(c);
        showSettings(c);
    }
    // The stretch row below the last settings row and the stretch column past the words button
    // take the spare space, keeping the controls at the top left. With four columns, rows 1 to 4
    // hold settings and row 5 stretches.
    settingsGrid_->setRowStretch(static_cast<int>(plan_.columns.size()) + 1, 1);
    settingsGrid_->setColumnStretch(8, 1);
    setTabOrderOfControls();
}

// The table, the settings row by row, the new category's list, the problems, the buttons.
void CsvImportWindow::setTabOrderOfControls() {
    // Each pair of neighbours is chained with setTabOrder. The name labels are left out because
    // they take no focus.
    std::vector<QWidget*> order{table_};
    for (const SettingsRow& row : rows_)
        order.insert(order.end(), {row.type, row.direction, row.best, row.worst, row.weight,
                                   row.category, row.words});
    order.insert(order.end(), {wordsList_, wordWeight_, upButton_, downButton_, evenButton_,
                               problemsLabel_, confirmButton_, importButton_, cancelButton_});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void CsvImportWindow::addSettingsRow(std::size_t c) {
    const CsvColumn& column = plan_.columns[c];
    // Object names number the columns from 1, as in Type1 and Best1.
    const QString number = QString::number(c + 1);
    SettingsRow row;
    row.name = new QLabel(qtText(column.name), settingsPanel_);
    row.type = new QComboBox(settingsPanel_);
    row.type->setObjectName(QStringLiteral("Type") + number);
    for (char type : types)
        row.type->addItem(typeCaption(type, column.graphicalOffered));
    row.type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row.direction = new QComboBox(settingsPanel_);
    row.direction->setObjectName(QStringLiteral("Direction") + number);
    for (Direction direction : directions)
        row.direction->addItem(qtText(kestrova::directionText(direction)));
    // One validator, owned by the window, serves both bound fields. Every part of the pattern is
    // optional, so partial input such as -, 1, or 2e passes while typing, and a comma is accepted
    // as the decimal mark.
    const auto* numberValidator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[-+]?[0-9]*([.,][0-9]*)?([eE][-+]?[0-9]*)?")), this);
    row.best = new QLineEdit(settingsPanel_);
    row.best->setObjectName(QStringLiteral("Best") + number);
    row.worst = new QLineEdit(settingsPanel_);
    row.worst->setObjectName(QStringLiteral("Worst") + number);
    for (QLineEdit* bound : {row.best, row.worst}) {
        bound->setValidator(numberValidator);
        bound->setPlaceholderText(QStringLiteral("по значениям"));
        bound->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("по значениям00")));
    }
    row.weight = new QLineEdit(settingsPanel_);
    row.weight->setObjectName(QStringLiteral("Weight") + number);
    // Accepts 100, one or two digits, or an empty field: 42 and 100 pass, while 101 is refused.
    row.weight->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("100|[0-9]{1,2}|")), row.weight));
    row.weight->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    row.category = new QComboBox(settingsPanel_);
    row.category->setObjectName(QStringLiteral("Category") + number);
    // Each dictionary category keeps its name as item data so that showSettings can find it with
    // findData. The new-category item added last has no data and is recognised by being last.
    for (const std::string& name : kestrova::sortedCategoryNames(plan_.dictionary))
        row.category->addItem(qtText(name), qtText(name));
    row.category->addItem(QStringLiteral("новая категория"));
    row.words = new QPushButton(QStringLiteral("Слова…"), settingsPanel_);
    row.words->setObjectName(QStringLiteral("Words") + number);
    row.words->setAutoDefault(false);
    // Grid row 0 holds the headers, so column c's controls go on row c + 1.
    const int line = static_cast<int>(c) + 1;
    int at = 0;
    for (QWidget* control :
         std::initializer_list<QWidget*>{row.name, row.type, row.direction, row.best, row.worst,
                                         row.weight, row.category, row.words})
        settingsGrid_->addWidget(control, line, at++);
    row.name->setBuddy(row.type);
    rows_.push_back(row);
}

void CsvImportWindow::connectSettingsRow(std::size_t c) {
    const SettingsRow& row = rows_[c];
    // Each lambda captures the column index by value. It stays valid because rows_ is rebuilt in
    // plan_.columns order, so the two stay index-aligned.
    connect(row.type, &QComboBox::activated, this, [this, c](int index) { chooseType(c, index); });
    connect(row.direction, &QComboBox::activated, this,
            [this, c](int index) { chooseDirection(c, index); });
    connect(row.best, &QLineEdit::textEdited, this,
            [this, c](const QString& text) { editBound(c, true, text); });
    connect(row.worst, &QLineEdit::textEdited, this,
            [this, c](const QString& text) { editBound(c, false, text); });
    // The weight is stored as the typed text and marked as the user's. showSettings is not called,
    // so the field keeps exactly what is being typed.
    connect(row.weight, &QLineEdit::textEdited, this, [this, c](const QString& text) {
        plan_.columns[c].weight = coreTextChecked(text);
        plan_.columns[c].weightOrigin = Origin::User;
        refresh();
    });
    connect(row.category, &QComboBox::activated, this,
            [this, c](int index) { chooseCategory(c, index); });
    connect(row.words, &QPushButton::clicked, this, [this, c] { showWords(c); });
}

void CsvImportWindow::showSettings(std::size_t c) {
    const CsvColumn& column = plan_.columns[c];
    const SettingsRow& row = rows_[c];
    // showing_ stays raised for the whole fill, so handlers that check it ignore the changes made
    // here.
    showing_ = true;
    const bool numeric = column.type == kestrova::typeNumeric;
    const bool verbal = column.type == kestrova::typeVerbal;
    row.type->setCurrentIndex(indexOf(column.type));
    row.direction->setCurrentIndex(static_cast<int>(column.direction));
    // Direction applies only to numeric columns, and the bounds only to a numeric column whose
    // direction is Range.
    row.direction->setEnabled(numeric);
    const bool ranged = numeric && column.direction == Direction::Range;
    const auto boundText = [this](const std::optional<double>& bound) {
        return bound ? qtText(kestrova::valueText(*bound, session_.decimalSeparator)) : QString();
    };
    // A field that has focus keeps its text, so a refill while the user types does not replace
    // partial input such as 1, with its formatted value.
    if (!row.best->hasFocus()) row.best->setText(boundText(column.best));
    if (!row.worst->hasFocus()) row.worst->setText(boundText(column.worst));
    row.best->setEnabled(ranged);
    row.worst->setEnabled(ranged);
    if (!row.weight->hasFocus()) row.weight->setText(qtText(column.weight));
    // The new-category item is the last one. Otherwise the stored name is looked up by item data,
    // and a name the box lacks gives -1, which leaves no item selected.
    const int category = column.newCategory ? row.category->count() - 1
                                            : row.category->findData(qtText(column.category));
    row.category->setCurrentIndex(category);
    row.category->setEnabled(verbal);
    // Words can be edited only for a verbal column that gets a new category.
    row.words->setEnabled(verbal && column.newCategory);
    showing_ = false;
}

void CsvImportWindow::refresh() {
    // Direction and category are marked as guesses only while they apply, so a disabled box is
    // never highlighted.
    for (std::size_t c = 0; c < rows_.size(); ++c) {
        const CsvColumn& column = plan_.columns[c];
        const SettingsRow& row = rows_[c];
        markGuess(row.type, column.typeOrigin == Origin::Guess);
        markGuess(row.direction,
                  column.type == kestrova::typeNumeric && column.directionOrigin == Origin::Guess);
        markGuess(row.category,
                  column.type == kestrova::typeVerbal && column.categoryOrigin == Origin::Guess);
    }
    const std::vector<kestrova::CsvProblem> problems = kestrova::importProblems(plan_);
    QStringList lines;
    // At most listedProblems lines are listed: with 42 problems, 30 links are shown, followed by a
    // line counting the other 12.
    for (std::size_t i = 0; i < problems.size() && i < listedProblems; ++i) {
        const kestrova::CsvProblem& p = problems[i];
        // The link carries the file line and the 1-based column that selectCell decodes. The
        // reason is HTML-escaped because the label shows rich text.
        lines << QStringLiteral("<a href=\"%1:%2\">Строка %1, столбец %2</a>: %3")
                     .arg(p.row)
                     .arg(p.column)
                     .arg(qtText(p.reason).toHtmlEscaped());
    }
    if (problems.size() > listedProblems)
        lines << QStringLiteral("… и ещё %1").arg(problems.size() - listedProblems);
    problemsLabel_->setText(lines.isEmpty()
                                ? QStringLiteral("Проблем нет: таблицу можно импортировать.")
                                : lines.join(QStringLiteral("<br>")));
    // Import is possible only when importProblems reports nothing.
    importButton_->setEnabled(problems.empty());
}

// A problem's link "row:column": the cell of that file record and column becomes current.
void CsvImportWindow::selectCell(const QString& link) {
    const QStringList parts = link.split(QLatin1Char(':'));
    if (parts.size() != 2) return;
    const int line = parts[0].toInt();
    const int column = parts[1].toInt() - 1;
    const auto& lines = plan_.table.lines;
    const auto found = std::find(lines.begin(), lines.end(), line);
    if (found == lines.end()) return;
    const int row = static_cast<int>(found - lines.begin());
    table_->setCurrentCell(row, column);
    table_->scrollTo(table_->model()->index(row, column));
    table_->setFocus();
}

void CsvImportWindow::chooseType(std::size_t c, int index) {
    // Negative indexes and changes made while showing_ is raised are ignored. setColumnType does
    // the work on the plan, and then the row is refilled from the plan.
    if (showing_ || index < 0) return;
    kestrova::setColumnType(plan_, c, types[index]);
    showSettings(c);
    // Choosing verbal for a column whose plan already has a new category opens its word list at
    // once.
    if (plan_.columns[c].type == kestrova::typeVerbal && plan_.columns[c].newCategory) showWords(c);
    refresh();
}

void CsvImportWindow::chooseDirection(std::size_t c, int index) {
    if (showing_ || index < 0) return;
    CsvColumn& column = plan_.columns[c];
    // The combo index maps through directions, the same order in which the items were added.
    column.direction = directions[index];
    column.directionOrigin = Origin::User;
    showSettings(c);
    refresh();
}

void CsvImportWindow::editBound(std::size_t c, bool best, const QString& text) {
    if (showing_) return;
    CsvColumn& column = plan_.columns[c];
    std::optional<double> value;
    // Text with no core leaves the bound empty, which the placeholder shows as taken from the
    // values.
    if (const auto core = coreText(text)) value = kestrova::parseNumber(*core);
    (best ? column.best : column.worst) = value;
    // Editing either bound counts as the user settling the direction, so its guess mark is
    // removed.
    column.directionOrigin = Origin::User;
    refresh();
}

void CsvImportWindow::chooseCategory(std::size_t c, int index) {
    if (showing_ || index < 0) return;
    CsvColumn& column = plan_.columns[c];
    // The last item stands for a new category.
    const bool fresh = index == rows_[c].category->count() - 1;
    // A column that already has a new category keeps its words when that item is chosen again;
    // useNewCategory is called only on the switch.
    if (fresh && !column.newCategory) kestrova::useNewCategory(plan_, c);
    if (!fresh) {
        column.newCategory = false;
        column.category = coreTextChecked(rows_[c].category->itemData(index).toString());
    }
    column.categoryOrigin = Origin::User;
    showSettings(c);
    // Choosing a new category opens its words. Choosing an existing one closes the words box only
    // if the box is showing this column.
    if (fresh)
        showWords(c);
    else if (wordsColumn_ == c)
        wordsBox_->hide();
    refresh();
}

// Every origin of every column that is still a guess becomes the user's, including origins of
// controls that are disabled and not highlighted.
void CsvImportWindow::confirmGuesses() {
    for (CsvColumn& column : plan_.columns) {
        for (Origin* origin : {&column.typeOrigin, &column.directionOrigin, &column.categoryOrigin})
            if (*origin == Origin::Guess) *origin = Origin::User;
    }
    refresh();
}

void CsvImportWindow::showWords(std::size_t c) {
    // wordsColumn_ tells the list handler, moveWord, setWordWeight and spreadWeights which
    // column's words to change.
    wordsColumn_ = c;
    const CsvColumn& column = plan_.columns[c];
    wordsBox_->setTitle(QStringLiteral("Новая категория «%1» для критерия «%2»: слова от "
                                       "наименее к наиболее желательному")
                            .arg(qtText(column.newCategoryName), qtText(column.name)));
    // The first word becomes current.
    fillWords(0);
    wordsBox_->show();
    wordsList_->setFocus();
}

void CsvImportWindow::fillWords(int current) {
    const auto& words = plan_.columns[wordsColumn_].newWords;
    // The list and spin box are refilled under showing_, so neither the list's row change nor the
    // spin box's value change writes anything back.
    showing_ = true;
    wordsList_->clear();
    for (const kestrova::W& w : words)
        wordsList_->addItem(QStringLiteral("%1 — %2").arg(qtText(w.word)).arg(w.weight));
    if (!words.empty()) {
        // The requested row is clamped to the list: 5 with three words gives 2, and -1 gives 0. An
        // empty list leaves the spin box as it was.
        const int row = std::clamp(current, 0, static_cast<int>(words.size()) - 1);
        wordsList_->setCurrentRow(row);
        wordWeight_->setValue(words[row].weight);
    }
    showing_ = false;
}

// The current word changes place with its neighbour; the weights stay with the places.
void CsvImportWindow::moveWord(int step) {
    // With a 0, b 50, c 100 and a current, a step of 1 gives b 0, a 50, c 100, and a stays current
    // on row 1. A move past either end, or with no current row, does nothing.
    auto& words = plan_.columns[wordsColumn_].newWords;
    const int row = wordsList_->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= static_cast<int>(words.size())) return;
    std::swap(words[row].word, words[other].word);
    fillWords(other);
    wordsList_->setFocus();
    refresh();
}

void CsvImportWindow::setWordWeight(int weight) {
    if (showing_) return;
    auto& words = plan_.columns[wordsColumn_].newWords;
    const int row = wordsList_->currentRow();
    if (row < 0 || row >= static_cast<int>(words.size())) return;
    // The spin box keeps the value between 0 and 100, so the 8-bit cast holds it. The list is
    // refilled so the row's text shows the new weight, and the same row stays current.
    words[row].weight = static_cast<std::uint8_t>(weight);
    fillWords(row);
    refresh();
}

void CsvImportWindow::spreadWeights() {
    auto& words = plan_.columns[wordsColumn_].newWords;
    // evenWeights gives one weight per word, assigned by position, and the current row stays
    // current.
    const std::vector<int> weights = kestrova::evenWeights(words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i].weight = static_cast<std::uint8_t>(weights[i]);
    fillWords(wordsList_->currentRow());
    refresh();
}
