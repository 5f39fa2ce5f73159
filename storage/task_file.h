#pragma once
// A task file (*.lyr, also "~auto.lyr"): the task text, sealed. Writing replaces the file in
// one step once the new one is complete; reading goes through a temporary copy in the program
// folder and changes the task only when the whole file was read.

#include "model/base/status.h"
#include "model/base/task.h"
#include "storage/crypt_lib.h"

#include <string>

namespace kestrova {

// Writes the task's text (numbers with `separator`) sealed under `path`. On failure the old
// file stays as it was.
Status writeTaskFile(TCryptLib& lib, const std::string& path, const Task& task, char separator);

// Reads the task file `path` into `task`: the task is freed, its tables cleared, the dictionary
// loaded from Lexicon.res (a message of that load goes to `dictionaryMessage`) and the text read
// over it. A file that is missing or refused by the container gives Refused ("Файл повреждён"),
// a text that does not follow the layout gives Layout; in both `task` is left exactly as it was.
Status readTaskFile(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                    const std::string& path, Task& task, std::string& dictionaryMessage);

} // namespace kestrova
