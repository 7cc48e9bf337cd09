// The portable rules of the source view: the pane text with its line starts, the formatting plan
// of each line's keywords, the current-line scroll and label, breakpoint colours, lines without
// code, the file decoding and the compile-information box.
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "sourceview/source_load.h"
#include "sourceview/source_panes.h"

namespace sextant {

// Found by argument-dependent lookup, so in the type's own namespace; local to this file.
static bool operator==(const TFORMATOP& a, const TFORMATOP& b) {
    return a.CP == b.CP && a.LG == b.LG && a.KIND == b.KIND;
}

namespace {

TEST(PaneText, EveryLineEndBecomesOneBreakAndTheTextEndsAtAZero) {
    const TPANETEXT t = PANETEXT_MAKE(u"a\r\nbb\nccc\rd\n\re\r\r\nf\0ignored");
    EXPECT_EQ(t.TEXT, u"a\rbb\rccc\rd\r\re\r\rf");
    // A pane counts one position per break: "\n\r" and "\r\r\n" are two breaks each, as a scan splits them.
    const std::vector<int32_t> starts{0, 2, 5, 9, 11, 12, 14, 15};
    EXPECT_EQ(t.LS, starts);
    EXPECT_EQ(t.lines(), 8);
    EXPECT_EQ(t.length(2), 3);
    EXPECT_EQ(t.line(2), u"ccc");
    EXPECT_EQ(t.length(4), 0);
    EXPECT_EQ(t.line(7), u"f");
    EXPECT_EQ(t.length(8), 0);
    EXPECT_EQ(t.line(-1), u"");
    // A final break leaves an empty last line.
    EXPECT_EQ(PANETEXT_MAKE(u"x\r\n").lines(), 2);
    EXPECT_EQ(PANETEXT_MAKE(u"").lines(), 1);
}

class PanePlan : public ::testing::Test {
protected:
    void SetUp() override {
        TABLES_RESET();
        HGLT_RESET();
    }
    void TearDown() override {
        TABLES_RESET();
        HGLT_RESET();
    }
};

std::vector<TFORMATOP> Plan(TPANETEXT& t, int32_t m, bool on) {
    std::vector<TFORMATOP> ops;
    PANETEXT_PLAN(t, m, on, ops);
    return ops;
}

TEST_F(PanePlan, KeywordsOfEachLineAtThePanePositionsOnceAndBackToPlain) {
    TPANETEXT t = PANETEXT_MAKE(u"sub foo()\r\n  dim s as string = \"sub\" ' end\r\nx = 1\r\nend sub");
    PANETEXT_SCAN(t, 0);
    using K = FMTKIND;
    EXPECT_EQ(Plan(t, 0, true), (std::vector<TFORMATOP>{{0, 3, K::PROCHEAD}}));
    EXPECT_EQ(Plan(t, 1, true),
              (std::vector<TFORMATOP>{{12, 3, K::KEYWORD}, {18, 2, K::KEYWORD}, {21, 6, K::KEYWORD}}));
    EXPECT_TRUE(Plan(t, 2, true).empty());
    EXPECT_EQ(Plan(t, 3, true), (std::vector<TFORMATOP>{{48, 3, K::KEYWORD}, {52, 3, K::KEYWORD}}));
    // Once coloured, a line needs nothing more.
    EXPECT_TRUE(Plan(t, 1, true).empty());
    // Highlighting off: a coloured line goes back to the normal colour as a whole, once.
    EXPECT_EQ(Plan(t, 1, false), (std::vector<TFORMATOP>{{10, 31, K::AUTO}}));
    EXPECT_TRUE(Plan(t, 1, false).empty());
    EXPECT_TRUE(Plan(t, 2, false).empty());
}

TEST_F(PanePlan, AColourChangeRecoloursWhatWasColouredAndMarkedLinesAreLeftAlone) {
    TPANETEXT t = PANETEXT_MAKE(u"dim a\rdim b\rdim c\rx");
    PANETEXT_SCAN(t, 0);
    for (int32_t m = 0; m < 2; ++m) Plan(t, m, true);
    PANETEXT_SETSTATE(t, 1, LINEFMT::MARKED);
    PANETEXT_SCAN(t, 0);  // the colour changed: everything is scanned and coloured again
    using K = FMTKIND;
    EXPECT_EQ(Plan(t, 0, true), (std::vector<TFORMATOP>{{0, 5, K::AUTO}, {0, 3, K::KEYWORD}}));
    EXPECT_TRUE(Plan(t, 1, true).empty()) << "a marked line keeps its mark";
    EXPECT_EQ(Plan(t, 2, true), (std::vector<TFORMATOP>{{12, 3, K::KEYWORD}}));
    // The mark taken off: the keywords come back.
    std::vector<TFORMATOP> ops;
    PANETEXT_KEYWORDS(t, 1, ops);
    EXPECT_EQ(ops, (std::vector<TFORMATOP>{{6, 3, K::KEYWORD}}));
    EXPECT_EQ(t.STATE[1], LINEFMT::KEYWORDS);
    // A scan that only stores the keywords again (a restart) leaves the colours as they are.
    PANETEXT_SCAN(t, 0, false);
    EXPECT_TRUE(Plan(t, 2, true).empty());
}

TEST_F(PanePlan, KeywordsOfExecutableLinesAreStoredForTheirLines) {
    LINENB = 2;
    RLINE[1].NU = 2;
    RLINE[1].SX = 3;
    RLINE[2].NU = 3;
    RLINE[2].SX = 3;
    TPANETEXT t = PANETEXT_MAKE(u"' a comment\r  print x: dim y\rz = 1\r");
    PANETEXT_SCAN(t, 3);
    const std::vector<TMODIF> stored = HGLT_LINEDATA(1);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].PS, 3);
    EXPECT_EQ(stored[0].LG, 5);
    EXPECT_EQ(stored[1].PS, 12);
    EXPECT_TRUE(HGLT_LINEDATA(2).empty());
}

