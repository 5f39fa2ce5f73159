#pragma once
// TForm9: the category and value picker beside the verbal values.

#include "ui/window_base.h"

class TForm9 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm9(Session& session, Forms& forms, QWidget* parent);
};
