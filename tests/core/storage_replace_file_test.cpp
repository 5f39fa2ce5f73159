// Replacing a plain file (an exported table): a failed write at any step leaves the old file as
// it was and nothing beside it.
#include "storage/faulty_file_system.h"
#include "storage/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kestrova;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ReplaceFile, OldFileSurvivesEveryFailure) {
    // The process id keeps concurrent runs from sharing a folder.
    const fs::path dir =
        fs::temp_directory_path() / ("kestrova-replace-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path target = dir / "table.csv";
    const std::string bytes(100000, 'x');
    // Each case arms one fault: every write failing at once, a short write with no error code
    // after 5,000 bytes, EIO after 70,000 bytes, or a refused rename.
    struct Case {
        const char* what;
        void (*arm)(FaultyFileSystem&);
    } cases[] = {
        {"disk full at once", [](FaultyFileSystem& f) { f.failWritesAfter(0); }},
        {"short write", [](FaultyFileSystem& f) { f.failWritesAfter(5000, 0); }},
        {"I/O error midway", [](FaultyFileSystem& f) { f.failWritesAfter(70000, EIO); }},
        {"rename refused", [](FaultyFileSystem& f) { f.failRenames(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old file is rewritten each round, so every case starts from the same three-byte
        // file.
        std::ofstream(target, std::ios::binary) << "old";
        FaultyFileSystem faulty;
        c.arm(faulty);
        const Status status = replaceFile(target.string(), bytes, faulty);
        EXPECT_EQ(status.kind, StatusKind::Io);
        EXPECT_FALSE(status.message.empty());
        EXPECT_EQ(slurp(target), "old");
        // One entry in the folder means no temporary file was left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
    // Without a FaultyFileSystem, the same call replaces the file.
    ASSERT_TRUE(replaceFile(target.string(), bytes).ok());
    EXPECT_EQ(slurp(target), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}
