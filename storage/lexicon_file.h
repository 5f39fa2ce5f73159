#pragma once
// The dictionary file Lexicon.res in the program folder: loading it (or building and writing
// the built-in categories when it is missing or damaged) and the three block edits of the
// dictionary editor. The file is a sealed text; its plain text never lies under its name, and
// an edit replaces the sealed file in one step. A non-ok Status is an input/output failure.

#include "dictionary/dictionary.h"
#include "model/base/status.h"
#include "storage/crypt_lib.h"

#include <string>

namespace kestrova {

inline constexpr const char* lexiconFileName = "Lexicon.res";

// Loads the dictionary: the categories of Lexicon.res are put first in `dictionary`. A missing
// file, or a damaged one (deleted, and `message` then holds "Файл Lexicon.res повреждён,\r
// Будет восстановлен исходный вариант." to show), gives the built-in categories, which are also
// written as a new Lexicon.res. Every category's words are then sorted by weight.
Status loadDictionary(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                      Dictionary& dictionary, std::string& message);

// Block edits. A missing Lexicon.res stays missing (the change lives in memory only); a damaged
// one is deleted without a message and nothing is written.

// Takes every block named `name` out of the file.
Status removeLexiconCategory(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                             const std::string& name);
// Saving a changed category: with `toDictionary` its block `oldName` is replaced in place (or
// the block appended when there is none); without it the file is only checked.
Status replaceLexiconCategory(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                              const std::string& oldName, const ct& category, bool toDictionary);
// Saving a new category: its block goes to the end of the file.
Status appendLexiconCategory(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                             const ct& category);

} // namespace kestrova
