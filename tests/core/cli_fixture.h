#pragma once
// Running kestrova-cli as scripts do: each test gets a temporary folder of its own, and a run
// gives the exit code and what the command printed on stdout and stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova::testing {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CliFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kestrova-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs `kestrova-cli arguments`; `extra` is appended after the arguments, `environment`
    // ("NAME=value ...") is set for the run.
    CliRun run(const std::string& arguments, const std::string& extra = {},
               const std::string& environment = {}) {
        const std::string command = (environment.empty() ? "" : "env " + environment + " ") +
                                    std::string(KESTROVA_CLI) + " " + arguments + extra + " >" +
                                    (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), slurp(dir_ / "out"), slurp(dir_ / "err")};
    }

    std::filesystem::path dir_;
};

} // namespace kestrova::testing
