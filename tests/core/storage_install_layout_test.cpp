// Where a copy of the program keeps its files and finds its key: a build tree, installed
// prefixes (one of them an unpacked package) and folders that only look like one, laid out in
// a temporary folder.
#include "storage/install_config.h"
#include "storage/install_layout.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace kestrova;
using kestrova::testing::TempFolder;

namespace {

// create_directories makes every missing parent too, so one call lays out a whole nested path.
void makeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
}

} // namespace

// A bin folder counts as an installed prefix only with share/kestrova beside it under the same
// prefix, so tools/bin stays Executable. An installed prefix adds its own etc/kestrova candidate,
// and the usr one is placed in the etc beside usr. A missing folder or an empty executable folder
// gives the per-user folder, and the system file comes last in every case.
TEST(InstallLayout, InstalledCopiesUseThePerUserFolderAndTheirPrefixKey) {
    TempFolder root;
    makeFolder(root / "build/cli");
    makeFolder(root / "unpacked/usr/bin");
    makeFolder(root / "unpacked/usr/share/kestrova/examples");
    makeFolder(root / "opt/kestrova/bin");
    makeFolder(root / "opt/kestrova/share/kestrova");
    makeFolder(root / "tools/bin"); // a bin folder without the installed data beside it
    const std::string system = "/etc/kestrova/kestrova.conf";
    // The per-user folder is xdgDataHome, set to root/data below, plus Kestrova/.
    const std::string perUser = root / "data/Kestrova/";

    const struct {
        std::string executableFolder;
        ProgramFolderKind kind;
        std::string programFolder;
        std::vector<std::string> configCandidates;
    } cases[] = {
        {root / "build/cli/",
         ProgramFolderKind::Executable,
         root / "build/cli/",
         {root / "build/cli/kestrova.conf", system}},
        {root / "unpacked/usr/bin/",
         ProgramFolderKind::PerUser,
         perUser,
         {root / "unpacked/usr/bin/kestrova.conf", root / "unpacked/etc/kestrova/kestrova.conf",
          system}},
        {root / "opt/kestrova/bin/",
         ProgramFolderKind::PerUser,
         perUser,
         {root / "opt/kestrova/bin/kestrova.conf", root / "opt/kestrova/etc/kestrova/kestrova.conf",
          system}},
        {root / "tools/bin/",
         ProgramFolderKind::Executable,
         root / "tools/bin/",
         {root / "tools/bin/kestrova.conf", system}},
        // A folder the program cannot write into (here: gone).
        {root / "gone/",
         ProgramFolderKind::PerUser,
         perUser,
         {root / "gone/kestrova.conf", system}},
        {"", ProgramFolderKind::PerUser, perUser, {system}},
    };
    for (const auto& c : cases) {
        // Fields go in the order executable folder, kestrovaHome, xdgDataHome, home, as the later
        // test's member assignments show. kestrovaHome is left empty so no Named folder applies.
        const ProgramPlace place{c.executableFolder, "", root / "data", "/home/someone"};
        const ProgramFolder folder = chooseProgramFolder("", place);
        EXPECT_EQ(folder.kind, c.kind) << c.executableFolder;
        EXPECT_EQ(folder.path, c.programFolder) << c.executableFolder;
        EXPECT_EQ(installConfigCandidates("", c.executableFolder), c.configCandidates)
            << c.executableFolder;
    }
}

// Only a final usr component is swapped for etc. /usr/local/ keeps its prefix, and / simply gains
// etc/kestrova/.
TEST(InstallLayout, APrefixEndingInUsrKeepsItsKeyInTheEtcBesideIt) {
    EXPECT_EQ(prefixConfigFolder("/usr/"), "/etc/kestrova/");
    EXPECT_EQ(prefixConfigFolder("/tmp/root/usr/"), "/tmp/root/etc/kestrova/");
    EXPECT_EQ(prefixConfigFolder("/usr/local/"), "/usr/local/etc/kestrova/");
    EXPECT_EQ(prefixConfigFolder("/"), "/etc/kestrova/");
}

// The argument to chooseProgramFolder beats kestrovaHome, which beats the per-user folder. That
// folder is xdgDataHome plus Kestrova/ when xdgDataHome is set, or else home plus
// .local/share/Kestrova/. A trailing slash is added to named paths.
TEST(InstallLayout, NamedFoldersWinAndThePerUserFolderFollowsXdg) {
    TempFolder root;
    makeFolder(root / "usr/bin");
    makeFolder(root / "usr/share/kestrova");
    ProgramPlace place{root / "usr/bin/", "", "", "/home/someone/"};
    EXPECT_EQ(chooseProgramFolder("", place).path, "/home/someone/.local/share/Kestrova/");
    place.xdgDataHome = "/var/data/";
    EXPECT_EQ(chooseProgramFolder("", place).path, "/var/data/Kestrova/");

    place.kestrovaHome = root / "home";
    EXPECT_EQ(chooseProgramFolder("", place).kind, ProgramFolderKind::Named);
    EXPECT_EQ(chooseProgramFolder("", place).path, root / "home/");
    EXPECT_EQ(chooseProgramFolder("/srv/mine", place).path, "/srv/mine/");

    // With every field empty, the empty home still yields a path rooted at /.
    EXPECT_EQ(perUserDataFolder({"", "", "", ""}), "/.local/share/Kestrova/");
}
