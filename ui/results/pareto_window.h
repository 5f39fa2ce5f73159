#pragma once
// The window listing the alternatives of the Pareto-optimal set, in alphabetical order whatever
// the list order; the evaluation goes on once it is closed.

#include "ui/common/window_base.h"

#include <string>
#include <vector>

class QListWidget;

class ParetoWindow : public KestrovaWindow {
    Q_OBJECT
  public:
    ParetoWindow(Session& session, QWidget* parent);

    // Empties the list and adds `names` (Windows-1251) in the order given (alphabetical, as
    // kestrova::optimalNames gives them).
    void setNames(const std::vector<std::string>& names);

  private:
    QListWidget* namesList_ = nullptr;
};
