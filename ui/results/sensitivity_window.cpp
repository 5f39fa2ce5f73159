/*
 * Runs the sensitivity analysis of a task and shows it modally in two tabs. The first tab holds a
 * sortable stability table with one row per parameter; the second holds one parameter's chart, a
 * trial weight and the ranking and weight segments at that weight. openAnalysis calls analyse,
 * which fills everything from analysis_ and stability_, and then shows the window with exec. The
 * chart tab shares chartParameter_ and trialWeight_. showChart must set chartParameter_ before
 * fillChart, and fillChart sets the slider and spin ranges before calling setTrialWeight, which
 * does nothing while chartParameter_ is negative. placeNow_ and swatches_ are built once per
 * analysis, and save writes the table as text or CSV, or the chart as a picture.
 */
#include "ui/results/sensitivity_window.h"

#include "storage/csv_table.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/readable_text.h"
#include "ui/common/window_frame.h"
#include "ui/results/sensitivity_chart.h"
#include "ui/session/session.h"
#include "ui/session/task_files.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using kestrova::SensitivityAnalysis;
using kestrova::StabilityRow;

namespace {
// save picks the output format by comparing the chosen file type with these exact strings, so each
// one is both a label and a key.
const QString textFilter = QStringLiteral("Текст (*.txt)");
const QString csvFilter = QStringLiteral("Таблица CSV (*.csv)");
const QString pngFilter = QStringLiteral("Рисунок PNG (*.png)");
// Shown in a cell that has no value; the CSV export writes an empty field there instead.
const QString noneText = QStringLiteral("—");

// Column indices of the stability table; ColumnCount sizes the table and bounds the loops in
// tableText.
enum StabilityColumn {
    ParameterColumn,
    WeightColumn,
    RangeColumn,
    MarginColumn,
    BelowColumn,
    AboveColumn,
    ColumnCount
};

// A table cell sorted by a number of its own (the margin, the weight), not by its text; equal
// numbers keep the table's order.
class SortedItem : public QTableWidgetItem {
  public:
    SortedItem(const QString& text, double key, int order)
        : QTableWidgetItem(text), key_(key), order_(order) {}
    // Compares by the item's own key and, on equal keys, by the row's place in the analysis, so
    // equal margins or weights keep the analysis order. Against a plain item, such as the cells of
    // the two side columns, it falls back to comparing text.
    bool operator<(const QTableWidgetItem& other) const override {
        const auto* sorted = dynamic_cast<const SortedItem*>(&other);
        if (sorted == nullptr) return QTableWidgetItem::operator<(other);
        if (key_ != sorted->key_) return key_ < sorted->key_;
        return order_ < sorted->order_;
    }

  private:
    double key_;
    int order_;
};

// Label and name joined by a space. The chooser gets one entry per parameter in the analysis
// order, so a chooser index is also a parameter index.
QString parameterText(const kestrova::SensitivityParameter& parameter) {
    return qtText(parameter.label()) + QLatin1Char(' ') + qtText(parameter.name);
}

// A square of the colour of the participant's line on the chart.
QIcon swatch(int participant, bool feasible) {
    QPixmap square(10, 10);
    square.fill(SensitivityChart::lineColour(participant, feasible));
    return QIcon(square);
}

// The parameter item of a table row keeps the row's place in the stability table.
constexpr int StabilityRowRole = Qt::UserRole + 1;

// A single weight when both ends are equal, otherwise the two ends joined by a dash: (5, 5) gives
// 5, (3, 8) gives 3–8.
QString rangeText(long long lo, long long hi) {
    return lo == hi ? QString::number(lo) : QStringLiteral("%1–%2").arg(lo).arg(hi);
}
} // namespace

