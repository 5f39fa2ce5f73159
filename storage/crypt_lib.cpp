#include "storage/crypt_lib.h"

#include "model/codepage.h"
#include "storage/lzh.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace kestrova {

namespace {

constexpr const char* compressedFileName = "___.~~-";
constexpr const char* outputFileName = "___.~--";
constexpr std::size_t headerSize = 8;
constexpr unsigned privateMode = 0600;
constexpr unsigned sharedMode = 0666; // less the umask

// --- CRC-32 ------------------------------------------------------------------------------

struct CrcTable {
    std::uint32_t entries[256];
    CrcTable() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
    }
};

const CrcTable crcTable;

// --- the cipher --------------------------------------------------------------------------

std::uint32_t keyWord(const std::string& password, std::size_t first) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4 && first + k < password.size(); ++k)
        word |= std::uint32_t(std::uint8_t(password[first + k])) << (8 * k);
    return word;
}

std::uint32_t readLittleEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void writeLittleEndian(std::uint8_t* p, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        p[k] = std::uint8_t(v >> (8 * k));
}

// The key schedule of one operation: the generator G, the running key word S and the swap
// table carry on from block to block (check block, header, payload blocks).
class Cipher {
  public:
    Cipher(const CryptKey& key, std::uint32_t timeSeed)
        : key1_(keyWord(key.password, 0)), key2_(keyWord(key.password, 4)),
          key3_(keyWord(key.password, 8)), add_(std::uint32_t(key.addKey)),
          mult_(std::uint32_t(key.multKey)) {
        g_ = timeSeed;
        nonce = draw(0xFFFFFFFEu);
        g_ = key1_;
        for (int i = 0; i < 4; ++i)
            checkBlock[i] = std::uint8_t(draw(255));
        g_ = key2_;
        for (int i = 4; i < 8; ++i)
            checkBlock[i] = std::uint8_t(draw(255));
        g_ = key3_;
        for (int i = 8; i < 16; ++i)
            checkBlock[i] = std::uint8_t(draw(255));
        g_ = key1_;
        s_ = key2_;
    }

    // Enciphers the check block and returns its CRC-32 (the same for Seal and Unseal).
    std::uint32_t checkCrc() {
        encipher(checkBlock.data(), checkBlock.size());
        return containerCrc32(checkBlock.data(), checkBlock.size());
    }

    void encipher(std::uint8_t* block, std::size_t length) {
        if (length == 0) return;
        drawPartners(length);
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t c = block[i] ^ runningMask() ^ std::uint8_t(draw(255));
            block[i] = c;
            advance(c);
        }
        for (std::size_t i = 0; i < length; ++i)
            std::swap(block[i], block[partners_[i]]);
    }

    void decipher(std::uint8_t* block, std::size_t length) {
        if (length == 0) return;
        drawPartners(length);
        for (std::size_t i = length; i-- > 0;)
            std::swap(block[i], block[partners_[i]]);
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t c = block[i];
            block[i] = c ^ runningMask() ^ std::uint8_t(draw(255));
            advance(c);
        }
    }

    std::uint32_t nonce = 0;
    std::array<std::uint8_t, 16> checkBlock{};

  private:
    // A draw below n: advance G, then the upper half of the 64-bit product G × n.
    std::uint32_t draw(std::uint32_t n) {
        g_ = g_ * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(g_) * n) >> 32);
    }
    // Each position's partner lies in 1..length-1 (1-based; itself when length is 1).
    void drawPartners(std::size_t length) {
        const std::uint32_t range = std::uint32_t(length - 1);
        for (std::size_t i = 0; i < length; ++i)
            partners_[i] = std::uint16_t(draw(range));
    }
    std::uint8_t runningMask() const {
        return std::uint8_t(s_ ^ (s_ >> 8) ^ (s_ >> 16) ^ (s_ >> 24));
    }
    void advance(std::uint8_t c) { s_ = (c + s_ + key3_) * mult_ + add_; }

    std::uint32_t key1_, key2_, key3_, add_, mult_;
    std::uint32_t g_ = 0;
    std::uint32_t s_ = 0;
    std::uint16_t partners_[TCryptLib::blockSize];
};

std::uint32_t millisecondsOfDay() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return std::uint32_t(now % 86400000);
}

} // namespace

