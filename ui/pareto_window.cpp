/*
 * Gives the Pareto window its object name and calls showPlaceholder with a single space.
 */
#include "ui/pareto_window.h"

TForm14::TForm14(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form14"));
    showPlaceholder(QStringLiteral(" "));
}
