// kestrova-cli as scripts use it: output lines, exit codes and messages.
#include "../core/studio_task.h"
#include "model/base/codepage.h"
#include "model/evaluation/consistency.h"
#include "model/evaluation/evaluation.h"
#include "report/report.h"
#include "storage/task_text.h"

#include "cli_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

using namespace kestrova;
namespace fs = std::filesystem;

using kestrova::testing::CliRun;
using kestrova::testing::readFile;

namespace {

// Tests run the real binary on tasks written into the fixture's folder and compare its stdout,
// stderr and exit code.
class Cli : public kestrova::testing::CliFixture {
  protected:
    // A task is written as plain text with ',' decimals. A second call with another name keeps the
    // first file, which several tests need.
    fs::path writeTask(const Task& task, const char* name = "task.txt") {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << WriteTaskText(task, ',');
        return path;
    }
};

// buildReport yields code page lines; the CLI prints them as UTF-8 with "\n" after each line, so
// they are converted the same way for comparison.
std::string joined(const std::vector<std::string>& cp1251Lines) {
    std::string text;
    for (const auto& line : cp1251Lines)
        text += toUtf8(line) + "\n";
    return text;
}

} // namespace

TEST_F(Cli, EvaluatePrintsCaptionMaximumAndRankedRows) {
    const fs::path task = writeTask(kestrova::testing::studioTask());
    const CliRun both =
        run("evaluate " + task.string() + " --plain --mode both --decimal-separator ,");
    EXPECT_EQ(both.exitCode, 0) << both.err;
    // In both mode the maximum is 120, and Бета ranks first. The last field is 0 for Альфа here
    // but 1 in the criteria-only run below.
    EXPECT_EQ(both.out, "Общая оценка: по критериям и по правилам\n"
                        "Максимум: 120  \n"
                        "1\tБета\t74.2\t1\n"
                        "2\tАльфа\t64.1\t0\n");
    const CliRun criteria =
        run("evaluate " + task.string() + " --plain --mode criteria --pareto off");
    EXPECT_EQ(criteria.exitCode, 0) << criteria.err;
    // With criteria only and Pareto off, the order flips: Альфа 64.1 comes before Бета 54.2.
    EXPECT_EQ(criteria.out, "Общая оценка: только по критериям\n"
                            "Максимум: 100  \n"
                            "1\tАльфа\t64.1\t1\n"
                            "2\tБета\t54.2\t1\n");
}

TEST_F(Cli, ReportPrintsTheSameLinesAsTheReportBuilder) {
    const fs::path task = writeTask(kestrova::testing::studioTask());
    Task loaded;
    std::string text = readFile(task);
    ASSERT_TRUE(ReadTaskText(text, loaded).ok());
    // The in-process result is built from the same file bytes, with the same mode and sections, so
    // any difference lies in how the CLI prints.
    setEvaluationMode(loaded, EvaluationMode::Rules);
    ResultsView view;
    ASSERT_TRUE(runEvaluation(loaded, true, view).ok());
    ReportOptions options;
    // Sections {false, true, true, true} are what "--sections 0111" says on the command line.
    options.sections = {false, true, true, true};
    options.separator = '.';
    std::vector<std::string> lines;
    ASSERT_TRUE(buildReport(loaded, options, lines).ok());

    const CliRun r = run("report " + task.string() +
                         " --plain --mode rules --sections 0111 --decimal-separator .");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, joined(lines));
    EXPECT_NE(r.out.find("Вывод:\n"), std::string::npos);
}

