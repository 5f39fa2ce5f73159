#pragma once
// TForm13: the report window.

#include "ui/window_base.h"

class TForm13 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm13(Session& session, Forms& forms, QWidget* parent);
};
