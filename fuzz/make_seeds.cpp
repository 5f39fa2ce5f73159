// make_fuzz_seeds: writes the seed corpora of the fuzz targets, one folder per target, from the
// core's own writers and the example task. Each target gets valid inputs and broken ones
// (truncated, a number that does not convert, a missing or damaged marker, empty), named for
// what they are. Usage: make_fuzz_seeds EXAMPLE_TEXT CORPUS_FOLDER.
#include "dictionary/dictionary.h"
#include "model/base/codepage.h"
#include "model/base/task.h"
#include "settings/settings.h"
#include "storage/crypt_lib.h"
#include "storage/csv_table.h"
#include "storage/lzh.h"
#include "storage/task_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace kestrova;

// The key fuzz_unseal seals and unseals with.
const CryptKey fuzzKey{"fuzzingKey", 16807, 48271};

// Reads the whole file as bytes. When the file cannot be opened it prints the path and exits with
// status 1, so callers never have to handle a missing example or sealed file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "make_fuzz_seeds: cannot read " << path << '\n';
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One target's seed folder, root/target (for example root/task_text), created with its parents on
// construction. add writes one named seed, replacing any file of that name.
class Corpus {
  public:
    Corpus(const fs::path& root, const std::string& target) : folder_(root / target) {
        fs::create_directories(folder_);
    }
    void add(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder_ / name, std::ios::binary);
        out << bytes;
        // Flushing before the check makes a write that failed, such as a full disk, stop the whole
        // run instead of leaving a short seed behind.
        if (!out.flush()) {
            std::cerr << "make_fuzz_seeds: cannot write " << folder_ / name << '\n';
            std::exit(1);
        }
    }

  private:
    fs::path folder_;
};

// Integer division: a 7-byte text keeps 3 bytes, and an empty text stays empty. This gives the
// truncated seeds.
std::string firstHalf(const std::string& text) {
    return text.substr(0, text.size() / 2);
}

// `text` with the first occurrence of `from` replaced by `to` (unchanged when absent).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    if (const std::size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// XOR with 0x5A always changes the byte. A position past the end returns the bytes unchanged, so a
// stream shorter than `at` yields an undamaged copy.
std::string flippedByte(std::string bytes, std::size_t at) {
    if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
}

// The built-in dictionary is laid into ctList before reading, as fuzz_task_text does. Every task
// and CSV seed derives from this task, so a failed read ends the run.
Task readTask(const std::string& text) {
    Task task;
    task.ctList = builtInDictionary();
    if (!ReadTaskText(text, task).ok()) {
        std::cerr << "make_fuzz_seeds: the example task does not read\n";
        std::exit(1);
    }
    return task;
}

// The sealed file of `text` under `key`; the nonce's clock is fixed so the seeds stay the same.
std::string sealed(const CryptKey& key, const std::string& text, bool compression,
                   const fs::path& scratch) {
    TCryptLib lib(key);
    lib.setClock([] { return 12345678u; });
    lib.Compression = compression;
    lib.syncOutput = false;
    // Each call overwrites the same scratch file, and its bytes are read back before the next
    // call.
    lib.Outfile = (scratch / "sealed").string();
    if (!lib.sealText(text).ok()) {
        std::cerr << "make_fuzz_seeds: cannot seal in " << scratch << '\n';
        std::exit(1);
    }
    return readFile(scratch / "sealed");
}

void taskSeeds(const Corpus& corpus, const std::string& laptop) {
    const Task task = readTask(laptop);
    corpus.add("valid-laptop.txt", laptop);
    corpus.add("valid-laptop-decimal-point.txt", WriteTaskText(task, '.'));
    Task empty;
    corpus.add("valid-empty-task.txt", WriteTaskText(empty, ','));
    corpus.add("truncated-laptop-half.txt", firstHalf(laptop));
    corpus.add("missing-alternatives-marker.txt", replaced(laptop, marker::alternativesEnd, "---"));
    // If the example has no line holding exactly 13, this seed is just the example unchanged,
    // since replaced leaves the text as it is.
    corpus.add("wrong-number-criterion-weight.txt", replaced(laptop, "\r\n13\r\n", "\r\n1x3\r\n"));
    corpus.add("huge-number-criterion-weight.txt",
               replaced(laptop, "\r\n13\r\n", "\r\n99999999999999999999\r\n"));
    // Removes every carriage return, so the seed keeps only LF line ends.
    corpus.add("lf-line-ends-laptop.txt", [&] {
        std::string text;
        for (char c : laptop)
            if (c != '\r') text += c;
        return text;
    }());
    corpus.add("empty.txt", "");
}

void lexiconSeeds(const Corpus& corpus) {
    const std::string builtIn = dictionaryText(builtInDictionary());
    corpus.add("valid-built-in-dictionary.txt", builtIn);
    corpus.add("valid-one-category.txt", categoryBlock(builtInDictionary().front()));
    // A weight of 300 is beyond one byte's range, yet the file name still files this seed among
    // the valid ones.
    corpus.add("valid-weight-over-255.txt", replaced(builtIn, "\r\n100\r\n", "\r\n300\r\n"));
    corpus.add("truncated-built-in-half.txt", firstHalf(builtIn));
    corpus.add("missing-block-end.txt", replaced(builtIn, categoryEnd, "###"));
    corpus.add("wrong-number-weight.txt", replaced(builtIn, "\r\n100\r\n", "\r\n1O0\r\n"));
    corpus.add("empty.txt", "");
}

