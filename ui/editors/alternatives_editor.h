#pragma once
// The alternatives editor. Its table shows the task's alternatives table and writes every edit
// back into it; renamed alternatives reach the value cells only on Apply, while deleting takes
// effect at once. Closing drops what was never applied.

#include "model/editing/table_edit.h"
#include "ui/common/window_base.h"

class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

class AlternativesEditor : public KestrovaWindow {
    Q_OBJECT
  public:
    AlternativesEditor(Session& session, QWidget* parent);

    // Esc and the close box.
    void reject() override { closeWindow(); }

    // "&Применить": drops blank rows, checks the names and carries renames into the cells.
    void applyChanges();
    // "&Закрыть": offers to apply what changed, then drops what was never applied.
    void closeWindow();
    // "Добавить": a new empty row at the end, made current.
    void addAlternative();
    // "Удалить": the selected rows and their value cells, after a question.
    void deleteAlternatives();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildTable();
    void buildButtons();
    void buildMenu();
    void storeTypedName(int row, const QString& text);
    void checkChanges();
    void registerEdit(int row);
    void refreshTable();
    void makeCurrent(int row);

    QTableWidget* alternativesTable_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QTimer* changeTimer_ = nullptr;

    kestrova::EditBook book_{255, 1};
    int editedRow_ = 0; // the row whose change the timer checks
};
