/*
 * Constructs TForm3 as a KestrovaWindow named Form3 that shows a placeholder.
 */
#include "ui/criteria_editor.h"

TForm3::TForm3(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form3"));
    showPlaceholder(QStringLiteral("Критерии"));
}
