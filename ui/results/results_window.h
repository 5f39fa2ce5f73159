#pragma once
// The results window: the ranking of the last evaluation with bars against the
// attainable maximum, a strip that keeps one fixed row in sight while scrolling, and the way
// to the detailed evaluation. The evaluation command fills it and shows it modally; closing it
// makes the report available.

#include "model/evaluation/evaluation.h"
#include "ui/common/window_base.h"

class Gauge;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class ResultsRows;

class ResultsWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    ResultsWindow(Session& session, QWidget* parent);

    // Removes the previous evaluation's rows, clears the selection, releases a fixed row, then
    // adds the rows of `view`, takes its caption and maximum text and scrolls to the top.
    void fill(const kestrova::ResultsView& view);

    // Shows the window modally until it is closed. Hiding it while the detailed window stands
    // in its place does not end the showing.
    void runModal();

    const kestrova::ResultsView& view() const { return view_; }
    int selectedRow() const; // 0 when none
    int fixedRow() const { return fixedRow_; }

    // Fixes the selected row in the strip, or releases the fixed one.
    void toggleFixedRow();
    // Asks for the detailed evaluation of the selected row (without one, says it is needed).
    void requestDetails();

  public slots:
    void reject() override; // "&Закрыть", Esc and the close box

  signals:
    // The detailed evaluation of the selected row (there is one) is to be shown now.
    void detailsRequested();
    // The sensitivity analysis of this evaluation is asked for.
    void sensitivityRequested();
    // The window closes: the report of this evaluation can be built.
    void reportAvailable();

  private:
    QWidget* buildHeader();
    QWidget* buildFixedStrip();
    QWidget* buildBottomStrip();
    void buildRowMenu();
    void releaseFixedRow();
    void fixRow(int n);
    void setFixCaption(const QString& caption);

    kestrova::ResultsView view_;
    int fixedRow_ = 0;
    ResultsRows* rows_ = nullptr;
    QScrollArea* rowsArea_ = nullptr;
    QLabel* fixedName_ = nullptr;
    Gauge* fixedGauge_ = nullptr;
    QLabel* fixedTotal_ = nullptr;
    QLabel* bottomStrip_ = nullptr; // its caption the maximum text
    QPushButton* closeButton_ = nullptr;
    QPushButton* fixButton_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    QAction* fixAction_ = nullptr;
};