TEST_F(Cli, WeightsPrintsEachCriterionAndTheRatio) {
    Task task = kestrova::testing::studioTask();
    // The matrix is 4 by 4, but judgements fill only cells 1 to 3, one per criterion. Each upper
    // cell is mirrored below the diagonal by its reciprocal.
    task.comparisons.resize(4, 4);
    task.comparisons.setCell(1, 2, "3");
    task.comparisons.setCell(1, 3, "5");
    task.comparisons.setCell(2, 3, "3");
    task.comparisons.setCell(2, 1, "1/3");
    task.comparisons.setCell(3, 1, "1/5");
    task.comparisons.setCell(3, 2, "1/3");
    const CliRun r = run("weights " + writeTask(task).string() + " --plain");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The judgements 3, 5 and 3 give weights 64, 26 and 10, with a consistency ratio of 0.03.
    EXPECT_EQ(r.out, "K1\t64\nK2\t26\nK3\t10\nCR\t0.03\n");

    // Emptying one upper cell makes the matrix incomplete. The run gives exit 4 with a two-line
    // message, and nothing at all on stdout.
    task.comparisons.setCell(2, 3, "");
    const CliRun incomplete = run("weights " + writeTask(task, "gap.txt").string() + " --plain");
    EXPECT_EQ(incomplete.exitCode, 4);
    EXPECT_EQ(incomplete.err,
              "kestrova-cli: Необходимо ввести все значения\nнад главной диагональю\n");
    EXPECT_EQ(incomplete.out, "");
}

// The judgements of (9, 1/9, 9) in share order with their suggestions, then the cycle; an
// incomplete matrix fails as `weights` does.
TEST_F(Cli, ConsistencyPrintsTheJudgementsAndTheCycles) {
    Task task = kestrova::testing::studioTask();
    task.comparisons.resize(4, 4);
    // Upper cells are (1,2), (1,3) and (2,3), given as one-digit strings. Each index is read from
    // the first character, so '2' - '0' gives 2.
    const char* upper[3][2] = {{"1", "2"}, {"1", "3"}, {"2", "3"}};
    // K1 over K2 is 9, K1 over K3 is 1/9, so K3 beats K1, and K2 over K3 is 9. That makes K1 > K2
    // > K3 > K1, the cycle printed last.
    const char* values[3] = {"9", "1/9", "9"};
    for (int k = 0; k < 3; ++k) {
        const int i = upper[k][0][0] - '0';
        const int j = upper[k][1][0] - '0';
        task.comparisons.setCell(i, j, values[k]);
        task.comparisons.setCell(j, i, scaleReciprocal(values[k]));
    }
    const CliRun r = run("consistency " + writeTask(task).string() + " --plain");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Every judgement line has the same numbers because the three judgements mirror each other.
    // The fourth column suggests each one's reciprocal.
    EXPECT_EQ(r.out, "CR\t6.13\n"
                     "K1\tK2\t9\t1.00\tx9.00\t2.043\t1/9\t0.48\n"
                     "K1\tK3\t1/9\t1.00\tx9.00\t2.043\t9\t0.48\n"
                     "K2\tK3\t9\t1.00\tx9.00\t2.043\t1/9\t0.48\n"
                     "CYCLE\tK1\tK2\tK3\n");

    task.comparisons.setCell(2, 3, "");
    const CliRun incomplete =
        run("consistency " + writeTask(task, "gap.txt").string() + " --plain");
    EXPECT_EQ(incomplete.exitCode, 4);
    EXPECT_EQ(incomplete.err,
              "kestrova-cli: Необходимо ввести все значения\nнад главной диагональю\n");
    EXPECT_EQ(incomplete.out, "");

    // With no task, consistency prints its usage line on stderr and exits with 2.
    const CliRun usage = run("consistency");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("kestrova-cli consistency TASK"), std::string::npos);
}

