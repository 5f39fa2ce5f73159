/*
 * Checks the sealed-text layer: writeSealedText stores a text so that its bytes differ from the
 * plain text, and readSealedText gets it back through a temporary copy in the folder it is given,
 * a copy that is gone once the call returns. Each read reports an outcome (Read, Missing or
 * Refused). For a refusal, the message and whether the file stays on disk depend on the
 * SealedFileRole passed in. Session ties a TCryptLib to a flag set by its OnBadPassword handler,
 * and the tests pass that flag to readSealedText to show it ends unset. temporaryFileName and
 * removeTemporaryFiles are checked for the ~N.tmp names they pick and clear away.
 */
#include "model/base/codepage.h"
#include "storage/sealed_text.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace kestrova;
using kestrova::testing::readFile;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

// Every Session in this file seals and reads with this key; files sealed by a container built with
// any other key are what the refusal cases feed to readSealedText.
const CryptKey testKey{"sealedTexts", 987654321, 31337};

// The main window's arrangement: one container whose handler sets the session's flag.
struct Session {
    TCryptLib lib{testKey};
    bool badPassword = false;
    Session() {
        // The handler captures this, so the flag it raises is the one in the Session object that
        // built it.
        lib.OnBadPassword = [this](TCryptLib&) { badPassword = true; };
    }
};

// Reports the file's permission bits through mode, or 0 when stat fails, and returns its contents,
// so a caller can record both while the file still exists.
std::string readWithMode(const std::string& path, unsigned& mode) {
    struct stat st {};
    // Only the nine low permission bits are kept, so the result compares directly with a mode such
    // as 0600.
    mode = ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    return readFile(path);
}

} // namespace

TEST(SealedText, WrittenTextsReadBackThroughARemovedTemporaryCopy) {
    TempFolder folder;
    Session session;
    // Several lines with CRLF ends and non-ASCII characters passed through cp, so the round trip
    // covers both line ends and code-page characters.
    const std::string text = cp("Ноутбук\r\n---конец Form2---");
    ASSERT_TRUE(writeSealedText(session.lib, folder / "task.lyr", text).ok());
    // The stored bytes must differ from the text, so the text is not stored in the clear.
    EXPECT_NE(readFile(folder / "task.lyr"), text);
    // Writing leaves only the target in the folder, with no temporary file beside it.
    EXPECT_EQ(folder.names(), std::set<std::string>{"task.lyr"});

    SealedRead read;
    // The temporary copy is made in folder.path(), here the same folder as the sealed file.
    ASSERT_TRUE(readSealedText(session.lib, session.badPassword, folder.path(), folder / "task.lyr",
                               SealedFileRole::Task, read)
                    .ok());
    EXPECT_EQ(read.outcome, SealedRead::Outcome::Read);
    EXPECT_EQ(read.text, text);
    // The copy made for the read has been removed before readSealedText returns.
    EXPECT_EQ(folder.names(), std::set<std::string>{"task.lyr"});
}

TEST(SealedText, TemporaryCopyIsTheFirstFreeNumberAndReadableByTheOwnerOnly) {
    TempFolder folder;
    writeFile(folder / "~1.tmp", "stale");
    writeFile(folder / "~3.tmp", "stale");
    // With ~1.tmp and ~3.tmp taken, the lowest unused number is 2, so a gap is filled rather than
    // counting on past the highest name.
    EXPECT_EQ(temporaryFileName(folder.path()), folder / "~2.tmp");
    // The folder given without its final character must yield the same name inside that folder, so
    // the result does not hang on how the folder string ends.
    EXPECT_EQ(temporaryFileName(folder.path().substr(0, folder.path().size() - 1)),
              folder / "~2.tmp");

    // Catch the copy while it exists: a container whose handler never runs, reading through
    // a file system that reports the copy's mode when it is opened.
    struct Spy final : FileSystem {
        // Every override forwards to the real file system; only openRead also takes a look at the
        // file first.
        FileSystem& real = defaultFileSystem();
        std::string seen;
        unsigned mode = 0;
        Status openRead(const std::string& p, std::unique_ptr<ReadableFile>& f) override {
            // Any path containing ~2.tmp is taken to be the temporary copy; its contents and mode
            // are captured before the real open, while the copy is certain to exist.
            if (p.find("~2.tmp") != std::string::npos) seen = readWithMode(p, mode);
            return real.openRead(p, f);
        }
        Status create(const std::string& p, unsigned m, std::unique_ptr<WritableFile>& f) override {
            return real.create(p, m, f);
        }
        Status createUnique(const std::string& d, unsigned m, std::string& p,
                            std::unique_ptr<WritableFile>& f) override {
            return real.createUnique(d, m, p, f);
        }
        Status openWrite(const std::string& p, std::unique_ptr<WritableFile>& f) override {
            return real.openWrite(p, f);
        }
        std::string resolveLinks(const std::string& p) override { return real.resolveLinks(p); }
        bool removeIfUnused(const std::string& p) override { return real.removeIfUnused(p); }
        Status rename(const std::string& a, const std::string& b) override {
            return real.rename(a, b);
        }
        Status remove(const std::string& p) override { return real.remove(p); }
        Status syncFolder(const std::string& p) override { return real.syncFolder(p); }
        Status listFolder(const std::string& p, std::vector<FolderEntry>& e) override {
            return real.listFolder(p, e);
        }
        std::optional<FileInfo> info(const std::string& p) override { return real.info(p); }
        bool sameFile(const std::string& a, const std::string& b) override {
            return real.sameFile(a, b);
        }
    } spy;
    // This container takes the spy as its file system, so its reads pass through the spy's
    // openRead.
    TCryptLib lib(testKey, spy);
    // The stale ~1.tmp and ~3.tmp are still in the folder, so the read's copy must be named
    // ~2.tmp.
    ASSERT_TRUE(writeSealedText(lib, folder / "Options.res", "settings\r\n").ok());
    bool badPassword = false;
    SealedRead read;
    ASSERT_TRUE(readSealedText(lib, badPassword, folder.path(), folder / "Options.res",
                               SealedFileRole::Options, read)
                    .ok());
    // The copy holds the unsealed text, not the sealed bytes.
    EXPECT_EQ(spy.seen, "settings\r\n");
    // The copy is readable and writable by its owner only.
    EXPECT_EQ(spy.mode, 0600u);
    // The copy is gone after the read.
    EXPECT_FALSE(std::filesystem::exists(folder / "~2.tmp"));
}