TEST(SelScroll, TheLineLandsOffsetLinesBelowTheTopWithoutPassingTheLastPage) {
    struct Case {
        int32_t L, first, count, size, ofs, by;
    };
    const Case cases[] = {
        {600, 0, 1000, 30, 4, 596},  // far below: the fifth visible line
        {10, 0, 1000, 30, 4, 0},     // already well placed
        {4, 0, 1000, 30, 4, 0},      // the fifth line already
        {2, 10, 1000, 30, 4, -12},   // above: scrolled up until it is the fifth line
        {998, 0, 1000, 30, 4, 970},  // near the end: the last page
        {998, 980, 1000, 30, 4, 0},  // on the last page already
        {5, 0, 20, 30, 4, 0},        // the whole text fits
        {-1, 0, 1000, 30, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SEL_SCROLLBY(c.L, c.first, c.count, c.size, c.ofs), c.by)
            << "L=" << c.L << " first=" << c.first << " count=" << c.count;
}

TEST(CurrentLineLabel, NumberThenTextWithoutLeadingBlanksAtMost99Characters) {
    EXPECT_EQ(CURLINE_LABEL(19, u" \t  Dim i As Integer"), u"Current line [19]:Dim i As Integer");
    const std::u16string long_line(150, u'x');
    EXPECT_EQ(CURLINE_LABEL(7, long_line), u"Current line [7]:" + std::u16string(99, u'x'));
    // The 99 characters are taken before the blanks are removed.
    EXPECT_EQ(CURLINE_LABEL(1, std::u16string(98, u' ') + u"ab"), u"Current line [1]:a");
}

TEST(BreakpointColours, TheCurrentLineXorsItsBreakpointAndTheLastMatchWins) {
    const std::vector<TBRKLINE> brks{{5, 0, 1}, {7, 1, 2}, {9, 0, 3}, {5, 0, 2}};
    TLINECOLORS c = DSP_LINECOLORS(brks, 5, 0, 7, 1);
    EXPECT_TRUE(c.old_has_brk);
    EXPECT_EQ(c.old_colour, CLRTMPBRK);
    EXPECT_EQ(c.new_colour, CLRCURLINE ^ CLRTMPBRK);
    c = DSP_LINECOLORS(brks, 6, 0, 8, 0);
    EXPECT_FALSE(c.old_has_brk);
    EXPECT_EQ(c.new_colour, CLRCURLINE);
    EXPECT_EQ(DSP_BRKCOLOR({9, 0, 3}, 9, 0), CLRBRKDISABLED) << "a disabled one stays grey";
    EXPECT_EQ(DSP_BRKCOLOR({9, 0, 1}, 9, 0), CLRCURLINE ^ CLRPERBRK);
    EXPECT_EQ(DSP_BRKCOLOR({9, 0, 1}, 9, 1), CLRPERBRK);
}

TEST_F(PanePlan, LinesWithCodeExceptProcedureEntries) {
    PROCNB = 1;
    PROC[1].DB = 0x1000;
    LINENB = 4;
    const uint32_t ad[] = {0x1000, 0x1010, 0x1020, 0x2000};
    const int32_t nu[] = {3, 4, 40, 5};
    const uint16_t sx[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        RLINE[i + 1].AD = ad[i];
        RLINE[i + 1].NU = nu[i];
        RLINE[i + 1].SX = sx[i];
    }
    const std::vector<bool> flags = NOACCESS_EXECUTABLE(0, 10);
    EXPECT_EQ(flags,
              (std::vector<bool>{false, false, false, true, false, false, false, false, false, false}));
}

TEST(SourceFiles, ByteOrderMarkGivesUtf16AndAnythingElseEndsAtItsFirstZero) {
    const std::string wide(
        "\xFF\xFE"
        "D\0i\0\xE9\0\xA9\x03\0\0x\0",
        14);
    EXPECT_EQ(SOURCE_ENCODING(wide), SRCENCODING::UTF16);
    EXPECT_EQ(SOURCE_UTF16(wide), u"Di\u00e9\u03a9");
    EXPECT_EQ(SOURCE_UTF16(std::string("\xFF\xFE"
                                       "a\0b",
                                       5)),
              u"a")
        << "an odd last byte is dropped";
    const std::string plain("D\0i\0", 4);
    EXPECT_EQ(SOURCE_ENCODING(plain), SRCENCODING::ANSI);
    EXPECT_EQ(SOURCE_ANSI(plain), "D");
    EXPECT_EQ(SOURCE_ENCODING("\xFF"), SRCENCODING::ANSI);
}

TEST(SourceFiles, TabLabelsAndMessages) {
    SOURCE[2] = "z:\\work\\Prog\\Mod.BAS";
    const int32_t kinds[] = {0, 1, 2};
    const char* suffixes[] = {" (AS)", " (CS)", " (CD)"};
    for (int k = 0; k < 3; ++k) {
        SRCCOMP[2] = kinds[k];
        EXPECT_EQ(SOURCE_TABLABEL(2), std::string("mod.bas") + suffixes[k]);
    }
    SRCCOMP[2] = 0;
    EXPECT_EQ(SOURCE_TOOLARGE_TEXT("c:\\a.bas", 5000001),
              "File : c:\\a.bas too large (5000001>5000000) not loaded");
    EXPECT_EQ(SOURCE_NEWER_TEXT("c:\\a.bas", "c:\\a.exe"),
              "WARNING Date of c:\\a.bas\n\r is > date of exe c:\\a.exe");
    SOURCE[2].clear();
}

TEST_F(PanePlan, MainTakesTheLineOfTheFirstEntryAfterItsStart) {
    PROCNB = 2;
    PROC[1].NM = "SQUARE";
    PROC[1].DB = 0x100;
    PROC[2].NM = "main";
    PROC[2].DB = 0x200;
    PROC[2].NU = 1;
    LINENB = 3;
    RLINE[1] = TLINE{0x100, 9};
    RLINE[2] = TLINE{0x200, 1};
    RLINE[3] = TLINE{0x210, 19};
    MAIN_LINE_FIX();
    EXPECT_EQ(PROC[2].NU, 19);
    EXPECT_EQ(RLINEOLD.load(), 3);
}

TEST(CompileInfo, FourLinesOrHowToAddIt) {
    const TCOMPINFOBOX box =
        COMPINFO_BOX("$$__COMPILINFO__$$1.10.1/2023-12-24/gas/12-22-2025 10:30:00trailing");
    EXPECT_EQ(box.caption, "Compilation Information");
    EXPECT_EQ(box.text,
              "version number of the compiler : 1.10.1\rbuild date : 2023-12-24\rbackend : gas\r"
              "debuggee compilation date : 12-22-2025 10:30:00");
    EXPECT_EQ(COMPINFO_BOX("").caption, "No information about compilation or no progam loaded");
    // A damaged text shows what it has, without reading past it.
    EXPECT_EQ(
        COMPINFO_BOX("$$__COMPILINFO__$$1.0").text,
        "version number of the compiler : 1.0\rbuild date : \rbackend : \rdebuggee compilation date : ");
}

}  // namespace
}  // namespace sextant
