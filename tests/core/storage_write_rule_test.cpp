// The one write rule of the core: links are followed and stay links, devices and FIFOs are
// written straight through, writers side by side in one folder each get their own complete
// file, and intermediate files of killed runs go with the next write into their folder.
#include "model/base/codepage.h"
#include "storage/crypt_lib.h"
#include "storage/replace_file.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kestrova;
using kestrova::testing::readFile;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;
namespace fs = std::filesystem;

namespace {

// The same key seals and unseals in every helper, so unsealed can read whatever sealInto wrote.
const CryptKey testKey{"unitTestKey", 1103515245, -12345};

// Builds exactly n bytes of CRLF rows whose words and row numbers vary with seed, so each writer's
// text differs from the others; the last row is cut to fit.
std::string taskLikeText(std::size_t n, int seed) {
    std::string s;
    for (int i = 0; s.size() < n; ++i)
        s += "Writer " + std::to_string(seed) + " row " + std::to_string(i * seed % 9973) + "\r\n";
    s.resize(n);
    return s;
}

// Each call builds its own TCryptLib, whose clock always returns 4242, so threads and processes
// share no container.
Status sealInto(const std::string& text, const std::string& out) {
    TCryptLib lib(testKey);
    lib.setClock([] { return 4242u; });
    lib.Outfile = out;
    return lib.sealText(text);
}

// Unseals through two scratch files in the folder and removes them again, so later checks of the
// folder's names do not see them; a failed unseal is recorded but does not stop the test.
std::string unsealed(const TempFolder& folder, const std::string& sealedBytes) {
    const std::string sealed = folder / "check.sealed";
    const std::string plain = folder / "check.plain";
    writeFile(sealed, sealedBytes);
    EXPECT_TRUE(unsealFile(testKey, sealed, plain).ok());
    const std::string text = readFile(plain);
    fs::remove(sealed);
    fs::remove(plain);
    return text;
}

// The names in the folder that isIntermediateName accepts; each write is expected to leave this
// set empty.
std::set<std::string> intermediatesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (isIntermediateName(entry.path().filename().string()))
            names.insert(entry.path().filename().string());
    return names;
}

// Reads a FIFO to its end in a thread while the write runs.
class FifoReader {
  public:
    // The thread starts in the constructor; bytes_ is declared before thread_, so it already
    // exists when the thread assigns it. finish must be called before the object is destroyed,
    // because destroying a joinable std::thread ends the program.
    explicit FifoReader(const std::string& path)
        : thread_([this, path] { bytes_ = readFile(path); }) {}
    std::string finish() {
        thread_.join();
        return bytes_;
    }

  private:
    std::string bytes_;
    std::thread thread_;
};

