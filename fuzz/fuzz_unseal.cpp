// Unsealing arbitrary bytes never crashes or hangs. Half the runs take the input as a whole
// sealed file (almost always refused by the header check); the other half put a valid header
// for the key and length in front of it, so the deciphering and the decompression of the
// arbitrary payload run too.
#include "storage/crypt_lib.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

const kestrova::CryptKey fuzzKey{"fuzzingKey", 16807, 48271};

// A folder of the run's own, removed with what is left in it when the run ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        char pattern[] = "/tmp/kestrova-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        path_ = std::string(pattern) + "/";
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

const std::string& folder() {
    static const ScratchFolder scratch;
    return scratch.path();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string readBytes(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// A valid header for a payload of `length` bytes: seal that many zeros uncompressed.
std::string headerFor(std::size_t length) {
    kestrova::TCryptLib lib(fuzzKey);
    lib.Compression = false;
    lib.syncOutput = false;
    lib.Outfile = folder() + "header";
    if (!lib.sealText(std::string(length, '\0')).ok()) std::abort();
    return readBytes(folder() + "header").substr(0, 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool withHeader = data[0] & 1;
    const std::string sealed = withHeader ? headerFor(payload.size()) + payload : payload;
    writeBytes(folder() + "in.lyr", sealed);
    kestrova::TCryptLib lib(fuzzKey);
    lib.syncOutput = false;
    lib.Compression = data[0] & 2 ? false : true;
    lib.Infile = folder() + "in.lyr";
    lib.Outfile = folder() + "out.txt";
    const kestrova::Status status = lib.Unseal();
    if (withHeader && !status.ok()) std::abort(); // a valid header is always accepted
    if (status.kind == kestrova::StatusKind::Refused &&
        ::access((folder() + "out.txt").c_str(), F_OK) == 0)
        std::abort(); // a refused file writes nothing
    ::unlink((folder() + "out.txt").c_str());
    return 0;
}
