#pragma once
// Start-up and end of the desktop program around its windows.

#include <QStringList>

class Session;
struct Forms;

// Everything from the removal of stale temporary files to the moment the main window can be
// shown: the eighteen windows are created, the recent files, the dictionary and the settings
// are loaded in the windows' order, and then the autosave of a run that did not end properly
// is offered or else the task file named first in `arguments` is opened. The session must be
// set up (Session::setupStatus ok); the caller owns forms.form1 afterwards.
void startProgram(Session& session, Forms& forms, const QStringList& arguments);

// The end of the program, once the main window has closed: the task is freed, the recent
// files are forgotten (History.res is not written) and the temporary files are removed.
void endProgram(Session& session);