TEST(SealedText, EachCallerHandlesARefusedFileAsItsTableSays) {
    // One row per SealedFileRole: the file name it goes with, the message a refusal must carry
    // (empty for the block operation), and whether the refused file stays on disk, which holds
    // only for the Task role.
    const struct {
        SealedFileRole role;
        const char* name;
        const char* message;
        bool fileKept;
    } cases[] = {
        {SealedFileRole::Task, "task.lyr", "Файл повреждён", true},
        {SealedFileRole::Lexicon, "Lexicon.res",
         "Файл Lexicon.res повреждён,\rБудет восстановлен исходный вариант.", false},
        {SealedFileRole::LexiconBlockOperation, "Lexicon.res", "", false},
        {SealedFileRole::Options, "Options.res", "Файл Options.res повреждён.", false},
        {SealedFileRole::History, "History.res", "Файл History.res повреждён.", false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder / c.name;
        // A container with a different key seals the file, so the session's container refuses it.
        TCryptLib other(CryptKey{"anotherKey", 5, 7});
        ASSERT_TRUE(writeSealedText(other, path, "text").ok());
        const std::string sealed = readFile(path);
        ::chmod(path.c_str(), 0444); // read-only files go too

        Session session;
        SealedRead read;
        ASSERT_TRUE(
            readSealedText(session.lib, session.badPassword, folder.path(), path, c.role, read)
                .ok());
        EXPECT_EQ(read.outcome, SealedRead::Outcome::Refused) << c.name;
        EXPECT_EQ(read.message, cp(c.message)) << c.name;
        EXPECT_TRUE(read.text.empty());
        // Even though the file was refused, the session's flag must be unset once readSealedText
        // returns.
        EXPECT_FALSE(session.badPassword) << "the flag is reset after the test";
        // Removal follows the row's fileKept column, and a kept file must still hold exactly the
        // bytes it was sealed with.
        EXPECT_EQ(std::filesystem::exists(path), c.fileKept) << c.name;
        if (c.fileKept) {
            EXPECT_EQ(readFile(path), sealed);
        }
        // Counting every name shows that no temporary copy was left, whether or not the file
        // itself stayed.
        EXPECT_EQ(folder.names().size(), c.fileKept ? 1u : 0u) << "no temporary file remains";
    }
}

// History.res does not exist: readSealedText still returns ok and reports Missing rather than an
// error.
TEST(SealedText, AMissingFileIsNotAnErrorAndBadInputNeverLeavesACopy) {
    TempFolder folder;
    Session session;
    SealedRead read;
    ASSERT_TRUE(readSealedText(session.lib, session.badPassword, folder.path(),
                               folder / "History.res", SealedFileRole::History, read)
                    .ok());
    EXPECT_EQ(read.outcome, SealedRead::Outcome::Missing);

    // Empty, seven-byte and 5000-byte contents, none of them produced by writeSealedText; each
    // must be refused, the file left untouched and no temporary copy left behind.
    for (const std::string& junk :
         {std::string(), std::string("1234567"), std::string(5000, 'x')}) {
        writeFile(folder / "task.lyr", junk);
        ASSERT_TRUE(readSealedText(session.lib, session.badPassword, folder.path(),
                                   folder / "task.lyr", SealedFileRole::Task, read)
                        .ok());
        EXPECT_EQ(read.outcome, SealedRead::Outcome::Refused);
        EXPECT_EQ(readFile(folder / "task.lyr"), junk);
        EXPECT_EQ(folder.names(), std::set<std::string>{"task.lyr"});
    }
}

// Of the names written, only ~1.tmp, ~3.tmp, ~.tmp and the two ___.~ names are expected to go;
// ~auto.lyr, a~1.tmp, ~1.tmpx and Lexicon.res stay, so both the start and the end of a name must
// match.
TEST(SealedText, CleanupRemovesTemporaryFilesOnly) {
    TempFolder folder;
    // Intermediate files of a killed run, whatever their unique names, go at start too.
    for (const char* name : {"~1.tmp", "~3.tmp", "~.tmp", "~auto.lyr", "a~1.tmp", "~1.tmpx",
                             "Lexicon.res", "___.~--", "___.~q7Rt2Z-"})
        writeFile(folder / name, "x");
    ::chmod((folder / "~3.tmp").c_str(), 0444);
    // A folder with a temporary-looking name stays, because only files are removed.
    std::filesystem::create_directory(folder / "~9.tmp");
    // The read-only ~3.tmp is removed like the others.
    ASSERT_TRUE(removeTemporaryFiles(folder.path()).ok());
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"~auto.lyr", "a~1.tmp", "~1.tmpx", "Lexicon.res", "~9.tmp"}));
}