// --- byte sources and file helpers ---------------------------------------------------------

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual Status read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) = 0;
    virtual std::uint64_t size() const = 0;
};

namespace {

// Fills `capacity` bytes unless the file ends first.
class FileSource final : public ByteSource {
  public:
    explicit FileSource(ReadableFile& file) : file_(file) {}
    Status read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) override {
        got = 0;
        while (got < capacity) {
            std::size_t n = 0;
            Status status = file_.read(buffer + got, capacity - got, n);
            if (!status.ok()) return status;
            if (n == 0) break;
            got += n;
        }
        return Status::success();
    }
    std::uint64_t size() const override { return file_.size(); }

  private:
    ReadableFile& file_;
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::string_view data) : data_(data) {}
    Status read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) override {
        got = std::min(capacity, data_.size() - offset_);
        std::memcpy(buffer, data_.data() + offset_, got);
        offset_ += got;
        return Status::success();
    }
    std::uint64_t size() const override { return data_.size(); }

  private:
    std::string_view data_;
    std::size_t offset_ = 0;
};

Status writeAll(WritableFile& file, const std::string& path, const void* data, std::size_t count) {
    std::size_t written = 0;
    Status status = file.write(data, count, written);
    if (!status.ok()) return status;
    if (written < count) return ioFailure("Ошибка записи в файл", path, ENOSPC);
    return Status::success();
}

Status finishOutput(WritableFile& file, bool sync) {
    if (sync) {
        Status status = file.sync();
        if (!status.ok()) return status;
    }
    return file.close();
}

// Runs one LZH coder from `source` into a new file `path`.
Status codeIntoFile(bool compress, ByteSource& source, FileSystem& fs, const std::string& path,
                    bool sync) {
    LZH coder;
    if (!coder.LZHInit()) return Status::failure(StatusKind::Invalid, "TCryptLib: LZH init error");
    std::unique_ptr<WritableFile> out;
    Status status = fs.create(path, privateMode, out);
    if (!status.ok()) return status;
    Status readStatus, writeStatus;
    const LZH::ReadFn read = [&](std::uint8_t* buffer, std::size_t capacity) {
        std::size_t got = 0;
        readStatus = source.read(buffer, capacity, got);
        return readStatus.ok() ? got : 0;
    };
    const LZH::WriteFn write = [&](const std::uint8_t* data, std::size_t count) {
        writeStatus = writeAll(*out, path, data, count);
        return writeStatus.ok();
    };
    if (compress)
        coder.LZHEncode(read, write);
    else
        coder.LZHDecode(read, write);
    if (!readStatus.ok()) return readStatus;
    if (!writeStatus.ok()) return writeStatus;
    return finishOutput(*out, sync);
}

// Removes the intermediate files of an operation when it ends, unless kept.
class IntermediateFiles {
  public:
    IntermediateFiles(FileSystem& fs, std::vector<std::string> names)
        : fs_(fs), names_(std::move(names)) {}
    ~IntermediateFiles() {
        for (const auto& name : names_)
            fs_.remove(name);
    }
    void keep(const std::string& name) { std::erase(names_, name); }

  private:
    FileSystem& fs_;
    std::vector<std::string> names_;
};

Status changedWhileReading(const std::string& path) {
    return Status::failure(StatusKind::Io,
                           cp("Файл ") + pathForMessage(path) + cp(" изменился во время чтения"));
}

} // namespace

