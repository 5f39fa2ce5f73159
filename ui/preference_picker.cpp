/*
 * Gives the preference picker window its object name and calls showPlaceholder.
 */
#include "ui/preference_picker.h"

TForm17::TForm17(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form17"));
    showPlaceholder(QStringLiteral(""));
}
