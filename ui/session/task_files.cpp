/*
 * Wraps the storage layer's sealed-file and plain-file calls with the session's container, refusal
 * flag, program folder and file layer. Every sealed call first checks for a container and returns
 * setupStatus when there is none. loadDictionary instead shows that status in a box, since it
 * returns a dictionary rather than a status. Dictionary messages from storage come back as text
 * and are shown only when not empty. Output files bypass the container and go through the
 * session's file system to the crash-safe replace, and systemReason extracts the tail of their
 * messages for boxes.
 */
#include "ui/session/task_files.h"

#include "storage/file_system.h"
#include "storage/lexicon_file.h"
#include "storage/replace_file.h"
#include "storage/task_file.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/session/program_folder.h"
#include "ui/session/session.h"

using kestrova::SealedFileRole;
using kestrova::SealedRead;
using kestrova::Status;

namespace {

Status readSealed(Session& session, const std::string& path, SealedFileRole role,
                  SealedRead& result) {
    kestrova::TCryptLib* lib = session.cryptLib();
    if (!lib) return session.setupStatus;
    // Reads pass the refusal flag and the program folder; writeSealed passes neither.
    return kestrova::readSealedText(*lib, session.badPassword, nativePath(session.programFolder),
                                    path, role, result);
}

Status writeSealed(Session& session, const std::string& path, std::string_view text) {
    kestrova::TCryptLib* lib = session.cryptLib();
    if (!lib) return session.setupStatus;
    return kestrova::writeSealedText(*lib, path, text);
}

void showDictionaryMessage(const std::string& message, QWidget* parent) {
    // An empty message means there is nothing to report, and no box is shown.
    if (!message.empty()) dialogs().error(parent, messageText(message));
}

} // namespace

Status writeTaskFile(Session& session, const QString& path) {
    kestrova::TCryptLib* lib = session.cryptLib();
    if (!lib) return session.setupStatus;
    return kestrova::writeTaskFile(*lib, nativePath(path), session.task, session.decimalSeparator);
}

Status readTaskFile(Session& session, const QString& path, QWidget* parent) {
    kestrova::TCryptLib* lib = session.cryptLib();
    if (!lib) return session.setupStatus;
    std::string dictionaryMessage;
    const Status status =
        kestrova::readTaskFile(*lib, session.badPassword, nativePath(session.programFolder),
                               nativePath(path), session.task, dictionaryMessage);
    // The dictionary message is shown before the status is looked at, so it appears even when the
    // read fails.
    showDictionaryMessage(dictionaryMessage, parent);
    // The dictionary's words are sorted only after a successful read.
    if (status.ok()) kestrova::sortDictionary(session.task.ctList);
    return status;
}

kestrova::Dictionary loadDictionary(Session& session, QWidget* parent) {
    kestrova::Dictionary dictionary;
    kestrova::TCryptLib* lib = session.cryptLib();
    if (!lib) {
        dialogs().error(parent, messageText(session.setupStatus.message));
        // Without a container, the dictionary comes back empty once the setup failure has been
        // shown.
        return dictionary;
    }
    std::string message;
    const Status status = kestrova::loadDictionary(
        *lib, session.badPassword, nativePath(session.programFolder), dictionary, message);
    showDictionaryMessage(message, parent);
    // A failed status gets its own box after any dictionary message, so two boxes can appear; the
    // dictionary is returned either way.
    if (!status.ok()) dialogs().error(parent, messageText(status.message));
    return dictionary;
}

Status readSideFile(Session& session, const char* name, SealedFileRole role, SealedRead& result) {
    // programFile appends name to the folder's native path as is, so name is a bare file name.
    return readSealed(session, session.programFile(name), role, result);
}

Status writeSideFile(Session& session, const char* name, std::string_view text) {
    return writeSealed(session, session.programFile(name), text);
}

Status writeOutputFile(Session& session, const QString& path, std::string_view bytes) {
    // Output files are not sealed: the bytes go through the session's file layer, not the
    // container.
    return kestrova::replaceFile(nativePath(path), bytes, session.fileSystem());
}

QString systemReason(const Status& status) {
    // The file layer's messages end with ": " and the reason.
    const QString message = messageText(status.message);
    // The last ': ' is taken, so a colon inside the file name stays out of the reason. For
    // example, "Cannot write a.txt: No space left on device" gives "No space left on device". A
    // message with no ': ' is returned whole.
    const qsizetype colon = message.lastIndexOf(QStringLiteral(": "));
    return colon < 0 ? message : message.mid(colon + 2);
}

Status removeProgramFile(Session& session, const char* name) {
    // Goes through the same file layer as the output files, using the folder's native path.
    return session.fileSystem().remove(session.programFile(name));
}

bool writeOutputFileOrSay(Session& session, QWidget* parent, const QString& path,
                          std::string_view bytes) {
    const kestrova::Status status = writeOutputFile(session, path, bytes);
    if (!status.ok())
        dialogs().error(
            parent,
            QStringLiteral("Не удалось записать файл %1:\n%2").arg(path, systemReason(status)));
    return status.ok();
}
