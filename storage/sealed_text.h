#pragma once
// Sealed texts: every file the program keeps (task files, "~auto.lyr", Lexicon.res,
// Options.res, History.res) is a Windows-1251 text sealed by the container. Texts are written
// sealed straight to their path (the plain text never lies under the file's name) and read
// back through a temporary plain copy "~N.tmp" in the program folder, readable by the owner
// only and removed after use; when the program folder cannot take the copy (full, read-only),
// the copy goes to a private folder of the user's temporary area instead, so a file stays
// readable. A refused file is answered as its caller's table says.

#include "model/base/status.h"
#include "storage/crypt_lib.h"

#include <string>
#include <string_view>

namespace kestrova {

// Who reads a sealed file; decides what a refusal does.
enum class SealedFileRole {
    Task,                  // open command: "Файл повреждён", the file is left as it is
    Lexicon,               // dictionary at start: message, Lexicon.res deleted
    LexiconBlockOperation, // dictionary editor's block operations: no message, deleted
    Options,               // settings: "Файл Options.res повреждён.", deleted
    History,               // recent files: "Файл History.res повреждён.", deleted
};

// The error box text for a refused file of this role ("" when none is shown).
std::string refusalMessage(SealedFileRole role);

struct SealedRead {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    std::string text;    // the plain text when Read
    std::string message; // when Refused: the text to show in an error box ("" for none)
};

// The temporary file name: the program folder, "~", the smallest positive N for which no file
// exists yet, ".tmp".
std::string temporaryFileName(const std::string& programFolder,
                              FileSystem& fs = defaultFileSystem());

// Reads the sealed file `path` through a temporary copy in `programFolder` (or, when that
// folder cannot take it, in a private folder of the temporary area) with `lib` (whose
// Infile and Outfile it sets). `badPassword` is the session's flag that lib's OnBadPassword
// sets: it is tested and reset here. A refused file is handled as `role` says (deleted or
// left) and reported in `result`; a file that does not exist is Missing, not an error. A non-ok
// Status is an input/output failure; no temporary file remains in any case.
Status readSealedText(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                      const std::string& path, SealedFileRole role, SealedRead& result);

// Writes `text` sealed under `path`, replacing the old file in one step once the new one is
// complete on the device. A read-only or hidden old file is replaced too. On failure the old
// file stays as it was.
Status writeSealedText(TCryptLib& lib, const std::string& path, std::string_view text);

// Removes every file (not folder) of the program folder whose name matches "~*.tmp", and the
// intermediate files killed runs left there: at start-up and at the end of the program. Failures to
// remove one file do not stop the others; the first is returned.
Status removeTemporaryFiles(const std::string& programFolder, FileSystem& fs = defaultFileSystem());

} // namespace kestrova
