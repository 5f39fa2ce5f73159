#pragma once
// VerbalValuesWindow: the values of a verbal criterion: each alternative's name box and the word
// chosen for it so far, with the category and value picker CategoryPicker beside it, which does the
// choosing.

#include "ui/common/companion_window.h"

namespace kestrova {
struct crit;
}
class CategoryPicker;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;

class VerbalValuesWindow : public WindowWithCompanion {
    Q_OBJECT
  public:
    // Creates its category picker as its companion.
    VerbalValuesWindow(Session& session, QWidget* parent);
    CategoryPicker* picker() const { return picker_; }

    // Esc and the close box.
    void reject() override { BitBtn1Click(); }

    // Replaces the control rows with one name box and value label per alternative of
    // `criterion`, which the window edits from now on (it must outlive the window's showing).
    void fillRows(kestrova::crit& criterion);
    kestrova::crit* editedCriterion() const { return criterion_; }

    // From a name box (double-click): the word choice for that alternative; from "&Закрыть" or
    // the close box (no sender): the picker and the window close.
    void BitBtn1Click(QLineEdit* nameBox = nullptr);
    void BitBtn2Click(); // "&Категории"
    void clearValueLabels();
    // Shows again the word of every cell (empty for a cell without one), after the dictionary
    // editor may have changed or deleted the criterion's category.
    void refreshValueLabels();
    // The name box that has (or last had) the focus, or nullptr.
    QLineEdit* focusedNameBox() const;
    // The value label of a name box's alternative, or nullptr.
    QLabel* valueLabelOf(const QLineEdit* nameBox) const;
    // Whether the control is one of the name boxes.
    bool isNameBox(const QObject* control) const;

  protected:
    void placeCompanion() override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormActivate();
    void Timer1Timer();

    QScrollArea* ScrollBox1;
    QFrame* Bevel3;
    QFrame* Bevel4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QTimer* Timer1;
    CategoryPicker* picker_ = nullptr;
    kestrova::crit* criterion_ = nullptr;
};
