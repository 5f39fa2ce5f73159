#pragma once
// TForm7: the value range window beside the numeric values.

#include "ui/window_base.h"

class TForm7 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm7(Session& session, Forms& forms, QWidget* parent);
};
