#pragma once
// The rules list. It shows the task's rules table (a rule's name on its first row and its display
// rows) and creates, changes and deletes rules through the rule editor. It keeps no copy of the
// rules: the table is read from the task at every showing and after every command.

#include "ui/common/window_base.h"

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class RuleEditor;

enum class RuleKind;

class RulesList : public KestrovaWindow {
    Q_OBJECT
  public:
    // Creates and changes rules through `editor`.
    RulesList(Session& session, RuleEditor& editor, QWidget* parent);

    // Deletes the rule the table's current row belongs to, without a question.
    void deleteSelectedRule();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildRulesTable();
    void buildButtonBar();
    QAction* addMenuAction(QMenu* menu, const char* name, const QString& caption,
                           const QKeySequence& shortcut = {});
    void buildMenus();
    // "Простое правило" and "Продукционное правило" into `menu`, with the object names given.
    void addRuleKinds(QMenu* menu, const char* simpleName, const char* productionName);
    void createRule(RuleKind kind);
    void changeSelectedRule();
    void chooseFont();
    void fillTable();
    // The task's row for the table's current row (the header is the task's row 0), or 0.
    int currentTaskRow() const;
    void setCurrentTaskRow(int row);
    // Scrolls the rule starting at task row `firstRow` whole into sight (its first row when it is
    // taller than the table) and makes that row current.
    void showWholeRule(int firstRow);
    void layoutWindow();

    RuleEditor& ruleEditor_;
    QTableWidget* rulesTable_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    QToolButton* createButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    QMenu* createMenu_ = nullptr;
    QMenu* tableMenu_ = nullptr;
};
