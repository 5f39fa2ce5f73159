#pragma once
// The pairwise comparison window. It shows the task's comparison matrix, whose cells above the
// diagonal the user fills from the preference scale standing beside the window, computes the
// criteria weights into the criteria table and reports the consistency ratio. The criteria editor
// sizes the matrix and opens the window with exec(); the window always closes from "&Закрыть".
// "&Согласованность" asks for the consistency window over a complete matrix.

#include "ui/common/companion_window.h"

#include <string>

class PreferencePicker;
class QPushButton;
class QTableWidget;
class QWidget;
namespace kestrova {
struct WeightsResult;
}

class WeightsWindow : public WindowWithCompanion {
    Q_OBJECT
  public:
    // Creates its preference picker as its companion.
    WeightsWindow(Session& session, QWidget* parent);
    PreferencePicker* picker() const { return picker_; }

    // The picker's choice: `cell` into the current cell and `mirror` into the cell across the
    // diagonal, only when the current cell lies above the diagonal. The matrix counts as changed.
    void writePreference(const std::string& cell, const std::string& mirror);

    // The matrix cell (row, col), from 1, becomes current, with the focus in the matrix.
    void showJudgement(int row, int col);
    // `cell` into the matrix cell (row, col) above the diagonal and `mirror` across it, as the
    // picker writes them; that cell becomes current.
    void replaceJudgement(int row, int col, const std::string& cell, const std::string& mirror);

    // Makes the window active again with the focus in the matrix (the picker returns it after
    // every choice).
    void focusMatrix();

    // "&Закрыть", Esc and the close box: asks "Вычислить веса?" after a change, then closes
    // the picker and the window in every case.
    void reject() override;

  signals:
    // "&Согласованность" on a complete matrix of three criteria or more.
    void consistencyRequested();
    // The weight column of the criteria table was written or emptied while the window stays
    // open.
    void weightsWritten();

  protected:
    void showEvent(QShowEvent* event) override;
    void placeCompanion() override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc closes as "&Закрыть" once the key's own handling has ended ("Вычислить веса?" may
    // follow).
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildMatrixTable();
    void buildButtonBar();
    // The matrix's current cell in matrix coordinates (row and column from 1); 0 when none.
    int currentMatrixRow() const;
    int currentMatrixColumn() const;
    bool currentCellAboveDiagonal() const;
    void fillMatrix();
    void paintCell(int row, int col);
    void layoutWindow();
    void fitColumns();
    void placePicker();
    void spreadButtons();
    void placeConsistencyButton();
    int narrowestButtonBar() const;
    void updatePickerTitles();
    // "&Вычислить веса"; from closing the window is not closed by the computation itself.
    void computeAndWriteWeights(bool fromClosing);
    // Tells why the weights cannot be computed, with the first empty cell current; false when
    // they can.
    bool reportFailure(const kestrova::WeightsResult& result);
    // "&Согласованность": two criteria are always consistent; an incomplete matrix is told as
    // "&Вычислить веса" tells it.
    void requestConsistency();
    // The consistency ratio's message, if any; false when the user refuses a too high ratio and
    // the weights are cleared again.
    bool acceptConsistency(const kestrova::WeightsResult& result);

    QTableWidget* matrixTable_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* computeButton_ = nullptr;
    QPushButton* consistencyButton_ = nullptr;
    PreferencePicker* picker_ = nullptr;
    bool matrixChanged_ = false;
};
