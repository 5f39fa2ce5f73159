/*
 * Tests the LZH coder, both as lzhCompress and lzhDecompress on whole strings and as the LZH
 * class, whose LZHEncode and LZHDecode run after LZHInit. The class pulls input through a ReadFn
 * and pushes output through a WriteFn. A stream is groups of one flag byte and up to eight items,
 * read lowest bit first: a set bit marks a literal byte and a clear bit a two-byte match into a
 * 4,096-byte ring. referenceDecode, itemsOf and bruteForceItems give a byte-by-byte decoder, a
 * stream's item list and the encoder's expected parse, so the fast coder can be checked against
 * each.
 */
#include "storage/lzh.h"

#include "lzh_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace kestrova;
using kestrova::testing::ascendingCounters;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// The output is fixed by the seed, so a failing case repeats. Bytes fall in 0 to alphabet-1, so
// alphabet 4 gives only 0 to 3.
std::string randomBytes(std::size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> dist(0, alphabet - 1);
    std::string s(n, '\0');
    for (auto& c : s)
        c = char(dist(gen));
    return s;
}

// Text with the repeated structure of a task file: names, numbers, markers.
std::string taskLikeText(std::size_t n) {
    std::string s;
    // The fixed seed makes every call with the same n return the same text, which the ratio check
    // at the end of the round-trip test relies on.
    std::mt19937 gen(7);
    const char* names[] = {"Ноутбук", "Цена", "Вес", "Надёжность", "Экран", "Батарея"};
    for (int i = 0; s.size() < n; ++i) {
        s += names[gen() % 6];
        s += " " + std::to_string(gen() % 1000) + "," + std::to_string(gen() % 100) + "\r\n";
        if (i % 7 == 0) s += "$$$-#-$$$\r\n";
    }
    s.resize(n);
    return s;
}

// The decoding as the stream format states it: a 4,096-byte ring of zeros, first byte at
// 4,078, byte-by-byte copies. Used to check the fast decoder.
std::string referenceDecode(const std::string& in) {
    std::vector<unsigned char> ring(4096, 0);
    int r = 4078;
    std::string out;
    std::size_t i = 0;
    // flags holds the flag byte under a 0xFF00 guard. Each loop shifts once, and bit 8 stays set
    // for seven shifts, so the eighth shift finds it clear and loads the next flag byte: eight
    // items per byte.
    unsigned flags = 0;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (i >= in.size()) break;
            flags = static_cast<unsigned char>(in[i++]) | 0xFF00;
        }
        if (flags & 1) {
            if (i >= in.size()) break;
            unsigned char c = in[i++];
            out.push_back(char(c));
            ring[r] = c;
            r = (r + 1) & 4095;
        } else {
            // Each break drops an item whose bytes run out, either a missing literal or a match
            // with fewer than two bytes left.
            if (i + 1 >= in.size()) break;
            int b0 = static_cast<unsigned char>(in[i++]), b1 = static_cast<unsigned char>(in[i++]);
            // A match has twelve bits of position and a length of 3 to 18. The bytes 0xEE, 0xF3
            // give position 0xEE | 0xF00 = 4078 and length 3 + 3 = 6.
            int pos = b0 | ((b1 & 0xF0) << 4), len = (b1 & 15) + 3;
            // Copying byte by byte lets a match read bytes it has just written. In abcabcabc, the
            // match at 4078 repeats abc twice.
            for (int k = 0; k < len; ++k) {
                unsigned char c = ring[(pos + k) & 4095];
                out.push_back(char(c));
                ring[r] = c;
                r = (r + 1) & 4095;
            }
        }
    }
    return out;
}

// One coded item: a literal byte or a match length.
struct Item {
    // value is the literal byte or the match length. Positions are not kept, so lists compare by
    // kind and length only.
    bool literal;
    int value;
    bool operator==(const Item&) const = default;
};

