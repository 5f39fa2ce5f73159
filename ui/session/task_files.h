#pragma once
// The desktop program's files through the session's container: task files, the dictionary
// file Lexicon.res and the other sealed side files of the program folder. Failures come back
// as Status values (messages in Windows-1251) and the callers turn them into boxes; only the
// dictionary load, which has no caller to report to, shows its own boxes.

#include "dictionary/dictionary.h"
#include "model/base/status.h"
#include "storage/sealed_text.h"

#include <QString>

#include <string_view>

class QWidget;
class Session;

// Writes the session's task, sealed, under `path`. Io when it could not be written (the message
// names the file and the reason); the old file then stays whole.
kestrova::Status writeTaskFile(Session& session, const QString& path);

// Reads the task file `path` into the session: the dictionary is loaded again, the file's
// categories are laid over it and its words sorted; the mode flags stay. Refused (the file is
// missing or the container refused it) and Layout (its text does not follow the task layout)
// leave the session's task exactly as it was; Io says the file could not be read.
kestrova::Status readTaskFile(Session& session, const QString& path, QWidget* parent);

// Loads the dictionary from Lexicon.res, or builds the built-in categories and writes them as
// a new Lexicon.res when the file is missing or damaged; the words come sorted. A damaged or
// unwritable file is reported in a box over `parent`.
kestrova::Dictionary loadDictionary(Session& session, QWidget* parent);

// A side file of the program folder (Options.res, History.res) read through a temporary copy;
// a refused file is handled as `role` says.
kestrova::Status readSideFile(Session& session, const char* name, kestrova::SealedFileRole role,
                              kestrova::SealedRead& result);

// Writes a side file of the program folder sealed, replacing the old one in one step.
kestrova::Status writeSideFile(Session& session, const char* name, std::string_view text);

// Writes `bytes` (a saved report, an export) under `path` the crash-safe way through the
// session's file layer: a new file beside it, forced to the device, then renamed over the old
// one. On failure the old file stays as it was and no new file is left behind; Io names the
// file and the system's reason.
kestrova::Status writeOutputFile(Session& session, const QString& path, std::string_view bytes);

// writeOutputFile, and on failure "Не удалось записать файл …" with the system's reason over
// `parent`. True when the file was written.
bool writeOutputFileOrSay(Session& session, QWidget* parent, const QString& path,
                          std::string_view bytes);

// The system's reason in a file layer failure ("No space left on device").
QString systemReason(const kestrova::Status& status);

// Deletes a file of the program folder; a missing file is not an error.
kestrova::Status removeProgramFile(Session& session, const char* name);
