#include "ui/verbal_values.h"

TForm8::TForm8(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form8"));
    showPlaceholder(QStringLiteral("Вербальные значения"));
}
