/*
 * Checks the sealed lexicon file that stores the dictionary. loadDictionary falls back to the
 * built-in dictionary and writes it when the file is missing or damaged, and the append, replace
 * and remove calls edit the file's category blocks. A Session holds one TCryptLib with the test
 * key and records whether its OnBadPassword handler fired. plainLexicon unseals the file so its
 * text can be compared with dictionaryText, categoryBlock and appendCategoryBlock.
 */
#include "model/base/codepage.h"
#include "storage/lexicon_file.h"
#include "storage/sealed_text.h"
#include "storage/testing.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kestrova;
using kestrova::testing::TempFolder;
using kestrova::testing::writeFile;

namespace {

const CryptKey testKey{"lexiconKey", 424242, -171717};

// The handler captures this, so the badPassword it sets belongs to the Session that built lib. The
// flag is passed by reference to every storage call.
struct Session {
    TCryptLib lib{testKey};
    bool badPassword = false;
    Session() {
        lib.OnBadPassword = [this](TCryptLib&) { badPassword = true; };
    }
    // The read's status is ignored, and callers compare the text alone.
    std::string plainLexicon(const TempFolder& folder) {
        SealedRead read;
        ignoreFailure(readSealedText(lib, badPassword, folder.path(), folder / lexiconFileName,
                                     SealedFileRole::Lexicon, read),
                      "the outcome says what was read");
        return read.text;
    }
};

// Words are pushed to the front, so c.words holds them in reverse of the list. Each weight is
// narrowed to std::uint8_t.
ct category(const char* utf8Name, std::initializer_list<std::pair<const char*, int>> words) {
    ct c;
    c.name = cp(utf8Name);
    for (const auto& [word, weight] : words)
        c.words.push_front({cp(word), std::uint8_t(weight)});
    return c;
}

std::vector<std::string> names(const Dictionary& dictionary) {
    std::vector<std::string> result;
    for (const ct& c : dictionary)
        result.push_back(c.name);
    return result;
}

} // namespace

// The loaded dictionary is sorted, so its front is the first name after sortDictionary. The file
// keeps the built-in order and ends exactly with categoryEnd.
TEST(LexiconFile, AMissingFileGivesTheBuiltInDictionaryWrittenSealed) {
    TempFolder folder;
    Session session;
    Dictionary dictionary;
    std::string message;
    ASSERT_TRUE(
        loadDictionary(session.lib, session.badPassword, folder.path(), dictionary, message).ok());
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(dictionary.front().name, cp("Образование"));
    Dictionary sorted = builtInDictionary();
    sortDictionary(sorted);
    EXPECT_EQ(names(dictionary), names(sorted));
    const std::string plain = session.plainLexicon(folder);
    EXPECT_EQ(plain, dictionaryText(builtInDictionary())) << "written before sorting";
    EXPECT_EQ(plain.rfind(categoryEnd), plain.size() - categoryEnd.size());
}

TEST(LexiconFile, ADamagedOrUnreadableFileIsReportedAndRebuilt) {
    for (const std::string& content : {std::string("not sealed"), std::string()}) {
        TempFolder folder;
        Session session;
        if (content.empty()) {
            // Sealed fine, but its text ends inside a block.
            ASSERT_TRUE(
                writeSealedText(session.lib, folder / lexiconFileName, cp("Цвет\r\nКрасный")).ok());
        } else {
            writeFile(folder / lexiconFileName, content);
        }
        Dictionary dictionary;
        std::string message;
        ASSERT_TRUE(
            loadDictionary(session.lib, session.badPassword, folder.path(), dictionary, message)
                .ok());
        // Both damaged forms give the same message. Afterwards the file holds the built-in text
        // and no other file is left in the folder.
        EXPECT_EQ(message, cp("Файл Lexicon.res повреждён,\rБудет восстановлен исходный вариант."));
        EXPECT_EQ(dictionary.front().name, cp("Образование"));
        EXPECT_EQ(session.plainLexicon(folder), dictionaryText(builtInDictionary()));
        EXPECT_EQ(folder.names(), std::set<std::string>{"Lexicon.res"});
    }
}

// An empty sealed text gives an empty lexicon to edit, and appends go after the existing blocks.
// Replace with false leaves the file as it was. With true, the new block takes the old one's
// place, ahead of size.
TEST(LexiconFile, BlockEditsChangeTheSealedFile) {
    TempFolder folder;
    Session session;
    const std::string lexicon = folder / lexiconFileName;
    ASSERT_TRUE(writeSealedText(session.lib, lexicon, "").ok());
    const ct colour = category("Цвет", {{"Красный", 10}, {"Синий", 90}});
    const ct size = category("Размер", {{"Малый", 20}});
    ASSERT_TRUE(
        appendLexiconCategory(session.lib, session.badPassword, folder.path(), colour).ok());
    ASSERT_TRUE(appendLexiconCategory(session.lib, session.badPassword, folder.path(), size).ok());
    EXPECT_EQ(session.plainLexicon(folder), appendCategoryBlock(categoryBlock(colour), size));

    const ct recoloured = category("Окраска", {{"Зелёный", 70}});
    ASSERT_TRUE(replaceLexiconCategory(session.lib, session.badPassword, folder.path(), colour.name,
                                       recoloured, false)
                    .ok());
    EXPECT_EQ(session.plainLexicon(folder), appendCategoryBlock(categoryBlock(colour), size));
    ASSERT_TRUE(replaceLexiconCategory(session.lib, session.badPassword, folder.path(), colour.name,
                                       recoloured, true)
                    .ok());
    EXPECT_EQ(session.plainLexicon(folder), appendCategoryBlock(categoryBlock(recoloured), size));

    ASSERT_TRUE(
        removeLexiconCategory(session.lib, session.badPassword, folder.path(), recoloured.name)
            .ok());
    ASSERT_TRUE(
        removeLexiconCategory(session.lib, session.badPassword, folder.path(), size.name).ok());
    EXPECT_EQ(session.plainLexicon(folder), "");
    Dictionary dictionary;
    std::string message;
    ASSERT_TRUE(
        loadDictionary(session.lib, session.badPassword, folder.path(), dictionary, message).ok());
    EXPECT_TRUE(dictionary.empty())
        << "an emptied file is an empty dictionary, not the built-in one";
    EXPECT_EQ(folder.names(), std::set<std::string>{"Lexicon.res"});
}

// Edits do not create a missing file. Removing from a file that cannot be unsealed deletes it
// without setting badPassword.
TEST(LexiconFile, EditsLeaveAMissingFileMissingAndDeleteADamagedOneSilently) {
    TempFolder folder;
    Session session;
    const ct colour = category("Цвет", {{"Красный", 10}});
    ASSERT_TRUE(
        appendLexiconCategory(session.lib, session.badPassword, folder.path(), colour).ok());
    EXPECT_TRUE(folder.names().empty());

    writeFile(folder / lexiconFileName, "damaged");
    ASSERT_TRUE(
        removeLexiconCategory(session.lib, session.badPassword, folder.path(), colour.name).ok());
    EXPECT_TRUE(folder.names().empty());
    EXPECT_FALSE(session.badPassword);
}
