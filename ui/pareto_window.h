#pragma once
// TForm14: the window listing the Pareto-optimal alternatives.

#include "ui/window_base.h"

class TForm14 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm14(Session& session, Forms& forms, QWidget* parent);
};
