#pragma once
// ResultsWindow: the results window: the ranking of the last evaluation with bars against the
// attainable maximum, a strip that keeps one fixed row in sight while scrolling, and the way
// to the detailed evaluation. The evaluation command fills it and shows it modally; closing it
// makes the report available.

#include "model/evaluation.h"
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
    int fixedRow() const { return fixed_; }

    void Lock1Click(); // fix the selected row in the strip, or release the fixed one
    void N2Click();    // the detailed evaluation of the selected row
    void BitBtn1Click();

  public slots:
    void reject() override; // Esc and the close box close like BitBtn1

  signals:
    // The detailed evaluation of the selected row (there is one) is to be shown now.
    void detailsRequested();
    // The window closes: the report of this evaluation can be built.
    void reportAvailable();

  private:
    QWidget* buildHeader();
    QWidget* buildFixedStrip();
    QWidget* buildBottomStrip();
    void buildPopupMenu();
    void release();
    void fix(int n);
    void setFixCaption(const QString& caption);

    kestrova::ResultsView view_;
    int fixed_ = 0;
    ResultsRows* rows_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QLabel* fixedName_ = nullptr;      // Label4
    Gauge* fixedGauge_ = nullptr;      // Gauge1
    QLabel* fixedTotal_ = nullptr;     // Panel5
    QLabel* bottom_ = nullptr;         // Panel2, its caption the maximum text
    QPushButton* close_ = nullptr;     // BitBtn1
    QPushButton* fixButton_ = nullptr; // BitBtn2
    QMenu* popup_ = nullptr;           // PopupMenu1
    QAction* lock_ = nullptr;          // Lock1
};
