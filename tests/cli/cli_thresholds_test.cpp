// kestrova-cli thresholds as scripts use it: the summary and one rule's segments on the example
// task, exit codes and messages.
#include "cli_fixture.h"

#include <gtest/gtest.h>

#include <string>

using kestrova::testing::CliRun;

namespace {

// Built once for each test; every run below appends its own options to this prefix.
class CliThresholds : public kestrova::testing::CliFixture {
  protected:
    const std::string example = kestrova::testing::onTheExample("thresholds");
};

} // namespace

// Seven lines for five rules: R4 and R6 each give two lines, and R3 gives none, which is why the
// last test refuses it. A "-" fills an empty column.
TEST_F(CliThresholds, OneLinePerAnalysableRuleValue) {
    const CliRun all = run(example + " --mode both");
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out, "R1\t220000\t145000\t260000\t[]\t75000\t3\t-\t1\n"
                       "R2\t10\t4\t12\t[]\t2\t-\t3\t1\n"
                       "R4\t85\t0\t100\t[]\t-\t-\t-\t1\n"
                       "R4\t150000\t145000\t260000\t[]\t5000\t4\t-\t1\n"
                       "R5\t200000\t90000\t260000\t[]\t-\t-\t-\t1\n"
                       "R6\t1.5\t1.1\t2.6\t[]\t-\t-\t-\t1\n"
                       "R6\t50\t0\t100\t[]\t-\t-\t-\t1\n");
}

// With --rule the output lists the rule's segments in order, each ending where the next begins:
// "[)" on all but the last, which is "[]". R1 runs from 90000 to 260000 in four segments, and
// --part if picks R4's condition part, which has two.
TEST_F(CliThresholds, OneRulesSegmentsWithTheirEnds) {
    const CliRun then = run(example + " --mode both --rule R1");
    EXPECT_EQ(then.exitCode, 0) << then.err;
    EXPECT_EQ(then.out, "90000\t92000\t[)\t-\n"
                        "92000\t99000\t[)\t5\n"
                        "99000\t145000\t[)\t3\n"
                        "145000\t260000\t[]\t1\n");
    const CliRun condition = run(example + " --mode both --rule R4 --part if");
    EXPECT_EQ(condition.exitCode, 0) << condition.err;
    EXPECT_EQ(condition.out, "90000\t145000\t[)\t4\n145000\t260000\t[]\t1\n");
}

// Both names exit with code 2. rfind at position 0 checks only that the message starts with the
// prefix and the rule's name.
TEST_F(CliThresholds, AnUnknownOrVerbalRuleIsWrongUsage) {
    for (const std::string rule : {"R9", "R3"}) {
        const CliRun refused = run(example + " --mode both --rule " + rule);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.err.rfind("kestrova-cli: no rule " + rule, 0), 0) << refused.err;
    }
}