void csvSeeds(const Corpus& corpus, const std::string& laptop) {
    const Task task = readTask(laptop);
    const std::string comma = exportValueTable(task, ',');
    corpus.add("valid-laptop-decimal-comma.csv", comma);
    corpus.add("valid-laptop-decimal-point.csv", exportValueTable(task, '.'));
    // Drops the export's first three bytes and converts the rest to Windows-1251 for a seed in
    // that encoding.
    corpus.add("valid-laptop-windows-1251.csv", *toCp1251(comma.substr(3)));
    corpus.add("truncated-laptop-half.csv", firstHalf(comma));
    corpus.add("wrong-number-price.csv", replaced(comma, "145000", "145 00 руб"));
    // Hand-written cells in spreadsheet styles: thousands grouped by a narrow no-break space, a
    // no-break space or an apostrophe, currency signs, units, percents, a U+2212 minus, an empty
    // cell and yes/no words.
    corpus.add("spreadsheet-numbers.csv", "Модель;Цена;Масса;Доля;Скидка;Гарантия\r\n"
                                          "А;145\u202F000 ₽;1,4 кг;15%;\u22123,5;Да\r\n"
                                          "Б;₽99 000,50;2'100;40 %;+2;Нет\r\n"
                                          "В;$1,250.50;1\u00A0250,5;;0;да\r\n");
    // 1,250 reads as either a decimal comma or a thousands separator.
    corpus.add("ambiguous-number.csv", "Модель;Цена\r\nА;1,250\r\nБ;2\r\n");
    corpus.add("words-without-settings.csv", "Модель;Цена;Надёжность\r\nА;145000,50;Высокая\r\n"
                                             "Б;99000;Средняя\r\nВ;120000;Низкая\r\n");
    corpus.add("broken-quote.csv", replaced(comma, ";", ";\"unclosed"));
    corpus.add("header-only.csv", comma.substr(0, comma.find("\r\n") + 2));
    corpus.add("tab-separated.csv", "Alt\tPrice\tMass\r\nA\t1\t2\r\nB\t3,5\t\r\n");
    corpus.add("empty.csv", "");
}

void lzhSeeds(const Corpus& corpus, const std::string& laptop) {
    const std::string compressed = lzhCompress(laptop);
    corpus.add("valid-compressed-laptop.lzh", compressed);
    std::string repetitive;
    // There are 300 pieces of 10 bytes, 3000 in all. The trailing digit repeats every 7 pieces, so
    // the encoder meets many long repeats.
    for (int i = 0; i < 300; ++i)
        repetitive += "abcabcabd" + std::to_string(i % 7);
    corpus.add("valid-compressed-repetitive.lzh", lzhCompress(repetitive));
    corpus.add("truncated-compressed-laptop.lzh", firstHalf(compressed));
    corpus.add("flipped-byte-compressed-laptop.lzh", flippedByte(compressed, 40));
    corpus.add("plain-text-not-compressed.txt", laptop.substr(0, 400));
    corpus.add("empty.lzh", "");
}

// fuzz_unseal reads its first byte as flags (1: put a valid header in front, 2: compression
// off) and the rest as the file.
void unsealSeeds(const Corpus& corpus, const std::string& laptop, const fs::path& scratch) {
    // Only the first 600 bytes are used, which keeps the sealed seeds small.
    const std::string text = laptop.substr(0, 600);
    const std::string compressed = sealed(fuzzKey, text, true, scratch);
    const std::string plain = sealed(fuzzKey, text, false, scratch);
    // The leading byte is fuzz_unseal's flags. Here 0 means the file is taken as it is, with
    // compression on; 2 in the next seed turns compression off to match the uncompressed seal.
    corpus.add("valid-sealed-compressed.lyr", '\0' + compressed);
    corpus.add("valid-sealed-uncompressed.lyr", '\2' + plain);
    corpus.add("valid-sealed-empty-text.lyr", '\0' + sealed(fuzzKey, "", true, scratch));
    // compressed.substr(8) drops the sealed file's own 8-byte header, the length headerFor
    // returns. Flag 1 makes the target put a fresh header for the payload's length in front.
    corpus.add("made-header-sealed-payload.lyr", '\1' + compressed.substr(8));
    // Flag 3 means a made header with compression off, so the plain text is deciphered and then
    // kept as it is.
    corpus.add("made-header-plain-payload.lyr", '\3' + text);
    // With compression on, deciphered plain text reaches the decoder as a stream it never encoded.
    corpus.add("made-header-garbage-compressed.lyr", '\1' + text);
    // Sealed under another key, so the header check against fuzzKey is expected to refuse it.
    corpus.add("other-key-sealed.lyr",
               '\0' + sealed(CryptKey{"another", 7, 11}, text, true, scratch));
    corpus.add("truncated-sealed.lyr", '\0' + firstHalf(compressed));
    // Five bytes, shorter than the 8-byte header.
    corpus.add("truncated-header.lyr", '\0' + compressed.substr(0, 5));
    // Byte 2 lies inside the header, while byte 30 lies in the payload.
    corpus.add("flipped-header-byte.lyr", '\0' + flippedByte(compressed, 2));
    corpus.add("flipped-payload-byte.lyr", '\0' + flippedByte(compressed, 30));
    // Flag 1 with nothing after it gives a made header for an empty payload.
    corpus.add("flags-only.lyr", std::string(1, '\1'));
    corpus.add("empty.lyr", "");
}

