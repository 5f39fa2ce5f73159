/*
 * Builds TForm15 as window "Form15", calling showPlaceholder with "Правило".
 */
#include "ui/rule_editor.h"

TForm15::TForm15(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form15"));
    showPlaceholder(QStringLiteral("Правило"));
}
