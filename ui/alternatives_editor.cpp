/*
 * Builds the alternatives window, named Form2, and has it show a placeholder.
 */
#include "ui/alternatives_editor.h"

TForm2::TForm2(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form2"));
    showPlaceholder(QStringLiteral("Альтернативы"));
}
