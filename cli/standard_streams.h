#pragma once
// "-" as a file argument of kestrova-cli: as an input (IN, TASK) standard input, read whole into
// a private file before the command runs; as an output (OUT, --csv OUT) standard output, copied
// byte for byte from a private file once the command has succeeded (a failed command prints
// nothing there).

#include "cli/options.h"
#include "model/base/status.h"
#include "storage/private_folder.h"

#include <string>

namespace kestrova::cli {

class StandardStreams {
  public:
    // Puts private files in place of "-" among the command's files. `usageError` is set (and
    // nothing bound) when standard output would carry a file and anything else.
    Status bind(Options& options, std::string& usageError);
    // Copies the command's output to standard output, when one went there.
    Status finish();

  private:
    PrivateTemporaryFolder folder_;
    std::string output_; // the private file standing for standard output; empty for none
};

} // namespace kestrova::cli