TEST_F(Cli, ExitCodesSayWhatWentWrong) {
    Task incompleteTask = kestrova::testing::studioTask();
    // The test expects a value of -1 to count as not given, which names the criterion Экран in the
    // message.
    findCell(*findCriterion(incompleteTask, cp("Экран")), cp("Бета"))->value = -1;
    const fs::path incomplete = writeTask(incompleteTask, "incomplete.txt");
    // A two-byte text that is not a task gives exit 5, with a message naming the section the
    // reader expected.
    std::ofstream(dir_ / "broken.txt", std::ios::binary) << "A\r\n";
    Task flatTask = kestrova::testing::studioTask();
    crit& price = *findCriterion(flatTask, cp("Цена"));
    // Equal best and worst values for Цена give exit 6, in criteria mode as well as in report.
    price.worst = price.best;
    const fs::path flat = writeTask(flatTask, "flat.txt");

    const struct {
        std::string arguments;
        int exitCode;
        const char* errPart;
    } cases[] = {
        {"", 2, "usage"},
        {"evaluate", 2, "usage"},
        {"evaluate x --plain", 2, "--mode"},
        {"evaluate x --plain --mode sideways", 2, "--mode"},
        {"report x --plain --mode both --sections 12", 2, "--sections"},
        {"frobnicate x", 2, "unknown command"},
        {"evaluate " + (dir_ / "missing.txt").string() + " --plain --mode both", 1, "missing.txt"},
        {"evaluate " + dir_.string() + " --plain --mode both", 1, "это папка"},
        {"evaluate " + (dir_ / "文件.txt").string() + " --plain --mode both", 1,
         "文件.txt: нет такого файла или папки"},
        {"evaluate " + incomplete.string() + " --plain --mode both", 4,
         "Определены не все значения альтернатив\nпо критериям (критерий: Экран)"},
        {"evaluate " + (dir_ / "broken.txt").string() + " --plain --mode both", 5,
         "---конец Form2---"},
        {"evaluate " + flat.string() + " --plain --mode criteria", 6,
         "наиболее и наименее желательные значения совпадают"},
        {"report " + flat.string() + " --plain --mode both", 6, "Цена"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.arguments << "\n" << r.err;
        // Every failure message starts with "kestrova-cli: ", and none writes anything to stdout.
        EXPECT_EQ(r.err.rfind("kestrova-cli: ", 0), 0u) << c.arguments << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
    }
}

TEST_F(Cli, SealedFilesRoundTripAndEvaluateLikeThePlainText) {
    const fs::path plain = writeTask(kestrova::testing::studioTask());
    const fs::path sealed = dir_ / "task.lyr";
    const fs::path back = dir_ / "back.txt";
    ASSERT_EQ(run("seal " + plain.string() + " " + sealed.string()).exitCode, 0);
    EXPECT_NE(readFile(sealed), readFile(plain));
    ASSERT_EQ(run("unseal " + sealed.string() + " " + back.string()).exitCode, 0);
    EXPECT_EQ(readFile(back), readFile(plain));

    const CliRun fromPlain = run("evaluate " + plain.string() + " --plain --mode both");
    const CliRun fromSealed = run("evaluate " + sealed.string() + " --mode both");
    EXPECT_EQ(fromSealed.exitCode, 0) << fromSealed.err;
    EXPECT_EQ(fromSealed.out, fromPlain.out);
    // A sealed-file command given a plain file without --plain is refused with exit 3.
    EXPECT_EQ(run("evaluate " + plain.string() + " --mode both").exitCode, 3); // not sealed

    const fs::path packed = dir_ / "packed.lzh";
    const fs::path unpacked = dir_ / "unpacked.txt";
    // lzh-compress and lzh-decompress must give back the exact plain bytes.
    ASSERT_EQ(run("lzh-compress " + plain.string() + " " + packed.string()).exitCode, 0);
    ASSERT_EQ(run("lzh-decompress " + packed.string() + " " + unpacked.string()).exitCode, 0);
    EXPECT_EQ(readFile(unpacked), readFile(plain));
}

// A run killed while it read a sealed task leaves its plain copy in a private folder; the next
// run removes it once that run has ended, and leaves the folders of runs still going alone.
TEST_F(Cli, TheNextRunRemovesThePlainCopyOfAKilledRun) {
    const fs::path plain = writeTask(kestrova::testing::studioTask());
    const fs::path sealed = dir_ / "task.lyr";
    ASSERT_EQ(run("seal " + plain.string() + " " + sealed.string()).exitCode, 0);

    const fs::path temporary = dir_ / "tmp";
    // The child exits at once, and after waitpid its pid belongs to an ended run. The test's own
    // pid stands for a run that is still going.
    const pid_t ended = ::fork();
    if (ended == 0) std::_Exit(0);
    ::waitpid(ended, nullptr, 0);
    // Both folders follow the "kestrova-plain-<pid>-<suffix>" naming, with made-up suffixes.
    const fs::path killed = temporary / ("kestrova-plain-" + std::to_string(ended) + "-a1b2c3");
    const fs::path going = temporary / ("kestrova-plain-" + std::to_string(::getpid()) + "-d4e5f6");
    for (const fs::path& folder : {killed, going}) {
        fs::create_directories(folder);
        std::ofstream(folder / "task.txt") << "plain text";
    }
    const CliRun evaluated =
        run("evaluate " + sealed.string() + " --mode both", {}, "TMPDIR=" + temporary.string());
    EXPECT_EQ(evaluated.exitCode, 0) << evaluated.err;
    EXPECT_FALSE(fs::exists(killed)) << "the plain copy of the killed run is still there";
    EXPECT_TRUE(fs::exists(going / "task.txt")) << "the folder of a run still going was removed";
    // Exactly one entry must remain: the folder of the run still going. The killed run's folder
    // and the run's own folder are both gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(temporary), fs::directory_iterator()), 1)
        << "the run left its own folder behind";
}

TEST_F(Cli, ARefusedFileLeavesTheOutputAloneAndSaysSo) {
    const fs::path notSealed = writeTask(kestrova::testing::studioTask());
    const fs::path out = dir_ / "out.txt";
    const CliRun refused = run("unseal " + notSealed.string() + " " + out.string());
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.err, "kestrova-cli: Файл повреждён\n");
    EXPECT_FALSE(fs::exists(out));

    // A refused unseal must not touch an existing output file either; its bytes stay exactly as
    // written.
    std::ofstream(out, std::ios::binary) << "keep me";
    EXPECT_EQ(run("unseal " + notSealed.string() + " " + out.string()).exitCode, 3);
    EXPECT_EQ(readFile(out), "keep me");

    // Sealed under another installation's key.
    const fs::path sealed = dir_ / "task.lyr";
    ASSERT_EQ(run("seal " + notSealed.string() + " " + sealed.string()).exitCode, 0);
    const fs::path otherConf = dir_ / "other.conf";
    // The configuration's keys differ from the ones the file was sealed with, so unsealing is
    // refused with exit 3.
    std::ofstream(otherConf) << "[CryptLib1]\nPassword=Other\nAddKey=17\nMultKey=99\n"
                                "[TCryptLib]\nPassword=123456\nAddKey=5\nMultKey=7\n";
    EXPECT_EQ(
        run("unseal " + sealed.string() + " " + out.string() + " --config " + otherConf.string())
            .exitCode,
        3);
    EXPECT_EQ(readFile(out), "keep me");

    const CliRun noConfig = run("seal " + notSealed.string() + " " + sealed.string() +
                                " --config " + (dir_ / "missing.conf").string());
    // A missing configuration file is an input/output failure, exit 1, and the message names the
    // file.
    EXPECT_EQ(noConfig.exitCode, 1);
    EXPECT_NE(noConfig.err.find("missing.conf"), std::string::npos) << noConfig.err;
}

