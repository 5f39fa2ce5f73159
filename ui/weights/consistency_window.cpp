/*
 * Shows a consistency analysis of the task's pairwise comparison matrix in a modal dialog. It has
 * a ratio line, a table with one row per judgement, a note shown only when the report has
 * noSingleFix set, and a list of order cycles. openAnalysis, and then each replacement, calls
 * refresh, which rebuilds report_ from session_.task.comparisons and refills every control from
 * it. Table rows index report_.judgements directly, so the table and report_ are always refilled
 * together. Replacing a judgement or jumping to it only emits signals carrying the judgement's
 * matrix row and column.
 */
#include "ui/weights/consistency_window.h"

#include "model/base/codepage.h"
#include "ui/common/qt_text.h"
#include "ui/session/session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Gives the table's column order. columnCount sizes the table, so a new column goes before it,
// together with a header label at the same place in buildControls.
enum Column {
    pairColumn,
    valueColumn,
    consistentColumn,
    deviationColumn,
    shareColumn,
    suggestionColumn,
    ratioAfterColumn,
    columnCount
};

// The flags leave out ItemIsEditable, so a cell stays read-only even apart from the table's
// NoEditTriggers. Vertical centring is always added to the alignment given.
QTableWidgetItem* readOnlyItem(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

ConsistencyWindow::ConsistencyWindow(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("ConsistencyWindow"));
    setWindowTitle(QStringLiteral("Согласованность оценок"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildControls();
    resize(700, 420);
}

void ConsistencyWindow::buildControls() {
    ratioLabel_ = new QLabel(this);
    ratioLabel_->setObjectName(QStringLiteral("RatioLabel"));

    // The table starts with no rows; fillJudgements sets the row count on each refresh.
    judgementsTable_ = new QTableWidget(0, columnCount, this);
    judgementsTable_->setObjectName(QStringLiteral("JudgementsTable"));
    judgementsTable_->setHorizontalHeaderLabels(
        {QStringLiteral("Пара"), QStringLiteral("Оценка"), QStringLiteral("Согласованная"),
         QStringLiteral("Отклонение"), QStringLiteral("Вклад в ОС"), QStringLiteral("Предложение"),
         QStringLiteral("ОС после замены")});
    judgementsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    judgementsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    judgementsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    judgementsTable_->verticalHeader()->hide();
    // Each row is the font's height plus 6 pixels.
    judgementsTable_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    judgementsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    judgementsTable_->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table for the next control in the tab order set at the end, instead of moving
    // between cells.
    judgementsTable_->setTabKeyNavigation(false);
    // The buttons' enabled state follows every change of the current cell, including those made by
    // refresh.
    connect(judgementsTable_, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    connect(judgementsTable_, &QTableWidget::cellDoubleClicked, this, [this] { goToJudgement(); });

    noSingleFixLabel_ = new QLabel(this);
    noSingleFixLabel_->setObjectName(QStringLiteral("NoSingleFixLabel"));
    cyclesLabel_ = new QLabel(this);
    cyclesLabel_->setObjectName(QStringLiteral("OrderCyclesLabel"));
    cyclesList_ = new QListWidget(this);
    cyclesList_->setObjectName(QStringLiteral("OrderCyclesList"));
    cyclesList_->setMaximumHeight(100);
    cyclesLabel_->setBuddy(cyclesList_);

    replaceButton_ = new QPushButton(QStringLiteral("&Заменить"), this);
    replaceButton_->setObjectName(QStringLiteral("ReplaceButton"));
    goToButton_ = new QPushButton(QStringLiteral("&Перейти к оценке"), this);
    goToButton_->setObjectName(QStringLiteral("GoToJudgementButton"));
    closeButton_ = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    // With autoDefault off, none of these buttons becomes the dialog's default for Enter when it
    // gets the focus.
    for (QPushButton* button : {replaceButton_, goToButton_, closeButton_})
        button->setAutoDefault(false);
    connect(replaceButton_, &QPushButton::clicked, this, &ConsistencyWindow::replaceJudgement);
    connect(goToButton_, &QPushButton::clicked, this, &ConsistencyWindow::goToJudgement);
    // Closing is a reject; only goToJudgement accepts.
    connect(closeButton_, &QPushButton::clicked, this, &ConsistencyWindow::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(replaceButton_);
    buttons->addWidget(goToButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ratioLabel_);
    layout->addWidget(judgementsTable_, 1);
    layout->addWidget(noSingleFixLabel_);
    layout->addWidget(cyclesLabel_);
    layout->addWidget(cyclesList_);
    layout->addLayout(buttons);

    setTabOrder(judgementsTable_, replaceButton_);
    setTabOrder(replaceButton_, goToButton_);
    setTabOrder(goToButton_, closeButton_);
    setTabOrder(closeButton_, cyclesList_);
}

void ConsistencyWindow::openAnalysis() {
    refresh();
    // The first judgement is made current when there is one; otherwise the row is -1 and no
    // judgement is current, so both action buttons are disabled. exec then blocks until the dialog
    // closes.
    judgementsTable_->setCurrentCell(judgementsTable_->rowCount() > 0 ? 0 : -1, 0);
    judgementsTable_->setFocus();
    exec();
}

void ConsistencyWindow::refresh(int keepRow, int keepCol) {
    // report_ is replaced as a whole, so a Judgement pointer taken from it earlier no longer
    // refers into the new report.
    report_ = kestrova::analyseConsistency(session_.task.comparisons);
    ratioLabel_->setText(qtText(kestrova::ratioLine(report_)));
    noSingleFixLabel_->setText(qtText(kestrova::noSingleFixText()));
    // The note's text is always set, but it is shown only when the report says no single
    // replacement helps.
    noSingleFixLabel_->setVisible(report_.noSingleFix);
    fillJudgements();
    fillCycles();
    // Matrix rows count from 1, so keepRow 0 means nothing is kept. Otherwise the table row whose
    // judgement is (keepRow, keepCol) becomes current, keeping the current column, or column 0
    // when there is none. For example, if (2, 4) moved from table row 0 to row 3 after the shares
    // changed, row 3 becomes current.
    if (keepRow > 0) {
        for (int r = 0; r < static_cast<int>(report_.judgements.size()); ++r) {
            const kestrova::Judgement& j = report_.judgements[r];
            if (j.row == keepRow && j.col == keepCol)
                judgementsTable_->setCurrentCell(r, judgementsTable_->currentColumn() < 0
                                                        ? 0
                                                        : judgementsTable_->currentColumn());
        }
    }
    // The buttons are updated again for the case where no setCurrentCell above changed the current
    // cell.
    updateButtons();
}

// One row per judgement in the report's order (by share); the ratio columns only when there is
// a ratio (3 to 10 criteria).
void ConsistencyWindow::fillJudgements() {
    // The table is resized to the new report's judgements before its cells are overwritten, so no
    // rows are left over from the last report.
    const int rows = static_cast<int>(report_.judgements.size());
    judgementsTable_->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const kestrova::Judgement& j = report_.judgements[r];
        const auto set = [&](int column, const std::string& text, Qt::Alignment alignment) {
            judgementsTable_->setItem(r, column, readOnlyItem(qtText(text), alignment));
        };
        set(pairColumn, kestrova::pairText(report_, j), Qt::AlignLeft);
        set(valueColumn, j.value, Qt::AlignCenter);
        set(consistentColumn, kestrova::consistentText(j.consistent), Qt::AlignCenter);
        judgementsTable_->setItem(
            r, deviationColumn,
            readOnlyItem(QStringLiteral("×") + qtText(kestrova::deviationText(j.deviation)),
                         Qt::AlignRight));
        set(shareColumn, j.share ? kestrova::shareText(*j.share) : std::string(), Qt::AlignRight);
        set(suggestionColumn, kestrova::suggestionText(j), Qt::AlignCenter);
        set(ratioAfterColumn, j.share ? kestrova::ratioAfterText(j) : std::string(),
            Qt::AlignCenter);
    }
    // The two columns are hidden rather than removed, so the Column indices stay valid.
    const bool ratioColumns = report_.weights.ratio.has_value();
    judgementsTable_->setColumnHidden(shareColumn, !ratioColumns);
    judgementsTable_->setColumnHidden(ratioAfterColumn, !ratioColumns);
}

void ConsistencyWindow::fillCycles() {
    // The list is rebuilt on each refresh; when the report counts further cycles in moreCycles,
    // one extra line states how many.
    cyclesList_->clear();
    for (const kestrova::OrderCycle& cycle : report_.cycles)
        cyclesList_->addItem(qtText(kestrova::cycleText(report_, cycle)));
    if (report_.moreCycles > 0)
        cyclesList_->addItem(qtText(kestrova::moreCyclesText(report_.moreCycles)));
    // Whether there are violations is judged from the listed cycles alone; with none, the label
    // says so and the list is hidden.
    const bool none = report_.cycles.empty();
    cyclesLabel_->setText(none ? QStringLiteral("Нарушения порядка: нет")
                               : QStringLiteral("Нарушения порядка:"));
    cyclesList_->setVisible(!none);
}

const kestrova::Judgement* ConsistencyWindow::currentJudgement() const {
    const int row = judgementsTable_->currentRow();
    // A row outside report_.judgements, including -1 for no current cell, gives nullptr.
    if (row < 0 || row >= static_cast<int>(report_.judgements.size())) return nullptr;
    return &report_.judgements[row];
}

void ConsistencyWindow::updateButtons() {
    const kestrova::Judgement* judgement = currentJudgement();
    // Replacement needs a suggestion for the judgement; going to a judgement needs only a
    // judgement.
    replaceButton_->setEnabled(judgement && !judgement->suggestion.empty());
    goToButton_->setEnabled(judgement != nullptr);
}

// The suggestion and its reciprocal go into the matrix as the picker writes them; the analysis
// is read again with the same judgement current.
void ConsistencyWindow::replaceJudgement() {
    const kestrova::Judgement* judgement = currentJudgement();
    if (!judgement || judgement->suggestion.empty()) return;
    // row, col and the suggestion are copied before the emit, because refresh replaces report_,
    // which holds the judgement.
    const int row = judgement->row;
    const int col = judgement->col;
    const std::string value = judgement->suggestion;
    // The mirror value comes from scaleReciprocal applied to the suggestion.
    emit replacementChosen(row, col, value, kestrova::scaleReciprocal(value));
    // The analysis runs again after the signal has been emitted, and the same matrix cell is kept
    // current.
    refresh(row, col);
    judgementsTable_->setFocus();
}

void ConsistencyWindow::goToJudgement() {
    const kestrova::Judgement* judgement = currentJudgement();
    if (!judgement) return;
    const int row = judgement->row;
    const int col = judgement->col;
    // accept comes before the emit, so the receiver gets the request with the dialog already
    // closed. row and col were copied first.
    accept();
    emit judgementRequested(row, col);
}

void ConsistencyWindow::keyPressEvent(QKeyEvent* event) {
    // Keys that closeLaterOnEscape does not take go on to the base handling.
    if (!closeLaterOnEscape(event)) KestrovaWindow::keyPressEvent(event);
}
