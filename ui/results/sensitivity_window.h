#pragma once
// The sensitivity window: how far each weight of the evaluation just made can move, all other
// weights kept, before the conclusion changes. On top the conclusion and, with the Pareto step
// on, the note that dominated alternatives take no part; the tab "Устойчивость" with the
// stability table (most sensitive first) and a sentence on its first row; the tab "График" with
// one parameter's chart, a trial weight (slider and spin box), the ranking at the trial weight
// and the list of segments. "Сохранить…" writes the table as text or CSV or the chart as PNG.
// The window reads a copy of the analysis and never changes the task.

#include "model/evaluation/sensitivity.h"
#include "ui/common/window_base.h"

#include <QIcon>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class SensitivityChart;

class SensitivityWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    SensitivityWindow(Session& session, QWidget* parent);

    // Analyses an evaluation of `task` in the mode its flags hold with the Pareto step on or
    // off, and fills the window. A task the evaluation refuses is told in a box over `parent`
    // and gives false (the window is then not to be shown).
    bool analyse(const kestrova::Task& task, bool paretoOn, QWidget* parent);
    // analyse, then shows the window modally.
    void openAnalysis(const kestrova::Task& task, bool paretoOn, QWidget* parent);

    const kestrova::SensitivityAnalysis& analysis() const { return analysis_; }
    // The parameter on the chart (an index into the analysis' parameters; -1: none).
    int chartParameter() const { return chartParameter_; }
    // Shows parameter `parameter` on the tab "График".
    void showChart(int parameter);
    void setTrialWeight(long long weight);
    // "Сохранить…": the table as text or CSV, or the chart as PNG, as the file type says.
    void save();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* buildStabilityTab();
    QWidget* buildChartTab();
    QWidget* buildButtons();
    void fillStabilityTable();
    void fillChart();
    void fillRanking();
    void showTableRowChart(int row);
    QString participantsText(const std::vector<int>& participants) const;
    QString tableText() const;
    QString tableCsv() const;
    bool writeFile(const QString& path, const QByteArray& bytes);

    kestrova::SensitivityAnalysis analysis_;
    std::vector<kestrova::StabilityRow> stability_;
    std::vector<int> placeNow_;   // each participant's place at the current weights (from 1)
    std::vector<QIcon> swatches_; // each participant's colour on the chart
    int chartParameter_ = -1;
    long long trialWeight_ = 0;
    QLabel* conclusionLabel_ = nullptr;
    QLabel* paretoNoteLabel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* stabilityTable_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    QComboBox* parameterChooser_ = nullptr;
    SensitivityChart* chart_ = nullptr;
    QCheckBox* infeasibleShown_ = nullptr;
    QSlider* trialSlider_ = nullptr;
    QSpinBox* trialSpin_ = nullptr;
    QTableWidget* rankingTable_ = nullptr;
    QListWidget* segmentsList_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QString savedFileType_;
};
