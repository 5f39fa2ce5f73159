/*
 * Tests the sealed-file container TCryptLib. Uncompressed output is checked byte for byte against
 * referenceSeal, a step-by-step rebuild of the format: an 8-byte enciphered header holding a check
 * word and the nonce, then the content in 32768-byte blocks. Further tests cover round trips with
 * and without compression, in place and between files; identical output for a fixed clock;
 * refusals that call OnBadPassword once and write nothing; payload damage that goes undetected;
 * read-only targets; and failing inputs. Each test gets a container from containerWith, which
 * fixes the clock, and seal and unseal set Infile and Outfile before each call because one
 * container is reused across files.
 */
#include "storage/crypt_lib.h"
#include "storage/lzh.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <sys/stat.h>

using namespace kestrova;
using kestrova::testing::readFile;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

const CryptKey testKey{"unitTestKey", 1103515245, -12345};

// The bytes are repeatable for a given seed; each one is the low 8 bits of a Mersenne Twister
// draw.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = char(gen());
    return s;
}

// Builds repeating, compressible lines with numbers cycling 0 to 36, then cuts them to exactly n
// bytes, so n = 5 gives "Alter".
std::string someText(std::size_t n) {
    std::string s;
    for (int i = 0; s.size() < n; ++i)
        s += "Alternative " + std::to_string(i % 37) + "\r\n";
    s.resize(n);
    return s;
}

// The clock fixes the nonce drawn during sealing, so a given key and clock always give the same
// sealed bytes.
TCryptLib containerWith(const CryptKey& key, std::uint32_t clock = 1234567) {
    TCryptLib lib(key);
    lib.setClock([clock] { return clock; });
    lib.syncOutput = false;
    return lib;
}

Status seal(TCryptLib& lib, const std::string& in, const std::string& out) {
    lib.Infile = in;
    lib.Outfile = out;
    return lib.Seal();
}

Status unseal(TCryptLib& lib, const std::string& in, const std::string& out) {
    lib.Infile = in;
    lib.Outfile = out;
    return lib.Unseal();
}

