#include "storage/lzh.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace kestrova {

namespace {

constexpr int windowSize = 4096;   // N: ring of window positions
constexpr int lookAhead = 18;      // F: the longest match
constexpr int minMatch = 3;        // a match shorter than this is a literal
constexpr int absent = windowSize; // NIL: no node
constexpr int ringMask = windowSize - 1;
constexpr int firstRingPos = windowSize - lookAhead; // where the first byte goes
constexpr int splayDepth = 30; // a walk this long lifts the new node to the top
constexpr std::size_t textSize = windowSize + lookAhead - 1; // ring plus 17 mirror positions
constexpr std::size_t maxGroup = 17; // flag byte and eight items of two bytes

inline std::uint64_t loadBigEndian(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

} // namespace

// The coder's memory: input and output buffers and the work area (text ring and the trees).
struct LZH::Areas {
    std::uint8_t input[blockSize + 8]; // a whole group may be read eight bytes at a time
    std::size_t inPos = 0;
    std::size_t inFill = 0;
    bool inEnded = false;

    // Encoder output buffer; the decoder writes into `history` instead.
    std::uint8_t output[blockSize];
    std::size_t outPos = 0;

    // Decoder: the last 4,096 output bytes, then the block being filled, then room for one
    // whole group and for 18-byte copies running past the end.
    std::uint8_t history[windowSize + blockSize + 8 * lookAhead + 32];

    // Encoder work area: the text ring with its 17 mirror positions, then the trees.
    alignas(8) std::uint8_t text[textSize + 16];
    std::uint16_t child[windowSize + 257][2];
    std::uint16_t parent[windowSize + 1];
    int matchPosition = 0;
    int matchLength = 0;

    const ReadFn* read = nullptr;
    const WriteFn* write = nullptr;
    bool writeFailed = false;

    void reset(const ReadFn& r, const WriteFn& w) {
        read = &r;
        write = &w;
        inPos = inFill = blockSize;
        inEnded = false;
        outPos = 0;
        writeFailed = false;
        std::memset(input + blockSize, 0, 8);
    }

    // --- input -------------------------------------------------------------------------
    bool refill() {
        if (inEnded) return false;
        std::size_t n = (*read)(input, blockSize);
        if (n == 0) {
            inEnded = true;
            return false;
        }
        inFill = std::min(n, blockSize);
        inPos = 0;
        return true;
    }
    int nextByte() {
        if (inPos == inFill && !refill()) return -1;
        return input[inPos++];
    }

    // --- output ------------------------------------------------------------------------
    void emit(const std::uint8_t* data, std::size_t count) {
        while (count > 0) {
            std::size_t n = std::min(count, blockSize - outPos);
            std::memcpy(output + outPos, data, n);
            outPos += n;
            data += n;
            count -= n;
            if (outPos == blockSize) flushOutput();
        }
    }
    void flushOutput() {
        if (!writeFailed && !(*write)(output, outPos)) writeFailed = true;
        outPos = 0;
    }

    // --- trees -------------------------------------------------------------------------
    // child[x][0] is the left child of x, child[x][1] the right one; 4,096 is "absent" and
    // the right children of 4,097 to 4,352 are the roots of the 256 trees (one per first byte).
    static bool isRootSlot(int node) { return node > absent; }
    static int sideOf(bool right) { return right ? 1 : 0; }

    // Points the child link of `ofParent` that held `oldChild` to `newChild`.
    void replaceChild(int ofParent, int oldChild, int newChild) {
        child[ofParent][sideOf(child[ofParent][1] == oldChild)] = std::uint16_t(newChild);
    }

    // Lifts `x` one level above its parent, keeping the search order.
    void rotateUp(int x) {
        const int p = parent[x];
        const int g = parent[p];
        const int side = sideOf(child[p][1] == x); // x's side under p
        const int moved = child[x][1 - side];
        child[p][side] = std::uint16_t(moved);
        child[x][1 - side] = std::uint16_t(p);
        parent[moved] = std::uint16_t(p); // parent[absent] is a harmless spare entry
        parent[p] = std::uint16_t(x);
        parent[x] = std::uint16_t(g);
        replaceChild(g, p, x);
    }

