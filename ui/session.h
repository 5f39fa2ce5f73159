#pragma once
// The desktop program's one task and what goes with it for the whole run: the settings in
// effect, the sealed-file refusal flag, the program folder and the regional decimal separator.
// Every window reads and changes this one session.

#include "model/task.h"
#include "settings/settings.h"

#include <QString>

class Session {
public:
    Session();

    kestrova::Task task;
    kestrova::Settings settings;
    bool badPassword = false; // set when the container refuses a file; callers test and clear it
    QString programFolder;    // where Lexicon.res, Options.res, History.res and ~auto.lyr live
    char decimalSeparator = ','; // the user's regional decimal separator for value text
};
