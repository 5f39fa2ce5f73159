#pragma once
// TForm3: the criteria editor.

#include "ui/window_base.h"

class TForm3 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm3(Session& session, Forms& forms, QWidget* parent);
};