SensitivityWindow::SensitivityWindow(Session& session, QWidget* parent)
    : KestrovaWindow(session, parent) {
    setObjectName(QStringLiteral("SensitivityWindow"));
    setWindowTitle(QStringLiteral("Анализ чувствительности"));
    setSizeGripEnabled(true);

    conclusionLabel_ = new QLabel(this);
    conclusionLabel_->setObjectName(QStringLiteral("SensitivityConclusion"));
    conclusionLabel_->setFont(sizedFont(font(), font().pointSize() + 1, true));
    conclusionLabel_->setWordWrap(true);
    conclusionLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    paretoNoteLabel_ = new QLabel(this);
    paretoNoteLabel_->setObjectName(QStringLiteral("SensitivityParetoNote"));
    paretoNoteLabel_->setWordWrap(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SensitivityTabs"));
    // The stability tab is index 0 and the chart tab index 1; analyse, showTableRowChart and save
    // refer to them by these numbers.
    tabs_->addTab(buildStabilityTab(), QStringLiteral("&Устойчивость"));
    tabs_->addTab(buildChartTab(), QStringLiteral("&График"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conclusionLabel_);
    layout->addWidget(paretoNoteLabel_);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildButtons());
    resize(960, 660);
}

QWidget* SensitivityWindow::buildStabilityTab() {
    auto* page = new QWidget;
    stabilityTable_ = new QTableWidget(0, ColumnCount, page);
    stabilityTable_->setObjectName(QStringLiteral("SensitivityTable"));
    stabilityTable_->setHorizontalHeaderLabels(
        {QStringLiteral("Параметр"), QStringLiteral("Вес"),
         QStringLiteral("Без изменений при весе"), QStringLiteral("Запас"),
         QStringLiteral("Если меньше"), QStringLiteral("Если больше")});
    stabilityTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stabilityTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    stabilityTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    stabilityTable_->verticalHeader()->hide();
    // The columns fit the table, never wider: the two sides share what the short columns
    // leave, and a long list of alternatives wraps onto further lines of its row.
    stabilityTable_->verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 8);
    stabilityTable_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QHeaderView* columns = stabilityTable_->horizontalHeader();
    for (int c : {WeightColumn, RangeColumn, MarginColumn})
        columns->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    for (int c : {BelowColumn, AboveColumn})
        columns->setSectionResizeMode(c, QHeaderView::Stretch);
    stabilityTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stabilityTable_->setWordWrap(true);
    // `row` is the row as displayed, possibly after sorting; showTableRowChart reads the parameter
    // from the row's own item, so sorting does not pick the wrong chart.
    connect(stabilityTable_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { showTableRowChart(row); });
    summaryLabel_ = new QLabel(page);
    summaryLabel_->setObjectName(QStringLiteral("SensitivitySummary"));
    summaryLabel_->setWordWrap(true);
    summaryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(stabilityTable_, 1);
    layout->addWidget(summaryLabel_);
    return page;
}