// Walks groups the way the decoder does and stops at a match cut short. A trailing flag byte with
// nothing after it adds no item.
std::vector<Item> itemsOf(const std::string& stream) {
    std::vector<Item> items;
    std::size_t i = 0;
    while (i < stream.size()) {
        unsigned flags = static_cast<unsigned char>(stream[i++]);
        for (int k = 0; k < 8 && i < stream.size(); ++k, flags >>= 1) {
            if (flags & 1) {
                items.push_back({true, static_cast<unsigned char>(stream[i++])});
            } else if (i + 1 < stream.size()) {
                items.push_back({false, (static_cast<unsigned char>(stream[i + 1]) & 15) + 3});
                i += 2;
            } else {
                return items;
            }
        }
    }
    return items;
}

// The encoder's parse with the longest match found by brute force over the strings the
// encoder keeps (the 18 zero-area strings, then every position from s to r).
std::vector<Item> bruteForceItems(const std::string& input) {
    // The first 17 bytes are mirrored past 4096, so an 18-byte comparison starting near the end
    // reads on without wrapping. r is the next byte to code, starting 18 short of the end, and s
    // is the oldest slot, overwritten as new bytes arrive.
    std::vector<unsigned char> text(4096 + 17, 0);
    std::set<int> live;
    std::size_t next = 0;
    auto readByte = [&]() {
        return next < input.size() ? int(static_cast<unsigned char>(input[next++])) : -1;
    };
    int s = 0, r = 4078, len = 0, matchLength = 0;
    // Sets matchLength to the longest prefix, up to 18, that the string at position at shares with
    // any live string, then makes at live. The last insert of each step is at the new r, so it
    // leaves the next step's candidate.
    auto insert = [&](int at) {
        matchLength = 0;
        for (int p : live) {
            int i = 0;
            while (i < 18 && text[p + i] == text[at + i])
                ++i;
            matchLength = std::max(matchLength, i);
        }
        live.insert(at);
    };
    for (int c; len < 18 && (c = readByte()) >= 0; ++len)
        text[r + len] = static_cast<unsigned char>(c);
    std::vector<Item> items;
    if (len == 0) return items;
    // The 18 strings starting just before r lie in the zero-filled area, so zeros can match from
    // the start.
    for (int i = 1; i <= 18; ++i)
        insert(r - i);
    insert(r);
    do {
        // A match cannot run past the bytes left, and anything of 2 or less is coded as one
        // literal.
        matchLength = std::min(matchLength, len);
        if (matchLength <= 2) {
            matchLength = 1;
            items.push_back({true, text[r]});
        } else {
            items.push_back({false, matchLength});
        }
        int last = matchLength, i = 0;
        for (int c; i < last && (c = readByte()) >= 0; ++i) {
            // Slot s is about to be overwritten, so its old string leaves the live set first.
            live.erase(s);
            text[s] = static_cast<unsigned char>(c);
            if (s < 17) text[s + 4096] = static_cast<unsigned char>(c);
            s = (s + 1) & 4095;
            r = (r + 1) & 4095;
            insert(r);
        }
        // Once input is exhausted, the window still advances. len shrinks so that no string is
        // added once no bytes remain.
        for (; i < last; ++i) {
            live.erase(s);
            s = (s + 1) & 4095;
            r = (r + 1) & 4095;
            if (--len) insert(r);
        }
    } while (len > 0);
    return items;
}

} // namespace

