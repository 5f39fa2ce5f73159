// kestrova-cli what-it-takes as scripts use it: what the example task's alternatives need, exit
// codes and messages.
#include "cli_fixture.h"

#include <gtest/gtest.h>

#include <string>

using kestrova::testing::CliRun;

namespace {

// Built once for each test; every run below appends its own options to this prefix.
class CliWhatItTakes : public kestrova::testing::CliFixture {
  protected:
    const std::string example = kestrova::testing::onTheExample("what-it-takes");
};

} // namespace

// An alternative that is already rational gets only the RATIONAL and GAP lines.
TEST_F(CliWhatItTakes, AnAlternativeInTheConclusionNeedsNothing) {
    const CliRun rational = run(example + " --mode both --alternative A1");
    EXPECT_EQ(rational.exitCode, 0) << rational.err;
    EXPECT_EQ(rational.out, "RATIONAL\t1\nGAP\t0\n");
}

// A3 is not rational and has a gap of 10.5. Then comes one VALUE line for each criterion K1…K7,
// and one WEIGHT line for each criterion and for R2, R3, R4 and R6. Each line gives the current
// entry followed by a second column, which is "-" where none is printed. K7's values are words,
// not numbers.
TEST_F(CliWhatItTakes, ValuesWordsAndWeightsThatWouldMakeItRational) {
    const CliRun third = run(example + " --mode both --alternative A3");
    EXPECT_EQ(third.exitCode, 0) << third.err;
    EXPECT_EQ(third.out, "RATIONAL\t0\n"
                         "GAP\t10.5\n"
                         "VALUE\tK1\t99000\t-\n"
                         "VALUE\tK2\t15\t-\n"
                         "VALUE\tK3\t1.15\t-\n"
                         "VALUE\tK4\t64\t-\n"
                         "VALUE\tK5\t45\t-\n"
                         "VALUE\tK6\tДопустимый\t-\n"
                         "VALUE\tK7\tУмеренная\tМаксимальная\n"
                         "WEIGHT\tK1\t13\t52\n"
                         "WEIGHT\tK2\t7\t49\n"
                         "WEIGHT\tK3\t4\t67\n"
                         "WEIGHT\tK4\t26\t-\n"
                         "WEIGHT\tK5\t13\t-\n"
                         "WEIGHT\tK6\t13\t-\n"
                         "WEIGHT\tK7\t24\t-\n"
                         "WEIGHT\tR2\t30\t-\n"
                         "WEIGHT\tR3\t20\t-\n"
                         "WEIGHT\tR4\t25\t-\n"
                         "WEIGHT\tR6\t15\t-\n");
}

// With --mode rules, A2's output must contain this BROKEN line for R1 on Цена, with "<=", 220000
// and 228000. Other lines may come with it.
TEST_F(CliWhatItTakes, ABrokenConstraintIsNamedWithItsRepair) {
    const CliRun second = run(example + " --mode rules --alternative A2");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("BROKEN\tR1\tЦена\t<=\t220000\t228000\n"), std::string::npos)
        << second.out;
}

// All three cases exit with code 2 and print nothing to stdout. The A99 message includes its "\n",
// so the prefix check covers the whole text. For B1, only the "kestrova-cli: " start is fixed.
TEST_F(CliWhatItTakes, AMissingOrUnknownAlternativeIsWrongUsage) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    for (const Case& c :
         {Case{" --mode both", "kestrova-cli: what-it-takes needs --alternative"},
          Case{" --mode both --alternative A99", "kestrova-cli: no alternative A99 in the task\n"},
          Case{" --mode both --alternative B1", "kestrova-cli: "}}) {
        const CliRun refused = run(example + c.arguments);
        EXPECT_EQ(refused.exitCode, 2) << c.arguments;
        EXPECT_EQ(refused.err.rfind(c.message, 0), 0) << refused.err;
        EXPECT_EQ(refused.out, "");
    }
}
