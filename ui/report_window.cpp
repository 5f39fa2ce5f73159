#include "ui/report_window.h"

TForm13::TForm13(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form13"));
    showPlaceholder(QStringLiteral("Отчёт"));
}