// Sealing without compression, written step by step as the cipher is defined (positions from
// 1), to check the container's block handling independently.
std::string referenceSeal(const std::string& content, const CryptKey& key, std::uint32_t seed) {
    std::uint32_t g = 0;
    // This is a 32-bit linear congruential step, with the result scaled into [0, n) by taking the
    // high half of g*n. A new g of 0x80000000 with n = 255 gives 127.
    auto draw = [&](std::uint32_t n) {
        g = g * 134775813u + 1;
        return std::uint32_t((std::uint64_t(g) * n) >> 32);
    };
    // Packs four password bytes from the given offset in little-endian order, taking bytes past
    // the end as zero. For a 5-letter password, word(4) holds only byte 4.
    auto word = [&](std::size_t from) {
        std::uint32_t w = 0;
        for (std::size_t k = 0; k < 4; ++k)
            if (from + k < key.password.size())
                w |= std::uint32_t(std::uint8_t(key.password[from + k])) << (8 * k);
        return w;
    };
    // The three words span bytes 0 to 11, which matches the 12-character password limit tested
    // below.
    const std::uint32_t key1 = word(0), key2 = word(4), key3 = word(8);
    // The nonce is the first draw after seeding the generator with the clock value.
    g = seed;
    const std::uint32_t nonce = draw(0xFFFFFFFEu);
    // Index 0 is unused because the cipher counts positions from 1. The 16 check bytes come from
    // generators reseeded with key1, key2 and key3 in turn.
    std::vector<std::uint8_t> check(17);
    g = key1;
    for (int i = 1; i <= 4; ++i)
        check[i] = std::uint8_t(draw(255));
    g = key2;
    for (int i = 5; i <= 8; ++i)
        check[i] = std::uint8_t(draw(255));
    g = key3;
    for (int i = 9; i <= 16; ++i)
        check[i] = std::uint8_t(draw(255));
    // From here the generator and s carry on across every encipher call, so the order check,
    // header, blocks must stay as written.
    g = key1;
    std::uint32_t s = key2;
    auto encipher = [&](std::uint8_t* b, std::size_t length) { // b[1..length]
        if (length == 0) return;
        // All swap partners are drawn before any byte is changed. For a length of 1, draw(0) gives
        // 0, so the partner is 1 and the swap does nothing.
        std::vector<std::size_t> partner(length + 1);
        for (std::size_t i = 1; i <= length; ++i)
            partner[i] = draw(std::uint32_t(length - 1)) + 1;
        for (std::size_t i = 1; i <= length; ++i) {
            // Folds the four bytes of s together with XOR into one keystream byte.
            const std::uint8_t x = std::uint8_t(s ^ (s >> 8) ^ (s >> 16) ^ (s >> 24));
            const std::uint8_t c = b[i] ^ x ^ std::uint8_t(draw(255));
            b[i] = c;
            // s feeds back each ciphertext byte through key3, multKey and addKey modulo 2^32, so
            // every later byte depends on every key and on all earlier ciphertext.
            s = (c + s + key3) * std::uint32_t(key.multKey) + std::uint32_t(key.addKey);
        }
        // The swaps run in order from 1 to length, so a byte may be moved more than once.
        for (std::size_t i = 1; i <= length; ++i)
            std::swap(b[i], b[partner[i]]);
    };
    encipher(check.data(), 16);
    // The check word ties the key-derived check bytes, the nonce and the low 32 bits of the
    // content length together. Because of this, a wrong key or a changed length makes the header
    // fail.
    const std::uint32_t w =
        containerCrc32(check.data() + 1, 16) ^ nonce ^ std::uint32_t(content.size());
    // Header bytes 1 to 4 hold w and bytes 5 to 8 hold the nonce, both little-endian. The check
    // bytes themselves are never written.
    std::vector<std::uint8_t> header(9);
    for (int k = 0; k < 4; ++k) {
        header[1 + k] = std::uint8_t(w >> (8 * k));
        header[5 + k] = std::uint8_t(nonce >> (8 * k));
    }
    encipher(header.data(), 8);
    std::string sealed(header.begin() + 1, header.end());
    // Each block of up to 32768 bytes is enciphered and shuffled on its own. Empty content yields
    // the 8 header bytes alone, and 70000 bytes yield blocks of 32768, 32768 and 4464.
    for (std::size_t at = 0; at < content.size(); at += 32768) {
        std::string block = content.substr(at, 32768);
        std::vector<std::uint8_t> b(block.size() + 1);
        std::copy(block.begin(), block.end(), b.begin() + 1);
        encipher(b.data(), block.size());
        sealed.append(b.begin() + 1, b.end());
    }
    return sealed;
}

} // namespace

TEST(ContainerCrc32, IsTheReflectedCrcWithARegisterStartingAtZero) {
    const std::string digits = "123456789";
    EXPECT_EQ(containerCrc32(reinterpret_cast<const std::uint8_t*>(digits.data()), 9), 0x2DFD2D88u);
}

// A password over 12 characters is refused and leaves an empty password, and a zero key is refused
// and leaves 1. Negative keys are accepted.
TEST(TCryptLib, TakesTheComponentDefaultsAndRefusesAnOverlongPasswordAndZeroKeys) {
    TCryptLib lib(CryptKey{"318604", 52845, 22719});
    EXPECT_EQ(lib.Password(), "318604");
    EXPECT_EQ(lib.AddKey(), 52845);
    EXPECT_EQ(lib.MultKey(), 22719);
    EXPECT_TRUE(lib.Compression);

    EXPECT_TRUE(lib.setPassword("twelve chars").ok());
    EXPECT_EQ(lib.Password(), "twelve chars");
    Status status = lib.setPassword("thirteen char");
    EXPECT_EQ(status.message, "TCryptLib.Password is too long");
    EXPECT_EQ(lib.Password(), "");
    EXPECT_TRUE(lib.setPassword("").ok());

    status = lib.setAddKey(0);
    EXPECT_EQ(status.message, "TCryptLib.AddKey is too big");
    EXPECT_EQ(lib.AddKey(), 1);
    status = lib.setMultKey(0);
    EXPECT_EQ(status.message, "TCryptLib.MultKey is too big");
    EXPECT_EQ(lib.MultKey(), 1);
    EXPECT_TRUE(lib.setAddKey(-7).ok());
    EXPECT_EQ(lib.AddKey(), -7);
}

