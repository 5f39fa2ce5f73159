#pragma once
// LZH: the LZSS coding of every sealed file. A 4,096-byte window that starts as zero bytes,
// matches of 3 to 18 bytes coded as a 12-bit window position and a 4-bit length, groups of
// eight items announced by a flag byte (bit set = literal). The stream has no header and no
// length. Input and output move through two callbacks in blocks of up to 262,144 bytes, so the
// coder knows nothing of files. Each LZH object is an independent coder; several may run at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

class LZH {
  public:
    // The size of the blocks moved through the callbacks.
    static constexpr std::size_t blockSize = 262144;

    // Fills `buffer` with up to `capacity` bytes and returns how many; 0 is the end of input.
    // A reader that fails returns 0 and keeps its own reason.
    using ReadFn = std::function<std::size_t(std::uint8_t* buffer, std::size_t capacity)>;
    // Takes `count` bytes; returning false stops the run (the writer keeps its own reason).
    using WriteFn = std::function<bool(const std::uint8_t* data, std::size_t count)>;

    LZH();
    ~LZH();
    LZH(const LZH&) = delete;
    LZH& operator=(const LZH&) = delete;

    // Obtains the buffers and the work area; false (and not ready) when memory is short.
    // Calling it again while ready obtains nothing and returns true.
    bool LZHInit();
    // Releases the buffers; the coder is no longer ready.
    void LZHDone();
    bool ready() const { return areas_ != nullptr; }

    // Compresses the whole input. False when not ready (nothing is read) or when the writer
    // stopped the run.
    bool LZHEncode(const ReadFn& read, const WriteFn& write);
    // Decompresses the whole input; any byte sequence decodes to some output. False when not
    // ready or when the writer stopped the run.
    bool LZHDecode(const ReadFn& read, const WriteFn& write);

    struct Areas;

  private:
    std::unique_ptr<Areas> areas_;
};

// Whole-buffer conveniences over one LZH coder.
std::string lzhCompress(std::string_view data);
std::string lzhDecompress(std::string_view stream);

} // namespace kestrova
