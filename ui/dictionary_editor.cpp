/*
 * Builds the dictionary window as a placeholder titled "Словарь".
 */
#include "ui/dictionary_editor.h"

TForm10::TForm10(Session& session, Forms& forms, QWidget* parent)
    : KestrovaWindow(session, forms, parent) {
    setObjectName(QStringLiteral("Form10"));
    showPlaceholder(QStringLiteral("Словарь"));
}