// /dev/null opened by the test, named through its descriptor.
class HeldNull {
  public:
    HeldNull() : fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
    ~HeldNull() { ::close(fd_); }
    // The name reaches /dev/null only through the link for a descriptor the test owns.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};

// The user and group "nobody".
constexpr uid_t nobody = 65534;

// Runs `check` in a child process, as "nobody" when the test runs as the administrator; its
// answer (0 for success), or -1 when the child did not end normally.
template <typename Check> int asAnOrdinaryUser(Check check) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped before the user, because a process that has given up root may no
        // longer change its group; a failed drop exits with 2, which the caller sees as a failing
        // answer.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
        // _Exit ends the child without running the atexit handlers and static destructors it
        // inherited through fork.
        std::_Exit(check());
    }
    int status = -1;
    // A failed wait or a child killed by a signal gives -1.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(WriteRule, EachKindOfTargetGetsTheBytesAndKeepsWhatItIs) {
    const HeldNull nullThroughDescriptor;
    const std::string text = taskLikeText(50000, 1);
    // Names are inside a fresh folder per case, except a name starting with '/'.
    struct Case {
        const char* what;
        std::string target;             // the name written to
        std::string holder;             // where the bytes land ("" when they cannot be read back)
        std::vector<std::string> links; // names that must stay links
        // Builds the case's files inside the fresh folder before the target is written.
        void (*prepare)(const TempFolder&);
    } cases[] = {
        {"regular file",
         "plain.lyr",
         "plain.lyr",
         {},
         [](const TempFolder& f) { writeFile(f / "plain.lyr", "old"); }},
        {"link to a file",
         "link.lyr",
         "shared/real.lyr",
         {"link.lyr"},
         [](const TempFolder& f) {
             writeFile(f / "shared/real.lyr", "old");
             // A relative link, resolved against the folder the link is in.
             fs::create_symlink("shared/real.lyr", f / "link.lyr");
         }},
        {"link to a missing file",
         "dangling.lyr",
         "shared/real.lyr",
         {"dangling.lyr"},
         [](const TempFolder& f) {
             // An absolute link to a file that does not exist yet, so the write must create
             // shared/real.lyr.
             fs::create_symlink(f / "shared/real.lyr", f / "dangling.lyr");
         }},
        {"chain of links",
         "first.lyr",
         "shared/real.lyr",
         {"first.lyr", "shared/second.lyr"},
         [](const TempFolder& f) {
             writeFile(f / "shared/real.lyr", "old");
             // second.lyr points to real.lyr relative to shared, and first.lyr points to
             // shared/second.lyr, so the write must follow two links.
             fs::create_symlink("real.lyr", f / "shared/second.lyr");
             fs::create_symlink("shared/second.lyr", f / "first.lyr");
         }},
        {"character device",
         "null",
         "",
         {},
         [](const TempFolder& f) {
             ::mknod((f / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3));
         }},
        // The machine's own devices are only reached through a descriptor the test holds, so a
        // fault renames over nothing that matters.
        {"/dev/null through its descriptor",
         nullThroughDescriptor.path(),
         "",
         {},
         [](const TempFolder&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        fs::create_directory(folder / "shared");
        c.prepare(folder);
        // Only the descriptor path starts with '/'; every other target is placed in the fresh
        // folder.
        const std::string target = c.target.front() == '/' ? c.target : folder / c.target;
        if (std::string(c.what) == "character device" &&
            fs::status(target).type() != fs::file_type::character)
            continue; // making a device needs privileges
        // Recorded before writing so the write can be shown to keep the target's type; a target
        // that does not exist yet, as with the dangling link, is exempt.
        const auto kindBefore = fs::status(target).type();
        ASSERT_TRUE(sealInto(text, target).ok());
        ASSERT_TRUE(sealInto(text, target).ok()) << "a second write through the same name";
        for (const auto& link : c.links)
            EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
        if (kindBefore != fs::file_type::not_found) {
            EXPECT_EQ(fs::status(target).type(), kindBefore);
        }
        // Targets with a holder are read back; a device keeps no bytes, so it is only checked for
        // type.
        if (!c.holder.empty()) {
            EXPECT_EQ(unsealed(folder, readFile(folder / c.holder)), text);
            // replaceFile, which writes the bytes as given, must keep the same rule: the holder
            // gets them and every link stays a link.
            ASSERT_TRUE(replaceFile(target, "exported table").ok());
            EXPECT_EQ(readFile(folder / c.holder), "exported table");
            for (const auto& link : c.links)
                EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
        }
        // No intermediate file remains beside the target or beside the links' destination.
        EXPECT_TRUE(intermediatesIn(folder.path()).empty());
        EXPECT_TRUE(intermediatesIn(folder / "shared").empty());
    }
    // The machine's /dev/null is still a character device after every case.
    EXPECT_EQ(fs::status(nullThroughDescriptor.path()).type(), fs::file_type::character);
}

TEST(WriteRule, ARegularFileKeepsItsPermissionBitsWhateverTheUmask) {
    TempFolder folder;
    const std::string sealed = folder / "task.lyr";
    ASSERT_TRUE(sealInto("text", sealed).ok());
    const std::string plain = folder / "task.txt";
    struct stat st {};
    // Each mode is set on an existing sealed output and an existing plain output before both are
    // written again; both must keep exactly that mode, including 0444, which the owner cannot
    // write.
    for (unsigned mode : {0640u, 0666u, 0444u}) {
        SCOPED_TRACE(mode);
        for (const std::string& target : {folder / "resealed.lyr", plain}) {
            writeFile(target, "old");
            ::chmod(target.c_str(), mode);
        }
        ASSERT_TRUE(sealInto("text", folder / "resealed.lyr").ok());
        // unsealFile writes the plain text over the existing task.txt.
        ASSERT_TRUE(unsealFile(testKey, sealed, plain).ok());
        for (const std::string& target : {folder / "resealed.lyr", plain}) {
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            // Masking with 07777 also takes in the set-id and sticky bits, so none of them may be
            // added either.
            EXPECT_EQ(st.st_mode & 07777, mode) << target;
            // Both targets are removed, so the next mode starts from fresh files.
            fs::remove(target);
        }
    }
}

TEST(WriteRule, AFifoIsWrittenStraightThroughAndStaysAFifo) {
    TempFolder folder;
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Far more than a pipe usually buffers, so the write can only finish while the reader drains
    // it.
    const std::string text = taskLikeText(200000, 2);
    // The reader starts before sealInto opens the FIFO, so the write has someone to receive the
    // bytes.
    FifoReader sealedReader(fifo);
    ASSERT_TRUE(sealInto(text, fifo).ok());
    const std::string sealedBytes = sealedReader.finish();
    EXPECT_EQ(unsealed(folder, sealedBytes), text);

    writeFile(folder / "task.lyr", sealedBytes);
    FifoReader plainReader(fifo);
    // The same FIFO takes the plain text on the way back, read by a fresh reader.
    ASSERT_TRUE(unsealFile(testKey, folder / "task.lyr", fifo).ok());
    EXPECT_EQ(plainReader.finish(), text);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    // Only the FIFO and the sealed copy remain in the folder.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"pipe", "task.lyr"}));
}

TEST(WriteRule, WritersSideBySideInOneFolderEachGetTheirOwnCompleteFile) {
    TempFolder folder;
    constexpr int writers = 6;
    constexpr int rounds = 4;
    std::vector<std::string> texts;
    for (int w = 0; w < writers; ++w)
        texts.push_back(taskLikeText(150000 + 7919 * w, w + 3));
    std::vector<int> failures(writers, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            for (int r = 0; r < rounds; ++r)
                if (!sealInto(texts[w], folder / ("out" + std::to_string(w) + ".lyr")).ok())
                    ++failures[w];
        });
    for (auto& thread : threads)
        thread.join();
    for (int w = 0; w < writers; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(failures[w], 0);
        EXPECT_EQ(unsealed(folder, readFile(folder / ("out" + std::to_string(w) + ".lyr"))),
                  texts[w]);
    }
    // No writer left an intermediate file in the shared folder.
    EXPECT_TRUE(intermediatesIn(folder.path()).empty());
}

