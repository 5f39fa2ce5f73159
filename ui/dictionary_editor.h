#pragma once
// TForm10: the dictionary editor.

#include "ui/window_base.h"

class TForm10 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm10(Session& session, Forms& forms, QWidget* parent);
};