TEST(TCryptLib, SealsByteForByteAsTheCipherIsDefined) {
    TempFolder folder;
    const std::string in = folder / "plain", out = folder / "sealed";
    for (const CryptKey& key : {testKey, CryptKey{"", 1, 1}, CryptKey{"abc", -1, 65537}}) {
        TCryptLib lib = containerWith(key, 4321);
        lib.Compression = false;
        // The sizes cover empty content, a part block, exactly one block, one byte over it, and
        // three blocks.
        for (std::size_t n : {0u, 1u, 7u, 32768u, 32769u, 70000u}) {
            const std::string content = randomBytes(n, unsigned(n));
            writeFile(in, content);
            ASSERT_TRUE(seal(lib, in, out).ok());
            const std::string sealed = readFile(out);
            EXPECT_EQ(sealed.size(), n + 8);
            EXPECT_EQ(sealed, referenceSeal(content, key, 4321)) << key.password << " " << n;
        }
    }
}

TEST(TCryptLib, RoundTripsInPlaceAndBetweenFilesLeavingNoIntermediateFiles) {
    const std::string contents[] = {
        "", "x", someText(32768), someText(32769), randomBytes(100000, 5), someText(600000)};
    for (bool compression : {true, false}) {
        for (bool inPlace : {true, false}) {
            for (const auto& content : contents) {
                TempFolder folder;
                const std::string plain = folder / "task.lyr";
                // In place, one path serves as the input and as the output of both seal and
                // unseal.
                const std::string sealed = inPlace ? plain : folder / "sealed.lyr";
                const std::string back = inPlace ? plain : folder / "back.txt";
                writeFile(plain, content);
                TCryptLib lib = containerWith(testKey);
                lib.Compression = compression;
                ASSERT_TRUE(seal(lib, plain, sealed).ok());
                // The header, then the payload: the content itself or its LZH stream.
                const std::size_t payload =
                    compression ? lzhCompress(content).size() : content.size();
                EXPECT_EQ(readFile(sealed).size(), 8 + payload);
                ASSERT_TRUE(unseal(lib, sealed, back).ok());
                EXPECT_EQ(readFile(back), content) << compression << inPlace << content.size();
                const std::set<std::string> expected =
                    inPlace ? std::set<std::string>{"task.lyr"}
                            : std::set<std::string>{"task.lyr", "sealed.lyr", "back.txt"};
                // Only the named files remain, so no intermediate file survives either step.
                EXPECT_EQ(folder.names(), expected);
            }
        }
    }
}

TEST(TCryptLib, SameContentAndNonceGiveTheSameFileAndOnlyTheClockChangesIt) {
    TempFolder folder;
    writeFile(folder / "plain", someText(50000));
    TCryptLib first = containerWith(testKey, 1000), again = containerWith(testKey, 1000),
              later = containerWith(testKey, 1001);
    ASSERT_TRUE(seal(first, folder / "plain", folder / "a").ok());
    ASSERT_TRUE(seal(again, folder / "plain", folder / "b").ok());
    ASSERT_TRUE(seal(later, folder / "plain", folder / "c").ok());
    EXPECT_EQ(readFile(folder / "a"), readFile(folder / "b"));
    // Changing the clock by one changes the nonce and so the header.
    EXPECT_NE(readFile(folder / "a").substr(0, 8), readFile(folder / "c").substr(0, 8));
    ASSERT_TRUE(unseal(later, folder / "c", folder / "back").ok());
    EXPECT_EQ(readFile(folder / "back"), someText(50000));
}