// Programs side by side: each process writes its own file and all of them one shared file,
// which ends holding one writer's whole text.
TEST(WriteRule, ProcessesSideBySideInOneFolderEachGetTheirOwnCompleteFile) {
    TempFolder folder;
    constexpr int writers = 4;
    constexpr int rounds = 6;
    std::vector<std::string> texts;
    for (int w = 0; w < writers; ++w)
        texts.push_back(taskLikeText(120000 + 6007 * w, w + 11));
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        // The child runs only the sealing loop and leaves with _Exit, its exit code being its
        // count of failed writes.
        const pid_t child = ::fork();
        if (child == 0) {
            int failures = 0;
            for (int r = 0; r < rounds; ++r) {
                failures += !sealInto(texts[w], folder / ("out" + std::to_string(w) + ".lyr")).ok();
                // Every process also writes same.lyr, so writes from different processes race on
                // one name.
                failures += !sealInto(texts[w], folder / "same.lyr").ok();
            }
            std::_Exit(failures);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int w = 0; w < writers; ++w)
        EXPECT_EQ(unsealed(folder, readFile(folder / ("out" + std::to_string(w) + ".lyr"))),
                  texts[w])
            << w;
    const std::string shared = unsealed(folder, readFile(folder / "same.lyr"));
    // same.lyr must unseal to exactly one writer's whole text.
    EXPECT_NE(std::find(texts.begin(), texts.end(), shared), texts.end());
    EXPECT_TRUE(intermediatesIn(folder.path()).empty());
}

// A target that cannot be written is refused under the name the caller gave, with the reason
// in Russian, and leaves nothing behind. A read-only folder is tried as an ordinary user: the
// administrator may write anywhere.
TEST(WriteRule, TargetsThatCannotBeWrittenAreRefusedUnderTheirOwnName) {
    TempFolder folder;
    fs::create_directory(folder / "folder.lyr");
    fs::create_directory(folder / "readonly");
    writeFile(folder / "plain", "a file");
    // Each case pairs a target that cannot be written with the reason, passed through cp, that
    // must end the message.
    const struct {
        const char* what;
        std::string target;
        const char* reason;
    } cases[] = {
        {"a folder", folder / "folder.lyr", "это папка"},
        {"a file on the way", folder / "plain/out.lyr", "часть пути не является папкой"},
        {"a missing folder", folder / "gone/out.lyr", "нет такого файла или папки"},
        {"a read-only folder", folder / "readonly/out.lyr", "нет прав доступа"},
    };
    ::chmod((folder / "readonly").c_str(), 0555);
    ::chown(folder.path().c_str(), nobody, nobody);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string expected =
            pathForMessage(c.target) + ": " + cp(c.reason); // names the target, no other file
        // Both writes run in a child that drops to nobody when the test runs as root; the folder
        // was handed to nobody, so only readonly is out of its reach.
        const int outcome = asAnOrdinaryUser([&] {
            const Status sealed = sealInto("text", c.target);
            const Status replaced = replaceFile(c.target, "table");
            // A match needs kind Io and a message longer than the expected tail, so some text
            // comes before the path.
            const auto endsWith = [&](const Status& s) {
                return s.kind == StatusKind::Io && s.message.size() > expected.size() &&
                       s.message.compare(s.message.size() - expected.size(), expected.size(),
                                         expected) == 0;
            };
            return endsWith(sealed) && endsWith(replaced) ? 0 : 1;
        });
        EXPECT_EQ(outcome, 0);
        // A refused write leaves no intermediate file in the folder.
        EXPECT_TRUE(intermediatesIn(folder.path()).empty());
    }
    // The folder that has a task file's name was not replaced.
    EXPECT_TRUE(fs::is_directory(folder / "folder.lyr"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"folder.lyr", "plain", "readonly"}));
}

