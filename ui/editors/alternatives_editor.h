#pragma once
// AlternativesEditor: the alternatives editor. Its table widget shows the task's alternatives table
// and writes every edit back into it; edits reach the value cells only on Apply, while deleting
// takes effect at once. Closing drops what was never applied.

#include "model/table_edit.h"
#include "ui/common/window_base.h"

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

class AlternativesEditor : public KestrovaWindow {
    Q_OBJECT
  public:
    AlternativesEditor(Session& session, QWidget* parent);

    // Esc and the close box.
    void reject() override { BitBtn2Click(); }

    void BitBtn3Click(); // "&Применить"
    void BitBtn2Click(); // "&Закрыть", close box, Esc
    void N3Click();      // "Добавить"
    void Delete1Click(); // "Удалить"

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StringGrid1SetEditText(int row, const QString& text);
    void Timer1Timer();
    void registerEdit(int row);
    void refreshTable();
    void makeCurrent(int row);

    QTableWidget* StringGrid1;
    QWidget* Panel1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QTimer* Timer1;
    QMenu* PopupMenu1;
    QAction* N3;
    QAction* Delete1;

    kestrova::EditBook book_{255, 1};
    int EditCol = 0;
    int EditRow = 0;
};
