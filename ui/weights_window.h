#pragma once
// TForm16: the pairwise comparison window that computes the weights.

#include "ui/window_base.h"

class TForm16 : public KestrovaWindow {
    Q_OBJECT
public:
    TForm16(Session& session, Forms& forms, QWidget* parent);
};