QWidget* SensitivityWindow::buildChartTab() {
    auto* page = new QWidget;
    parameterChooser_ = new QComboBox(page);
    parameterChooser_->setObjectName(QStringLiteral("SensitivityParameter"));
    parameterChooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    parameterChooser_->setMinimumContentsLength(24);
    auto* chooserLabel = new QLabel(QStringLiteral("&Параметр:"), page);
    chooserLabel->setBuddy(parameterChooser_);
    infeasibleShown_ = new QCheckBox(QStringLiteral("Показывать &недопустимые"), page);
    infeasibleShown_->setObjectName(QStringLiteral("SensitivityShowInfeasible"));
    infeasibleShown_->setChecked(true);
    auto* top = new QHBoxLayout;
    top->addWidget(chooserLabel);
    top->addWidget(parameterChooser_, 1);
    top->addWidget(infeasibleShown_);

    chart_ = new SensitivityChart(page);
    chart_->setObjectName(QStringLiteral("SensitivityChart"));

    trialSlider_ = new QSlider(Qt::Horizontal, page);
    trialSlider_->setObjectName(QStringLiteral("SensitivityTrialSlider"));
    // Page Up and Page Down move the trial weight ten weights at a time.
    trialSlider_->setPageStep(10);
    trialSpin_ = new QSpinBox(page);
    trialSpin_->setObjectName(QStringLiteral("SensitivityTrialWeight"));
    auto* trialLabel = new QLabel(QStringLiteral("Пробный &вес:"), page);
    trialLabel->setBuddy(trialSpin_);
    auto* trial = new QHBoxLayout;
    trial->addWidget(trialLabel);
    trial->addWidget(trialSlider_, 1);
    trial->addWidget(trialSpin_);

    auto* chartSide = new QWidget(page);
    auto* chartColumn = new QVBoxLayout(chartSide);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    chartColumn->addWidget(chart_, 1);
    chartColumn->addLayout(trial);

    rankingTable_ = new QTableWidget(0, 4, page);
    rankingTable_->setObjectName(QStringLiteral("SensitivityRanking"));
    rankingTable_->setHorizontalHeaderLabels({QStringLiteral("Место"),
                                              QStringLiteral("Альтернатива"),
                                              QStringLiteral("Оценка"), QString()});
    rankingTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rankingTable_->setSelectionMode(QAbstractItemView::NoSelection);
    rankingTable_->verticalHeader()->hide();
    rankingTable_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    rankingTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The moves column is as wide as the widest move from the start: it is empty until the
    // trial weight moves a row, and a move must never show elided.
    rankingTable_->horizontalHeader()->resizeSection(
        3, fontMetrics().horizontalAdvance(QStringLiteral("▼ 255")) +
               2 * fontMetrics().averageCharWidth());
    rankingTable_->setWordWrap(false);
    // The list gets one entry per weight segment of the charted parameter, refilled by fillChart.
    segmentsList_ = new QListWidget(page);
    segmentsList_->setObjectName(QStringLiteral("SensitivitySegments"));
    // A segment where alternatives tie names them all: its line wraps within the list.
    segmentsList_->setWordWrap(true);
    segmentsList_->setResizeMode(QListView::Adjust);
    segmentsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rankingLabel = new QLabel(QStringLiteral("&Места при пробном весе:"), page);
    rankingLabel->setBuddy(rankingTable_);
    auto* segmentsLabel = new QLabel(QStringLiteral("&Отрезки весов:"), page);
    segmentsLabel->setBuddy(segmentsList_);
    auto* listsSide = new QWidget(page);
    auto* listsColumn = new QVBoxLayout(listsSide);
    listsColumn->setContentsMargins(0, 0, 0, 0);
    listsColumn->addWidget(rankingLabel);
    listsColumn->addWidget(rankingTable_, 3);
    listsColumn->addWidget(segmentsLabel);
    listsColumn->addWidget(segmentsList_, 2);

    auto* splitter = new QSplitter(Qt::Horizontal, page);
    splitter->addWidget(chartSide);
    splitter->addWidget(listsSide);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({560, 360});

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    // Reacts only to a choice that differs from the charted parameter. Programmatic changes in
    // analyse and showChart are made with signals blocked.
    connect(parameterChooser_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index != chartParameter_) showChart(index);
    });
    connect(infeasibleShown_, &QCheckBox::toggled, chart_, &SensitivityChart::setInfeasibleShown);
    // The slider, the spin box and a click on the chart all end in setTrialWeight, which sets the
    // other two with signals blocked, so moving one control cannot loop back.
    connect(trialSlider_, &QSlider::valueChanged, this,
            [this](int value) { setTrialWeight(value); });
    connect(trialSpin_, &QSpinBox::valueChanged, this,
            [this](int value) { setTrialWeight(value); });
    connect(chart_, &SensitivityChart::weightPicked, this, &SensitivityWindow::setTrialWeight);
    setTabOrder(parameterChooser_, infeasibleShown_);
    setTabOrder(infeasibleShown_, trialSlider_);
    setTabOrder(trialSlider_, trialSpin_);
    setTabOrder(trialSpin_, rankingTable_);
    setTabOrder(rankingTable_, segmentsList_);
    return page;
}

