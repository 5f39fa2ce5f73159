#pragma once
// GraphicalValuesWindow: the values of a graphical criterion, one track bar (0..100) per
// alternative. Every move of a bar is stored in the alternative's cell at once; a bar of a cell
// without a value stands at 0 while the cell keeps -1 until the bar is moved.

#include "ui/common/window_base.h"

namespace kestrova {
struct crit;
}
class QPushButton;
class QScrollArea;
class QSlider;

class GraphicalValuesWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    GraphicalValuesWindow(Session& session, QWidget* parent);

    // Esc and the close box.
    void reject() override { BitBtn1Click(); }

    // Replaces the control rows with one per alternative of `criterion`, which the window edits
    // from now on (it must outlive the window's showing).
    void fillRows(kestrova::crit& criterion);

    void N2Click(QSlider* bar); // a bar moved
    void BitBtn1Click();        // "&Закрыть", close box, Esc

  private:
    kestrova::crit* criterion_ = nullptr;
    QScrollArea* ScrollBox1;
    QPushButton* BitBtn1;
};
