/*
 * Constructs TForm12 as a KestrovaWindow named Form12 that shows a placeholder.
 */
#include "ui/detailed_window.h"

TForm12::TForm12(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form12"));
    showPlaceholder(QStringLiteral("Детальная оценка"));
}
