#pragma once
// The program folder: where Lexicon.res, Options.res, History.res, "~auto.lyr" and the
// temporary files live. The rule is the core's (storage/install_layout.h), shared with
// kestrova-cli: $KESTROVA_HOME; else, for an installed copy, the per-user data folder; else the
// folder of the executable when writable, else the per-user data folder. Qt names the per-user
// folder; it is the same folder the core names.

#include <QString>

// The folder, ending with '/', created when it does not exist yet; empty when no usable folder
// can be had (then the program cannot keep its files).
QString resolveProgramFolder();

// A path as the file layer takes it (the system's file name bytes).
std::string nativePath(const QString& path);
