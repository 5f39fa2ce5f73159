/*
 * Names the graphical values window and shows only a placeholder caption.
 */
#include "ui/graphical_values.h"

TForm5::TForm5(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form5"));
    showPlaceholder(QStringLiteral("Графические значения"));
}
