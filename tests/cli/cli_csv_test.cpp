// kestrova-cli export-csv, import-csv and evaluate --csv: files written, exit codes and the
// place of a refusal on stderr.
#include "../core/studio_task.h"
#include "model/base/codepage.h"
#include "model/evaluation/evaluation.h"
#include "storage/csv_table.h"
#include "storage/task_text.h"

#include "cli_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrova;
namespace fs = std::filesystem;

using kestrova::testing::CliRun;
using kestrova::testing::readFile;

namespace {

// Every file a test writes or asks the CLI to write lives in the fixture's own temporary folder.
class CliCsv : public kestrova::testing::CliFixture {
  protected:
    fs::path write(const std::string& name, const std::string& bytes) {
        // The file is written in binary, so CR LF and UTF-8 bytes stay as given. The temporary
        // stream is closed at the end of this statement, so the file is complete before any run
        // reads it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    // Every run finds the dictionary in the test's folder.
    CliRun run(const std::string& arguments) {
        // --home is appended after all other arguments, so every command line here ends with it.
        return CliFixture::run(arguments, " --home " + dir_.string());
    }
};

} // namespace

TEST_F(CliCsv, ExportsImportsAndEvaluatesTheSameTask) {
    Task studio = kestrova::testing::studioTask();
    // The task is written as plain text with ',' as its decimal separator; --plain tells each
    // command to read it that way.
    const fs::path task = write("task.txt", WriteTaskText(studio, ','));
    const fs::path csv = dir_ / "table.csv";

    const CliRun exported =
        run("export-csv " + task.string() + " " + csv.string() + " --plain --decimal-separator ,");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The CLI's export must match, byte for byte, what exportValueTable produces in process for
    // the same task and separator.
    EXPECT_EQ(readFile(csv), exportValueTable(studio, ','));

    const fs::path imported = dir_ / "imported.txt";
    // Only alternatives and criteria are compared after the import, since these are what the value
    // table carries.
    const CliRun back = run("import-csv " + csv.string() + " " + imported.string() + " --plain");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    Task read;
    ASSERT_TRUE(ReadTaskText(readFile(imported), read).ok());
    EXPECT_EQ(read.alternatives, studio.alternatives);
    EXPECT_EQ(read.criteria, studio.criteria);

    // A table written by hand imports sealed or plain and evaluates the same either way.
    const fs::path numeric = write("numeric.csv", "Альтернатива;Цена;Экран\r\nВес;60;40\r\n"
                                                  "Наиболее желательное;1000;\r\n"
                                                  "Наименее желательное;2000;\r\n"
                                                  "Тип;Ч;Г\r\nАльфа;1500;80\r\nБета;1200;41\r\n");
    // Without --plain, a target like this ".lyr" path is written sealed.
    const fs::path sealed = dir_ / "numeric.lyr";
    const CliRun importSealed = run("import-csv " + numeric.string() + " " + sealed.string());
    ASSERT_EQ(importSealed.exitCode, 0) << importSealed.err;
    const CliRun importPlain = run("import-csv " + numeric.string() + " " + imported.string() +
                                   " --plain --decimal-separator ,");
    ASSERT_EQ(importPlain.exitCode, 0) << importPlain.err;
    const fs::path results = dir_ / "results.csv";
    // With --decimal-separator, the results CSV uses ',', while the ranking on stdout keeps '.',
    // as the expectations below show.
    const CliRun evaluated = run("evaluate " + sealed.string() + " --mode criteria --csv " +
                                 results.string() + " --decimal-separator ,");
    ASSERT_EQ(evaluated.exitCode, 0) << evaluated.err;
    // Цена has weight 60, best 1000 and worst 2000. Бета at 1200 gets 0.8 × 60 = 48 and Альфа at
    // 1500 gets 0.5 × 60 = 30. Экран adds 41% and 80% of its 40, giving 16,4 and 32. The totals
    // are 64.4 and 62.0.
    EXPECT_EQ(evaluated.out, "Общая оценка: только по критериям\nМаксимум: 100  \n"
                             "1\tБета\t64.4\t1\n2\tАльфа\t62.0\t1\n");
    EXPECT_EQ(run("evaluate " + imported.string() + " --plain --mode criteria").out, evaluated.out);
    // The results file starts with the UTF-8 BOM, separates with ';', ends lines with CR LF, and
    // adds one column per criterion with its share of the score.
    EXPECT_EQ(readFile(results), "\xEF\xBB\xBF"
                                 "Место;Альтернатива;Оценка;Допустима;Цена;Экран\r\n"
                                 "1;Бета;64,4;да;48;16,4\r\n2;Альфа;62,0;да;30;32\r\n");
}

TEST_F(CliCsv, ExitCodes) {
    const fs::path empty = write("empty.txt", WriteTaskText(Task{}, ','));
    // The lines end in bare LF and are still parsed. "дорого" is the first value that is not a
    // number, which gives row 2, column 2 and exit 5.
    const fs::path bad = write("bad.csv", "Альтернатива;Цена\nСтол;дорого\nСтул;1\nДиван;2\n");
    const fs::path out = dir_ / "out.csv";
    struct Case {
        std::string arguments;
        int exitCode;
        const char* err;
    } cases[] = {
        {"import-csv " + bad.string() + " " + out.string() + " --plain", 5,
         "строка 2, столбец 2: значение не является числом"},
        {"import-csv " + (dir_ / "missing.csv").string() + " " + out.string() + " --plain", 1, ""},
        {"export-csv " + empty.string() + " " + out.string() + " --plain", 4,
         "Нет данных для экспорта"},
        {"export-csv " + empty.string(), 2, "export-csv takes 2"},
        {"report " + empty.string() + " --mode both --csv " + out.string(), 2,
         "--csv applies to evaluate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        // All cases share one output path, so a file left by any case would also fail every case
        // after it.
        EXPECT_FALSE(fs::exists(out));
    }
}

// Without a window, import-csv says every setting it assumed, one stderr line each, and takes
// options that say them instead; a new category is made only when asked for.
TEST_F(CliCsv, ImportSaysEveryAssumptionAndTakesOptionsInstead) {
    // The prices carry a space and a currency sign, yet they import as 145000, 99000 and 120000,
    // as the best and worst checks below show.
    const fs::path sheet =
        write("sheet.csv", "Модель;Цена;Масса;Надёжность;Поставщик\r\n"
                           "А;145 000 ₽;1,4;Высокая;Хороший\r\n"
                           "Б;99 000 ₽;2,1;Низкая;Плохой\r\n"
                           "В;120 000 ₽;1,8;высокая;Средний\r\n");
    const fs::path out = dir_ / "out.txt";
    // With no options, each assumed type, direction and category is reported on its own line. The
    // import then stops at Поставщик, whose words have no category, so it fails with exit 5.
    const CliRun guessed = run("import-csv " + sheet.string() + " " + out.string() + " --plain");
    EXPECT_EQ(guessed.exitCode, 5);
    EXPECT_EQ(guessed.err, "kestrova-cli: Цена: тип не задан, принят «Ч»\n"
                           "kestrova-cli: Цена: направление не задано, принято «больше — лучше»\n"
                           "kestrova-cli: Масса: тип не задан, принят «Ч»\n"
                           "kestrova-cli: Масса: направление не задано, принято «больше — лучше»\n"
                           "kestrova-cli: Надёжность: тип не задан, принят «В»\n"
                           "kestrova-cli: Надёжность: категория не задана, принята «Степень»\n"
                           "kestrova-cli: Поставщик: тип не задан, принят «В»\n"
                           "kestrova-cli: " +
                               sheet.string() +
                               ": строка 2, столбец 5: для вербального критерия не указана "
                               "категория\n");
    EXPECT_FALSE(fs::exists(out));

    // "масса" is written in lower case and is still matched to Масса, and one option may name
    // several criteria separated by commas.
    const CliRun told = run("import-csv " + sheet.string() + " " + out.string() +
                            " --plain --direction 'Цена=min,масса=min' --type 'Цена=Ч,Масса=Ч'"
                            " --category 'Надёжность=Степень' --type Надёжность=В"
                            " --new-category 'Поставщик=Плохой,Средний,Хороший' --type "
                            "Поставщик=В");
    ASSERT_EQ(told.exitCode, 0) << told.err;
    EXPECT_EQ(told.err, "");
    Task task;
    ASSERT_TRUE(ReadTaskText(readFile(out), task).ok());
    const crit* price = findCriterion(task, cp("Цена"));
    ASSERT_TRUE(price);
    // With direction min, the cheapest price, 99000, becomes best and the dearest, 145000, worst.
    EXPECT_EQ(price->best, 99000);
    EXPECT_EQ(price->worst, 145000);
    const crit* supplier = findCriterion(task, cp("Поставщик"));
    ASSERT_TRUE(supplier && supplier->category == cp("Поставщик"));
    std::vector<double> values;
    for (const char* name : {"А", "Б", "В"})
        values.push_back(findCell(*supplier, cp(name))->value);
    // The words of --new-category are listed worst first: Плохой, Средний, Хороший give 0, 50 and
    // 100. So А (Хороший) gets 100, Б (Плохой) 0, and В (Средний) 50.
    EXPECT_EQ(values, (std::vector<double>{100, 0, 50}));
    ASSERT_TRUE(findCategory(task, cp("Поставщик")));

    struct Case {
        std::string options;
        const char* err;
    } usage[] = {
        {"--direction Вес=min", "--direction: no criterion Вес in the file"},
        {"--direction Цена=lower", "--direction takes min or max"},
        {"--type Цена=X", "--type takes Ч, Г or В"},
        {"--category Надёжность=Цвет", "--category: no category Цвет in the dictionary"},
        {"--new-category Поставщик=А,,Б", "--new-category takes the words"},
    };
    for (const Case& c : usage) {
        SCOPED_TRACE(c.options);
        const CliRun result =
            run("import-csv " + sheet.string() + " " + out.string() + " --plain " + c.options);
        // Every malformed option is a usage error, exit 2, whose message names the option.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    // An option that belongs to import-csv is refused by any other command, again as a usage
    // error.
    const CliRun elsewhere = run("export-csv " + out.string() + " " + (dir_ / "x.csv").string() +
                                 " --plain --direction Цена=min");
    EXPECT_EQ(elsewhere.exitCode, 2);
    EXPECT_NE(elsewhere.err.find("--direction applies to import-csv"), std::string::npos);
}
