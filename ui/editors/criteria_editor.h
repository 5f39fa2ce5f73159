#pragma once
// The criteria editor. Its table shows the task's criteria table (row 0, the header, as the
// table's header) and writes every edit back into it; names and types reach the criterion
// records on Apply or when the values of the current row are opened, while deleting takes
// effect at once. The criterion in the current row is the one the value windows edit.

#include "model/editing/table_edit.h"
#include "ui/common/window_base.h"

namespace kestrova {
struct crit;
}
class QComboBox;
class QPushButton;
class QTableWidget;
class QTimer;

class CriteriaEditor : public KestrovaWindow {
    Q_OBJECT
  public:
    CriteriaEditor(Session& session, QWidget* parent);

    // Esc and the close box.
    void reject() override { closeWindow(); }

    // The criterion named in the current row, or nullptr.
    kestrova::crit* editedCriterion();

    // "&Применить": drops blank rows and carries every row into the records.
    void applyChanges();
    // "&Закрыть": offers to apply what changed, then drops what was never applied.
    void closeWindow();
    // "Вв&ести значения" and a double-click in the table: commits the current row and asks for
    // the value window of its criterion.
    void openValues();
    // "Добавить": a new empty row at the end, made current.
    void addCriterion();
    // "Удалить": the selected rows, their records and the rules on them, after a question.
    void deleteCriteria();
    // "Вычислить веса", "Веса": asks for the weights window and takes the weights it leaves.
    void computeWeights();
    // Shows the weights as the task's criteria table holds them now, while the weights window
    // is still open.
    void showWeights() { refreshTable(); }

  signals:
    // The value window of `criterion` (its type: Г, Ч or В) is to run now, after the editor
    // has committed the current row.
    void valuesRequested(kestrova::crit* criterion, char type);
    // The weights window is to run now; the editor shows the weights it leaves afterwards.
    void weightsRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildTable();
    void buildTypeBox();
    void buildButtons();
    void buildMenu();
    void storeTypedCell(int row, int column, const QString& text);
    // The type box follows the current cell: shown over a type cell, hidden elsewhere.
    void followCurrentCell(int widgetRow, int column);
    void updateTypeHint();
    void chooseType();
    void placeTypeBox();
    void checkChanges();
    void registerEdit(int row, int column);
    // Registers the current cell for the change check.
    void registerCurrentCell();
    // The criteria-table row (from 1) of the current cell.
    int currentRow() const;
    // Checks rows [first, last] and carries all their changes into the records at once; false
    // (after showing why and making the refused cell current) when a row is refused.
    bool commitRows(int first, int last);
    void updateValuesButton();
    void refreshTable();
    void makeCurrent(int row, int column);
    bool typeBoxKey(int key);
    bool tableKey(int key);

    QTableWidget* criteriaTable_ = nullptr;
    QComboBox* typeBox_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* valuesButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* weightsButton_ = nullptr;
    QTimer* changeTimer_ = nullptr;

    kestrova::EditBook book_{256, 3}; // rows 1..255, indexed by table row
    int editedColumn_ = 0;            // the cell whose change the timer checks
    int editedRow_ = 1;
};