    // Moves `x` to the top of its tree: pairs of rotations while it has a grandparent inside
    // the tree, a single one when its parent is the top node.
    void liftToTop(int x) {
        while (!isRootSlot(parent[x])) {
            const int p = parent[x];
            const int g = parent[p];
            if (isRootSlot(g)) {
                rotateUp(x);
            } else if ((child[p][0] == x) == (child[g][0] == p)) {
                rotateUp(p);
                rotateUp(x);
            } else {
                rotateUp(x);
                rotateUp(x);
            }
        }
    }

    // Inserts the string at position r; leaves the longest match in matchPosition/Length.
    // Bytes 1 to 16 of the two strings are compared as two big-endian words, which order like
    // the bytes. The first words of both children of a node are loaded while the node is
    // being compared, so each step of the walk waits for a selection instead of two loads.
    void insertNode(int r) {
        const std::uint8_t* key = text + r;
        const std::uint64_t key1 = loadBigEndian(key + 1);
        const std::uint64_t key2 = loadBigEndian(key + 9);
        int p = windowSize + 1 + key[0];
        int depth = 1;
        int bestLength = 0;
        int bestPosition = 0;
        child[r][0] = child[r][1] = absent;
        int side = 1;
        int next = child[p][1];
        std::uint64_t word1 = loadBigEndian(text + next + 1); // absent reads spare bytes
        while (next != absent) {
            p = next;
            const int left = child[p][0];
            const int right = child[p][1];
            const std::uint64_t left1 = loadBigEndian(text + left + 1);
            const std::uint64_t right1 = loadBigEndian(text + right + 1);
            const std::uint8_t* node = text + p;
            bool goRight;
            int common;
            if (word1 != key1) {
                goRight = key1 > word1;
                common = 1 + (__builtin_clzll(word1 ^ key1) >> 3);
            } else {
                const std::uint64_t word2 = loadBigEndian(node + 9);
                if (word2 != key2) {
                    goRight = key2 > word2;
                    common = 9 + (__builtin_clzll(word2 ^ key2) >> 3);
                } else if (node[17] != key[17]) {
                    goRight = key[17] > node[17];
                    common = lookAhead - 1;
                } else {
                    // All 18 bytes agree: the new node takes this one's place.
                    bestPosition = p;
                    bestLength = lookAhead;
                    takePlace(r, p);
                    break;
                }
            }
            const bool better = common > bestLength;
            bestPosition = better ? p : bestPosition;
            bestLength = better ? common : bestLength;
            side = sideOf(goRight);
            ++depth;
            next = goRight ? right : left;
            word1 = goRight ? right1 : left1;
        }
        if (next == absent) {
            child[p][side] = std::uint16_t(r);
            parent[r] = std::uint16_t(p);
        }
        matchPosition = bestPosition;
        matchLength = bestLength;
        if (depth >= splayDepth) liftToTop(r);
    }

    // The new node r takes the place of p (same 18 bytes); p leaves the tree.
    void takePlace(int r, int p) {
        parent[r] = parent[p];
        child[r][0] = child[p][0];
        child[r][1] = child[p][1];
        parent[child[p][0]] = std::uint16_t(r);
        parent[child[p][1]] = std::uint16_t(r);
        replaceChild(parent[p], p, r);
        parent[p] = absent;
    }