// Every case must be refused, must call OnBadPassword exactly once with the reader itself, and
// must leave the sealed file and any earlier output untouched, whether the output path is the
// input or another file.
TEST(TCryptLib, RefusedFilesCallTheHandlerAndWriteNothing) {
    const std::string content = someText(40000);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        CryptKey key;
    };
    const Case cases[] = {
        {"another password", [](std::string&) {}, {"unitTestKez", testKey.addKey, testKey.multKey}},
        {"another AddKey",
         [](std::string&) {},
         {testKey.password, testKey.addKey + 1, testKey.multKey}},
        {"another MultKey", [](std::string&) {}, {testKey.password, testKey.addKey, 3}},
        {"truncated by one byte", [](std::string& s) { s.pop_back(); }, testKey},
        {"extended by one byte", [](std::string& s) { s.push_back('\0'); }, testKey},
        {"header byte changed", [](std::string& s) { s[3] ^= 0x10; }, testKey},
        {"shorter than the header", [](std::string& s) { s.resize(7); }, testKey},
        {"empty", [](std::string& s) { s.clear(); }, testKey},
    };
    for (const Case& c : cases) {
        for (bool inPlace : {false, true}) {
            TempFolder folder;
            const std::string sealed = folder / "task.lyr", out = folder / "out.txt";
            writeFile(sealed, content);
            TCryptLib writer = containerWith(testKey);
            // Seals in place so that task.lyr holds the sealed form of the text.
            ASSERT_TRUE(seal(writer, sealed, sealed).ok());
            std::string bytes = readFile(sealed);
            c.damage(bytes);
            writeFile(sealed, bytes);
            // An existing output shows that a refusal does not overwrite it.
            writeFile(out, "old output");

            TCryptLib reader = containerWith(c.key);
            int calls = 0;
            reader.OnBadPassword = [&](TCryptLib& sender) {
                ++calls;
                EXPECT_EQ(&sender, &reader);
            };
            const Status status = unseal(reader, sealed, inPlace ? sealed : out);
            EXPECT_EQ(status.kind, StatusKind::Refused) << c.what;
            EXPECT_EQ(calls, 1) << c.what;
            EXPECT_EQ(readFile(sealed), bytes) << c.what;
            EXPECT_EQ(readFile(out), "old output") << c.what;
            EXPECT_EQ(folder.names(), (std::set<std::string>{"task.lyr", "out.txt"})) << c.what;
        }
    }
}

TEST(TCryptLib, PayloadDamageAndACompressionMismatchAreNotDetected) {
    TempFolder folder;
    const std::string content = someText(20000);
    writeFile(folder / "plain", content);
    TCryptLib lib = containerWith(testKey);
    ASSERT_TRUE(seal(lib, folder / "plain", folder / "sealed").ok());

    // Unsealing without decompression yields the stored payload, which equals the LZH stream of
    // the text, because the header does not record whether compression was used.
    lib.Compression = false;
    ASSERT_TRUE(unseal(lib, folder / "sealed", folder / "raw").ok());
    EXPECT_EQ(readFile(folder / "raw"), lzhCompress(content));

    std::string bytes = readFile(folder / "sealed");
    // A flipped payload byte still unseals successfully but gives different text.
    bytes[bytes.size() / 2] ^= 0x01;
    writeFile(folder / "sealed", bytes);
    lib.Compression = true;
    ASSERT_TRUE(unseal(lib, folder / "sealed", folder / "back").ok());
    EXPECT_NE(readFile(folder / "back"), content);
}

TEST(TCryptLib, ReplacesAReadOnlyTargetAndKeepsItsPermissions) {
    TempFolder folder;
    const std::string target = folder / "Options.res";
    writeFile(target, "old");
    ::chmod(target.c_str(), 0444);
    writeFile(folder / "plain", "new text");
    TCryptLib lib = containerWith(testKey);
    ASSERT_TRUE(seal(lib, folder / "plain", target).ok());
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ASSERT_TRUE(unseal(lib, target, folder / "back").ok());
    EXPECT_EQ(readFile(folder / "back"), "new text");
}

TEST(TCryptLib, InputFailuresAreReportedWithTheFileNameAndLeaveNoFiles) {
    TempFolder folder;
    TCryptLib lib = containerWith(testKey);
    for (bool sealing : {true, false}) {
        // A missing input gives Io with the path in the message and creates no file, whether
        // sealing or unsealing.
        const Status status = sealing ? seal(lib, folder / "missing", folder / "out")
                                      : unseal(lib, folder / "missing", folder / "out");
        EXPECT_EQ(status.kind, StatusKind::Io);
        EXPECT_NE(status.message.find(folder / "missing"), std::string::npos) << status.message;
        EXPECT_TRUE(folder.names().empty());
    }
    // An intermediate file of the container is never taken as input.
    writeFile(folder / "___.~--", "plain");
    // Refused as Invalid rather than Io, and the file is left as it was.
    EXPECT_EQ(seal(lib, folder / "___.~--", folder / "out").kind, StatusKind::Invalid);
    EXPECT_EQ(readFile(folder / "___.~--"), "plain");
}
