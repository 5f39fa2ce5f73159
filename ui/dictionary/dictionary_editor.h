#pragma once
// The dictionary editor, a borderless window dragged by its body. The user browses the
// categories of the dictionary in effect (the task's ctList), creates, changes and deletes them,
// and saves a change "В словарь" (also into Lexicon.res) or "В текущую задачу" (the dictionary
// in memory only). Changing or deleting a category that criteria use changes the
// model after a question: their values are wiped and, for a change, their rules deleted.
// The category under edit is this window's own state while editing.

#include "ui/common/window_base.h"

#include <string>
#include <vector>

class QLineEdit;
class QModelIndex;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class TypedCellDelegate;

namespace kestrova {
struct CategorySaveCheck;
struct ct;
struct Status;
struct WordRow;
} // namespace kestrova

class DictionaryEditor : public KestrovaWindow {
    Q_OBJECT
  public:
    DictionaryEditor(Session& session, QWidget* parent);

    // Esc: while editing it cancels the edit, while browsing it closes the window.
    void reject() override;
    void setVisible(bool visible) override;

  signals:
    // Criteria that used a changed or deleted category have lost their values (and, for a
    // change, their rules); sent before any summary is shown.
    void criteriaValuesReset();

  protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildCategoryList();
    void buildWordsTable();
    void buildPanels();
    void buildCategoryMenu();
    void buildSaveMenu();
    void showCategories();
    void showWords(const kestrova::ct* category);
    void showSelectedWords();
    kestrova::ct* selectedCategory();
    void startEditing(bool change);
    void endEditing();
    void setEditing(bool editing);
    void addRow();
    void deleteRow();
    void advanceFromCell();
    void noteTypedChange(QTableWidgetItem* item);
    void refuseTyping(const QModelIndex& cell, const QString& message);
    void noteNameChange();
    void saveCategory(bool toDictionary);
    void refuseSave(const kestrova::CategorySaveCheck& check);
    bool changeModel(const std::string& oldName, const std::string& newName);
    void deleteCategory();
    std::vector<kestrova::WordRow> tableRows() const;
    void setTableRows(const std::vector<kestrova::WordRow>& rows);
    void setCell(int row, int col, const QString& text);
    void reportFileStatus(const kestrova::Status& status);

    QListWidget* categoryList_ = nullptr;
    QWidget* browsePanel_ = nullptr;
    QWidget* namePanel_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QTableWidget* wordsTable_ = nullptr;
    QWidget* editPanel_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QMenu* categoryMenu_ = nullptr;
    QAction* changeItem_ = nullptr;
    QAction* createItem_ = nullptr;

    bool editing_ = false;
    kestrova::ct* underEdit_ = nullptr; // the category being changed; nullptr while creating
    QString underEditName_;             // its name as the list showed it when editing began
    bool modified_ = false;
    bool filling_ = false; // the table is filled by the window, not typed into
    bool refusing_ = false;
    TypedCellDelegate* cellDelegate_ = nullptr;
    QPoint dragOffset_;
};