QWidget* SensitivityWindow::buildButtons() {
    auto* strip = new QWidget(this);
    saveButton_ = new QPushButton(QStringLiteral("&Сохранить…"), strip);
    saveButton_->setObjectName(QStringLiteral("SensitivitySave"));
    // Neither button becomes the default when it takes focus.
    saveButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(QStringLiteral("&Закрыть"), strip);
    closeButton_->setObjectName(QStringLiteral("SensitivityClose"));
    closeButton_->setAutoDefault(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(saveButton_);
    row->addWidget(closeButton_);
    connect(saveButton_, &QPushButton::clicked, this, &SensitivityWindow::save);
    connect(closeButton_, &QPushButton::clicked, this, &SensitivityWindow::reject);
    return strip;
}

// Returns false, after telling the user, when the analysis fails. An Incomplete status is reported
// as information and any other failure as an error; the window is then not shown.
bool SensitivityWindow::analyse(const kestrova::Task& task, bool paretoOn, QWidget* parent) {
    const kestrova::Status status = SensitivityAnalysis::analyse(task, paretoOn, analysis_);
    if (!status.ok()) {
        if (status.kind == kestrova::StatusKind::Incomplete)
            dialogs().information(parent, messageText(status.message));
        else
            dialogs().error(parent, messageText(status.message));
        return false;
    }
    setWindowTitle(qtText(analysis_.caption()));
    // Three texts for the top label: the notice and its reason when there are no parameters, only
    // the notice for any other outcome that is not Ready, or the conclusion itself.
    const bool ready = analysis_.outcome() == SensitivityAnalysis::Outcome::Ready;
    if (analysis_.outcome() == SensitivityAnalysis::Outcome::NoParameters)
        conclusionLabel_->setText(qtText(analysis_.notice()) + QLatin1Char('\n') +
                                  qtText(analysis_.reason()));
    else if (!ready)
        conclusionLabel_->setText(qtText(analysis_.notice()));
    else
        conclusionLabel_->setText(qtText(analysis_.conclusionText(analysis_.conclusion())));
    paretoNoteLabel_->setText(qtText(SensitivityAnalysis::paretoNote()));
    paretoNoteLabel_->setVisible(analysis_.paretoOn());

    // The baseline places. placeNow_ is indexed by participant and holds a 1-based place, with 0
    // for a participant missing from this ranking; fillRanking compares every trial place with it.
    const std::vector<kestrova::RankedTotal> now = analysis_.ranking(-1, 0);
    placeNow_.assign(analysis_.participants().size(), 0);
    swatches_.clear();
    for (std::size_t i = 0; i < analysis_.participants().size(); ++i)
        swatches_.push_back(swatch(static_cast<int>(i), analysis_.participants()[i].feasible));
    // Emptied so the next fillRanking sees a new row count and fits its number columns again.
    rankingTable_->setRowCount(0);
    for (std::size_t i = 0; i < now.size(); ++i)
        placeNow_[static_cast<std::size_t>(now[i].participant)] = static_cast<int>(i) + 1;
    stability_ = analysis_.stabilityTable();
    fillStabilityTable();
    // Signals are blocked while the chooser is refilled, so its handler never charts a parameter
    // of a half-filled list. chartParameter_ is then reset so that showChart below fills the chart
    // again even for the same index.
    parameterChooser_->blockSignals(true);
    parameterChooser_->clear();
    for (const kestrova::SensitivityParameter& parameter : analysis_.parameters())
        parameterChooser_->addItem(parameterText(parameter));
    parameterChooser_->blockSignals(false);
    chartParameter_ = -1;
    const bool hasParameters = !analysis_.parameters().empty();
    // Without parameters the chart tab and saving are disabled.
    tabs_->setTabEnabled(1, hasParameters);
    saveButton_->setEnabled(hasParameters);
    // Opens the chart on the parameter of the stability table's first row, or on parameter 0 when
    // the table is empty.
    if (hasParameters) showChart(stability_.empty() ? 0 : stability_.front().parameter);
    tabs_->setCurrentIndex(0);
    stabilityTable_->setFocus();
    return true;
}

// Modal: returns only after the window closes. A failed analysis returns at once, after the
// message shown by analyse.
void SensitivityWindow::openAnalysis(const kestrova::Task& task, bool paretoOn, QWidget* parent) {
    if (!analyse(task, paretoOn, parent)) return;
    centreOnScreen(this);
    exec();
}

QString SensitivityWindow::participantsText(const std::vector<int>& participants) const {
    // An empty list shows a fixed text instead of an empty cell.
    if (participants.empty()) return QStringLiteral("нет допустимых");
    return qtText(analysis_.alternativesText(participants));
}

void SensitivityWindow::fillStabilityTable() {
    // Sorting is off while the items are set, since a sorting table would move rows while they are
    // still being filled.
    stabilityTable_->setSortingEnabled(false);
    stabilityTable_->clearContents();
    stabilityTable_->setRowCount(static_cast<int>(stability_.size()));
    // Rows without a margin get the largest key, so they come last in an ascending sort.
    const double noMargin = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < stability_.size(); ++i) {
        const StabilityRow& row = stability_[i];
        const kestrova::SensitivityParameter& parameter =
            analysis_.parameters()[static_cast<std::size_t>(row.parameter)];
        const int order = static_cast<int>(i);
        const int r = static_cast<int>(i);
        // The name's key is the row's own order, so sorting by this column returns to the analysis
        // order instead of sorting alphabetically. UserRole carries the parameter index and
        // StabilityRowRole the index in stability_; sorting moves rows, and both are needed to
        // find the row's data again.
        auto* name = new SortedItem(parameterText(parameter), order, order);
        name->setData(Qt::UserRole, row.parameter);
        name->setData(StabilityRowRole, order);
        name->setToolTip(name->text());
        stabilityTable_->setItem(r, ParameterColumn, name);
        stabilityTable_->setItem(r, WeightColumn,
                                 new SortedItem(QString::number(parameter.weight),
                                                static_cast<double>(parameter.weight), order));
        // Sorted by the width of the stable range, hi - lo, not by its text.
        stabilityTable_->setItem(
            r, RangeColumn,
            new SortedItem(rangeText(row.lo, row.hi), static_cast<double>(row.hi - row.lo), order));
        stabilityTable_->setItem(
            r, MarginColumn,
            new SortedItem(row.margin ? QString::number(*row.margin) : noneText,
                           row.margin ? static_cast<double>(*row.margin) : noMargin, order));
        const auto sideItem = [&](const std::optional<std::vector<int>>& side) {
            auto* item = new QTableWidgetItem(side ? participantsText(*side) : noneText);
            item->setToolTip(item->text());
            return item;
        };
        stabilityTable_->setItem(r, BelowColumn, sideItem(row.below));
        stabilityTable_->setItem(r, AboveColumn, sideItem(row.above));
    }
    // Most sensitive first, as the analysis orders the rows; a click on a header sorts again.
    stabilityTable_->horizontalHeader()->setSortIndicator(MarginColumn, Qt::AscendingOrder);
    stabilityTable_->setSortingEnabled(true);
    // Fitted to its contents but never wider than 260 pixels; the full name stays in the tooltip.
    stabilityTable_->resizeColumnToContents(ParameterColumn);
    stabilityTable_->setColumnWidth(ParameterColumn,
                                    std::min(stabilityTable_->columnWidth(ParameterColumn), 260));
    if (!stability_.empty()) stabilityTable_->selectRow(0);
    summaryLabel_->setText(qtText(analysis_.summary(stability_)));
}

