#pragma once
// Running kestrova-cli as scripts do: each test gets a temporary folder of its own, and a run
// gives the exit code and what the command printed on stdout and stderr.
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace kestrova::testing {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.path().empty()) << "no temporary folder"; }

    // Runs `kestrova-cli arguments`; `extra` is appended after the arguments, `environment`
    // ("NAME=value ...") is set for the run.
    CliRun run(const std::string& arguments, const std::string& extra = {},
               const std::string& environment = {}) {
        const std::string command = (environment.empty() ? "" : "env " + environment + " ") +
                                    std::string(KESTROVA_CLI) + " " + arguments + extra + " >" +
                                    (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), readFile(dir_ / "out"), readFile(dir_ / "err")};
    }

    TempFolder folder_;
    const std::filesystem::path dir_ = folder_.path();
};

// `command` on the example task, given as its plain text: "<command> …/laptop.txt --plain".
inline std::string onTheExample(const char* command) {
    return std::string(command) + " " KESTROVA_SOURCE_DIR "/examples/laptop.txt --plain";
}

} // namespace kestrova::testing
