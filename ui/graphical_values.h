#pragma once
// TForm5: the graphical values window.

#include "ui/window_base.h"

class TForm5 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm5(Session& session, Forms& forms, QWidget* parent);
};
