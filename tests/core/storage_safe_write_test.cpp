// Saving never loses data: whatever stops a save (an error at any byte, a failed rename or
// sync, the process killed), the target holds the complete old sealed file or the new one.

#include "storage/faulty_file_system.h"
#include "storage/sealed_text.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrova;
using kestrova::testing::readFile;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

const CryptKey testKey{"safeWrites", 271828, -314159};

// variant changes the numbers, so texts of different variants differ. Lines end in \r\n.
std::string taskText(int variant, std::size_t n) {
    std::string s;
    for (int i = 0; s.size() < n; ++i)
        s += "Alternative " + std::to_string(i * variant % 101) + "\r\n" + std::to_string(i) +
             "\r\n";
    return s;
}

// The text the target unseals to ("" when it is refused or missing).
std::string unsealedText(const std::string& path) {
    TempFolder scratch;
    TCryptLib lib(testKey);
    bool badPassword = false;
    SealedRead read;
    const std::string copy = scratch / "copy.lyr";
    writeFile(copy, readFile(path));
    ignoreFailure(
        readSealedText(lib, badPassword, scratch.path(), copy, SealedFileRole::Task, read),
        "the outcome says what was read");
    return read.outcome == SealedRead::Outcome::Read ? read.text : std::string();
}

} // namespace

TEST(SafeSave, AWriteThatFailsAtAnyByteLeavesTheOldSealedFile) {
    const std::string oldText = taskText(3, 30000), newText = taskText(7, 50000);
    TempFolder folder;
    const std::string target = folder / "task.lyr";
    FaultyFileSystem fs;
    TCryptLib lib(testKey, fs);
    ASSERT_TRUE(writeSealedText(lib, target, oldText).ok());
    const std::string oldSealed = readFile(target);

    // Bytes a whole save writes: the LZH stream, then the sealed file.
    const std::uint64_t total = 2 * newText.size(); // more than enough; cut below
    for (int error : {ENOSPC, EIO, 0}) {
        // Budgets run 0, 1, 3, 7 and so on up to 65,535. The next, 131,071, is past total, so each
        // error code gets at most 17 tries. Error 0 is a short write.
        for (std::uint64_t budget = 0; budget < total; budget = budget * 2 + 1) {
            fs.failWritesAfter(budget, error);
            const Status status = writeSealedText(lib, target, newText);
            // The fault is healed before the checks, so the restoring save and the next round run
            // without it.
            fs.heal();
            if (status.ok()) {
                // The budget covered the whole save: the new file is complete.
                EXPECT_EQ(unsealedText(target), newText);
                // Restores the old file so that the next error code starts from it.
                ASSERT_TRUE(writeSealedText(lib, target, oldText).ok());
                break;
            }
            EXPECT_EQ(status.kind, StatusKind::Io) << budget;
            // The same size as the old sealed bytes means nothing was appended or truncated.
            EXPECT_EQ(readFile(target).size(), oldSealed.size()) << budget;
            EXPECT_EQ(unsealedText(target), oldText) << budget;
            EXPECT_EQ(folder.names(), std::set<std::string>{"task.lyr"}) << budget;
        }
    }
}

// Infile and Outfile name the same file, so it is sealed in place. With and without compression, a
// short write after 40,000 bytes must report Io naming the folder and leave the plain input byte
// for byte.
TEST(SafeSave, AShortWriteDuringAnInPlaceSealIsReportedAndKeepsThePlainInput) {
    TempFolder folder;
    const std::string path = folder / "Lexicon.res";
    const std::string plain = taskText(5, 100000);
    writeFile(path, plain);
    FaultyFileSystem fs;
    TCryptLib lib(testKey, fs);
    for (bool compression : {true, false}) {
        lib.Compression = compression;
        lib.Infile = lib.Outfile = path;
        fs.failWritesAfter(40000, 0); // the device takes no more after 40,000 bytes
        const Status status = lib.Seal();
        fs.heal();
        EXPECT_EQ(status.kind, StatusKind::Io);
        EXPECT_NE(status.message.find(folder.path()), std::string::npos) << status.message;
        EXPECT_EQ(readFile(path), plain);
        EXPECT_EQ(folder.names(), std::set<std::string>{"Lexicon.res"});
    }
}

TEST(SafeSave, AFailedRenameOrSyncLeavesTheOldFile) {
    TempFolder folder;
    const std::string target = folder / "task.lyr";
    FaultyFileSystem fs;
    TCryptLib lib(testKey, fs);
    ASSERT_TRUE(writeSealedText(lib, target, "old").ok());
    EXPECT_GE(fs.syncs(), 2) << "the file and its folder are forced to the device";

    // A refused rename and a refused sync each fail the save with Io and leave the old sealed
    // text.
    fs.failRenames();
    EXPECT_EQ(writeSealedText(lib, target, "new").kind, StatusKind::Io);
    fs.heal();
    fs.failSyncs();
    EXPECT_EQ(writeSealedText(lib, target, "new").kind, StatusKind::Io);
    fs.heal();
    EXPECT_EQ(unsealedText(target), "old");
    EXPECT_EQ(folder.names(), std::set<std::string>{"task.lyr"});

    // Unsealing into an existing file keeps it too.
    writeFile(folder / "out.txt", "previous");
    lib.Infile = target;
    lib.Outfile = folder / "out.txt";
    fs.failWritesAfter(1);
    EXPECT_EQ(lib.Unseal().kind, StatusKind::Io);
    fs.heal();
    EXPECT_EQ(readFile(folder / "out.txt"), "previous");
}

TEST(SafeSave, AProcessKilledWhileSavingLeavesOneOfTheTwoCompleteFiles) {
    const std::string first = taskText(3, 400000), second = taskText(11, 300000);
    TempFolder folder;
    const std::string target = folder / "~auto.lyr";
    {
        TCryptLib lib(testKey);
        ASSERT_TRUE(writeSealedText(lib, target, first).ok());
    }
    std::mt19937 random(42);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int kills = 0;
    // Runs until 200 kills or 2 seconds, whichever comes first, and at least 10 kills must happen.
    while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
        // The child saves second and first alternately, starting with second, and leaves only
        // through _exit(2) when a save fails. _exit skips the exit handlers of the forked copy.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TCryptLib lib(testKey);
            for (int i = 0;; ++i)
                if (!writeSealedText(lib, target, i % 2 ? first : second).ok()) ::_exit(2);
        }
        ::usleep(useconds_t(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A signal status shows the child was killed while still saving, not stopped by a failed
        // save.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed by itself";
        ++kills;
        const std::string text = unsealedText(target);
        ASSERT_TRUE(text == first || text == second) << "after kill " << kills;
    }
    EXPECT_GE(kills, 10);
}
