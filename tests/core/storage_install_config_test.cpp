/*
 * Checks reading of the installation configuration, whose [CryptLib1] and [TCryptLib] sections
 * each give Password, AddKey and MultKey, into the cryptLib1 and componentDefaults of an
 * InstallConfig. Each test writes the file into a TempFolder and calls loadInstallConfig or
 * findInstallConfig. It then checks either the fields and path read, or an Invalid or Io Status
 * whose message names the bad item and the file.
 */
#include "model/base/codepage.h"
#include "storage/install_config.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

using namespace kestrova;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

const std::string validConfig = "; test installation\n"
                                "[CryptLib1]\n"
                                "Password = testPass;x   ; the key\n"
                                "AddKey=-5\r\n"
                                "MultKey=77\n"
                                "[TCryptLib]\n"
                                "Password=123456\n"
                                "AddKey=9\n"
                                "MultKey=10\n";

// Replaces the first occurrence only. from must be present, because a failed find gives npos and
// replace then throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

TEST(InstallConfig, ReadsBothKeysWithCommentsAndBlanks) {
    TempFolder folder;
    writeFile(folder / "kestrova.conf", validConfig);
    InstallConfig config;
    ASSERT_TRUE(loadInstallConfig(folder / "kestrova.conf", config).ok());
    EXPECT_EQ(config.cryptLib1.password, "testPass;x");
    EXPECT_EQ(config.cryptLib1.addKey, -5);
    EXPECT_EQ(config.cryptLib1.multKey, 77);
    EXPECT_EQ(config.componentDefaults.password, "123456");
    EXPECT_EQ(config.componentDefaults.addKey, 9);
    EXPECT_EQ(config.componentDefaults.multKey, 10);
    EXPECT_EQ(config.path, folder / "kestrova.conf");
}

TEST(InstallConfig, RefusesMissingAndOutOfRangeValuesNamingThem) {
    const struct {
        std::string text;
        const char* named;
    } cases[] = {
        {replaced(validConfig, "[TCryptLib]", "[Other]"), "[TCryptLib]"},
        {replaced(validConfig, "MultKey=77", ""), "MultKey"},
        {replaced(validConfig, "AddKey=-5", "AddKey=0"), "AddKey"},
        {replaced(validConfig, "AddKey=-5", "AddKey=2147483648"), "AddKey"},
        {replaced(validConfig, "MultKey=77", "MultKey=seven"), "MultKey"},
        {replaced(validConfig, "testPass;x", "thirteenchars"), "Password"},
        {replaced(validConfig, "testPass;x", "test\xC1\x81"), "Password"}, // overlong "A"
        {replaced(validConfig, "123456", "12345a"), "Password"},
        {replaced(validConfig, "[CryptLib1]", "[CryptLib1"), "строка 2"},
        {"Password=1\n" + validConfig, "строка 1"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        writeFile(folder / "kestrova.conf", c.text);
        InstallConfig config;
        const Status status = loadInstallConfig(folder / "kestrova.conf", config);
        EXPECT_EQ(status.kind, StatusKind::Invalid) << c.named;
        EXPECT_NE(status.message.find(cp(c.named)), std::string::npos) << toUtf8(status.message);
        EXPECT_NE(status.message.find(folder / "kestrova.conf"), std::string::npos);
    }
}

TEST(InstallConfig, IsFoundBesideTheProgramOrWhereTheCallerSays) {
    // The build copies our configuration beside every program, this test's included.
    InstallConfig config;
    ASSERT_TRUE(findInstallConfig("", config).ok());
    EXPECT_EQ(config.path, executableFolder() + "kestrova.conf");
    EXPECT_EQ(installConfigCandidates("").back(), "/etc/kestrova/kestrova.conf");

    TempFolder folder;
    writeFile(folder / "mine.conf", validConfig);
    ASSERT_TRUE(findInstallConfig(folder / "mine.conf", config).ok());
    EXPECT_EQ(config.cryptLib1.password, "testPass;x");

    // The copy beside the program exists, as the first assertion shows, so Io here means a named
    // but missing path does not fall back to it.
    const Status missing = findInstallConfig(folder / "none.conf", config);
    EXPECT_EQ(missing.kind, StatusKind::Io);
    EXPECT_NE(missing.message.find(folder / "none.conf"), std::string::npos);
}