void SensitivityWindow::showTableRowChart(int row) {
    // No item is there when the row is empty, for example for a double click after the table was
    // cleared.
    const QTableWidgetItem* item = stabilityTable_->item(row, ParameterColumn);
    if (item == nullptr) return;
    showChart(item->data(Qt::UserRole).toInt());
    tabs_->setCurrentIndex(1);
    trialSlider_->setFocus();
}

void SensitivityWindow::showChart(int parameter) {
    // Out-of-range indices are ignored, including the -1 a cleared chooser would give.
    if (parameter < 0 || parameter >= static_cast<int>(analysis_.parameters().size())) return;
    chartParameter_ = parameter;
    parameterChooser_->blockSignals(true);
    parameterChooser_->setCurrentIndex(parameter);
    parameterChooser_->blockSignals(false);
    fillChart();
}

void SensitivityWindow::fillChart() {
    const kestrova::SensitivityParameter& parameter =
        analysis_.parameters()[static_cast<std::size_t>(chartParameter_)];
    const std::vector<kestrova::SensitivitySegment> segments = analysis_.segments(chartParameter_);
    const std::vector<kestrova::TotalLine> totals = analysis_.lines(chartParameter_);
    const auto& participants = analysis_.participants();
    // Assumes analysis_.lines gives one total line per participant, in participant order.
    std::vector<SensitivityChart::Line> lines(participants.size());
    for (std::size_t i = 0; i < participants.size(); ++i) {
        lines[i].name = qtText(participants[i].name);
        lines[i].intercept = totals[i].intercept;
        lines[i].slope = totals[i].slope;
        lines[i].feasible = participants[i].feasible;
    }
    std::vector<SensitivityChart::Change> changes;
    segmentsList_->clear();
    // Each segment adds its whole-weight stretch to every participant in its conclusion, and one
    // entry to the list. Only a segment starting above the range's low end marks a change.
    // Example: segments 0–30 and 31–100 over 0..100 give one change at 31, drawn at 30.5.
    for (const kestrova::SensitivitySegment& segment : segments) {
        for (const int p : segment.conclusion)
            lines[static_cast<std::size_t>(p)].concluding.emplace_back(segment.lo, segment.hi);
        const QString who = participantsText(segment.conclusion);
        segmentsList_->addItem(
            QStringLiteral("%1: %2").arg(rangeText(segment.lo, segment.hi), who));
        if (segment.lo > parameter.low)
            changes.push_back(
                {segment.lo, QStringLiteral("С веса %1: %2").arg(segment.lo).arg(who)});
    }
    chart_->setChart(parameter.low, parameter.high, parameter.weight, std::move(lines),
                     std::move(changes));
    trialSlider_->blockSignals(true);
    // Ranges are set with signals blocked, because narrowing a range can move a control's value
    // and would otherwise call setTrialWeight too early.
    trialSlider_->setRange(static_cast<int>(parameter.low), static_cast<int>(parameter.high));
    trialSlider_->blockSignals(false);
    trialSpin_->blockSignals(true);
    trialSpin_->setRange(static_cast<int>(parameter.low), static_cast<int>(parameter.high));
    trialSpin_->blockSignals(false);
    // Reset so the equality guard in setTrialWeight cannot skip the refresh when the new
    // parameter's weight equals the previous trial weight.
    trialWeight_ = -1;
    setTrialWeight(parameter.weight);
}

