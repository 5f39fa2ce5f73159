#pragma once
// TForm6: the numeric values window.

#include "ui/window_base.h"

class TForm6 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm6(Session& session, Forms& forms, QWidget* parent);
};
