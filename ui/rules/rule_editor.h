#pragma once
// RuleEditor: the rule editor. The rules list opens it to create a simple or a production rule or
// to change an existing one. The rule under edit is this window's own state for as long as it
// is open: a new rule is composed here and joins the task's rule list (first) with its rows at
// the end of the rules table only on "&Ok"; a changed rule is rewritten in place on "&Ok".
// Cancelling leaves the task as it was.

#include "ui/common/window_base.h"

#include <string>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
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
    void buildRow(Row& row, const RowNames& names, const Columns& columns, QWidget* parent,
                  QGridLayout* grid, int gridRow);
    void connectRow(Row& row);
    void prepare(RuleKind kind);
    void resetRow(Row& row);
    void showValueControl(Row& row, Row::Shown shown);
    // The user's choice reports a refusal after the box's own key or mouse handling has ended;
    // loading a rule reports it at once.
    enum class Report { AtOnce, AfterInput };
    void chooseCriterion(Row& row, Report report);
    void chooseRequirement(QComboBox* box);
    void loadRow(Row& row, const std::string& criterion, const std::string& comparison,
                 double value);
    void setRowValue(Row& row, double value);
    kestrova::RuleRowInput rowInput(const Row& row) const;
    kestrova::RuleInput input() const;
    QWidget* controlOf(kestrova::RuleControl control) const;
    void confirm();

    QLineEdit* nameBox_ = nullptr;
    QLabel* ifLabel_ = nullptr;
    QLabel* thenRequirementTitle_ = nullptr; // over the requirement column of a production rule
    QWidget* thenPanel_ = nullptr;
    QWidget* weightPanel_ = nullptr;
    QDoubleSpinBox* weightBox_ = nullptr;
    Row first_;
    Row then_;

    RuleKind kind_ = RuleKind::Simple;
    bool editMode_ = false;
    kestrova::Rule* edited_ = nullptr; // the rule under edit (edit mode)
    int editedFirstRow_ = 0;
};