void optionsSeeds(const Corpus& corpus) {
    const std::string defaults = optionsText(Settings{});
    corpus.add("valid-defaults.txt", defaults);
    // Every setting at its upper bound, with a mixed pattern of report sections.
    Settings most;
    most.autosave = true;
    most.autosaveMinutes = maxAutosaveMinutes;
    most.recentFiles = maxRecentFiles;
    most.reportSections = {false, true, false, true};
    corpus.add("valid-autosave-1000-minutes-9-files.txt", optionsText(most));
    corpus.add("valid-lf-line-ends.txt", "15\n101\n5\n0110\n");
    corpus.add("valid-no-sections-line.txt", "1\r\n011\r\n3\r\n");
    corpus.add("valid-short-flags.txt", "2\r\n1\r\n4\r\n11\r\n");
    corpus.add("minutes-zero.txt", replaced(defaults, "1\r\n", "0\r\n"));
    corpus.add("minutes-over-1000.txt", replaced(defaults, "1\r\n", "1001\r\n"));
    corpus.add("minutes-not-a-number.txt", replaced(defaults, "1\r\n", "1a\r\n"));
    corpus.add("recent-files-ten.txt", replaced(defaults, "3\r\n", "10\r\n"));
    corpus.add("recent-files-negative.txt", replaced(defaults, "3\r\n", "-3\r\n"));
    corpus.add("five-sections.txt", replaced(defaults, "1111", "11111"));
    corpus.add("missing-count-line.txt", "1\r\n011\r\n");
    corpus.add("empty.txt", "");
}

void historySeeds(const Corpus& corpus) {
    // Converts a UTF-8 path to the Windows-1251 history line, escaped when it must be, and ends it
    // with CRLF.
    const auto line = [](const std::string& utf8) { return toCp1251Line(utf8) + "\r\n"; };
    corpus.add("valid-three-paths.txt",
               line("/home/anna/tasks/laptop.lyr") + line("/home/anna/old.lyr") + line("/tmp/a"));
    corpus.add("valid-cyrillic-paths.txt",
               line("/home/анна/задачи/ноутбук.lyr") + line("/мои файлы/выбор поставщика.lyr"));
    // 文 has no Windows-1251 byte, a leading ? is the escape mark and a tab is below 0x20, so those
    // three lines are escaped. /tmp/5%.lyr fits as it is and is stored plain, because % is only
    // escaped inside an escaped line.
    corpus.add("valid-escaped-paths.txt", line("/home/文/задача.lyr") + line("?x.lyr") +
                                              line("/tmp/5%.lyr") + line("/tmp/tab\there.lyr"));
    corpus.add("valid-lf-and-blank-lines.txt", "/a.lyr\n\n  \t\r\n/b.lyr\n/c.lyr");
    // Each escape is broken in one way: a non-hex digit, a value beyond U+10FFFF, a surrogate, a
    // missing ';', no digits, or a bare mark. A mark that starts no well-formed escape decodes as
    // itself.
    corpus.add("malformed-escapes.txt", "?%ZZ;\r\n?%110000;\r\n?%D800;\r\n?%41\r\n?%;\r\n?\r\n");
    // 0x98 is the byte Windows-1251 leaves unassigned; decoding turns it into U+FFFD.
    corpus.add("unassigned-byte-0x98.txt", "/tmp/\x98.lyr\r\n");
    corpus.add("empty.txt", "");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_fuzz_seeds EXAMPLE_TEXT CORPUS_FOLDER\n";
        return 2;
    }
    const std::string laptop = readFile(argv[1]);
    const fs::path root = argv[2];
    // One fixed scratch folder serves all the sealing. It is removed once every corpus is written.
    const fs::path scratch = fs::temp_directory_path() / "kestrova-fuzz-seeds";
    fs::create_directories(scratch);
    taskSeeds(Corpus(root, "task_text"), laptop);
    lexiconSeeds(Corpus(root, "lexicon_text"));
    csvSeeds(Corpus(root, "csv_import"), laptop);
    lzhSeeds(Corpus(root, "lzh_decode"), laptop);
    unsealSeeds(Corpus(root, "unseal"), laptop, scratch);
    optionsSeeds(Corpus(root, "options_text"));
    historySeeds(Corpus(root, "history_text"));
    fs::remove_all(scratch);
    return 0;
}
