// Committed sealed files, damaged every way a file gets damaged, each with its expected
// outcome. The fixtures were sealed once under the key below with the clock fixed at 5000;
// they also pin the file format: sealing the same text again gives the same bytes.

#include "storage/crypt_lib.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrova;
using kestrova::testing::readFile;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

// This is the key the fixtures were sealed with. Its fields are, in order, password, addKey and
// multKey.
const CryptKey fixtureKey{"fixtureKey", 123456789, -987654321};
const std::string fixtures = std::string(KESTROVA_SOURCE_DIR) + "/tests/data/storage/";

// Exact means unsealing succeeds with the original text. Wrong means it succeeds but the text
// differs, so the damage went unnoticed. Refused means a Refused status and no output file.
enum class Outcome { Exact, Wrong, Refused };

struct Case {
    const char* what;
    const char* fixture;
    std::function<void(std::string&)> damage;
    CryptKey key;
    bool compression;
    Outcome expected;
};

// XOR with a nonzero mask always changes the byte, so each flip case really damages the file.
void flip(std::string& s, std::size_t at) {
    s[at] = char(s[at] ^ 0x5A);
}

} // namespace

TEST(SealedFileCorruption, EachDamageHasItsExpectedOutcome) {
    // Each variant differs from fixtureKey in one field only: the last password letter, the low
    // bit of addKey, or multKey.
    const CryptKey otherPassword{"fixtureKez", fixtureKey.addKey, fixtureKey.multKey};
    const CryptKey otherAdd{fixtureKey.password, fixtureKey.addKey ^ 1, fixtureKey.multKey};
    const CryptKey otherMult{fixtureKey.password, fixtureKey.addKey, 3};
    auto none = [](std::string&) {};
    // Damage inside the first 8 bytes, the header, is refused, and so is any change of length or
    // key. Damage from byte 8 on is noticed only as wrong text. Extending the file by 32768 bytes
    // adds a whole extra block, and that is still refused.
    const Case cases[] = {
        {"intact", "sealed.lyr", none, fixtureKey, true, Outcome::Exact},
        {"intact empty", "empty.lyr", none, fixtureKey, true, Outcome::Exact},
        {"header byte 0 flipped", "sealed.lyr", [](std::string& s) { flip(s, 0); }, fixtureKey,
         true, Outcome::Refused},
        {"header byte 3 flipped", "sealed.lyr", [](std::string& s) { flip(s, 3); }, fixtureKey,
         true, Outcome::Refused},
        {"nonce byte flipped", "sealed.lyr", [](std::string& s) { flip(s, 5); }, fixtureKey, true,
         Outcome::Refused},
        {"header byte 7 flipped", "empty.lyr", [](std::string& s) { flip(s, 7); }, fixtureKey, true,
         Outcome::Refused},
        {"first payload byte flipped", "sealed.lyr", [](std::string& s) { flip(s, 8); }, fixtureKey,
         true, Outcome::Wrong},
        {"middle payload byte flipped", "sealed.lyr", [](std::string& s) { flip(s, s.size() / 2); },
         fixtureKey, true, Outcome::Wrong},
        {"last byte flipped", "sealed.lyr", [](std::string& s) { flip(s, s.size() - 1); },
         fixtureKey, true, Outcome::Wrong},
        {"truncated by one byte", "sealed.lyr", [](std::string& s) { s.pop_back(); }, fixtureKey,
         true, Outcome::Refused},
        {"truncated to the header", "sealed.lyr", [](std::string& s) { s.resize(8); }, fixtureKey,
         true, Outcome::Refused},
        {"truncated to 7 bytes", "sealed.lyr", [](std::string& s) { s.resize(7); }, fixtureKey,
         true, Outcome::Refused},
        {"truncated to nothing", "sealed.lyr", [](std::string& s) { s.clear(); }, fixtureKey, true,
         Outcome::Refused},
        {"extended by one byte", "sealed.lyr", [](std::string& s) { s += '\0'; }, fixtureKey, true,
         Outcome::Refused},
        {"extended by a block", "sealed.lyr", [](std::string& s) { s += std::string(32768, 'x'); },
         fixtureKey, true, Outcome::Refused},
        {"empty file extended", "empty.lyr", [](std::string& s) { s += 'x'; }, fixtureKey, true,
         Outcome::Refused},
        {"another password", "sealed.lyr", none, otherPassword, true, Outcome::Refused},
        {"another AddKey", "sealed.lyr", none, otherAdd, true, Outcome::Refused},
        {"another MultKey", "sealed.lyr", none, otherMult, true, Outcome::Refused},
        {"read without decompression", "sealed.lyr", none, fixtureKey, false, Outcome::Wrong},
    };
    // plain.txt holds the text sealed into sealed.lyr, while empty.lyr holds an empty text.
    const std::string plain = readFile(fixtures + "plain.txt");
    ASSERT_FALSE(plain.empty());
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the names check below limited to this case's files.
        TempFolder folder;
        std::string bytes = readFile(fixtures + c.fixture);
        ASSERT_FALSE(bytes.empty()) << c.fixture;
        c.damage(bytes);
        writeFile(folder / "in.lyr", bytes);
        TCryptLib lib(c.key);
        lib.Compression = c.compression;
        lib.Infile = folder / "in.lyr";
        lib.Outfile = folder / "out.txt";
        const Status status = lib.Unseal();
        // The expected text is the empty string for empty.lyr and the fixture text for every other
        // fixture.
        const std::string expectedText = std::string(c.fixture) == "empty.lyr" ? "" : plain;
        switch (c.expected) {
        case Outcome::Exact:
            ASSERT_TRUE(status.ok()) << c.what;
            EXPECT_EQ(readFile(folder / "out.txt"), expectedText) << c.what;
            break;
        case Outcome::Wrong:
            ASSERT_TRUE(status.ok()) << c.what;
            EXPECT_NE(readFile(folder / "out.txt"), expectedText) << c.what;
            break;
        case Outcome::Refused:
            EXPECT_EQ(status.kind, StatusKind::Refused) << c.what;
            // A refusal must leave nothing beside the input: no output and no intermediate file.
            EXPECT_EQ(folder.names(), std::set<std::string>{"in.lyr"}) << c.what;
            break;
        }
        // This is checked for every outcome, the accepted ones included.
        EXPECT_EQ(readFile(folder / "in.lyr"), bytes) << "the sealed input is untouched";
    }
}

