#include "ui/value_range.h"

TForm7::TForm7(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form7"));
    showPlaceholder(QStringLiteral("Диапазон значений"));
}
