#pragma once
// TForm12: the detailed evaluation window.

#include "ui/window_base.h"

class TForm12 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm12(Session& session, Forms& forms, QWidget* parent);
};
