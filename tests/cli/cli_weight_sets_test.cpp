// kestrova-cli weight-sets as scripts use it: the sets from CSV, from a companion file and from
// the task's own companion, the group and the agreement lines, exit codes and messages.
#include "cli_fixture.h"
#include "model/base/codepage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using kestrova::testing::CliRun;

namespace {

// Reads the laptop example straight from the source tree rather than through onTheExample.
class CliWeightSets : public kestrova::testing::CliFixture {
  protected:
    const std::string example = std::string(KESTROVA_SOURCE_DIR "/examples/laptop.txt");

    // Writes the bytes in binary mode so "\r\n" line ends reach the program unchanged. It replaces
    // any file of the same name in dir_; the damaged-companion case relies on this to overwrite
    // the sealed laptop.lyd.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // All 21 judgements of the example's seven criteria at `text`, as CSV cells.
    static std::string everyPair(const std::string& text) {
        std::string cells;
        for (int k = 0; k < 21; ++k)
            cells += (k ? ";" : "") + text;
        return cells;
    }
    // Headers run K1/K2 … K1/K7, K2/K3 … K6/K7, the i<j pairs row by row, giving 7·6/2 = 21, which
    // matches the 21 cells of everyPair.
    static std::string pairHeaders() {
        std::string cells;
        for (int i = 1; i <= 7; ++i)
            for (int j = i + 1; j <= 7; ++j)
                cells += (cells.empty() ? "" : ";") +
                         ("K" + std::to_string(i) + "/K" + std::to_string(j));
        return cells;
    }
};

} // namespace

