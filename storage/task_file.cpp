/*
 * Connects the sealed container with the task text. Writing passes the text from WriteTaskText to
 * writeSealedText. Reading unseals the file, builds a fresh task with the dictionary loaded, reads
 * the text over it, and only then replaces the caller's task.
 */
#include "storage/task_file.h"

#include "storage/lexicon_file.h"
#include "storage/sealed_text.h"
#include "storage/task_text.h"

namespace kestrova {

Status writeTaskFile(TCryptLib& lib, const std::string& path, const Task& task, char separator) {
    return writeSealedText(lib, path, WriteTaskText(task, separator));
}

Status readTaskFile(TCryptLib& lib, bool& badPassword, const std::string& programFolder,
                    const std::string& path, Task& task, std::string& dictionaryMessage) {
    dictionaryMessage.clear();
    SealedRead read;
    Status status =
        readSealedText(lib, badPassword, programFolder, path, SealedFileRole::Task, read);
    if (!status.ok()) return status;
    if (read.outcome != SealedRead::Outcome::Read)
        return Status::failure(StatusKind::Refused, refusalMessage(SealedFileRole::Task));

    // All the work happens on a copy, so a failed dictionary load or text read leaves `task`
    // untouched. The copy is moved into `task` only after every step has succeeded.
    Task fresh = task;
    freeTask(fresh);
    ResetTaskGrids(fresh);
    status = loadDictionary(lib, badPassword, programFolder, fresh.ctList, dictionaryMessage);
    if (!status.ok()) return status;
    fresh.rules.setRowCount(2);
    status = ReadTaskText(read.text, fresh);
    if (!status.ok()) return status;
    task = std::move(fresh);
    return Status::success();
}

} // namespace kestrova
