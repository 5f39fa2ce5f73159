#pragma once
// TForm17: the preference picker beside the pairwise comparison window.

#include "ui/window_base.h"

class TForm17 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm17(Session& session, Forms& forms, QWidget* parent);
};