TEST(SealedFileCorruption, SealingTheFixtureTextAgainGivesTheSameBytes) {
    TempFolder folder;
    TCryptLib lib(fixtureKey);
    // The clock seeds the nonce stored in the header. Fixing it at the value used for the fixtures
    // reproduces the fixture byte for byte.
    lib.setClock([] { return 5000u; });
    lib.Infile = fixtures + "plain.txt";
    lib.Outfile = folder / "sealed.lyr";
    ASSERT_TRUE(lib.Seal().ok());
    EXPECT_EQ(readFile(folder / "sealed.lyr"), readFile(fixtures + "sealed.lyr"));
}

TEST(SealedFileCorruption, BatchOperationsRoundTripAndRefuseWithoutTouchingTheOutput) {
    TempFolder folder;
    const std::string plain = readFile(fixtures + "plain.txt");
    // sealFile and unsealFile do a whole round trip given only a key and two paths, with
    // compression on.
    ASSERT_TRUE(sealFile(fixtureKey, fixtures + "plain.txt", folder / "task.lyr").ok());
    ASSERT_TRUE(unsealFile(fixtureKey, folder / "task.lyr", folder / "back.txt").ok());
    EXPECT_EQ(readFile(folder / "back.txt"), plain);

    ASSERT_TRUE(lzhCompressFile(fixtures + "plain.txt", folder / "raw.lzh").ok());
    ASSERT_TRUE(lzhDecompressFile(folder / "raw.lzh", folder / "raw.txt").ok());
    EXPECT_EQ(readFile(folder / "raw.txt"), plain);
    // A compressed sealed file is the LZH stream plus the 8-byte header, so it is exactly 8 bytes
    // longer.
    EXPECT_EQ(readFile(folder / "raw.lzh").size() + 8, readFile(folder / "task.lyr").size());

    // An existing output must survive a refused unseal unchanged.
    writeFile(folder / "out.txt", "kept");
    const Status refused =
        unsealFile(CryptKey{"other", 1, 1}, folder / "task.lyr", folder / "out.txt");
    EXPECT_EQ(refused.kind, StatusKind::Refused);
    EXPECT_EQ(readFile(folder / "out.txt"), "kept");
    // The unseal is refused with a new output path too, and the names check below shows that
    // new.txt was never created.
    EXPECT_EQ(unsealFile(CryptKey{"other", 1, 1}, folder / "task.lyr", folder / "new.txt").kind,
              StatusKind::Refused);
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"task.lyr", "back.txt", "raw.lzh", "raw.txt", "out.txt"}));
}
