#pragma once
// TForm8: the verbal values window.

#include "ui/window_base.h"

class TForm8 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm8(Session& session, Forms& forms, QWidget* parent);
};
