/*
 * Checks that reportRtf turns report lines into a 7-bit RTF document in code page 1251, in the
 * requested font, size and page setup, with one \par paragraph per line.
 */
#include "model/base/codepage.h"
#include "report/report_rtf.h"

#include <gtest/gtest.h>

using namespace kestrova;

TEST(ReportRtf, WritesOneParagraphPerLineInTheGivenFont) {
    const std::string rtf =
        reportRtf({cp("Вывод:"), "", "a{b}\\c"}, {"Courier New", 10.5, true, false});
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
    EXPECT_NE(rtf.find("{\\f0\\fnil\\fcharset204 Courier New;}"), std::string::npos);
    // RTF gives font sizes in half-points, so 10.5 becomes \fs21.
    EXPECT_NE(rtf.find("\\fs21\\b "), std::string::npos);
    // A4 with 2 cm margins, before the first paragraph: a reader defaulting to Letter keeps it.
    EXPECT_LT(rtf.find("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134"),
              rtf.find("\\pard"));
    // Braces and backslash are escaped, and the empty line becomes a bare \par.
    EXPECT_NE(rtf.find("\\'c2\\'fb\\'e2\\'ee\\'e4:\\par\r\n\\par\r\na\\{b\\}\\\\c\\par\r\n}"),
              std::string::npos);
    for (const char ch : rtf)
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
}
