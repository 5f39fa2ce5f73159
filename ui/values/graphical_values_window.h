#pragma once
// The values of a graphical criterion: one track bar (0..100) per alternative. Every move of a
// bar is stored in the alternative's cell at once; a bar of a cell without a value stands at 0
// while the cell keeps -1 until the bar is moved.

#include "ui/common/window_base.h"

namespace kestrova {
struct alt;
struct crit;
} // namespace kestrova
class QFont;
class QPushButton;
class QScrollArea;
class QSlider;

class GraphicalValuesWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    GraphicalValuesWindow(Session& session, QWidget* parent);

    // Esc and the close box.
    void reject() override { closeWindow(); }

    // Replaces the control rows with one per alternative of `criterion`, which the window edits
    // from now on (it must outlive the window's showing).
    void fillRows(kestrova::crit& criterion);

    // "&Закрыть", the close box and Esc.
    void closeWindow();

  private:
    // The bar and value label of row `row`, at the position of `cell` (0 without one).
    void addBarRow(int row, const kestrova::alt* cell, const QFont& valueFont);
    // Stores a moved bar's position in its alternative's cell and shows it beside the bar.
    void storeBarValue(QSlider* bar);

    kestrova::crit* criterion_ = nullptr;
    QScrollArea* rowsArea_;
    QPushButton* closeButton_;
};