    // Removes p from its tree; a node with two children is replaced by the rightmost node
    // of its left subtree.
    void deleteNode(int p) {
        if (parent[p] == absent) return;
        int q;
        if (child[p][1] == absent) {
            q = child[p][0];
        } else if (child[p][0] == absent) {
            q = child[p][1];
        } else {
            q = child[p][0];
            if (child[q][1] != absent) {
                do {
                    q = child[q][1];
                } while (child[q][1] != absent);
                child[parent[q]][1] = child[q][0];
                parent[child[q][0]] = parent[q];
                child[q][0] = child[p][0];
                parent[child[p][0]] = std::uint16_t(q);
            }
            child[q][1] = child[p][1];
            parent[child[p][1]] = std::uint16_t(q);
        }
        parent[q] = parent[p];
        replaceChild(parent[p], p, q);
        parent[p] = absent;
    }

    // --- coding ------------------------------------------------------------------------
    bool encode();
    bool decode();
    void decodeMatch(std::size_t& pos, int b0, int b1);
    void decodeWholeGroup(std::size_t& pos);
    bool decodeGroupByBytes(std::size_t& pos);
    void flushHistory(std::size_t& pos);
};

bool LZH::Areas::encode() {
    std::memset(text, 0, sizeof text);
    for (int i = windowSize + 1; i <= windowSize + 256; ++i)
        child[i][1] = absent;
    for (int i = 0; i < windowSize; ++i)
        parent[i] = absent;

    std::uint8_t code[maxGroup];
    code[0] = 0;
    std::size_t codeLength = 1;
    unsigned mask = 1;
    int s = 0;
    int r = firstRingPos;
    int len = 0;
    for (int c; len < lookAhead && (c = nextByte()) >= 0; ++len)
        text[r + len] = std::uint8_t(c);
    if (len == 0) {
        flushOutput();
        return !writeFailed;
    }
    for (int i = 1; i <= lookAhead; ++i)
        insertNode(r - i);
    insertNode(r);
    do {
        if (matchLength > len) matchLength = len;
        if (matchLength < minMatch) {
            matchLength = 1;
            code[0] |= std::uint8_t(mask);
            code[codeLength++] = text[r];
        } else {
            code[codeLength++] = std::uint8_t(matchPosition);
            code[codeLength++] =
                std::uint8_t(((matchPosition >> 4) & 0xF0) | (matchLength - minMatch));
        }
        if ((mask <<= 1) == 0x100) {
            emit(code, codeLength);
            if (writeFailed) return false;
            code[0] = 0;
            codeLength = 1;
            mask = 1;
        }
        const int lastMatchLength = matchLength;
        int i = 0;
        for (int c; i < lastMatchLength && (c = nextByte()) >= 0; ++i) {
            deleteNode(s);
            text[s] = std::uint8_t(c);
            if (s < lookAhead - 1) text[s + windowSize] = std::uint8_t(c);
            s = (s + 1) & ringMask;
            r = (r + 1) & ringMask;
            insertNode(r);
        }
        for (; i < lastMatchLength; ++i) {
            deleteNode(s);
            s = (s + 1) & ringMask;
            r = (r + 1) & ringMask;
            if (--len) insertNode(r);
        }
    } while (len > 0);
    emit(code, codeLength); // at least the flag byte
    flushOutput();
    return !writeFailed;
}

// Writes out one whole block and keeps the last window's worth of bytes in front of `pos`.
void LZH::Areas::flushHistory(std::size_t& pos) {
    if (!writeFailed && !(*write)(history + windowSize, blockSize)) writeFailed = true;
    std::memmove(history, history + blockSize, pos - blockSize);
    pos -= blockSize;
}

// Copies a match from the window. Output byte k sits at ring position (4078 + k) mod 4096 and
// at history[4096 + k] (flushing moves `pos` back by whole windows), so a ring position lies
// `distance` bytes back, 4,096 when it is the current position itself; the zeroed front of
// `history` is the initial window.
inline void LZH::Areas::decodeMatch(std::size_t& pos, int b0, int b1) {
    const int position = b0 | ((b1 & 0xF0) << 4);
    const int length = (b1 & 0x0F) + minMatch;
    const int ringPos = int(pos + firstRingPos) & ringMask;
    int distance = (ringPos - position) & ringMask;
    if (distance == 0) distance = windowSize;
    std::uint8_t* to = history + pos;
    const std::uint8_t* from = to - distance;
    if (distance >= lookAhead) {
        std::memcpy(to, from, lookAhead); // may run past `length`; later bytes overwrite it
    } else {
        for (int k = 0; k < length; ++k)
            to[k] = from[k];
    }
    pos += std::size_t(length);
}

// Decodes one group that lies whole in the input buffer: runs of literals move eight bytes
// at a time, without end-of-input checks.
inline void LZH::Areas::decodeWholeGroup(std::size_t& pos) {
    const std::uint8_t* in = input + inPos;
    unsigned flags = *in++;
    int remaining = 8;
    for (;;) {
        const int run = __builtin_ctz(~flags); // literals before the next match
        std::memcpy(history + pos, in, 8);
        pos += std::size_t(run);
        in += run;
        remaining -= run;
        if (remaining == 0) break;
        flags >>= run + 1;
        decodeMatch(pos, in[0], in[1]);
        in += 2;
        if (--remaining == 0) break;
    }
    inPos = std::size_t(in - input);
}

// Decodes one group byte by byte near the end of the buffered input; false at end of input.
bool LZH::Areas::decodeGroupByBytes(std::size_t& pos) {
    int flags = nextByte();
    if (flags < 0) return false;
    for (int item = 0; item < 8; ++item, flags >>= 1) {
        if (flags & 1) {
            const int c = nextByte();
            if (c < 0) return false;
            history[pos++] = std::uint8_t(c);
        } else {
            const int b0 = nextByte();
            const int b1 = b0 < 0 ? -1 : nextByte();
            if (b1 < 0) return false; // an incomplete match is ignored
            decodeMatch(pos, b0, b1);
        }
    }
    return true;
}

bool LZH::Areas::decode() {
    std::memset(history, 0, windowSize);
    std::size_t pos = windowSize;
    for (;;) {
        if (inFill - inPos >= maxGroup)
            decodeWholeGroup(pos);
        else if (!decodeGroupByBytes(pos))
            break;
        if (pos >= windowSize + blockSize) {
            flushHistory(pos);
            if (writeFailed) return false;
        }
    }
    if (!writeFailed && !(*write)(history + windowSize, pos - windowSize)) writeFailed = true;
    return !writeFailed;
}

LZH::LZH() = default;
LZH::~LZH() = default;

bool LZH::LZHInit() {
    if (!areas_) areas_.reset(new (std::nothrow) Areas);
    return areas_ != nullptr;
}

void LZH::LZHDone() {
    areas_.reset();
}

bool LZH::LZHEncode(const ReadFn& read, const WriteFn& write) {
    if (!areas_) return false;
    areas_->reset(read, write);
    return areas_->encode();
}

bool LZH::LZHDecode(const ReadFn& read, const WriteFn& write) {
    if (!areas_) return false;
    areas_->reset(read, write);
    return areas_->decode();
}

namespace {

std::string runCoder(std::string_view data, bool compress) {
    LZH coder;
    std::string result;
    if (!coder.LZHInit()) return result;
    std::size_t offset = 0;
    LZH::ReadFn read = [&](std::uint8_t* buffer, std::size_t capacity) {
        std::size_t n = std::min(capacity, data.size() - offset);
        std::memcpy(buffer, data.data() + offset, n);
        offset += n;
        return n;
    };
    LZH::WriteFn write = [&](const std::uint8_t* bytes, std::size_t count) {
        result.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    };
    if (compress)
        coder.LZHEncode(read, write);
    else
        coder.LZHDecode(read, write);
    return result;
}

} // namespace

std::string lzhCompress(std::string_view data) {
    return runCoder(data, true);
}
std::string lzhDecompress(std::string_view stream) {
    return runCoder(stream, false);
}

} // namespace kestrova
