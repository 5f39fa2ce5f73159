/*
 * Sets the main window's object name, caption and starting size, and keeps the session and forms.
 */
#include "ui/main_window.h"

TForm1::TForm1(Session& session, Forms& forms, QWidget* parent)
    : QMainWindow(parent), session_(session), forms_(forms) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrova"));
    resize(640, 420);
}

void TForm1::setReportEnabled(bool) {}
