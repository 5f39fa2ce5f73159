// kestrova-cli sensitivity as scripts use it: the table and the segments on the example task,
// exit codes and messages.
#include "model/base/codepage.h"

#include "cli_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

using kestrova::testing::CliRun;
using kestrova::testing::readFile;

namespace {

class CliSensitivity : public kestrova::testing::CliFixture {
  protected:
    // Each test starts from the example task as plain text: "sensitivity …/laptop.txt --plain".
    const std::string example = kestrova::testing::onTheExample("sensitivity");
};

} // namespace

TEST_F(CliSensitivity, TableOnTheExampleIsSortedByMargin) {
    const CliRun both = run(example + " --mode both");
    EXPECT_EQ(both.exitCode, 0) << both.err;
    // The rows come in ascending order of the sixth field (11, 28, 42, 46, 63). Rows with '-' in
    // that field follow in table order: K6, K7, then the weighted rules.
    EXPECT_EQ(both.out, "Анализ чувствительности: по критериям и по правилам\n"
                        "Рациональная\t1\n"
                        "K1\tЦена\t13\t3\t51\t11\t4\t3\n"
                        "K5\tПроизводительность\t13\t0\t40\t28\t-\t4\n"
                        "K2\tВремя работы от батареи\t7\t0\t48\t42\t-\t3\n"
                        "K4\tКачество экрана\t26\t0\t71\t46\t-\t4\n"
                        "K3\tМасса\t4\t0\t66\t63\t-\t3\n"
                        "K6\tНадёжность поставщика\t13\t0\t100\t-\t-\t-\n"
                        "K7\tПригодность для цветокоррекции\t24\t0\t100\t-\t-\t-\n"
                        "R2\tАвтономность\t30\t0\t100\t-\t-\t-\n"
                        "R3\tНадёжный поставщик\t20\t0\t100\t-\t-\t-\n"
                        "R4\tЭкран за свои деньги\t25\t0\t100\t-\t-\t-\n"
                        "R6\tЛёгкий для выездов\t15\t0\t100\t-\t-\t-\n");
    // Rules only: a three-way tie that no rule weight breaks; constraints (R1, R5) are no
    // parameters.
    const CliRun rules = run(example + " --mode rules");
    EXPECT_EQ(rules.exitCode, 0) << rules.err;
    // Only the caption and the rational line are compared; everything from the first R2 on is cut
    // off. Three alternatives, 1, 3 and 4, share first place.
    EXPECT_EQ(rules.out.substr(0, rules.out.find("R2")), "Анализ чувствительности: по правилам\n"
                                                         "Рациональная\t1,3,4\n");
}

TEST_F(CliSensitivity, OneParameterPrintsItsSegments) {
    const CliRun criterion = run(example + " --mode criteria --pareto off --parameter K1");
    EXPECT_EQ(criterion.exitCode, 0) << criterion.err;
    // Only K1 varies here, with Pareto filtering off. The three lines cover 0 to 100 without gap
    // or overlap, and the last field changes at 29 and again at 52.
    EXPECT_EQ(criterion.out, "0\t28\t2\n29\t51\t1\n52\t100\t3\n");
}

TEST_F(CliSensitivity, RefusesWhatTheModeDoesNotUseAndIncompleteTasks) {
    // R1 is a constraint rule, not a parameter, so it is refused in any mode; criteria mode also
    // has no rule parameters at all.
    const CliRun rule = run(example + " --mode criteria --parameter R1");
    EXPECT_EQ(rule.exitCode, 2);
    EXPECT_NE(rule.err.find("no parameter R1"), std::string::npos) << rule.err;
    const CliRun missing = run(example + " --mode both --parameter K99");
    EXPECT_EQ(missing.exitCode, 2);
    // A name that is neither K nor R followed by a number is refused as usage, just like an
    // unknown number such as K99.
    const CliRun malformed = run(example + " --mode both --parameter X1");
    EXPECT_EQ(malformed.exitCode, 2);
    EXPECT_TRUE(run(example).exitCode == 2) << "--mode is required";

    // A criterion weight left empty: exit 4 with the completeness message, as evaluate does.
    std::string text = readFile(KESTROVA_SOURCE_DIR "/examples/laptop.txt");
    const std::string eol = "\r\n";
    // The weight is found through its neighbours: the criterion's name line, its type line, then
    // "13", all with CR LF endings.
    const std::string weighted = kestrova::cp("Цена") + eol + kestrova::cp("Ч") + eol + "13" + eol;
    // If the example's layout ever changes, this stops the test before replace is called with a
    // position of npos.
    ASSERT_NE(text.find(weighted), std::string::npos);
    text.replace(text.find(weighted), weighted.size(),
                 kestrova::cp("Цена") + eol + kestrova::cp("Ч") + eol + eol);
    std::ofstream(dir_ / "incomplete.txt", std::ios::binary) << text;
    const CliRun incomplete =
        run("sensitivity " + (dir_ / "incomplete.txt").string() + " --plain --mode both");
    // A missing weight is reported like in evaluate: exit 4, and the completeness message alone on
    // stderr.
    EXPECT_EQ(incomplete.exitCode, 4) << incomplete.err;
    EXPECT_EQ(incomplete.err, "kestrova-cli: Необходимо ввести все веса критериев\n");
}
