/*
 * Gives the window its object name and shows a placeholder titled «Правила».
 */
#include "ui/rules_list.h"

TForm4::TForm4(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form4"));
    showPlaceholder(QStringLiteral("Правила"));
}
