/*
 * Sets up TForm9 as a window named Form9 with a "Категории" placeholder.
 */
#include "ui/category_picker.h"

TForm9::TForm9(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form9"));
    showPlaceholder(QStringLiteral("Категории"));
}
