#pragma once
// TForm11: the results window: the ranking with bars.

#include "ui/window_base.h"

class TForm11 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm11(Session& session, Forms& forms, QWidget* parent);
};
