// kestrova-cli robustness as scripts use it: the radius, its witness and the reach lines on the
// example task, a task without parameters, exit codes and messages.
#include "model/base/codepage.h"

#include "cli_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using kestrova::testing::CliRun;
using kestrova::testing::readFile;

namespace {

class CliRobustness : public kestrova::testing::CliFixture {
  protected:
    const std::string example = kestrova::testing::onTheExample("robustness");

    // The example with every occurrence of each text replaced, as a plain task file.
    std::string exampleWith(const std::vector<std::pair<std::string, std::string>>& changes) {
        std::string text = readFile(KESTROVA_SOURCE_DIR "/examples/laptop.txt");
        for (const auto& [from, to] : changes)
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
                text.replace(at, from.size(), to);
                at += to.size();
            }
        const auto path = dir_ / "changed.txt";
        std::ofstream(path, std::ios::binary) << text;
        return "robustness " + path.string() + " --plain";
    }
};

} // namespace

TEST_F(CliRobustness, RadiusWitnessAndReachOnTheExample) {
    const CliRun both = run(example + " --mode both");
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(both.out,
              "RADIUS\t3\n"
              "WITNESS\tK1=9\tK2=3\tK3=0\tK4=30\tK5=17\tK6=13\tK7=24\tR2=30\tR3=20\tR4=25\tR6=15\n"
              "WITNESS_RATIONAL\t4\n"
              "REACH\t1\t0\nREACH\t2\t-\nREACH\t3\t7\nREACH\t4\t4\nREACH\t5\t21\n");
    // Rules only: a three-way tie that only the weights of R3 and R6 can break.
    const CliRun rules = run(example + " --mode rules");
    EXPECT_EQ(rules.exitCode, 0) << rules.err;
    EXPECT_EQ(rules.out, "RADIUS\t19\n"
                         "WITNESS\tR2=30\tR3=0\tR4=25\tR6=0\n"
                         "WITNESS_RATIONAL\t1,3,4,5\n"
                         "REACH\t1\t0\nREACH\t2\t-\nREACH\t3\t0\nREACH\t4\t0\nREACH\t5\t20\n");
}

TEST_F(CliRobustness, RandomChangesGiveTheSameLinesForAnyThreads) {
    const std::string sampled = example + " --mode both --samples 2000 --seed 7 --spread 5";
    const CliRun one = run(sampled + " --threads 1");
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(run(sampled + " --threads 2").out, one.out);
    EXPECT_EQ(run(sampled + " --threads 8").out, one.out);
    const std::string tail = one.out.substr(one.out.find("SAMPLES"));
    EXPECT_EQ(tail.substr(0, tail.find("UNCHANGED")), "SAMPLES\t2000\t7\t5\nEPSILON\t0.043\n");
    // One A line per alternative of the table; the second breaks a constraint.
    EXPECT_NE(tail.find("\nA\t2\t0.0000\t0.0000\t0.0000\t0.0000\t1.0000\t0.0000\n"),
              std::string::npos)
        << tail;
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 3 + 6);
    EXPECT_EQ(run(example + " --mode both --samples x").exitCode, 2);
}

TEST_F(CliRobustness, RulesOnlyWithoutWeightedRulesHasNoRadius) {
    // Every weighted rule made a constraint.
    const CliRun none =
        run(exampleWith({{kestrova::cp("Нежелательно"), kestrova::cp("Не должен быть")},
                         {kestrova::cp("Желательно"), kestrova::cp("Должен быть")}}) +
            " --mode rules");
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out.substr(0, none.out.find('\n') + 1), "RADIUS\t-\n");
    EXPECT_EQ(none.out.find("NOTE\t"), std::string("RADIUS\t-\n").size()) << none.out;
}

TEST_F(CliRobustness, RefusesAMissingModeAndIncompleteTasks) {
    EXPECT_EQ(run(example).exitCode, 2) << "--mode is required";
    EXPECT_EQ(run(example + " --mode both --parameter K1").exitCode, 2);
    const std::string eol = "\r\n";
    const std::string price = kestrova::cp("Цена") + eol + kestrova::cp("Ч") + eol;
    const CliRun incomplete =
        run(exampleWith({{price + "13" + eol, price + eol}}) + " --mode both");
    EXPECT_EQ(incomplete.exitCode, 4) << incomplete.err;
    EXPECT_EQ(incomplete.err, "kestrova-cli: Необходимо ввести все веса критериев\n");
}
