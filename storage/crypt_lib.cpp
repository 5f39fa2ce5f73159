/*
 * Implements the sealed container. A byte source (a file or a text in memory) is LZH-compressed
 * into a scratch file when Compression is on, then enciphered block by block behind an 8-byte
 * header and written through a ReplacementFile that is committed only at the end. Cipher keeps one
 * running state per operation, so the check block, the header and every payload block must be
 * processed in the same order, and cut into the same block lengths, when sealing and when
 * unsealing. Unsealing checks the header before it begins the output, deciphers into a scratch
 * file when compression is on, and then decodes that file into the output.
 */
#include "storage/crypt_lib.h"

#include "model/base/codepage.h"
#include "storage/lzh.h"
#include "storage/replace_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace kestrova {

namespace {

// The header holds two little-endian 32-bit words: the check word, then the nonce.
constexpr std::size_t headerSize = 8;
// Unsealed output is created readable only by its owner; sealed output uses sharedMode.
constexpr unsigned privateMode = 0600;
constexpr unsigned sharedMode = 0666; // less the umask

// --- CRC-32 ------------------------------------------------------------------------------

struct CrcTable {
    std::uint32_t entries[256];
    // Each entry is the result of eight reflected shift-and-xor steps over one byte value, so
    // containerCrc32 handles a whole byte per lookup.
    CrcTable() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
    }
};

// Built once, when the file's statics are initialised.
const CrcTable crcTable;

// --- the cipher --------------------------------------------------------------------------

std::uint32_t keyWord(const std::string& password, std::size_t first) {
    // Takes up to four password bytes starting at `first`, the first byte lowest; bytes past the
    // end count as zero. For "abcde", keyWord(.., 4) is 0x65 and keyWord(.., 8) is 0.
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
    // The check block depends only on the key. The time seed is used for the nonce alone, and G is
    // reseeded from the key words before the check bytes are drawn (4 from key1, 4 from key2, 8
    // from key3). Ending with G = key1 and S = key2 puts sealing and unsealing in the same state,
    // whatever the clock said.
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
        // Enciphering advances G and S, so this call has to come before the header is processed;
        // Unseal also calls it first.
        encipher(checkBlock.data(), checkBlock.size());
        return containerCrc32(checkBlock.data(), checkBlock.size());
    }

    void encipher(std::uint8_t* block, std::size_t length) {
        if (length == 0) return;
        // Partners are drawn before the byte stream in both directions, so encipher and decipher
        // consume the generator in the same order.
        drawPartners(length);
        for (std::size_t i = 0; i < length; ++i) {
            // S advances with the enciphered byte, which decipher also has in hand, so both sides
            // keep the same S.
            const std::uint8_t c = block[i] ^ runningMask() ^ std::uint8_t(draw(255));
            block[i] = c;
            advance(c);
        }
        // Swaps run in ascending order; decipher undoes them in descending order with the same
        // partners.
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
        // Unsigned arithmetic wraps modulo 2^32. When n > 0, the product G × n shifted right by 32
        // is below n, so draw(255) gives 0..254 and draw(0) gives 0.
        g_ = g_ * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(g_) * n) >> 32);
    }
    // Each position's partner lies in 1..length-1 (1-based; itself when length is 1).
    void drawPartners(std::size_t length) {
        // Counting from 0, partners lie in 0..length-2. For length 3 the range is 2, giving 0 or
        // 1; for length 1 it is 0, so the byte swaps with itself.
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
    // Sized for the largest block. Blocks passed here are the 16-byte check block, the 8-byte
    // header and payload blocks of at most blockSize bytes; blockSize fits the uint16_t indices.
    std::uint16_t partners_[TCryptLib::blockSize];
};

std::uint32_t millisecondsOfDay() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Milliseconds since the epoch reduced modulo a day's 86 400 000, so the seed lies in 0..86
    // 399 999.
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
    // Loops over short reads so that every block is full except the last. The partner draws depend
    // on block length, so sealing and unsealing must cut the stream into identical blocks.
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
        // offset_ never passes the end, so every read after the last byte returns got = 0.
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
    // A short write that reports no error is treated as a full device.
    if (written < count) return ioFailure("Ошибка записи в файл", path, ENOSPC);
    return Status::success();
}

// Runs one LZH coder from `source` into `out` (named `path` in messages).
Status codeInto(bool compress, ByteSource& source, WritableFile& out, const std::string& path) {
    LZH coder;
    if (!coder.LZHInit()) return Status::failure(StatusKind::Invalid, "TCryptLib: LZH init error");
    Status readStatus, writeStatus;
    // The coder sees a read failure as end of input, and the failure is kept in readStatus; a
    // write failure stops the coder through the false return.
    const LZH::ReadFn read = [&](std::uint8_t* buffer, std::size_t capacity) {
        std::size_t got = 0;
        readStatus = source.read(buffer, capacity, got);
        return readStatus.ok() ? got : 0;
    };
    const LZH::WriteFn write = [&](const std::uint8_t* data, std::size_t count) {
        writeStatus = writeAll(out, path, data, count);
        return writeStatus.ok();
    };
    if (compress)
        coder.LZHEncode(read, write);
    else
        coder.LZHDecode(read, write);
    // A read failure takes precedence over a write failure.
    if (!readStatus.ok()) return readStatus;
    return writeStatus;
}