std::uint32_t containerCrc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc) {
    for (std::size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ crcTable.entries[(crc ^ data[i]) & 0xFF];
    return crc;
}

// --- TCryptLib -----------------------------------------------------------------------------

TCryptLib::TCryptLib(const CryptKey& componentDefaults, FileSystem& fileSystem)
    : fs_(fileSystem), clock_(millisecondsOfDay) {
    setKey(componentDefaults);
}

Status TCryptLib::setPassword(std::string_view password) {
    if (password.size() > maxPasswordLength) {
        password_.clear();
        return Status::failure(StatusKind::Invalid, "TCryptLib.Password is too long");
    }
    password_ = std::string(password);
    return Status::success();
}

Status TCryptLib::setAddKey(std::int32_t value) {
    addKey_ = value == 0 ? 1 : value;
    if (value == 0) return Status::failure(StatusKind::Invalid, "TCryptLib.AddKey is too big");
    return Status::success();
}

Status TCryptLib::setMultKey(std::int32_t value) {
    multKey_ = value == 0 ? 1 : value;
    if (value == 0) return Status::failure(StatusKind::Invalid, "TCryptLib.MultKey is too big");
    return Status::success();
}

Status TCryptLib::setKey(const CryptKey& key) {
    Status password = setPassword(key.password);
    Status add = setAddKey(key.addKey);
    Status mult = setMultKey(key.multKey);
    return !password.ok() ? password : !add.ok() ? add : mult;
}

void TCryptLib::setClock(std::function<std::uint32_t()> millisecondsOfDay) {
    clock_ = std::move(millisecondsOfDay);
}

std::string TCryptLib::compressedName() const {
    return folderOf(Outfile) + compressedFileName;
}
std::string TCryptLib::outputName() const {
    return folderOf(Outfile) + outputFileName;
}

Status TCryptLib::checkInput() const {
    if (fs_.sameFile(Infile, compressedName()) || fs_.sameFile(Infile, outputName()))
        return Status::failure(StatusKind::Invalid,
                               cp("Файл ") + pathForMessage(Infile) +
                                   cp(" нельзя обработать: это промежуточный файл"));
    return Status::success();
}

Status TCryptLib::openInput(std::unique_ptr<ReadableFile>& in) {
    if (Status status = checkInput(); !status.ok()) return status;
    return fs_.openRead(Infile, in);
}

Status TCryptLib::Seal() {
    std::unique_ptr<ReadableFile> in;
    if (Status status = openInput(in); !status.ok()) return status;
    FileSource source(*in);
    return sealFrom(source);
}

Status TCryptLib::SealText(std::string_view text) {
    MemorySource source(text);
    return sealFrom(source);
}

Status TCryptLib::sealFrom(ByteSource& plain) {
    const std::string compressed = compressedName();
    const std::string output = outputName();
    IntermediateFiles intermediates(fs_, {compressed, output});

    ByteSource* payload = &plain;
    std::unique_ptr<ReadableFile> compressedFile;
    std::unique_ptr<FileSource> compressedSource;
    if (Compression) {
        Status status = codeIntoFile(true, plain, fs_, compressed, false);
        if (!status.ok()) return status;
        status = fs_.openRead(compressed, compressedFile);
        if (!status.ok()) return status;
        compressedSource = std::make_unique<FileSource>(*compressedFile);
        payload = compressedSource.get();
    }

    Cipher cipher(CryptKey{password_, addKey_, multKey_}, clock_());
    const std::uint64_t length = payload->size();
    std::uint8_t header[headerSize];
    writeLittleEndian(header, cipher.checkCrc() ^ cipher.nonce ^ std::uint32_t(length));
    writeLittleEndian(header + 4, cipher.nonce);
    cipher.encipher(header, headerSize);

    const auto existing = fs_.info(Outfile);
    std::unique_ptr<WritableFile> out;
    Status status = fs_.create(output, existing ? existing->mode : sharedMode, out);
    if (!status.ok()) return status;
    status = writeAll(*out, output, header, headerSize);
    if (!status.ok()) return status;

    std::vector<std::uint8_t> block(blockSize);
    std::uint64_t total = 0;
    for (;;) {
        std::size_t got = 0;
        status = payload->read(block.data(), blockSize, got);
        if (!status.ok()) return status;
        if (got == 0) break;
        total += got;
        cipher.encipher(block.data(), got);
        status = writeAll(*out, output, block.data(), got);
        if (!status.ok()) return status;
    }
    if (total != length) return changedWhileReading(Compression ? compressed : Infile);
    status = finishOutput(*out, SyncOutput);
    if (!status.ok()) return status;
    status = fs_.rename(output, Outfile);
    if (!status.ok()) return status;
    intermediates.keep(output);
    return SyncOutput ? fs_.syncFolder(folderOf(Outfile)) : Status::success();
}

Status TCryptLib::Unseal() {
    std::unique_ptr<ReadableFile> in;
    Status status = openInput(in);
    if (!status.ok()) return status;
    FileSource source(*in);

    Cipher cipher(CryptKey{password_, addKey_, multKey_}, clock_());
    const std::uint32_t crc = cipher.checkCrc();
    const std::uint64_t size = source.size();
    const std::uint64_t length = size < headerSize ? 0 : size - headerSize;
    std::uint8_t header[headerSize];
    std::size_t got = 0;
    if (size >= headerSize) {
        status = source.read(header, headerSize, got);
        if (!status.ok()) return status;
    }
    bool accepted = false;
    if (got == headerSize) {
        cipher.decipher(header, headerSize);
        const std::uint32_t nonce = readLittleEndian(header + 4);
        accepted = readLittleEndian(header) == (crc ^ nonce ^ std::uint32_t(length));
    }
    if (!accepted) {
        if (OnBadPassword) OnBadPassword(*this);
        return Status::failure(StatusKind::Refused, cp("Файл повреждён"));
    }

    const std::string compressed = compressedName();
    const std::string output = outputName();
    IntermediateFiles intermediates(fs_, {compressed, output});
    std::unique_ptr<WritableFile> out;
    status = fs_.create(output, privateMode, out);
    if (!status.ok()) return status;
    std::vector<std::uint8_t> block(blockSize);
    std::uint64_t total = 0;
    for (;;) {
        status = source.read(block.data(), blockSize, got);
        if (!status.ok()) return status;
        if (got == 0) break;
        total += got;
        cipher.decipher(block.data(), got);
        status = writeAll(*out, output, block.data(), got);
        if (!status.ok()) return status;
    }
    if (total != length) return changedWhileReading(Infile);

    std::string result = output;
    if (Compression) {
        status = out->close();
        if (!status.ok()) return status;
        std::unique_ptr<ReadableFile> deciphered;
        status = fs_.openRead(output, deciphered);
        if (!status.ok()) return status;
        FileSource decipheredSource(*deciphered);
        status = codeIntoFile(false, decipheredSource, fs_, compressed, SyncOutput);
        if (!status.ok()) return status;
        result = compressed;
    } else {
        status = finishOutput(*out, SyncOutput);
        if (!status.ok()) return status;
    }
    status = fs_.rename(result, Outfile);
    if (!status.ok()) return status;
    intermediates.keep(result);
    return SyncOutput ? fs_.syncFolder(folderOf(Outfile)) : Status::success();
}

// --- batch operations ----------------------------------------------------------------------

namespace {

Status runContainer(const CryptKey& key, const std::string& in, const std::string& out,
                    FileSystem& fs, Status (TCryptLib::*operation)()) {
    TCryptLib lib(key, fs);
    Status status = lib.setKey(key);
    if (!status.ok()) return status;
    lib.Infile = in;
    lib.Outfile = out;
    return (lib.*operation)();
}

Status lzhFile(bool compress, const std::string& in, const std::string& out, FileSystem& fs) {
    std::unique_ptr<ReadableFile> input;
    Status status = fs.openRead(in, input);
    if (!status.ok()) return status;
    const std::string intermediate = folderOf(out) + compressedFileName;
    if (fs.sameFile(in, intermediate))
        return Status::failure(StatusKind::Invalid,
                               cp("Файл ") + pathForMessage(in) +
                                   cp(" нельзя обработать: это промежуточный файл"));
    IntermediateFiles intermediates(fs, {intermediate});
    FileSource source(*input);
    status = codeIntoFile(compress, source, fs, intermediate, true);
    if (!status.ok()) return status;
    status = fs.rename(intermediate, out);
    if (!status.ok()) return status;
    intermediates.keep(intermediate);
    return fs.syncFolder(folderOf(out));
}

} // namespace

Status sealFile(const CryptKey& key, const std::string& in, const std::string& out,
                FileSystem& fs) {
    return runContainer(key, in, out, fs, &TCryptLib::Seal);
}

Status unsealFile(const CryptKey& key, const std::string& in, const std::string& out,
                  FileSystem& fs) {
    return runContainer(key, in, out, fs, &TCryptLib::Unseal);
}

Status lzhCompressFile(const std::string& in, const std::string& out, FileSystem& fs) {
    return lzhFile(true, in, out, fs);
}

Status lzhDecompressFile(const std::string& in, const std::string& out, FileSystem& fs) {
    return lzhFile(false, in, out, fs);
}

} // namespace kestrova