// CSV cells are separated by ';' and rows end in "\r\n". Rows shorter than the header leave their
// trailing cells empty. Weights left empty, or with no column at all, keep the task's values: R3,
// R4 and R6 read 20, 25 and 15 in every set, and Поровну's empty R2 stays 30. "Отложен" has 0
// under Учитывать, so it is still printed but left out of the group. Поровну, the only set with a
// matrix, shows 0.00 in the last SET column; the rest show "-".
TEST_F(CliWeightSets, SetsFromCsvAreComparedWithTheGroupAndTheAgreement) {
    const std::string sets =
        file("sets.csv", "Набор;Вид;Важность;Учитывать;K1;K2;K3;K4;K5;K6;K7;R2;" + pairHeaders() +
                             "\r\nТекущие;сценарий;;1\r\n"
                             "Поровну;эксперт;3;1;;;;;;;;;" +
                             everyPair("1") +
                             "\r\n"
                             "Цена;эксперт;1;1;60;5;5;10;10;5;5;0\r\n"
                             "Отложен;эксперт;5;0;0;0;0;0;0;0;100\r\n");
    // ASSERT stops the test here, so a failed run does not go on to compare its output.
    const CliRun run1 = run("weight-sets " + example + " --plain --mode criteria --sets " + sets);
    ASSERT_EQ(run1.exitCode, 0) << run1.err;
    // The scenario of the current weights ranks as evaluate does (Бета, Альфа, Гамма, Вега,
    // Дельта; Омега is outside the Pareto set). The group is the arithmetic mean (one expert
    // has no matrix) at shares 3/4 and 1/4: K1 = 10.5 + 15 = 25.5 -> 26, R2 = 22.5 -> 22.
    EXPECT_EQ(
        run1.out,
        "SET\t1\tТекущие\tсценарий\t1\t1\t-\n"
        "WEIGHTS\t1\tK1=13\tK2=7\tK3=4\tK4=26\tK5=13\tK6=13\tK7=24\tR2=30\tR3=20\tR4=25\tR6=15\n"
        "PLACES\t1\t2\t1\t4\t3\t5\t-\n"
        "RATIONAL\t1\t2\n"
        "SET\t2\tПоровну\tэксперт\t3\t1\t0.00\n"
        "WEIGHTS\t2\tK1=14\tK2=14\tK3=14\tK4=14\tK5=14\tK6=14\tK7=14\tR2=30\tR3=20\tR4=25\tR6=15\n"
        "PLACES\t2\t1\t3\t2\t4\t5\t-\n"
        "RATIONAL\t2\t1\n"
        "SET\t3\tЦена\tэксперт\t1\t1\t-\n"
        "WEIGHTS\t3\tK1=60\tK2=5\tK3=5\tK4=10\tK5=10\tK6=5\tK7=5\tR2=0\tR3=20\tR4=25\tR6=15\n"
        "PLACES\t3\t3\t5\t1\t4\t2\t-\n"
        "RATIONAL\t3\t3\n"
        "SET\t4\tОтложен\tэксперт\t5\t0\t-\n"
        "WEIGHTS\t4\tK1=0\tK2=0\tK3=0\tK4=0\tK5=0\tK6=0\tK7=100\tR2=30\tR3=20\tR4=25\tR6=15\n"
        "PLACES\t4\t2\t1\t4\t3\t5\t-\n"
        "RATIONAL\t4\t2\n"
        "WEIGHTS\tGROUP\tK1=26\tK2=12\tK3=12\tK4=13\tK5=13\tK6=12\tK7=12\tR2=22\tR3=20\tR4=25\tR6="
        "15\n"
        "PLACES\tGROUP\t2\t3\t1\t4\t5\t-\n"
        "RATIONAL\tGROUP\t3\n"
        "AGGREGATE\tarithmetic\n"
        "KENDALL_W\t0.55\n");

    // Two experts with complete matrices make the geometric group, with its ratio.
    const std::string matrices = file(
        "matrices.csv", "Набор;Вид;Важность;Учитывать;" + pairHeaders() + "\r\nА;эксперт;1;1;" +
                            everyPair("3") + "\r\nБ;эксперт;1;1;" + everyPair("1/3") + "\r\n");
    // The two matrices are reciprocal, so the geometric mean of each pair is sqrt(3 · 1/3) = 1.
    // The group is then the all-equal matrix, which gives K1…K7 = 14 each.
    const CliRun run2 =
        run("weight-sets " + example + " --plain --mode both --pareto off --sets " + matrices);
    ASSERT_EQ(run2.exitCode, 0) << run2.err;
    EXPECT_NE(run2.out.find("WEIGHTS\tGROUP\tK1=14\tK2=14\tK3=14\tK4=14\tK5=14\tK6=14\tK7=14\t"),
              std::string::npos)
        << run2.out;
    EXPECT_NE(run2.out.find("AGGREGATE\tgeometric\nGROUP_CR\t"), std::string::npos);
    // Matches "\t-" anywhere, PLACES lines included, so any alternative left unranked would fail
    // this check.
    EXPECT_EQ(run2.out.find("\t-"), std::string::npos) << "without Pareto every alternative ranks";
    // Same matrices with Pareto left on: naming the arithmetic aggregate replaces the GROUP_CR
    // line with KENDALL_W.
    const CliRun arithmetic = run("weight-sets " + example + " --plain --mode both --sets " +
                                  matrices + " --aggregate arithmetic");
    EXPECT_NE(arithmetic.out.find("AGGREGATE\tarithmetic\nKENDALL_W\t"), std::string::npos);
}

// With no sets the default aggregate is geometric, and KENDALL_W has nothing to measure, so it
// prints "-".
TEST_F(CliWeightSets, WithoutSetsOnlyTheSummaryLinesArePrinted) {
    const CliRun none = run("weight-sets " + example + " --plain --mode both");
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "AGGREGATE\tgeometric\nKENDALL_W\t-\n");
}