TEST_F(Cli, HelpAndVersionPrintOnStandardOutput) {
    const CliRun help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("exit codes:"), std::string::npos) << help.out;
    // --help wins over every other argument, even an invalid --mode.
    EXPECT_EQ(run("evaluate x --mode sideways --help").out, help.out); // the rest is not checked

    const CliRun version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kestrova-cli " KESTROVA_VERSION "\n");

    // Wrong usage prints the same text after the reason, on stderr.
    const CliRun wrong = run("frobnicate");
    EXPECT_EQ(wrong.exitCode, 2);
    // A usage error prints the reason on stderr, followed by the same help text that --help prints
    // on stdout.
    EXPECT_EQ(wrong.err, "kestrova-cli: unknown command frobnicate\n" + help.out);
}

// "-" as a file: standard input for what is read, standard output for what is written, and
// nothing on standard output when the command fails.
TEST_F(Cli, ADashReadsStandardInputAndWritesStandardOutput) {
    const fs::path plain = writeTask(kestrova::testing::studioTask());
    const fs::path sealed = dir_ / "task.lyr";
    // The extra argument redirects stdin from the plain file, so "-" reads the task from there.
    ASSERT_EQ(run("seal - " + sealed.string(), " <" + plain.string()).exitCode, 0);
    const CliRun unsealed = run("unseal " + sealed.string() + " -");
    EXPECT_EQ(unsealed.exitCode, 0) << unsealed.err;
    EXPECT_EQ(unsealed.out, readFile(plain));
    EXPECT_EQ(run("evaluate - --mode both", " <" + sealed.string()).out,
              run("evaluate " + sealed.string() + " --mode both").out);

    const CliRun refused = run("unseal " + plain.string() + " -"); // not sealed
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.out, "");
    const CliRun twice = run("evaluate " + sealed.string() + " --mode both --csv -");
    // --csv - would put the CSV on stdout next to the ranking, so the command is refused as usage.
    EXPECT_EQ(twice.exitCode, 2) << "the ranking and the CSV cannot share standard output";
    // "-" is never taken as a file name, so no file called "-" may appear in the working folder.
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
}

