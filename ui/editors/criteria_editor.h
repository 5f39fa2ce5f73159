#pragma once
// CriteriaEditor: the criteria editor. Its table widget shows the task's criteria table (row 0, the
// header, as the widget's header) and writes every edit back into it; names and types reach the
// criterion records on Apply or when the values of the current row are opened, while deleting
// takes effect at once. The criterion in the current row is the one the value windows edit.

#include "model/table_edit.h"
#include "ui/common/window_base.h"

namespace kestrova {
struct crit;
}
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;

class CriteriaEditor : public KestrovaWindow {
    Q_OBJECT
  public:
    CriteriaEditor(Session& session, QWidget* parent);

    // Esc and the close box.
    void reject() override { BitBtn2Click(); }

    // Checks the row of the criteria table and carries its name and type into the records;
    // false (after showing why and making the cell current) when the row is refused.
    bool CommitRow(int row);
    // The criteria-table row (from 1) of the current cell.
    int currentRow() const;
    // The criterion named in the current row, or nullptr.
    kestrova::crit* editedCriterion();
    // Registers the current cell for the change check.
    void registerCurrentCell();

    void BitBtn1Click(); // "&Применить"
    void BitBtn2Click(); // "&Закрыть", close box, Esc
    void BitBtn3Click(); // "Вв&ести значения", double-click in the table
    void N3Click();      // "Добавить"
    void Delete1Click(); // "Удалить"
    void N4Click();      // "Вычислить веса", "Веса"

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
    void StringGrid1SetEditText(int row, int column, const QString& text);
    void StringGrid1SelectCell(int widgetRow, int column);
    void ComboBox1Change();
    void TypeBoxSelected(int index);
    void placeTypeBox();
    void Timer1Timer();
    void registerEdit(int row, int column);
    // Checks rows [first, last] and carries all their changes into the records at once.
    bool commitRows(int first, int last);
    void updateValuesButton();
    void refreshTable();
    void makeCurrent(int row, int column);
    bool typeBoxKey(int key);
    bool tableKey(int key);

    QTableWidget* StringGrid1;
    QComboBox* TypeBox;
    QWidget* Panel1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QTimer* Timer1;
    QMenu* PopupMenu1;
    QAction* N3;
    QAction* Delete1;
    QAction* N4;

    kestrova::EditBook book_{256, 3}; // rows 1..255, indexed by table row
    int EditCol = 0;
    int EditRow = 1;
};
