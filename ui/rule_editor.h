#pragma once
// TForm15: the rule editor.

#include "ui/window_base.h"

class TForm15 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm15(Session& session, Forms& forms, QWidget* parent);
};