TEST(WriteRule, TheNextWriteRemovesWhatKilledRunsLeftButNotAWriteInProgress) {
    TempFolder folder;
    // Names that the write rule counts as left by killed runs, with no writer holding them.
    for (const char* stale : {"___.~~-", "___.~--", "___.~Ab3dE9-"})
        writeFile(folder / stale, "left by a killed run");
    std::string live;
    std::unique_ptr<WritableFile> inProgress;
    // createUnique makes an intermediate with a name of its own choosing, returned in live, and
    // keeps it open, standing for a write in progress.
    ASSERT_TRUE(defaultFileSystem().createUnique(folder.path(), 0600, live, inProgress).ok());
    // A name that shares the ending but that isIntermediateName does not accept, which the write
    // must leave alone.
    writeFile(folder / "other.~~-", "not ours");

    ASSERT_TRUE(sealInto("text", folder / "task.lyr").ok());
    // live is a full path; cutting off the folder's length leaves the bare name.
    const std::string liveName = live.substr(folder.path().size());
    // The three stale files are gone, while the open intermediate and other.~~- stay.
    EXPECT_EQ(folder.names(), (std::set<std::string>{liveName, "other.~~-", "task.lyr"}));
    // Closing the file ends the write in progress, so the next write removes it.
    inProgress.reset();
    ASSERT_TRUE(replaceFile(folder / "table.csv", "x").ok());
    EXPECT_TRUE(intermediatesIn(folder.path()).empty());
}

// A run killed between creating its intermediate file and taking it leaves a file without
// permission bits that an ordinary user cannot open: it still goes once it is old enough,
// while a young one may be a writer's that is about to take it.
TEST(WriteRule, AnIntermediateNoOneMayOpenGoesOnceItIsOld) {
    TempFolder folder;
    // Two empty intermediates that nobody may open once their mode is 0.
    writeFile(folder / "___.~old000-", "");
    writeFile(folder / "___.~young0-", "");
    for (const char* name : {"___.~old000-", "___.~young0-"})
        ::chmod((folder / name).c_str(), 0);
    // Backdates one file by five minutes; the other keeps its fresh time.
    const auto old = fs::last_write_time(folder / "___.~old000-") - std::chrono::minutes(5);
    fs::last_write_time(folder / "___.~old000-", old);
    ::chown(folder.path().c_str(), nobody, nobody);
    // Run as nobody, who owns the folder but may open neither file, the write must remove only the
    // old one.
    EXPECT_EQ(asAnOrdinaryUser([&] { return replaceFile(folder / "t.csv", "x").ok() ? 0 : 1; }), 0);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"___.~young0-", "t.csv"}));
}

TEST(WriteRule, AFileHeldByAnOpenDescriptorIsWrittenAtItsEndNotReplaced) {
    TempFolder folder;
    const std::string log = folder / "stream.out";
    writeFile(log, "head ");
    // The descriptor appends, so anything written through it goes after what is already in the
    // file.
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    // The file named through the link for the test's own descriptor.
    const std::string named = "/proc/self/fd/" + std::to_string(fd);
    // Each write through the descriptor's name must add its bytes at the end rather than replace
    // the file.
    EXPECT_TRUE(replaceFile(named, "first ").ok());
    EXPECT_TRUE(replaceFile(named, "second").ok());
    ::close(fd);
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    // The inode is unchanged, so the file was written in place rather than replaced by a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile(log), "head first second");
    // No intermediate file was left beside the log.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"stream.out"}));
}
