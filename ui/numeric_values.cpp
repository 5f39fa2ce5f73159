/*
 * Gives the numeric values window its object name and passes its caption to showPlaceholder.
 */
#include "ui/numeric_values.h"

TForm6::TForm6(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form6"));
    showPlaceholder(QStringLiteral("Числовые значения"));
}