void SensitivityWindow::setTrialWeight(long long weight) {
    // Nothing is done before a parameter is charted or when the weight is already the trial
    // weight. The weight is then clamped to the parameter's range: 150 in 0..100 becomes 100.
    if (chartParameter_ < 0 || weight == trialWeight_) return;
    const kestrova::SensitivityParameter& parameter =
        analysis_.parameters()[static_cast<std::size_t>(chartParameter_)];
    trialWeight_ = std::clamp(weight, parameter.low, parameter.high);
    trialSlider_->blockSignals(true);
    trialSlider_->setValue(static_cast<int>(trialWeight_));
    trialSlider_->blockSignals(false);
    trialSpin_->blockSignals(true);
    trialSpin_->setValue(static_cast<int>(trialWeight_));
    trialSpin_->blockSignals(false);
    chart_->setTrialWeight(trialWeight_);
    fillRanking();
}

void SensitivityWindow::fillRanking() {
    // A slider step: the exact ranking at the trial weight into the cells already there.
    const std::vector<kestrova::RankedTotal> trial =
        analysis_.ranking(chartParameter_, trialWeight_);
    // Existing items are reused and only missing ones are created. The place and total columns are
    // fitted only when the row count changes, which analyse forces by emptying the table.
    const bool resized = rankingTable_->rowCount() != static_cast<int>(trial.size());
    rankingTable_->setRowCount(static_cast<int>(trial.size()));
    const QColor normal = rankingTable_->palette().color(QPalette::Text);
    const QColor base = rankingTable_->palette().color(QPalette::Base);
    const QColor up = readableOn(QColor(0, 140, 0), base);
    const QColor down = readableOn(QColor(200, 0, 0), base);
    for (std::size_t i = 0; i < trial.size(); ++i) {
        const kestrova::RankedTotal& ranked = trial[i];
        const auto participant = static_cast<std::size_t>(ranked.participant);
        const int place = static_cast<int>(i) + 1;
        const int before = placeNow_[participant];
        // The move compares the trial place with the baseline place. Baseline 3 and trial place 1
        // gives ▲ 2; baseline 1 and trial place 4 gives ▼ 3; an unchanged place leaves the cell
        // empty.
        const QString arrow = place < before   ? QStringLiteral("▲ %1").arg(before - place)
                              : place > before ? QStringLiteral("▼ %1").arg(place - before)
                                               : QString();
        const QString cells[] = {QString::number(place),
                                 qtText(analysis_.participants()[participant].name),
                                 SensitivityChart::totalText(ranked.total), arrow};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = rankingTable_->item(static_cast<int>(i), c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                if (c != 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                rankingTable_->setItem(static_cast<int>(i), c, item);
            }
            item->setText(cells[c]);
            // The move is green when the place rose and red otherwise; the red does not show when
            // the cell is empty. The other cells are red for an infeasible alternative and in the
            // normal text colour for the rest. Both colours are adjusted by readableOn to stay
            // readable on the table's base colour.
            item->setForeground(c == 3            ? (place < before ? up : down)
                                : ranked.feasible ? normal
                                                  : down);
        }
        QTableWidgetItem* name = rankingTable_->item(static_cast<int>(i), 1);
        name->setIcon(swatches_[participant]);
        name->setToolTip(ranked.feasible ? QString() : QStringLiteral("Нарушает ограничения"));
    }
    if (resized)
        for (int c : {0, 2})
            rankingTable_->resizeColumnToContents(c);
}