TEST_F(Cli, AnUnknownOptionIsNamedAndShortHelpAndVersionWork) {
    const CliRun unknown = run("evaluate x --foo --mode both");
    EXPECT_EQ(unknown.exitCode, 2);
    // The unknown option is named at the start of stderr even though a valid --mode follows it.
    EXPECT_EQ(unknown.err.rfind("kestrova-cli: неизвестный параметр --foo\n", 0), 0) << unknown.err;
    EXPECT_EQ(run("-h").out, run("--help").out);
    EXPECT_EQ(run("-V").out, run("--version").out);
}

// Every command, option and exit code the help names is in the manual page too.
TEST_F(Cli, TheManualPageDocumentsEverythingTheHelpNames) {
    std::string manual = readFile(fs::path(KESTROVA_SOURCE_DIR) / "packaging/man/kestrova-cli.1");
    // The manual escapes hyphens as "\-". Erasing each backslash leaves '-' at the position found,
    // so the next search moves past it, and the help's names can be matched verbatim.
    for (auto at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at))
        manual.erase(at, 1);
    const std::string help = run("--help").out;

    std::vector<std::string> names;
    // A command is a help line starting with two spaces and "kestrova-cli", followed by its name.
    // An option is any "--" word anywhere in the help.
    const std::regex command(R"(\n  kestrova-cli ([a-z-]+))"), option(R"(--[a-z-]+)");
    for (std::sregex_iterator it(help.begin(), help.end(), command), end; it != end; ++it)
        names.push_back((*it)[1]);
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
        names.push_back(it->str());
    // At least 11 commands and 11 options must be found, so a pattern that matches nothing cannot
    // pass the loop below.
    EXPECT_GE(names.size(), 11u + 11u);
    for (const auto& name : names)
        EXPECT_NE(manual.find(name), std::string::npos) << name;

    const std::string exitStatus = manual.substr(manual.find(".SH EXIT STATUS"));
    // Exit codes are help lines with a single digit between two-space gaps. Each must appear as
    // ".B <digit>" in the manual's EXIT STATUS section, and there must be seven of them.
    const std::regex exitCode(R"(\n  (\d)  )");
    int codes = 0;
    for (std::sregex_iterator it(help.begin(), help.end(), exitCode), end; it != end; ++it, ++codes)
        EXPECT_NE(exitStatus.find(".B " + (*it)[1].str() + "\n"), std::string::npos) << it->str();
    EXPECT_EQ(codes, 7);
}