// Codes `source` into a scratch file for `output` and opens it for reading back.
Status codeIntoScratch(bool compress, ByteSource& source, ScratchFile& scratch,
                       const ReplacementFile& output, std::unique_ptr<ReadableFile>& coded) {
    // The scratch file goes into the output's scratch folder and carries the output's shown name
    // for messages.
    Status status = scratch.create(output.scratchFolder(), output.shownName());
    if (!status.ok()) return status;
    status = codeInto(compress, source, scratch.file(), output.shownName());
    if (!status.ok()) return status;
    return scratch.openRead(coded);
}

Status changedWhileReading(const std::string& path) {
    return Status::failure(StatusKind::Io,
                           cp("Файл ") + pathForMessage(path) + cp(" изменился во время чтения"));
}

} // namespace

std::uint32_t containerCrc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc) {
    // Passing an earlier result as `crc` continues the sum over more data; the default 0 starts a
    // new one.
    for (std::size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ crcTable.entries[(crc ^ data[i]) & 0xFF];
    return crc;
}

// --- TCryptLib -----------------------------------------------------------------------------

TCryptLib::TCryptLib(const CryptKey& componentDefaults, FileSystem& fileSystem)
    : fs_(fileSystem), clock_(millisecondsOfDay) {
    // Each setter stores a fallback (an empty password, or 1) before returning a refusal, so the
    // object holds usable values whatever the defaults were.
    ignoreFailure(setKey(componentDefaults), "a refused value keeps the setter's fallback");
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
    // The fallback is stored before the refusal is returned.
    addKey_ = value == 0 ? 1 : value;
    if (value == 0) return Status::failure(StatusKind::Invalid, "TCryptLib.AddKey is too big");
    return Status::success();
}

Status TCryptLib::setMultKey(std::int32_t value) {
    // A multiplier of 0 would make advance set S to addKey after every byte, so 1 is stored
    // instead.
    multKey_ = value == 0 ? 1 : value;
    if (value == 0) return Status::failure(StatusKind::Invalid, "TCryptLib.MultKey is too big");
    return Status::success();
}

Status TCryptLib::setKey(const CryptKey& key) {
    // All three setters run even after a refusal, so each value is either taken or replaced by its
    // fallback; the refusal returned is the first in the order password, add, mult.
    Status password = setPassword(key.password);
    Status add = setAddKey(key.addKey);
    Status mult = setMultKey(key.multKey);
    return !password.ok() ? password : !add.ok() ? add : mult;
}

void TCryptLib::setClock(std::function<std::uint32_t()> millisecondsOfDay) {
    clock_ = std::move(millisecondsOfDay);
}

namespace {

// An intermediate file is never taken as input: the next write into its folder may remove it.
Status checkNotIntermediate(FileSystem& fs, const std::string& path) {
    const std::string resolved = fs.resolveLinks(path);
    // Links are resolved first, so a link to an intermediate file is caught too; the name tested
    // is the part after the folder.
    if (isIntermediateName(resolved.substr(folderOf(resolved).size())))
        return Status::failure(StatusKind::Invalid,
                               cp("Файл ") + pathForMessage(path) +
                                   cp(" нельзя обработать: это промежуточный файл"));
    return Status::success();
}

} // namespace

Status TCryptLib::checkInput() const {
    return checkNotIntermediate(fs_, Infile);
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

Status TCryptLib::sealText(std::string_view text) {
    MemorySource source(text);
    return sealFrom(source);
}

Status TCryptLib::sealFrom(ByteSource& plain) {
    ReplacementFile output(fs_);
    // The output is begun first because the compressed scratch file is placed in its scratch
    // folder.
    Status status = output.begin(Outfile, sharedMode);
    if (!status.ok()) return status;

    ByteSource* payload = &plain;
    ScratchFile compressed(fs_);
    std::unique_ptr<ReadableFile> compressedFile;
    std::unique_ptr<FileSource> compressedSource;
    if (Compression) {
        status = codeIntoScratch(true, plain, compressed, output, compressedFile);
        if (!status.ok()) return status;
        compressedSource = std::make_unique<FileSource>(*compressedFile);
        payload = compressedSource.get();
    }

    // Each operation gets a fresh Cipher, whose state carries on from the check block to the
    // header to the payload.
    Cipher cipher(CryptKey{password_, addKey_, multKey_}, clock_());
    // The length in the check word is that of the payload actually enciphered, which is the
    // compressed size when compression is on.
    const std::uint64_t length = payload->size();
    std::uint8_t header[headerSize];
    // Only the low 32 bits of the length enter the check word, so a payload of 2^32 + 5 bytes
    // checks as 5. The nonce makes the check word vary with the time of sealing.
    writeLittleEndian(header, cipher.checkCrc() ^ cipher.nonce ^ std::uint32_t(length));
    writeLittleEndian(header + 4, cipher.nonce);
    cipher.encipher(header, headerSize);

    const std::string& name = output.shownName();
    status = writeAll(output.file(), name, header, headerSize);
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
        status = writeAll(output.file(), name, block.data(), got);
        if (!status.ok()) return status;
    }
    // A mismatch means the payload grew or shrank between taking its size and reading it; the
    // output is not committed then.
    if (total != length) return changedWhileReading(Infile);
    return output.commit(syncOutput);
}

Status TCryptLib::Unseal() {
    std::unique_ptr<ReadableFile> in;
    Status status = openInput(in);
    if (!status.ok()) return status;
    FileSource source(*in);

    // The nonce this Cipher draws from the clock is not used; the header supplies the nonce
    // written at sealing.
    Cipher cipher(CryptKey{password_, addKey_, multKey_}, clock_());
    // This must come before the header is deciphered, as in sealFrom, to bring the cipher to the
    // same state.
    const std::uint32_t crc = cipher.checkCrc();
    const std::uint64_t size = source.size();
    // Seal wrote the header followed by the payload, so the expected payload length is the file
    // size less 8. A file shorter than the header leaves got at 0 and is refused below.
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
        // A different key changes both the check CRC and the deciphered nonce, and a truncated or
        // extended file changes the length; each alters the values compared here.
        accepted = readLittleEndian(header) == (crc ^ nonce ^ std::uint32_t(length));
    }
    if (!accepted) {
        if (OnBadPassword) OnBadPassword(*this);
        return Status::failure(StatusKind::Refused, cp("Файл повреждён"));
    }

    // The output is begun only after the header is accepted, so a refusal leaves Outfile untouched
    // and creates nothing.
    ReplacementFile output(fs_);
    status = output.begin(Outfile, privateMode);
    if (!status.ok()) return status;
    ScratchFile deciphered(fs_);
    // With compression off, status still holds the successful begin, so the check below passes.
    if (Compression) status = deciphered.create(output.scratchFolder(), output.shownName());
    if (!status.ok()) return status;
    WritableFile& out = Compression ? deciphered.file() : output.file();
    const std::string& outName = output.shownName();
    std::vector<std::uint8_t> block(blockSize);
    std::uint64_t total = 0;
    // Blocks after the header are cut at the same blockSize boundaries as when sealing, keeping
    // the partner draws in step. For example, a 70 000-byte payload is cut into 32 768, 32 768 and
    // 4 464 bytes.
    for (;;) {
        status = source.read(block.data(), blockSize, got);
        if (!status.ok()) return status;
        if (got == 0) break;
        total += got;
        cipher.decipher(block.data(), got);
        status = writeAll(out, outName, block.data(), got);
        if (!status.ok()) return status;
    }
    if (total != length) return changedWhileReading(Infile);

    // The deciphered bytes are the LZH stream. They are decoded from the scratch file into the
    // output only after the whole payload has matched its length.
    if (Compression) {
        std::unique_ptr<ReadableFile> decipheredFile;
        status = deciphered.openRead(decipheredFile);
        if (!status.ok()) return status;
        FileSource decipheredSource(*decipheredFile);
        status = codeInto(false, decipheredSource, output.file(), output.shownName());
        if (!status.ok()) return status;
    }
    return output.commit(syncOutput);
}

// --- batch operations ----------------------------------------------------------------------

namespace {

Status runContainer(const CryptKey& key, const std::string& in, const std::string& out,
                    FileSystem& fs, Status (TCryptLib::*operation)()) {
    TCryptLib lib(key, fs);
    // The constructor ignores a refused key; setting the key again reports the refusal instead of
    // running with a fallback.
    Status status = lib.setKey(key);
    if (!status.ok()) return status;
    lib.Infile = in;
    lib.Outfile = out;
    return (lib.*operation)();
}

Status lzhFile(bool compress, const std::string& in, const std::string& out, FileSystem& fs) {
    if (Status status = checkNotIntermediate(fs, in); !status.ok()) return status;
    std::unique_ptr<ReadableFile> input;
    Status status = fs.openRead(in, input);
    if (!status.ok()) return status;
    ReplacementFile output(fs);
    status = output.begin(out, privateMode);
    if (!status.ok()) return status;
    FileSource source(*input);
    status = codeInto(compress, source, output.file(), output.shownName());
    if (!status.ok()) return status;
    // The output is always forced to the device here, with no syncOutput switch as TCryptLib has.
    return output.commit(true);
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
