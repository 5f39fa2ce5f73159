#pragma once
// TCryptLib: the sealed file container. Seal compresses (LZH) and enciphers the file Infile
// into Outfile behind an 8-byte header; Unseal checks the header against the key and the file
// length, then deciphers and decompresses. The two names may be the same file.
//
// Outfile is written under the core's write rule (storage/replace_file.h): replaced whole
// through intermediate files with unique names in its folder, forced to the device, so a
// crash, a kill, a full disk or an I/O error leaves Outfile as it was or complete, and any
// number of operations may run side by side in one folder; a link stays a link and a device
// or FIFO is written straight through. A failed operation leaves Infile and Outfile untouched
// and removes its intermediate files.

#include "model/base/status.h"
#include "storage/file_system.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrova {

// The three values that make a container key.
struct CryptKey {
    std::string password; // Windows-1251, at most 12 characters
    std::int32_t addKey = 1;
    std::int32_t multKey = 1;
};

// CRC-32 of the container: reflected polynomial 0xEDB88320, register starting at 0, no final
// inversion.
std::uint32_t containerCrc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc = 0);

class ByteSource; // where a seal takes its plain bytes from

class TCryptLib {
  public:
    static constexpr std::size_t maxPasswordLength = 12;
    static constexpr std::size_t blockSize = 32768;

    // `componentDefaults` are the component's own key values from the installation's
    // configuration; Compression starts on.
    explicit TCryptLib(const CryptKey& componentDefaults,
                       FileSystem& fileSystem = defaultFileSystem());

    std::string Infile;
    std::string Outfile;
    bool Compression = true;
    // Called by Unseal, with this container, when the header check refuses the file.
    std::function<void(TCryptLib&)> OnBadPassword;
    // Force the output to the device before it replaces Outfile (off for throw-away copies).
    bool syncOutput = true;

    const std::string& Password() const { return password_; }
    std::int32_t AddKey() const { return addKey_; }
    std::int32_t MultKey() const { return multKey_; }
    // A password longer than 12 characters is refused ("TCryptLib.Password is too long") and
    // the password becomes empty.
    Status setPassword(std::string_view password);
    // 0 is refused ("TCryptLib.AddKey is too big" / "TCryptLib.MultKey is too big") and the
    // value becomes 1.
    Status setAddKey(std::int32_t value);
    Status setMultKey(std::int32_t value);
    // All three at once; the first refusal is returned.
    Status setKey(const CryptKey& key);

    // The source of the time of day in milliseconds that seeds each seal's nonce (tests fix it).
    void setClock(std::function<std::uint32_t()> millisecondsOfDay);

    // Seals Infile into Outfile. Io on an input/output failure (nothing replaced), Invalid
    // when Infile is one of the intermediate files or the compression buffers cannot be had.
    Status Seal();
    // Seals a text held in memory into Outfile (the plain text never touches the disk).
    Status sealText(std::string_view text);
    // Unseals Infile into Outfile. Refused (after OnBadPassword) when the header does not
    // match the key and the file length: nothing is written then. Io on input/output failure.
    Status Unseal();

    FileSystem& fileSystem() { return fs_; }

  private:
    Status sealFrom(ByteSource& source);
    Status checkInput() const;
    // Checks Infile and opens it for reading.
    Status openInput(std::unique_ptr<ReadableFile>& in);

    FileSystem& fs_;
    std::string password_;
    std::int32_t addKey_ = 1;
    std::int32_t multKey_ = 1;
    std::function<std::uint32_t()> clock_;
};

// File-to-file operations for batch use (the command line). Each writes `out` under the
// core's write rule, so `out` is never partial and an existing `out` survives any failure.

// Seals `in` into `out` under `key`, compression on.
Status sealFile(const CryptKey& key, const std::string& in, const std::string& out,
                FileSystem& fs = defaultFileSystem());
// Unseals `in` into `out` under `key`, compression on; Refused leaves `out` as it was (not
// created when it did not exist).
Status unsealFile(const CryptKey& key, const std::string& in, const std::string& out,
                  FileSystem& fs = defaultFileSystem());
// The raw LZH stream of `in` (no header, no cipher), and back.
Status lzhCompressFile(const std::string& in, const std::string& out,
                       FileSystem& fs = defaultFileSystem());
Status lzhDecompressFile(const std::string& in, const std::string& out,
                         FileSystem& fs = defaultFileSystem());

} // namespace kestrova
