#pragma once
// The program folder: where Lexicon.res, Options.res, History.res, "~auto.lyr" and the
// temporary files live. It is the folder of the executable; when that folder is not writable
// (a system-wide install) the per-user data folder takes its place; the environment variable
// KESTROVA_HOME overrides both.

#include <QString>

// The folder, ending with '/', created when it does not exist yet; empty when no usable folder
// can be had (then the program cannot keep its files).
QString resolveProgramFolder();

// A path as the file layer takes it (the system's file name bytes).
std::string nativePath(const QString& path);
