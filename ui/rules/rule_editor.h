#pragma once
// The rule editor. The rules list opens it to create a simple or a production rule or to change
// an existing one. The rule under edit is this window's own state for as long as it is open: a
// new rule is composed here and joins the task's rule list (first) with its rows at the end of
// the rules table only on "&Ok"; a changed rule is rewritten in place on "&Ok". Cancelling leaves
// the task as it was.

#include "ui/common/window_base.h"

#include <string>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

namespace kestrova {
struct Rule;
struct RuleRowInput;
struct RuleInput;
enum class RuleControl;
} // namespace kestrova

enum class RuleKind { Simple, Production };

class RuleEditor : public KestrovaWindow {
    Q_OBJECT
  public:
    RuleEditor(Session& session, QWidget* parent);

    // Opens the editor modally for a new rule of `kind`; true when a rule was added.
    bool createRule(RuleKind kind);

    // Opens the editor modally on `rule` of the task's list, whose first row in the rules table
    // is `firstRow`; true when the rule was changed.
    bool editRule(kestrova::Rule& rule, int firstRow);

    bool editMode() const { return editMode_; }

    // Closing by any means ends edit mode.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The controls of one rule row: the simple rule's only row, or the "Если" / "То" row.
    struct Row {
        QComboBox* criterion = nullptr;
        QComboBox* requirement = nullptr;
        QLabel* requirementLabel = nullptr;
        QComboBox* comparison = nullptr;
        QWidget* numberPanel = nullptr;
        QDoubleSpinBox* number = nullptr;
        QWidget* wordPanel = nullptr;
        QComboBox* words = nullptr;
        QWidget* trackPanel = nullptr;
        QSlider* track = nullptr;
        QLabel* trackLabel = nullptr;
        enum class Shown { Number, Words, Track } shown = Shown::Number;
    };

    struct RowNames;
    struct Columns;
    Columns measureColumns() const;
    QHBoxLayout* buildNameRow();
    QGridLayout* buildRuleGrid(const Columns& columns);
    void buildTitleLine(QGridLayout* grid);
    void buildThenRow(const Columns& columns, QGridLayout* grid);
    void buildWeightRow(const Columns& columns, QGridLayout* grid);
    QHBoxLayout* buildButtons();
    void buildRow(Row& row, const RowNames& names, const Columns& columns, QWidget* parent,
                  QGridLayout* grid, int gridRow);
    void buildValueControls(Row& row, const RowNames& names, const Columns& columns,
                            QWidget* parent);
    void connectRow(Row& row);
    void resetFor(RuleKind kind);
    void resetRow(Row& row);
    void showValueControl(Row& row, Row::Shown shown);
    // The user's choice reports a refusal after the box's own key or mouse handling has ended;
    // loading a rule reports it at once.
    enum class Report { AtOnce, AfterInput };
    void applyCriterion(Row& row, Report report);
    bool listCriterionWords(Row& row, Report report);
    void updateWeightRow(const QComboBox* requirement);
    void loadRow(Row& row, const std::string& criterion, const std::string& comparison,
                 double value);
    void setRowValue(Row& row, double value);
    kestrova::RuleRowInput rowInput(const Row& row) const;
    kestrova::RuleInput ruleInput() const;
    QWidget* controlOf(kestrova::RuleControl control) const;
    void saveRule();

    QLineEdit* nameBox_ = nullptr;
    QLabel* ifLabel_ = nullptr;
    QLabel* thenRequirementTitle_ = nullptr; // over the requirement column of a production rule
    QWidget* thenPanel_ = nullptr;
    QWidget* weightPanel_ = nullptr;
    QDoubleSpinBox* weightBox_ = nullptr;
    Row firstRow_;
    Row thenRow_;

    RuleKind kind_ = RuleKind::Simple;
    bool editMode_ = false;
    kestrova::Rule* editedRule_ = nullptr;
    int editedTableRow_ = 0; // the edited rule's first row in the rules table
};
