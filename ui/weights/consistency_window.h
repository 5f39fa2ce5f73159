#pragma once
// The consistency window: which judgements of the pairwise comparison matrix drive the
// consistency ratio up and what to write instead. It reads the task's matrix when it opens and
// after every replacement; it changes nothing itself: a replacement and a jump to a judgement
// are told to the comparison window through signals. Opened modally over the comparison
// window, whose matrix is complete with at least three criteria.

#include "ui/common/window_base.h"

#include "model/evaluation/consistency.h"

#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class ConsistencyWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    ConsistencyWindow(Session& session, QWidget* parent);

    // Analyses the task's matrix and runs the window modally.
    void openAnalysis();

  signals:
    // "&Заменить": `value` goes into the matrix cell (row, col) above the diagonal and `mirror`
    // into the cell across it, as the preference picker writes them (matrix rows from 1).
    void replacementChosen(int row, int col, const std::string& value, const std::string& mirror);
    // "&Перейти к оценке": the matrix cell (row, col) becomes current; the window has closed.
    void judgementRequested(int row, int col);

  protected:
    // Esc closes as "&Закрыть" once the key's own handling has ended.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    // Reads the matrix again and shows the report, keeping the judgement (row, col) current
    // when it is given.
    void refresh(int keepRow = 0, int keepCol = 0);
    void fillJudgements();
    void fillCycles();
    // The judgement of the table's current row; nullptr when none.
    const kestrova::Judgement* currentJudgement() const;
    void updateButtons();
    void replaceJudgement();
    void goToJudgement();

    kestrova::ConsistencyReport report_;
    QLabel* ratioLabel_ = nullptr;
    QTableWidget* judgementsTable_ = nullptr;
    QLabel* noSingleFixLabel_ = nullptr;
    QLabel* cyclesLabel_ = nullptr;
    QListWidget* cyclesList_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
    QPushButton* goToButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