TEST(LZH, CodesSmallInputsExactlyAsTheStreamFormatSays) {
    const struct {
        std::string input;
        std::string stream;
    } cases[] = {
        {"", ""},
        {"A", bytes({0x01, 'A'})},
        // Three literals, then a match of 6 at ring position 4078 (0xFEE).
        {"abcabcabc", bytes({0x07, 'a', 'b', 'c', 0xEE, 0xF3})},
        // Eight items fill a group; the encoder then ends with a flag byte of its own.
        {"abcdefgh", bytes({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lzhCompress(c.input), c.stream) << c.input;
        EXPECT_EQ(lzhDecompress(c.stream), c.input) << c.input;
    }
}

TEST(LZH, ZerosAreCodedAsMatchesIntoTheZeroFilledWindow) {
    const std::string zeros(100, '\0');
    const std::string stream = lzhCompress(zeros);
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(stream[0] & 1, 0) << "the first item is a match into the initial window";
    // 100 zeros fit in six matches of at most 18 bytes, which is 12 bytes plus one flag byte, so a
    // bound of 20 leaves room.
    EXPECT_LT(stream.size(), 20u);
    EXPECT_EQ(lzhDecompress(stream), zeros);
}

TEST(LZH, DecoderStartsFromZerosAndIgnoresAnIncompleteLastItem) {
    // A match of 3 at position 0 reads the initial window: zeros, not spaces.
    EXPECT_EQ(lzhDecompress(bytes({0x00, 0x00, 0x00})), std::string(3, '\0'));
    // Cut between the two bytes of a match, after a bare flag byte, inside a group.
    EXPECT_EQ(lzhDecompress(bytes({0x01, 'A', 0x05})), "A");
    EXPECT_EQ(lzhDecompress(bytes({0x01, 'A', 0xEE})), "A");
    EXPECT_EQ(lzhDecompress(bytes({0x03, 'A'})), "A");
    EXPECT_EQ(lzhDecompress(bytes({0xFF})), "");
}

TEST(LZH, RoundTripsAcrossWindowGroupAndBlockBoundaries) {
    std::vector<std::string> inputs;
    // Sizes sit at and around the 18-byte lookahead, the 4,096-byte ring and 262,144, and each
    // stream must also satisfy referenceDecode.
    for (std::size_t n :
         {1u, 2u, 17u, 18u, 19u, 4095u, 4096u, 4097u, 32769u, 262143u, 262144u, 262145u, 600000u})
        inputs.push_back(randomBytes(n, unsigned(n)));
    inputs.push_back(randomBytes(300000, 3, 4)); // few symbols: long, deep trees
    inputs.push_back(std::string(300000, '\0'));
    inputs.push_back(std::string(70000, 'x') + randomBytes(5000, 9) + std::string(70000, 'x'));
    inputs.push_back(taskLikeText(700000));
    inputs.push_back(ascendingCounters(300000));
    for (const auto& input : inputs) {
        const std::string stream = lzhCompress(input);
        ASSERT_EQ(lzhDecompress(stream), input) << input.size();
        ASSERT_EQ(referenceDecode(stream), input) << input.size();
    }
    EXPECT_LT(lzhCompress(taskLikeText(700000)).size(), 700000u / 3);
}

TEST(LZH, EncoderFindsTheLongestMatchAtEveryStep) {
    // Only kinds and lengths are compared, so the encoder may take any position that gives the
    // longest length.
    for (const auto& input :
         {taskLikeText(6000), ascendingCounters(12000), randomBytes(6000, 1, 3),
          randomBytes(300, 2), std::string(5000, 'a') + randomBytes(1000, 4, 2)})
        EXPECT_EQ(itemsOf(lzhCompress(input)), bruteForceItems(input)) << input.size();
}

TEST(LZH, FastDecoderAgreesWithTheStreamFormatOnArbitraryBytes) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        // Random bytes serve as a stream of length seed*997%20000+seed, and both decoders must
        // give the same bytes even for meaningless input.
        const std::string junk = randomBytes(seed * 997 % 20000 + seed, seed);
        EXPECT_EQ(lzhDecompress(junk), referenceDecode(junk)) << seed;
    }
    const std::string big = randomBytes(400000, 99); // output crosses block boundaries
    EXPECT_EQ(lzhDecompress(big), referenceDecode(big));
}

