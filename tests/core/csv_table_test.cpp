// The value table in and out of CSV: the reader's dialect, every refusal of the import with its
// row and column, the task an import builds, round trips through the export, and the results
// export.
#include "criterion_values.h"
#include "model/base/codepage.h"
#include "model/base/task_markers.h"
#include "model/base/text.h"
#include "model/evaluation/evaluation.h"
#include "storage/csv_table.h"
#include "storage/task_text.h"
#include "studio_task.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace kestrova;
using kestrova::testing::valuesOf;

namespace {

std::forward_list<ct> yesNoDictionary() {
    // One category, Да/Нет, weighted 100, 50 and 0. Verbal cells are looked up in it, which is why
    // "Может быть" reads as 50.
    return {{cp("Да/Нет"), {{cp("Да"), 100}, {cp("Может быть"), 50}, {cp("Нет"), 0}}}};
}

CsvImport importUtf8(const std::string& utf8, Task& task) {
    // The bytes go in as they are, and the reader works out their encoding itself.
    return importValueTable(utf8, yesNoDictionary(), task);
}

// `utf8` (no characters beyond U+FFFF) as UTF-16 bytes in the given byte order after `mark`
// (a byte order mark or nothing).
std::string utf16(const char* mark, bool littleEndian, const std::string& utf8) {
    std::string bytes = mark;
    // Each pass decodes one UTF-8 sequence. A lead byte below 0x80 means one byte, below 0xE0 two,
    // otherwise three. For example, "Ц" is 0xD0 0xA6: (0xD0 & 0x1F) << 6 | (0xA6 & 0x3F) = 0x426.
    // Four-byte sequences are not handled, hence the U+FFFF limit.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        unsigned unit = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (int k = 1; k < length; ++k)
            unit = unit << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        // Each code unit becomes two bytes, low byte first for little-endian. The mark was written
        // before them as given, and the refusal test passes an empty one.
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// The documented layout with all its settings rows: Цена has both bounds and Надёжность names
// Да/Нет. Стул leaves its Экран cell empty.
const char* const mixedTable = "Альтернатива;Цена;Экран;Надёжность\r\n"
                               "Тип;Ч;Г;В\r\n"
                               "Вес;50;30;20\r\n"
                               "Наиболее желательное;1000;;\r\n"
                               "Наименее желательное;3000;;\r\n"
                               "Категория;;;Да/Нет\r\n"
                               "Стол;1500,5;80;Да\r\n"
                               "Стул;2000;;Может быть\r\n";

} // namespace

TEST(CsvImport, BuildsTheTaskAsTheEditorsWould) {
    Task task;
    const CsvImport result = importUtf8(mixedTable, task);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    EXPECT_EQ(result.alternatives, 2);
    EXPECT_EQ(result.criteria, 3);
    // The single empty value is Стул's Экран.
    EXPECT_EQ(result.emptyValues, 1);
    // The summary's two lines are joined by a lone "\r".
    EXPECT_EQ(toUtf8(importSummary(result)),
              "Импортировано альтернатив: 2, критериев: 3\rПустых значений: 1");

    EXPECT_EQ(task.alternatives.rowCount(), 2);
    EXPECT_EQ(toUtf8(task.alternatives.cell(1, 0)), "Стул");
    ASSERT_EQ(task.criteria.rowCount(), 4);
    // Row 0 of the criteria table holds the column headings, and the weight heading starts with a
    // space.
    EXPECT_EQ(toUtf8(task.criteria.cell(0, 2)), " Вес");
    EXPECT_EQ(toUtf8(task.criteria.cell(3, 0) + task.criteria.cell(3, 1)), "НадёжностьВ");
    // The weight is kept as the text the file gave.
    EXPECT_EQ(task.criteria.cell(1, 2), "50");
    // Criteria applied row by row: the last one heads critList; cells made for rows 0 on.
    EXPECT_EQ(toUtf8(task.critList.front().name), "Надёжность");
    EXPECT_EQ(toUtf8(task.critList.front().category), "Да/Нет");
    EXPECT_EQ(toUtf8(task.critList.front().alts.front().name), "Стул");
    const crit* price = findCriterion(task, cp("Цена"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->best, 1000);
    EXPECT_EQ(price->worst, 3000);
    EXPECT_EQ(valuesOf(task, "Цена"), (std::vector<double>{1500.5, 2000}));
    // The empty graphical cell exists with value -1. valuesOf would give -2 only if the cell were
    // missing.
    EXPECT_EQ(valuesOf(task, "Экран"), (std::vector<double>{80, -1}));
    EXPECT_EQ(valuesOf(task, "Надёжность"), (std::vector<double>{100, 50}));
    // The comparisons table gets four rows, the same as the criteria table.
    EXPECT_EQ(task.comparisons.rowCount(), 4);
    EXPECT_TRUE(task.ruleList.empty());
    EXPECT_FALSE(hasRules(task));
    // The empty graphical value is what the completeness check names.
    const Status complete = checkCompleteness(task);
    EXPECT_FALSE(complete.ok());
}

TEST(CsvImport, DefaultsWithoutSettingsRows) {
    Task task;
    const CsvImport result = importUtf8("Альтернатива;Цена\nА;3\nБ;7,1234567\n", task);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    // With no Тип row the column becomes numeric, and with no Вес row its weight cell stays empty.
    EXPECT_EQ(task.criteria.cell(1, 1), std::string(1, typeNumeric));
    EXPECT_EQ(task.criteria.cell(1, 2), "");
    const crit& price = task.critList.front();
    EXPECT_EQ(price.best, 7.12346); // the range comes from the values as the fields hold them
    EXPECT_EQ(price.worst, 3);
    EXPECT_EQ(valuesOf(task, "Цена"), (std::vector<double>{3, 7.12346}));
    // 7,1234567 is cut to five decimals as 7.12346 and counts as one rounded value.
    EXPECT_EQ(result.roundedValues, 1);
    EXPECT_EQ(toUtf8(importSummary(result)),
              "Импортировано альтернатив: 2, критериев: 1\rОкруглено до 5 знаков: 1");
}

// The same table in every dialect the reader accepts reads into the same task.
TEST(CsvImport, OneBoundGivenWithoutValues) {
    // Цена gives only its best, 50, and no values, so its worst becomes 0. Масса gives only its
    // worst, which rounds to 0 at five decimals, and its best becomes 100. Стол's two empty cells
    // are the two empty values.
    Task task;
    const CsvImport result = importUtf8("Альтернатива;Цена;Масса\r\nНаиболее желательное;50;\r\n"
                                        "Наименее желательное;;0,0000049\r\nСтол;;\r\n",
                                        task);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    const crit* price = findCriterion(task, cp("Цена"));
    const crit* mass = findCriterion(task, cp("Масса"));
    ASSERT_TRUE(price && mass);
    EXPECT_EQ(price->best, 50);
    EXPECT_EQ(price->worst, 0);
    EXPECT_EQ(mass->best, 100);
    EXPECT_EQ(mass->worst, 0); // rounded to the 5 decimals of the range field
    EXPECT_EQ(result.roundedValues, 1);
    EXPECT_EQ(result.emptyValues, 2);
}

TEST(CsvImport, ReadsEveryDialect) {
    Task expected;
    // The reference task is read once from plain UTF-8 with semicolons. Every dialect below must
    // give the same tables and values.
    ASSERT_TRUE(importUtf8("Альтернатива;Цена;Надёжность\r\nТип;Ч;В\r\nКатегория;;Да/Нет\r\n"
                           "Стол;1,5;Да\r\nСтул;2;Нет\r\n",
                           expected)
                    .status.ok());
    // toCp1251 returns an optional, and this text is all Windows-1251 characters, so it is
    // unwrapped directly.
    const std::string cp1251 = *toCp1251("Альтернатива;Цена;Надёжность\r\nТип;Ч;В\r\n"
                                         "Категория;;Да/Нет\r\nСтол;1,5;Да\r\nСтул;2;Нет\r\n");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"Windows-1251", cp1251},
        {"UTF-8 with BOM", "\xEF\xBB\xBF"
                           "Альтернатива;Цена;Надёжность\r\nТип;Ч;В\r\nКатегория;;Да/"
                           "Нет\r\nСтол;1,5;Да\r\nСтул;2;Нет"},
        {"LF, trailing ;;;, blank records",
         "Альтернатива;Цена;Надёжность;;;\nТип;Ч;В;;\n\n;;;\nКатегория;;Да/Нет\nСтол;1,5;Да;;;\n"
         "Стул;2;Нет\n"},
        {"CR only, missing trailing cells",
         "Альтернатива;Цена;Надёжность\rТип;Ч;В\rКатегория;;Да/Нет\rСтол;1.5;Да\rСтул;2;Нет\r"},
        {"TAB", "Альтернатива\tЦена\tНадёжность\nТип\tчисловой\tвербальный\n"
                "Категория\t\tда/нет\nСтол\t1,5\tДа\nСтул\t2\tнет\n"},
        {"comma with quotes", "Альтернатива,Цена,Надёжность\r\nТип,Ч,В\r\nКатегория,,Да/Нет\r\n"
                              "\"Стол\",\"1,5\",Да\r\nСтул,2E0,\"Нет\"\r\n"},
        {"UTF-16 little-endian with BOM, TAB",
         utf16("\xFF\xFE", true,
               "Альтернатива\tЦена\tНадёжность\r\nТип\tЧ\tВ\r\n"
               "Категория\t\tДа/Нет\r\nСтол\t1,5\tДа\r\nСтул\t2\tНет\r\n")},
        {"UTF-16 big-endian with BOM", utf16("\xFE\xFF", false,
                                             "Альтернатива;Цена;Надёжность\r\nТип;Ч;В\r\n"
                                             "Категория;;Да/Нет\r\nСтол;1,5;Да\r\nСтул;2;Нет\r\n")},
        {"settings rows after the alternatives, folded keys",
         "Альтернатива;Цена;Надёжность\r\nСтол;1,5;Да\r\nСтул;2;Нет\r\n  КАТЕГОРИЯ ;;Да/Нет\r\n"
         "тип;Ч;В\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task;
        const CsvImport result = importValueTable(c.bytes, yesNoDictionary(), task);
        ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
        EXPECT_EQ(task.alternatives, expected.alternatives);
        EXPECT_EQ(task.criteria, expected.criteria);
        EXPECT_EQ(valuesOf(task, "Цена"), valuesOf(expected, "Цена"));
        EXPECT_EQ(valuesOf(task, "Надёжность"), valuesOf(expected, "Надёжность"));
        // However the file writes the category, the criterion stores the dictionary's spelling
        // "Да/Нет".
        EXPECT_EQ(task.critList.front().category, cp("Да/Нет"));
    }
}

// Numbers as a spreadsheet shows them, each in the first row of a price column whose second row
// holds `other` (the column's other number, which may show the decimal point).
TEST(CsvImport, ReadsNumbersAsSpreadsheetsWriteThem) {
    // Grouping comes by space, no-break or narrow no-break space, apostrophe, comma or point.
    // Currency and unit signs sit before or after the number, and the minus is sometimes the
    // Unicode minus sign. "1 250,000" is 1250 because the space marks grouping, which leaves the
    // comma as the decimal sign.
    struct Case {
        const char* cell;
        const char* other;
        double value;
    } cases[] = {
        {"145 000,00", "1", 145000},
        {"145\u00A0000,00", "1", 145000},
        {"145\u202F000,00", "1", 145000},
        {"1'250.5", "1", 1250.5},
        {"\"145 000 ₽\"", "1", 145000},
        {"₽145000", "1", 145000},
        {"\"$1,250.50\"", "1", 1250.5},
        {"$-1,250.50", "1", -1250.5},
        {"12 кг", "1", 12},
        {"15%", "1", 15},
        {"+7", "1", 7},
        {"\u22123,5", "1", -3.5},
        {"1.250,5", "1", 1250.5},
        {"\"1,250,000\"", "1", 1250000},
        {"1 250,000", "1", 1250},
        {"0,125", "1", 0.125},
        {"1234,567", "1", 1234.567},
        {"1,5E3", "1", 1500},
        // "1,250" alone could be either; the column's other number says which.
        {"1,250", "2,5", 1.25},
        {"\"1,250\"", "\"2,500.5\"", 1250},
        {"1.250", "1 000,5", 1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Task task;
        // The tested cell is in row 2 and `other` in row 3. Only the first row's value is checked.
        const std::string file =
            std::string("Альтернатива;Цена\r\nА;") + c.cell + "\r\nБ;" + c.other + "\r\n";
        const CsvImport result = importUtf8(file, task);
        ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
        EXPECT_EQ(valuesOf(task, "Цена").at(0), c.value);
    }
}

TEST(CsvImport, RefusesNumbersThatReadTwoWaysAndNamesOutsideWindows1251) {
    // A refusal reports the row and column of the first bad cell. For "−1.500 ₽" the other number
    // "2" cannot settle the point, so the reason shows the number with an ASCII minus and without
    // the currency. ₽ is accepted next to a number but refused in names and in text cells.
    struct Case {
        std::string file;
        int row, column;
        std::string reason;
    } cases[] = {
        {"Альтернатива;Цена\r\nА;1,250\r\nБ;2\r\n", 2, 2,
         "число «1,250» неоднозначно: это 1250 или 1,25"},
        {"Альтернатива;Цена\r\nА;2\r\nБ;−1.500 ₽\r\n", 3, 2,
         "число «-1.500» неоднозначно: это -1500 или -1.5"},
        {"Альтернатива;Цена\r\nСтол ₽;1\r\n", 2, 1,
         "символ, которого нет в кодировке Windows-1251"},
        {"Альтернатива;Цена\r\n₽100;1\r\n", 2, 1,
         "символ, которого нет в кодировке Windows-1251"},
        {"Альтернатива;100 ₽\r\nСтол;1\r\n", 1, 2,
         "символ, которого нет в кодировке Windows-1251"},
        {"Альтернатива;Цена\r\nСтол;₽ за штуку\r\n", 2, 2,
         "символ, которого нет в кодировке Windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Task task;
        const CsvImport result = importUtf8(c.file, task);
        ASSERT_FALSE(result.status.ok());
        EXPECT_EQ(result.problem.row, c.row);
        EXPECT_EQ(result.problem.column, c.column);
        EXPECT_EQ(toUtf8(result.problem.reason), c.reason);
    }
    // The documented layout writes no digit grouping: there "1,250" is one and a quarter.
    Task task;
    ASSERT_TRUE(importUtf8("Альтернатива;Цена\r\nТип;Ч\r\nА;1,250\r\nБ;2\r\n", task).status.ok());
    EXPECT_EQ(valuesOf(task, "Цена").at(0), 1.25);
}

TEST(CsvImport, QuotedCellsKeepSeparatorsQuotesAndLineBreaks) {
    Task task;
    const CsvImport result =
        importUtf8("Альтернатива;\"Цена; руб.\"\r\n\"Стол \"\"Дуб\"\"\";\"1\"\r\nСтул;2\r\n", task);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    EXPECT_EQ(toUtf8(task.criteria.cell(1, 0)), "Цена; руб.");
    EXPECT_EQ(toUtf8(task.alternatives.cell(0, 0)), "Стол \"Дуб\"");
}

// One row per refusal: the first failure stops the import at its row and column, and the task
// in hand stays as it was.
TEST(CsvImport, RefusesMalformedFiles) {
    // 256 criteria after the name column put the refused header in column 257.
    std::string manyCriteria = "Альтернатива";
    for (int i = 1; i <= 256; ++i)
        manyCriteria += ";K" + std::to_string(i);
    // 256 alternatives after the header row put the first one too many in row 257.
    std::string manyAlternatives = "Альтернатива;Цена\r\n";
    for (int i = 1; i <= 256; ++i)
        manyAlternatives += "A" + std::to_string(i) + ";" + std::to_string(i) + "\r\n";
    // The reserved marker is refused as a criterion and as an alternative name. The reason comes
    // from reservedNameMessage.
    const std::string reserved = toUtf8(marker::alternativesEnd);
    struct Case {
        std::string file;
        int row, column;
        std::string reason;
    } cases[] = {
        {"Альтернатива;Цена\r\nСтол\xF0\x9F\x98\x80;1\r\n", 2, 1,
         "символ, которого нет в кодировке Windows-1251"},
        {*toCp1251("Альтернатива;Цена\r\n") + "x;1\r\nx\x98;1\r\n", 3, 1,
         "символ, которого нет в кодировке Windows-1251"},
        {"\xEF\xBB\xBFАльтернатива;Цена\r\nСтол\xC0\xBB;1\r\n", 2, 1, // overlong ";"
         "символ, которого нет в кодировке Windows-1251"},
        {"Альтернатива;Цена\r\nСтол;\"1\r\n", 2, 2, "кавычка не закрыта"},
        {"Альтернатива;Цена\r\n\"Стол\"x;1\r\n", 2, 1, "после закрывающей кавычки идёт текст"},
        {"Альтернатива;Цена\r\nСт\"ол;1\r\n", 2, 1, "кавычка внутри поля без кавычек"},
        {"Альтернатива;;Цена\r\n", 1, 2, "пустое название критерия"},
        {"Альтернатива;Цена\r\n;1\r\n", 2, 1, "пустое название альтернативы"},
        {"Альтернатива;Цена;цена\r\n", 1, 3, "название критерия дублируется"},
        {"Альтернатива;Цена\r\nСтол;1\r\nСТОЛ;2\r\n", 3, 1, "альтернатива дублируется"},
        {manyCriteria, 1, 257, "больше 255 критериев"},
        {manyAlternatives, 257, 1, "больше 255 альтернатив"},
        {"Альтернатива;" + reserved + "\r\n", 1, 2,
         toUtf8(reservedNameMessage(marker::alternativesEnd))},
        {"Альтернатива;Цена\r\n" + reserved + ";1\r\n", 2, 1,
         toUtf8(reservedNameMessage(marker::alternativesEnd))},
        {"Альтернатива;Цена;Вид\r\nТип;Ч;X\r\n", 2, 3, "тип критерия должен быть Ч, Г или В"},
        {"Альтернатива;Цена\r\nВес;101\r\n", 2, 2, "вес должен быть целым числом от 0 до 100"},
        {"Альтернатива;Цена\r\nВес;5,5\r\n", 2, 2, "вес должен быть целым числом от 0 до 100"},
        {"Альтернатива;Цена\r\nСтол;1 00\r\nСтул;2\r\nШкаф;3\r\n", 2, 2,
         "значение не является числом"},
        {"Альтернатива;Цена\r\nСтол;1.000,5,5\r\nСтул;2\r\nШкаф;3\r\n", 2, 2,
         "значение не является числом"},
        {"Альтернатива;Цена\r\nНаиболее желательное;10\r\nСтол;5\r\nСтул;11\r\n", 4, 2,
         "значение вне диапазона"},
        {"Альтернатива;Цена\r\nСтол;5\r\nСтул;5\r\n", 2, 2,
         "все значения критерия равны, а диапазон не задан"},
        {"Альтернатива;Экран\r\nТип;Г\r\nСтол;50,5\r\n", 3, 2,
         "графическое значение должно быть целым от 0 до 100"},
        {"Альтернатива;Экран\r\nТип;Г\r\nСтол;101\r\n", 3, 2,
         "графическое значение должно быть целым от 0 до 100"},
        {"Альтернатива;Вид\r\nТип;В\r\nКатегория;Цвет\r\n", 3, 2, "такой категории нет в словаре"},
        {"Альтернатива;Вид\r\nТип;В\r\nКатегория;да/нет\r\nСтол;Возможно\r\n", 4, 2,
         "такого слова нет в категории критерия"},
        {"Альтернатива;Вид\r\nТип;В\r\nСтол;Возможно\r\n", 3, 2,
         "для вербального критерия не указана категория"},
        {"Альтернатива;Цена\r\nСтол;1;;2\r\n", 2, 4, "значение за последним критерием"},
        {"Альтернатива;Цена\r\nТип;Ч\r\nтип;Г\r\n", 3, 1, "строка настроек повторяется"},
        {"Альтернатива;Цена\r\n\"Стол\r\nбольшой\";1\r\nСтул;2\r\n", 2, 1,
         "название не может занимать несколько строк"},
        // Rows are counted as records: a quoted line break does not start a new row.
        {"Альтернатива;\"Цена\nруб.\"\r\nСтол;x\r\n", 1, 2,
         "название не может занимать несколько строк"},
        {"Альтернатива;Экран\r\nТип;Г\r\nНаиболее желательное;5\r\n", 3, 2,
         "диапазон задаётся только для числового критерия"},
        {"Альтернатива;Цена\r\nНаиболее желательное;5\r\nКатегория;Да/Нет\r\n", 3, 2,
         "категория задаётся только для вербального критерия"},
        {"", 1, 1, "в файле нет данных"},
        {utf16("", true, "Альтернатива;Цена\r\n"), 1, 1,
         "файл не в UTF-8 и не в Windows-1251 (похоже на UTF-16 без метки порядка байтов): "
         "сохраните его как CSV в UTF-8"},
        {std::string("\xFF\xFE\x00\xDE", 4), 1, 1, "файл в кодировке UTF-16 повреждён"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason + " / " + c.file.substr(0, 80));
        // Each refusal starts from the studio task so that it can check nothing changed. The rule
        // list is compared only for being empty or not.
        Task task = kestrova::testing::studioTask();
        const Task before = task;
        const CsvImport result = importUtf8(c.file, task);
        ASSERT_FALSE(result.status.ok());
        EXPECT_EQ(result.status.kind, StatusKind::Layout);
        EXPECT_EQ(result.problem.row, c.row);
        EXPECT_EQ(result.problem.column, c.column);
        EXPECT_EQ(toUtf8(result.problem.reason), c.reason);
        // The message is the fixed first line, "\r", then the row, the column and the reason.
        EXPECT_EQ(toUtf8(result.status.message), "Файл не импортирован.\rСтрока " +
                                                     std::to_string(c.row) + ", столбец " +
                                                     std::to_string(c.column) + ": " + c.reason);
        EXPECT_EQ(task.alternatives, before.alternatives);
        EXPECT_EQ(task.criteria, before.criteria);
        EXPECT_EQ(task.ruleList.empty(), before.ruleList.empty());
    }
}

TEST(CsvExport, WritesTheValueTableInTheSpreadsheetDialect) {
    Task task;
    // The name with ";" is quoted, and Стул's price is left empty.
    ASSERT_TRUE(importUtf8("Альтернатива;Цена\r\nНаиболее желательное;10\r\nНаименее "
                           "желательное;0\r\n\"Стол; дубовый\";2,5\r\nСтул;\r\n",
                           task)
                    .status.ok());
    // With ',' as the decimal separator, fields are still split by ';'. The Тип and Вес rows are
    // always written, the weight empty when none was given. An empty value goes out empty.
    EXPECT_EQ(exportValueTable(task, ','),
              "\xEF\xBB\xBF"
              "Альтернатива;Цена\r\nТип;Ч\r\nВес;\r\nНаиболее желательное;10\r\n"
              "Наименее желательное;0\r\n\"Стол; дубовый\";2,5\r\nСтул;\r\n");
    // An empty task has nothing to export, and nothingToExportMessage gives the text to show.
    EXPECT_FALSE(hasExportableData(Task{}));
    EXPECT_EQ(toUtf8(nothingToExportMessage()), "Нет данных для экспорта");
}

namespace {

// For each criterion of `a`, it checks that `b` has the same category and the same value for every
// cell of `a`. Best and worst are compared only for numeric criteria, and the type is found
// through the criteria table row.
void expectSameTask(const Task& a, const Task& b) {
    EXPECT_EQ(a.alternatives, b.alternatives);
    EXPECT_EQ(a.criteria, b.criteria);
    for (const crit& c : a.critList) {
        SCOPED_TRACE(toUtf8(c.name));
        const crit* other = findCriterion(b, c.name);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(c.category, other->category);
        const std::string& type = a.criteria.cell(criteriaRowOf(a, c.name), critTypeCol);
        if (type == std::string(1, typeNumeric)) {
            EXPECT_EQ(c.best, other->best);
            EXPECT_EQ(c.worst, other->worst);
        }
        for (const alt& cell : c.alts) {
            const alt* otherCell = findCell(*other, cell.name);
            ASSERT_NE(otherCell, nullptr);
            EXPECT_EQ(cell.value, otherCell->value) << toUtf8(cell.name);
        }
    }
}

// Sets the mode, runs the evaluation and collects each result's name and total in resList order.
// The order is the ranking the tests compare.
std::vector<std::pair<std::string, double>> ranking(Task& task, EvaluationMode mode) {
    setEvaluationMode(task, mode);
    ResultsView view;
    const Status status = runEvaluation(task, true, view);
    EXPECT_TRUE(status.ok()) << toUtf8(status.message);
    std::vector<std::pair<std::string, double>> out;
    for (const res& r : task.resList)
        out.emplace_back(r.name, r.total);
    return out;
}

// The same ranking, totals equal up to the order in which the parts were added.
void expectSameRanking(const std::vector<std::pair<std::string, double>>& a,
                       const std::vector<std::pair<std::string, double>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first);
        // Totals may differ in the last bits because the parts were added in another order, hence
        // the 1e-9 tolerance.
        EXPECT_NEAR(a[i].second, b[i].second, 1e-9);
    }
}

} // namespace

// The shipped example goes out and back in under both decimal separators and across them:
// the same tables, records and criteria results (rules are not part of the value table).
TEST(CsvRoundTrip, ExampleTaskKeepsTablesRecordsAndResults) {
    // The file is read in binary so its bytes reach ReadTaskText unchanged.
    std::ifstream in(KESTROVA_SOURCE_DIR "/examples/laptop.txt", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Task example;
    ASSERT_TRUE(ReadTaskText(text, example).ok());
    // The reference ranking comes from the example before any export.
    const auto expected = ranking(example, EvaluationMode::Criteria);
    for (char separator : {',', '.'}) {
        SCOPED_TRACE(separator);
        const std::string csv = exportValueTable(example, separator);
        Task imported;
        // The example's own categories serve as the dictionary, so its verbal words are found
        // again.
        const CsvImport result = importValueTable(csv, example.ctList, imported);
        ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
        EXPECT_EQ(result.emptyValues, 0);
        expectSameTask(example, imported);
        expectSameRanking(ranking(imported, EvaluationMode::Criteria), expected);
        // Written again under the other separator, it reads back the same.
        const std::string again = exportValueTable(imported, separator == ',' ? '.' : ',');
        Task second;
        ASSERT_TRUE(importValueTable(again, example.ctList, second).status.ok());
        expectSameTask(imported, second);
        // Exporting with the first separator must reproduce the first file byte for byte.
        EXPECT_EQ(exportValueTable(second, separator), csv);
    }
}

TEST(CsvRoundTrip, KeepsEmptyValuesAndAwkwardNumbers) {
    kestrova::testing::TaskBuilder b;
    b.alternatives({"А", "Б", "В"})
        .criterion("Масса", "Ч", "", {0.00001, -1, 123456789012.5}, -5, 999999999999)
        .criterion("Экран", "Г", "0", {0, 100, -1});
    Task task = b.task();
    Task imported;
    // No dictionary is needed, as neither criterion is verbal.
    const CsvImport result = importValueTable(exportValueTable(task, ','), {}, imported);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    EXPECT_EQ(result.emptyValues, 2);
    expectSameTask(task, imported);
}

// Near 10^11 a value times 10^5 is not exact: a value rounded to the field's decimals must stay
// the number that set its criterion's range, so that the exported table imports again.
TEST(CsvRoundTrip, LargeValueRoundedOnceStaysInItsRange) {
    Task task;
    // Seven decimals are rounded at import to five: 42782201488,4696354 becomes 42782201488.46964.
    const CsvImport result =
        importUtf8("Альтернатива;Цена\r\nА;42782201488,4696354\r\nБ;1\r\n", task);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    const crit& price = task.critList.front();
    EXPECT_EQ(price.best, 42782201488.46964);
    // The rounded value and the best bound are one number, not two roundings of it.
    EXPECT_EQ(valuesOf(task, "Цена"), (std::vector<double>{price.best, 1}));
    EXPECT_EQ(result.roundedValues, 1);
    for (char separator : {',', '.'}) {
        Task again;
        const CsvImport back = importValueTable(exportValueTable(task, separator), {}, again);
        ASSERT_TRUE(back.status.ok()) << toUtf8(back.status.message);
        // After each export and import, the top value still equals best, so the range check that
        // follows does not refuse it.
        EXPECT_EQ(valuesOf(again, "Цена").front(), again.critList.front().best);
    }
}

// The results of the studio task in both modes, as a spreadsheet receives them.
TEST(CsvResults, BothModeGolden) {
    Task task = kestrova::testing::studioTask();
    setEvaluationMode(task, EvaluationMode::Both);
    ResultsView view;
    ASSERT_TRUE(runEvaluation(task, true, view).ok());
    // With ',', decimals use a comma and fields a ';'. The file starts with the UTF-8 byte order
    // mark, and the R1 and P2 columns follow the criteria.
    EXPECT_EQ(exportResults(task, ','),
              "\xEF\xBB\xBF"
              "Место;Альтернатива;Оценка;Допустима;Цена;Экран;Риск;R1;P2\r\n"
              "1;Бета;74,2;да;51,984007996002;12,3;9,9;20;выполняется\r\n"
              "2;Альфа;64,1;нет;19,9900049975012;24;20,1;0;не выполняется\r\n");
    // Without rules the rule columns are left out; "." as the decimal separator.
    setEvaluationMode(task, EvaluationMode::Criteria);
    ASSERT_TRUE(runEvaluation(task, true, view).ok());
    const std::string criteriaOnly = exportResults(task, '.');
    // Only parts of the text are checked here. The search shows the whole output when it fails.
    EXPECT_NE(criteriaOnly.find("Допустима;Цена;Экран;Риск\r\n"), std::string::npos);
    EXPECT_NE(criteriaOnly.find("1;Альфа;64.1;да;19.9900049975012;24;20.1\r\n2;Бета;54.2;да;"),
              std::string::npos)
        << criteriaOnly;
}

// Without criteria the header still names the field separator, so names holding "," or a TAB
// read back whole.
TEST(CsvRoundTrip, AlternativesWithoutCriteria) {
    Task task;
    // Two alternatives and no criteria, named "," and "a\tb". Both are characters a reader could
    // take as a field separator.
    task.alternatives.setRowCount(2);
    task.alternatives.setCell(0, 0, ",");
    task.alternatives.setCell(1, 0, "a\tb");
    Task imported;
    ASSERT_TRUE(importValueTable(exportValueTable(task, ','), {}, imported).status.ok());
    EXPECT_EQ(imported.alternatives, task.alternatives);
}

// Names a spreadsheet would run as formulas go out after an apostrophe and come back as they
// were, as do names that start with an apostrophe; numbers, negative ones too, stay bare.
TEST(CsvRoundTrip, FormulaLookingNamesGoOutAsTextAndComeBackWhole) {
    kestrova::testing::TaskBuilder b;
    // Names that start with =, +, - or @ or with an apostrophe, plus "-5", which is a number and
    // must stay bare. The criterion's name starts with = too.
    b.alternatives({"=HYPERLINK(\"http://x\";\"y\")", "+Альфа", "-Бета", "@SUM(A1)", "'Цитата",
                    "''Две", "-5"})
        .criterion("=Цена", "Ч", "", {-2.25, 1, 2, 3, 4, 5, 6}, -10, 10);
    Task task = b.task();
    // The first three bytes, the byte order mark, are dropped. The rest is converted to
    // Windows-1251, and each expected line is converted with cp to match.
    const std::string csv = toCp1251(exportValueTable(task, ',').substr(3)).value();
    // Each marked name gets one leading apostrophe, so a name that already starts with one goes
    // out with two. The first cell is also quoted because it holds ";" and quotes, which are
    // doubled.
    for (const char* line :
         {"\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";-2,25\r\n", "\r\n'+Альфа;1\r\n",
          "\r\n'-Бета;2\r\n", "\r\n'@SUM(A1);3\r\n", "\r\n''Цитата;4\r\n", "\r\n'''Две;5\r\n",
          "\r\n-5;6\r\n", "Альтернатива;'=Цена\r\n", "Наиболее желательное;-10\r\n",
          "Наименее желательное;10\r\n"})
        EXPECT_NE(csv.find(cp(line)), std::string::npos) << line << "\n" << toUtf8(csv);
    Task imported;
    const CsvImport result = importValueTable(exportValueTable(task, ','), {}, imported);
    ASSERT_TRUE(result.status.ok()) << toUtf8(result.status.message);
    expectSameTask(task, imported);
}

TEST(CsvExport, MarksOnlyCellsThatWouldRunAsFormulas) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"=1+1", "'=1+1"},      {"\tx", "'\tx"}, {"\rx", "\"'\rx\""}, {"-", "'-"},
        {"-1,5E-7", "-1,5E-7"}, {"+3", "+3"},    {"a=b", "a=b"},      {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvCell(c.text), c.cell) << c.text;
}
