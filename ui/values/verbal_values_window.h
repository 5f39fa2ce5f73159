#pragma once
// The values of a verbal criterion: each alternative's name box and the word chosen for it so
// far, with the category and value picker beside it, which does the choosing.

#include "ui/common/companion_window.h"

namespace kestrova {
struct crit;
}
class CategoryPicker;
class QFont;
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
    void reject() override { closeWindow(); }

    // Replaces the control rows with one name box and value label per alternative of
    // `criterion`, which the window edits from now on (it must outlive the window's showing).
    void fillRows(kestrova::crit& criterion);
    kestrova::crit* editedCriterion() const { return criterion_; }

    // "&Закрыть", the close box and Esc: the picker and the window close.
    void closeWindow();
    // "&Категории": the picker's category list, at the criterion's category.
    void openCategories();
    void clearValueLabels();
    // Shows again the word of every cell (empty for a cell without one).
    void refreshValueLabels();
    // While the window is open: the dictionary editor has reset the values of criteria whose
    // category it changed or deleted, perhaps this window's.
    void showResetValues();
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
    // The name box and the (empty) value label of row `row`.
    void addNameRow(int row, const QString& name, const QFont& font);
    // A key or click in a name box; true when it was taken.
    bool filterNameBoxEvent(QLineEdit* box, QEvent* event);
    // Enter or a double-click on a name box: the picker's word choice for its alternative.
    void openWordChoiceLater(QLineEdit* box);
    // On activation: a criterion without a category has the picker ask for one.
    void askForMissingCategory();
    // A while after a key in a name box: its whole text is selected.
    void selectFocusedName();

    QScrollArea* rowsArea_;
    QFrame* namesColumn_;
    QFrame* valuesColumn_;
    QPushButton* closeButton_;
    QTimer* selectTimer_;
    CategoryPicker* picker_ = nullptr;
    kestrova::crit* criterion_ = nullptr;
};
