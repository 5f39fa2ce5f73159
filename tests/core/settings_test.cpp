/*
 * Checks the options text: what a default Settings holds and how it is written, that writing and
 * then reading gives back every field, how leniently short flag and section lines are read, and
 * that text out of range or out of layout is refused with Layout and leaves the target unchanged.
 * The text has four lines: the autosave minutes; one digit per flag in the order autosave,
 * paretoFirst, confirmExit; the recent-file count; and one digit per report section.
 */
#include "model/base/codepage.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrova;

TEST(Settings, DefaultsAndTheirText) {
    const Settings defaults;
    EXPECT_FALSE(defaults.autosave);
    EXPECT_EQ(defaults.autosaveMinutes, 1);
    // The interval is in milliseconds, so the default of one minute gives 60000.
    EXPECT_EQ(autosaveIntervalMs(defaults), 60000);
    EXPECT_TRUE(defaults.paretoFirst);
    EXPECT_TRUE(defaults.confirmExit);
    EXPECT_EQ(defaults.recentFiles, 3);
    EXPECT_EQ(defaults.reportSections, (std::array<bool, 4>{true, true, true, true}));
    // The flag line reads "011": autosave is off, and paretoFirst and confirmExit are on.
    EXPECT_EQ(optionsText(defaults), "1\r\n011\r\n3\r\n1111\r\n");

    const auto& titles = reportSectionTitles();
    EXPECT_EQ(titles[0], cp("Исходные данные"));
    EXPECT_EQ(titles[1], cp("Альтернативы, вошедшие в парето-оптимальное множество"));
    EXPECT_EQ(titles[2], cp("Расчётные данные"));
    EXPECT_EQ(titles[3], cp("Обобщенные оценки альтернатив"));
}

TEST(Settings, TextRoundTripsEveryValue) {
    Settings changed;
    changed.autosave = true;
    changed.autosaveMinutes = 1000;
    changed.paretoFirst = false;
    changed.confirmExit = false;
    changed.recentFiles = 9;
    changed.reportSections = {true, false, true, false};
    const std::string text = optionsText(changed);
    EXPECT_EQ(text, "1000\r\n100\r\n9\r\n1010\r\n");

    for (const Settings& original : {changed, Settings{}}) {
        // Reading starts from the other value, so the equality below holds only if the reader
        // overwrites every field.
        Settings read = original == changed ? Settings{} : changed;
        ASSERT_TRUE(readOptionsText(optionsText(original), read).ok());
        EXPECT_EQ(read, original);
    }
}

TEST(Settings, ShortFlagAndSectionLinesReadAsTheWindowDoes) {
    Settings read;
    read.reportSections = {false, true, true, true};
    // Flags: only "1" is on, a missing one is off. Sections: only those given change.
    ASSERT_TRUE(readOptionsText("5\n1x\n2\n01", read).ok());
    EXPECT_EQ(read.autosaveMinutes, 5);
    EXPECT_TRUE(read.autosave);
    EXPECT_FALSE(read.paretoFirst);
    EXPECT_FALSE(read.confirmExit);
    EXPECT_EQ(read.recentFiles, 2);
    EXPECT_EQ(read.reportSections, (std::array<bool, 4>{false, true, true, true}));

    Settings noSections;
    // An empty flag line turns all three flags off, and with no section line the sections keep
    // their defaults.
    ASSERT_TRUE(readOptionsText("7\r\n\r\n4\r\n", noSections).ok());
    EXPECT_EQ(noSections.reportSections, Settings{}.reportSections);
    EXPECT_FALSE(noSections.paretoFirst);
}

TEST(Settings, TextsOutsideTheRangesOrLayoutAreRefusedAndChangeNothing) {
    for (const char* text : {
             "",                         // nothing at all
             "1\r\n011",                 // no count line
             "x\r\n011\r\n3\r\n1111",    // minutes not a number
             "1.5\r\n011\r\n3\r\n1111",  // minutes not whole
             "0\r\n011\r\n3\r\n1111",    // below one minute
             "1001\r\n011\r\n3\r\n1111", // above 1000 minutes
             "1\r\n011\r\n0\r\n1111",    // no recent files
             "1\r\n011\r\n10\r\n1111",   // more than nine recent files
             "1\r\n011\r\n3\r\n11111",   // a fifth report section
         }) {
        Settings settings;
        // No text below gives 42 minutes, so a read that stored the minutes before failing would
        // show up in the comparison.
        settings.autosaveMinutes = 42;
        const Settings before = settings;
        EXPECT_EQ(readOptionsText(text, settings).kind, StatusKind::Layout) << text;
        EXPECT_EQ(settings, before) << text;
    }
}
