#pragma once
// TForm18: the settings window.

#include "ui/window_base.h"

class TForm18 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm18(Session& session, Forms& forms, QWidget* parent);
};
