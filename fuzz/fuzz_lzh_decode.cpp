// The LZH decoder takes any byte sequence; the encoder's stream of any input decodes back to it.
#include "storage/lzh.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs one coder over `input`; the coders live across runs, as a program keeps its buffers.
std::string run(kestrova::LZH& coder, bool encode, const std::string& input) {
    std::size_t offset = 0;
    std::string output;
    const kestrova::LZH::ReadFn read = [&](std::uint8_t* buffer, std::size_t capacity) {
        const std::size_t n = std::min(capacity, input.size() - offset);
        std::memcpy(buffer, input.data() + offset, n);
        offset += n;
        return n;
    };
    const kestrova::LZH::WriteFn write = [&](const std::uint8_t* data, std::size_t count) {
        output.append(reinterpret_cast<const char*>(data), count);
        return true;
    };
    if (!(encode ? coder.LZHEncode(read, write) : coder.LZHDecode(read, write))) std::abort();
    return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kestrova::LZH encoder, decoder;
    if (!encoder.LZHInit() || !decoder.LZHInit()) std::abort();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    run(decoder, false, bytes);
    if (run(decoder, false, run(encoder, true, bytes)) != bytes) std::abort();
    return 0;
}
