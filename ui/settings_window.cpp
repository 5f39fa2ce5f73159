/*
 * TForm18 is built as the Form18 window, showing only a Настройка placeholder.
 */
#include "ui/settings_window.h"

TForm18::TForm18(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form18"));
    showPlaceholder(QStringLiteral("Настройка"));
}
