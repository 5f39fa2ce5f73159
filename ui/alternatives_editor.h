#pragma once
// TForm2: the alternatives editor.

#include "ui/window_base.h"

class TForm2 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm2(Session& session, Forms& forms, QWidget* parent);
};