// Plain text of the stability tab: title, conclusion, the Pareto note when it applies, a
// tab-separated header, the rows in the order currently displayed, and the summary. Lines are
// joined with CR LF.
QString SensitivityWindow::tableText() const {
    QStringList lines{windowTitle(), conclusionLabel_->text()};
    if (analysis_.paretoOn()) lines.append(paretoNoteLabel_->text());
    lines.append(QString());
    QStringList header;
    for (int c = 0; c < ColumnCount; ++c)
        header.append(stabilityTable_->horizontalHeaderItem(c)->text());
    lines.append(header.join(QLatin1Char('\t')));
    for (int r = 0; r < stabilityTable_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells.append(stabilityTable_->item(r, c)->text());
        lines.append(cells.join(QLatin1Char('\t')));
    }
    lines.append(QString());
    lines.append(summaryLabel_->text());
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Rows follow the display order, like the text export.
QString SensitivityWindow::tableCsv() const {
    // The program's export dialect: ";" between fields, quoted when needed, CR LF. A range is
    // two numbers, from and to; what the table shows as "—" is an empty cell.
    const auto cell = [](const QString& text) {
        return qtText(kestrova::csvCell(coreTextChecked(text)));
    };
    const auto number = [](long long value) { return QString::number(value); };
    const auto side = [this, &cell](const std::optional<std::vector<int>>& alternatives) {
        return alternatives ? cell(participantsText(*alternatives)) : QString();
    };
    QStringList lines;
    lines.append(QStringList{cell(stabilityTable_->horizontalHeaderItem(ParameterColumn)->text()),
                             cell(stabilityTable_->horizontalHeaderItem(WeightColumn)->text()),
                             QStringLiteral("Без изменений при весе от"), QStringLiteral("до"),
                             cell(stabilityTable_->horizontalHeaderItem(MarginColumn)->text()),
                             cell(stabilityTable_->horizontalHeaderItem(BelowColumn)->text()),
                             cell(stabilityTable_->horizontalHeaderItem(AboveColumn)->text())}
                     .join(QLatin1Char(';')));
    for (int r = 0; r < stabilityTable_->rowCount(); ++r) {
        const QTableWidgetItem* name = stabilityTable_->item(r, ParameterColumn);
        const StabilityRow& row =
            stability_[static_cast<std::size_t>(name->data(StabilityRowRole).toInt())];
        const kestrova::SensitivityParameter& parameter =
            analysis_.parameters()[static_cast<std::size_t>(row.parameter)];
        lines.append(QStringList{cell(name->text()), number(parameter.weight), number(row.lo),
                                 number(row.hi), row.margin ? number(*row.margin) : QString(),
                                 side(row.below), side(row.above)}
                         .join(QLatin1Char(';')));
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool SensitivityWindow::writeFile(const QString& path, const QByteArray& bytes) {
    // The bytes are handed over as a view without copying; save does not use the returned result.
    return writeOutputFileOrSay(session_, this, path,
                                std::string_view(bytes.constData(), bytes.size()));
}

// Offers text, CSV and PNG; the type chosen in the dialog decides the format, whatever the file's
// extension.
void SensitivityWindow::save() {
    SaveFileRequest request;
    request.caption = QStringLiteral("Выберите имя файла");
    request.fileTypes = QStringList{textFilter, csvFilter, pngFilter};
    // The chart's tab offers the picture first, the table's the type saved last.
    request.fileType = tabs_->currentIndex() == 1                                ? pngFilter
                       : savedFileType_.isEmpty() || savedFileType_ == pngFilter ? textFilter
                                                                                 : savedFileType_;
    const QString path = dialogs().saveFile(this, request);
    if (path.isEmpty()) return;
    // The dialog leaves the chosen type in the request, and the next save starts from it.
    savedFileType_ = request.fileType;
    if (request.fileType == pngFilter) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The chart is rendered at its current on-screen size into memory as PNG and written in
        // one piece.
        chart_->grab().save(&buffer, "PNG");
        writeFile(path, bytes);
    } else if (request.fileType == csvFilter) {
        // UTF-8 text with three fixed bytes written before it.
        writeFile(path, QByteArray("\xEF\xBB\xBF") + tableCsv().toUtf8());
    } else {
        // Text exports are Windows-1251 with CR LF, as the report's text.
        const std::string text = coreTextChecked(tableText());
        writeFile(path, QByteArray::fromStdString(text));
    }
}

void SensitivityWindow::keyPressEvent(QKeyEvent* event) {
    // closeLaterOnEscape takes Escape when it reports it handled the key; every other key goes to
    // the base class.
    if (closeLaterOnEscape(event)) return;
    KestrovaWindow::keyPressEvent(event);
}
