#pragma once
// TForm1: the main window of the desktop program: its menus reach every other window, the file
// commands and the evaluation, and it carries the session's caption and recent files.

#include <QMainWindow>

class Session;
struct Forms;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(Session& session, Forms& forms, QWidget* parent = nullptr);

    // Enables or disables the menu item "&Отчёт" (the results window enables it on closing).
    void setReportEnabled(bool enabled);

private:
    Session& session_;
    Forms& forms_;
};
