/*
 * Builds the comparison window as a titled note with a close button.
 */
#include "ui/weights_window.h"

TForm16::TForm16(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form16"));
    showPlaceholder(QStringLiteral("Вычисление весов критериев"));
}