TEST(LZH, MovesWholeBlocksThroughTheCallbacksWhateverTheReaderDelivers) {
    const std::string input = taskLikeText(1200000);
    const std::string expected = lzhCompress(input);
    // The reader returns 1, 1,000 or blockSize bytes per call. The encoder must still always ask
    // for a full blockSize, write full blocks except the last, and give the same stream as
    // lzhCompress.
    for (std::size_t chunk : {std::size_t(1), std::size_t(1000), LZH::blockSize}) {
        LZH coder;
        ASSERT_TRUE(coder.LZHInit());
        std::size_t offset = 0;
        std::vector<std::size_t> asked, written;
        std::string out;
        bool ok = coder.LZHEncode(
            [&](std::uint8_t* buf, std::size_t capacity) {
                asked.push_back(capacity);
                std::size_t n = std::min({chunk, capacity, input.size() - offset});
                std::memcpy(buf, input.data() + offset, n);
                offset += n;
                return n;
            },
            [&](const std::uint8_t* data, std::size_t count) {
                written.push_back(count);
                out.append(reinterpret_cast<const char*>(data), count);
                return true;
            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, expected) << chunk;
        for (std::size_t a : asked)
            EXPECT_EQ(a, LZH::blockSize);
        ASSERT_GE(written.size(), 2u);
        for (std::size_t i = 0; i + 1 < written.size(); ++i)
            EXPECT_EQ(written[i], LZH::blockSize);
        EXPECT_LE(written.back(), LZH::blockSize);
    }
}

// Before LZHInit, encoding fails without calling the reader, and LZHInit may run twice. A writer
// returning false makes the encode fail. After LZHDone the coder is not ready and decoding fails.
TEST(LZH, RunsOnlyWhileReadyAndStopsWhenTheWriterFails) {
    LZH coder;
    int reads = 0;
    LZH::ReadFn read = [&](std::uint8_t* buf, std::size_t) {
        ++reads;
        buf[0] = 'x';
        return reads < 2000 ? std::size_t(1) : std::size_t(0);
    };
    LZH::WriteFn refuse = [](const std::uint8_t*, std::size_t) { return false; };
    EXPECT_FALSE(coder.LZHEncode(read, refuse));
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(coder.LZHInit());
    EXPECT_TRUE(coder.LZHInit());
    EXPECT_FALSE(coder.LZHEncode(read, refuse));
    coder.LZHDone();
    EXPECT_FALSE(coder.ready());
    EXPECT_FALSE(coder.LZHDecode(read, refuse));
}

TEST(LZH, CodersKeepTheirOwnState) {
    // Coder B runs whole inside coder A's reader; A's output must not notice.
    const std::string input = taskLikeText(300000);
    const std::string other = randomBytes(50000, 5);
    LZH a, b;
    ASSERT_TRUE(a.LZHInit() && b.LZHInit());
    std::size_t offset = 0;
    std::string out;
    a.LZHEncode(
        [&](std::uint8_t* buf, std::size_t capacity) {
            std::string nested;
            std::size_t o2 = 0;
            // b runs a full encode on every read of a, with no new LZHInit, and each run must
            // decode to other. a's reader hands out at most 70,000 bytes per call.
            b.LZHEncode(
                [&](std::uint8_t* nb, std::size_t cap) {
                    std::size_t n = std::min(cap, other.size() - o2);
                    std::memcpy(nb, other.data() + o2, n);
                    o2 += n;
                    return n;
                },
                [&](const std::uint8_t* d, std::size_t n) {
                    nested.append(reinterpret_cast<const char*>(d), n);
                    return true;
                });
            EXPECT_EQ(lzhDecompress(nested), other);
            std::size_t n = std::min<std::size_t>({capacity, 70000, input.size() - offset});
            std::memcpy(buf, input.data() + offset, n);
            offset += n;
            return n;
        },
        [&](const std::uint8_t* d, std::size_t n) {
            out.append(reinterpret_cast<const char*>(d), n);
            return true;
        });
    EXPECT_EQ(out, lzhCompress(input));
}
