#pragma once
// TForm4: the rules list.

#include "ui/window_base.h"

class TForm4 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm4(Session& session, Forms& forms, QWidget* parent);
};
