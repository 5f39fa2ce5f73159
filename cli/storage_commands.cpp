/*
 * Runs the file commands by passing the first two positional arguments, input and output, to a
 * storage operation on the default file system. runKeyed first fetches the installation key for
 * sealing and unsealing. run serves the LZH commands, which take no key. Both turn a good status
 * into exitDone and any failure into reportFailure's code.
 */
#include "cli/storage_commands.h"

#include "cli/messages.h"
#include "cli/sealed_input.h"
#include "model/base/codepage.h"
#include "storage/crypt_lib.h"

namespace kestrova::cli {

namespace {

using KeyedFileOperation = Status (*)(const CryptKey&, const std::string&, const std::string&,
                                      FileSystem&);
using FileOperation = Status (*)(const std::string&, const std::string&, FileSystem&);

int runKeyed(const Options& options, std::ostream& err, KeyedFileOperation operation) {
    CryptKey key;
    // Without a key the operation is never attempted.
    if (Status status = installationKey(options.configPath, key); !status.ok())
        return reportFailure(status, err);
    const Status status =
        operation(key, options.positional.at(0), options.positional.at(1), defaultFileSystem());
    return status.ok() ? exitDone : reportFailure(status, err);
}

int run(const Options& options, std::ostream& err, FileOperation operation) {
    const Status status =
        operation(options.positional.at(0), options.positional.at(1), defaultFileSystem());
    return status.ok() ? exitDone : reportFailure(status, err);
}

} // namespace

int runSeal(const Options& options, std::ostream& err) {
    return runKeyed(options, err, &sealFile);
}
int runUnseal(const Options& options, std::ostream& err) {
    return runKeyed(options, err, &unsealFile);
}
int runLzhCompress(const Options& options, std::ostream& err) {
    return run(options, err, &lzhCompressFile);
}
int runLzhDecompress(const Options& options, std::ostream& err) {
    return run(options, err, &lzhDecompressFile);
}

} // namespace kestrova::cli