// A companion text is tab-separated and starts with the header "Наборы весов" and 1. The expert
// "Э" judges only the pair Цена and Масса.
TEST_F(CliWeightSets, CompanionFilesAreReadSealedOrPlain) {
    const std::string text = "Наборы весов\t1\r\n"
                             "Набор\tДёшево\tсценарий\t1\t1\r\n"
                             "Критерий\tЦена\t90\r\n"
                             "Набор\tЭ\tэксперт\t1\t1\r\n"
                             "Суждение\tЦена\tМасса\t3\r\n";
    // Written as the program writes it (Windows-1251), then sealed beside a sealed task.
    const std::string plain = file("sets.txt", kestrova::cp(text));
    // laptop.lyr and laptop.lyd share a stem in the same folder. weight-sets run on the sealed
    // task therefore picks up the sealed sets without any --sets or --extras option.
    const std::string task = (dir_ / "laptop.lyr").string();
    ASSERT_EQ(run("seal " + example + " " + task).exitCode, 0);
    ASSERT_EQ(run("seal " + plain + " " + (dir_ / "laptop.lyd").string()).exitCode, 0);

    // The expert judges only two of the seven criteria: it cannot be evaluated.
    const CliRun companion = run("weight-sets " + task + " --mode criteria");
    // Exit code 4 comes with the message about the incomplete matrix. The same plain file passed
    // with --extras also gives code 4 and prints nothing to stdout.
    EXPECT_EQ(companion.exitCode, 4);
    EXPECT_EQ(companion.err, "kestrova-cli: Матрица эксперта «Э» заполнена не полностью\n");
    const CliRun extras =
        run("weight-sets " + example + " --plain --mode criteria --extras " + plain);
    EXPECT_EQ(extras.exitCode, 4);
    EXPECT_EQ(extras.out, "");

    // A damaged companion is refused with its message, a text off the layout names its line.
    file("laptop.lyd", "not sealed at all");
    const CliRun damaged = run("weight-sets " + task + " --mode criteria");
    EXPECT_EQ(damaged.exitCode, 3);
    EXPECT_EQ(damaged.err, "kestrova-cli: Файл наборов весов " + (dir_ / "laptop.lyd").string() +
                               " повреждён; наборы весов не загружены\n");
    // A "Набор" line with only a name does not fit the layout; the program exits with 5 and the
    // message names that line as строка 2.
    const CliRun layout = run("weight-sets " + example + " --plain --mode criteria --extras " +
                              file("bad.lyd", kestrova::cp("Наборы весов\t1\r\nНабор\tА\r\n")));
    EXPECT_EQ(layout.exitCode, 5);
    EXPECT_NE(layout.err.find("строка 2: "), std::string::npos) << layout.err;
}

// K9 is not a criterion of the task. Import fails with exit code 5, the message names the file and
// row 1, column 5, and stdout stays empty.
TEST_F(CliWeightSets, MalformedSetsFileAndWrongUsage) {
    const std::string bad = file("bad.csv", "Набор;Вид;Важность;Учитывать;K9\r\n");
    const CliRun malformed = run("weight-sets " + example + " --plain --mode both --sets " + bad);
    EXPECT_EQ(malformed.exitCode, 5);
    EXPECT_EQ(malformed.err, "kestrova-cli: " + bad +
                                 ": Наборы весов не импортированы.\nСтрока 1, столбец 5: в "
                                 "задании нет критерия K9\n");
    EXPECT_EQ(malformed.out, "");

    // Each case must exit with code 2 and a message that starts with "kestrova-cli: " and contains
    // the listed fragment. Two cases pass the names "a" and "b", which are not files, and still
    // expect the usage refusal.
    const struct {
        std::string arguments;
        const char* message;
    } usage[] = {
        {"weight-sets " + example + " --plain", "weight-sets needs --mode"},
        {"evaluate " + example + " --plain --mode both --sets " + bad,
         "--sets applies to weight-sets"},
        {"weight-sets " + example + " --plain --mode both --sets a --extras b", "not both"},
        {"weight-sets " + example + " --plain --mode both --aggregate median", "--aggregate"},
    };
    for (const auto& u : usage) {
        const CliRun wrong = run(u.arguments);
        EXPECT_EQ(wrong.exitCode, 2) << u.arguments;
        EXPECT_EQ(wrong.err.rfind("kestrova-cli: ", 0), 0u) << wrong.err;
        EXPECT_NE(wrong.err.find(u.message), std::string::npos) << wrong.err;
    }
}
