/*
 * Builds TForm11 as window "Form11", calling showPlaceholder with "Общая оценка".
 */
#include "ui/results_window.h"

TForm11::TForm11(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form11"));
    showPlaceholder(QStringLiteral("Общая оценка"));
}
