/*
 * Reads and writes the program's sealed files through the session's crypt library: task files, the
 * dictionary Lexicon.res and other files in the program folder. Without session.cryptLib() no file
 * is touched and the session's setup status comes back instead. A task is read into a separate
 * Task and moved into the session only after its whole text has parsed. When Lexicon.res is
 * missing or unusable, the built-in dictionary is written to it and used in its place.
 */
#include "ui/task_files.h"

#include "model/codepage.h"
#include "storage/file_system.h"
#include "storage/task_text.h"
#include "ui/dialogs.h"
#include "ui/program_folder.h"
#include "ui/qt_text.h"
#include "ui/session.h"

using kestrova::SealedFileRole;
using kestrova::SealedRead;
using kestrova::Status;

namespace {

constexpr const char* lexiconName = "Lexicon.res";

Status readSealed(Session& session, const std::string& path, SealedFileRole role,
                  SealedRead& result) {
    kestrova::TCryptLib* lib = session.cryptLib();
    // With no library there is nothing to unseal with, so the setup status is the result and
    // `result` is left as it was.
    if (!lib) return session.setupStatus;
    return kestrova::readSealedText(*lib, session.badPassword, nativePath(session.programFolder),
                                    path, role, result);
}

Status writeSealed(Session& session, const std::string& path, std::string_view text) {
    kestrova::TCryptLib* lib = session.cryptLib();
    // Same rule as for reading: no library means no write, and the setup status is returned.
    if (!lib) return session.setupStatus;
    return kestrova::writeSealedText(*lib, path, text);
}

// The dictionary of Lexicon.res; nothing when the file is missing or not usable (reported).
std::optional<kestrova::Dictionary> readLexicon(Session& session, QWidget* parent) {
    // Problems are reported here because the caller only sees an empty result and falls back to
    // the built-in dictionary.
    SealedRead read;
    const Status status =
        readSealed(session, session.programFile(lexiconName), SealedFileRole::Lexicon, read);
    if (!status.ok()) {
        dialogs().error(parent, messageText(status.message));
        return std::nullopt;
    }
    // A refused file carries its own message, which is shown as it stands.
    if (read.outcome == SealedRead::Outcome::Refused) {
        dialogs().error(parent, messageText(read.message));
        return std::nullopt;
    }
    // A missing Lexicon.res is not reported; loadDictionary then creates it from the built-in
    // dictionary.
    if (read.outcome == SealedRead::Outcome::Missing) return std::nullopt;
    kestrova::Dictionary dictionary;
    if (kestrova::readDictionaryText(read.text, dictionary).ok()) return dictionary;
    // A text the container accepted but that is no dictionary is treated as a damaged file.
    dialogs().error(parent, messageText(kestrova::refusalMessage(SealedFileRole::Lexicon)));
    return std::nullopt;
}

} // namespace

// The whole session task is turned into text with the session's decimal separator and sealed to
// `path`; the task itself is not changed.
Status writeTaskFile(Session& session, const QString& path) {
    return writeSealed(session, nativePath(path),
                       kestrova::WriteTaskText(session.task, session.decimalSeparator));
}

Status readTaskFile(Session& session, const QString& path, QWidget* parent) {
    SealedRead read;
    const std::string file = nativePath(path);
    Status status = readSealed(session, file, SealedFileRole::Task, read);
    if (!status.ok()) return status;
    if (read.outcome == SealedRead::Outcome::Refused)
        return Status::failure(kestrova::StatusKind::Refused, read.message);
    // A missing file becomes an Io failure naming the file, so the caller can report it like any
    // other read error.
    if (read.outcome == SealedRead::Outcome::Missing)
        return Status::failure(kestrova::StatusKind::Io, kestrova::cp("Файл ") +
                                                             kestrova::pathForMessage(file) +
                                                             kestrova::cp(" не найден"));
    // The new task is built aside, so a text that breaks off leaves the open task whole.
    kestrova::Task loaded;
    // The fresh task starts with reset grids, two rule rows and the open task's byCriteria and
    // byRules flags.
    kestrova::ResetTaskGrids(loaded);
    loaded.rules.setRowCount(2);
    loaded.byCriteria = session.task.byCriteria;
    loaded.byRules = session.task.byRules;
    // The dictionary is loaded before parsing, so a Lexicon.res problem is reported even when the
    // task text then fails.
    loaded.ctList = loadDictionary(session, parent);
    status = kestrova::ReadTaskText(read.text, loaded);
    // On a parse failure `loaded` is dropped and session.task stays as it was.
    if (!status.ok()) return status;
    kestrova::sortDictionary(loaded.ctList);
    session.task = std::move(loaded);
    return Status::success();
}

// Lexicon.res, sorted, when it is usable; otherwise the built-in dictionary. A failed write of
// that dictionary is only reported, and the built-in dictionary is still returned.
kestrova::Dictionary loadDictionary(Session& session, QWidget* parent) {
    if (auto dictionary = readLexicon(session, parent)) {
        kestrova::sortDictionary(*dictionary);
        return std::move(*dictionary);
    }
    kestrova::Dictionary dictionary = kestrova::builtInDictionary();
    const Status written = writeSealed(session, session.programFile(lexiconName),
                                       kestrova::dictionaryText(dictionary));
    if (!written.ok()) dialogs().error(parent, messageText(written.message));
    // Sorting comes after the write, so the file receives the built-in order.
    kestrova::sortDictionary(dictionary);
    return dictionary;
}

// `name` is resolved in the program folder by session.programFile.
Status readSideFile(Session& session, const char* name, SealedFileRole role, SealedRead& result) {
    return readSealed(session, session.programFile(name), role, result);
}

Status writeSideFile(Session& session, const char* name, std::string_view text) {
    return writeSealed(session, session.programFile(name), text);
}

Status removeProgramFile(Session& session, const char* name) {
    return session.fileSystem().remove(session.programFile(name));
}
