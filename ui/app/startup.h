#pragma once
// Start-up and end of the desktop program around its windows.

#include <QStringList>

class Session;
struct ProgramWindows;

// How long a shown hint (tool tip) stays before it disappears, in milliseconds.
constexpr int hintHidePause = 3000;

// The window toolkit set up for the program, once the application object exists and before
// any window or box: Qt's own texts (standard dialogs, context menus, its error texts) in
// Russian from qtbase_ru.qm, taken from Qt's translations folder or else from the copy beside
// the program; and every hint disappearing hintHidePause after it showed. False when no
// Russian translation of Qt was found (Qt's texts then stay English).
bool prepareToolkit();

// Everything from the removal of stale temporary files to the moment the main window can be
// shown: the eighteen windows are created, the recent files, the dictionary and the settings
// are loaded in the windows' order, and then the autosave of a run that did not end properly
// is offered or else the task file named first in `arguments` is opened. The session must be
// set up (Session::setupStatus ok); the caller owns windows.mainWindow afterwards.
void startProgram(Session& session, ProgramWindows& windows, const QStringList& arguments);

// The end of the program, once the main window has closed: the task is freed, the recent
// files are forgotten (History.res is not written) and the temporary files are removed.
void endProgram(Session& session);
