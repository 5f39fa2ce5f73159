/*
 * Checks task files end to end: writeTaskFile seals the task's text with a TCryptLib, and
 * readTaskFile opens it through the sealed-text layer, parses it into a Task and loads the lexicon
 * beside it, writing that lexicon when it is missing. laptops builds a task of three alternatives,
 * three criteria and one rule with TaskBuilder, then adds a named entry with two words at the head
 * of ctList. The round-trip test shows that one open reverses the lists, so a second save and open
 * is needed before the text matches the original. The failure test shows that a refused, missing
 * or badly laid-out file leaves both the Task passed in and the file untouched.
 */
#include "model/base/codepage.h"
#include "storage/lexicon_file.h"
#include "storage/sealed_text.h"
#include "storage/task_file.h"
#include "storage/task_text.h"
#include "storage/testing.h"
#include "task_builder.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::readFile;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

const CryptKey testKey{"taskFiles", 5551212, 8675309};

struct Session {
    TCryptLib lib{testKey};
    bool badPassword = false;
    Session() {
        lib.OnBadPassword = [this](TCryptLib&) { badPassword = true; };
    }
};

Task laptops() {
    kestrova::testing::TaskBuilder builder;
    builder.alternatives({"Ноутбук A", "Ноутбук B", "Ноутбук C"})
        .criterion("Цена", "Ч", "80", {65990, 54990, 71490}, 50000, 80000)
        .criterion("Вес", "Ч", "40", {1.46, 1.7, 1.39}, 1, 2.5)
        .criterion("Надёжность", "В", "60", {80, 50, 100}, 100, 0, "Оценка")
        .rule("R1", "Цена", "Должен быть", "Не больше", 70000, 0);
    Task task = builder.task();
    // Both words go in with push_front, so the one added second ends up first in the list.
    ct& scale = task.ctList.emplace_front();
    scale.name = cp("Оценка");
    scale.words.push_front({cp("Плохо"), 0});
    scale.words.push_front({cp("Хорошо"), 50});
    return task;
}

} // namespace

TEST(TaskFile, SaveAndOpenTwiceGivesBackTheSameText) {
    TempFolder folder;
    Session session;
    const Task original = laptops();
    const std::string path = folder / "laptops.lyr";
    ASSERT_TRUE(writeTaskFile(session.lib, path, original, ',').ok());
    // The sealed file must not begin with the plain alternative name.
    EXPECT_NE(readFile(path).find("Ноутбук"), 0u);

    Task opened, reopened;
    std::string message;
    ASSERT_TRUE(
        readTaskFile(session.lib, session.badPassword, folder.path(), path, opened, message).ok());
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(opened.alternatives, original.alternatives);
    EXPECT_EQ(opened.criteria, original.criteria);
    EXPECT_EQ(original.critList.front().name, cp("Надёжность"));
    EXPECT_EQ(opened.critList.front().name, cp("Цена")) << "lists come back reversed";
    // Saving what was opened and opening it again brings the lists back to the original order, so
    // reopened's text equals the original's.
    ASSERT_TRUE(writeTaskFile(session.lib, path, opened, ',').ok());
    ASSERT_TRUE(
        readTaskFile(session.lib, session.badPassword, folder.path(), path, reopened, message)
            .ok());
    EXPECT_EQ(WriteTaskText(reopened, ','), WriteTaskText(original, ','));
    // The dictionary was loaded (and, missing, written) alongside; no temporary file remains.
    EXPECT_NE(findCategory(reopened, cp("Образование")), nullptr);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"laptops.lyr", "Lexicon.res"}));
}

TEST(TaskFile, ARefusedMissingOrBrokenFileLeavesTheTaskAsItWas) {
    TempFolder folder;
    Session session;
    TCryptLib other(CryptKey{"elsewhere", 3, 5});
    ASSERT_TRUE(writeTaskFile(other, folder / "other.lyr", laptops(), ',').ok());
    ASSERT_TRUE(
        writeSealedText(session.lib, folder / "broken.lyr", cp("Ноутбук\r\n---конец Form2---"))
            .ok());
    // Each row is a file that readTaskFile cannot take and the status kind it must return: a file
    // sealed under another key and a missing file are both Refused, while a file that unseals but
    // is not a task text is Layout.
    const struct {
        const char* name;
        StatusKind kind;
    } cases[] = {{"other.lyr", StatusKind::Refused},
                 {"missing.lyr", StatusKind::Refused},
                 {"broken.lyr", StatusKind::Layout}};
    for (const auto& c : cases) {
        Task task = laptops();
        // The task's text before the call is the yardstick for showing that the call left it
        // unchanged.
        const std::string before = WriteTaskText(task, ',');
        const std::string sealedBefore = readFile(folder / c.name);
        std::string message;
        const Status status = readTaskFile(session.lib, session.badPassword, folder.path(),
                                           folder / c.name, task, message);
        EXPECT_EQ(status.kind, c.kind) << c.name;
        if (c.kind == StatusKind::Refused) {
            // Refusals carry the same message whether the file was sealed under another key or not
            // there at all.
            EXPECT_EQ(status.message, cp("Файл повреждён"));
        }
        EXPECT_EQ(WriteTaskText(task, ','), before) << c.name;
        EXPECT_EQ(readFile(folder / c.name), sealedBefore) << c.name;
        // No case may leave the session's flag raised.
        EXPECT_FALSE(session.badPassword);
    }
    // After all the failed reads, no name in the folder contains .tmp.
    for (const auto& name : folder.names())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}
