// The keyword scan of source lines: keywords, strings and comments of tricky lines, block comments
// over several lines, and the store of the keywords of executable lines.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "debuginfo/tables.h"
#include "sourceview/keyword_scan.h"

namespace sextant {
namespace {

char kind_letter(HGLTKIND k) {
    switch (k) {
        case HGLTKIND::KEYWORD:
            return 'K';
        case HGLTKIND::PROCHEAD:
            return 'H';
        case HGLTKIND::STRING:
            return 'S';
        case HGLTKIND::COMMENT:
            return 'C';
    }
    return '?';
}

// "K dim|S "x"|C ' c": each range as its kind and the text it covers.
std::string describe(std::string_view text, const std::vector<THGLTRANGE>& ranges, size_t b, size_t e) {
    std::string d;
    for (size_t i = b; i < e; ++i) {
        const THGLTRANGE& r = ranges[i];
        if (!d.empty()) d += '|';
        d += kind_letter(r.KIND);
        d += ' ';
        d += std::string(text.substr(static_cast<size_t>(r.PS - 1), static_cast<size_t>(r.LG)));
    }
    return d;
}

std::string scan(std::string_view text, int32_t& flag) {
    THGLTLINE line;
    HGLT_SCANLINE(text, flag, line);
    std::vector<THGLTRANGE> ranges;
    HGLT_RANGES(line, ranges);
    return describe(text, ranges, 0, ranges.size());
}

std::string scan(std::string_view text) {
    int32_t flag = 0;
    return scan(text, flag);
}

TEST(KeywordScan, TrickyLinesOfOneLine) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        // Keywords inside strings and comments stay uncoloured.
        {R"(dim s as string = "sub")", R"(K dim|K as|K string|S "sub")"},
        {"x = 1 ' end if", "C ' end if"},
        {"x = 1' end if", "C ' end if"},
        {R"(print"end if")", R"(K print|S "end if")"},
        // Doubled quotes do not end a string.
        {R"(print "say ""end if"" now"; len(x))", R"(K print|S "say ""end if"" now"|K len)"},
        {R"(s = """": print)", R"(S """"|K print)"},
        // An escaped string takes a quote after a backslash; a plain one, with or without $, does not.
        {R"(print !"a\"end\"" & len(s))", R"(K print|S "a\"end\""|K len)"},
        {R"(x = !"\\": print)", R"(S "\\"|K print)"},
        {R"(print $"c:\dir\" + str(1))", R"(K print|S "c:\dir\"|K str)"},
        {R"(print "c:\dir\" + str(1))", R"(K print|S "c:\dir\"|K str)"},
        {R"(print "open end)", R"(K print|S "open end)"},
        // Rem at the start of a statement: the rest of the line is a comment, rem itself a keyword.
        {"rem end if", "K rem|C  end if"},
        {"REM", "K REM"},
        {"x = 1: Rem print x", "K Rem|C  print x"},
        {"remark = 1: premium = rem2", ""},
        // Procedure and visibility heads: only the first keyword of the line is red.
        {"sub foo()", "H sub"},
        {"end sub", "K end|K sub"},
        {"private sub foo()", "H private|K sub"},
        {"Public Function f() As Integer", "H Public|K Function|K As|K Integer"},
        {"private:", "H private"},
        {"declare sub foo()", "K declare|K sub"},
        {"  Constructor T(ByRef s As String)", "H Constructor|K ByRef|K As|K String"},
        {"x = 1 : sub_x = 2", ""},
        // Whole words only, in any letter case.
        {"printer = end_x + _end + dim2", ""},
        {"print printer", "K print"},
        {"DIM a As INTEGER: dIm b", "K DIM|K As|K INTEGER|K dIm"},
        {"\tdim\tx\tas\tinteger", "K dim|K as|K integer"},
        {"if a<>b then exit for", "K if|K then|K exit|K for"},
        // Directives, metacommands and intrinsic defines.
        {R"(#include once "file.bi")", R"(K #include|K once|S "file.bi")"},
        {"#ifdef __FB_WIN32__", "K #ifdef|K __FB_WIN32__"},
        {"'$include: 'x.bi'", "C '$include: 'x.bi'"},
        // Continuation lines: the underscore is neither a keyword nor part of the words beside it.
        {"Declare Function f(ByVal a As Integer, _", "K Declare|K Function|K ByVal|K As|K Integer"},
        {"    ByVal b As String) As Integer", "K ByVal|K As|K String|K As|K Integer"},
        {"total = a + _ ' dim", "C ' dim"},
        // Trailing carriage return and blanks are not part of the line.
        {"x = 1 ' note  \r\n", "C ' note"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(scan(c.line), c.expected) << c.line;
}

TEST(KeywordScan, BlockCommentsCarryOverLines) {
    struct Case {
        const char* line;
        const char* expected;
        int32_t flag_after;
    };
    // Each table runs from a closed comment, one line after the other.
    const std::vector<std::vector<Case>> sources = {
        {{"dim a /' start print", "K dim|C /' start print", 1},
         {"print this", "C print this", 1},
         {"end if", "C end if", 1},
         {"still '/ print a", "C still '/|K print", 0}},
        // Comments nest as the compiler reads them: the inner close does not end the outer comment.
        {{"/' outer /' inner '/ print '/ print", "C /' outer /' inner '/ print '/|K print", 0}},
        {{"/' a", "C /' a", 1},
         {"/' b '/", "C /' b '/", 1},
         {"dim x", "C dim x", 1},
         {"'/ dim y", "C '/|K dim", 0}},
        // What opens a block comment in code is text inside a string, a comment or rem.
        {{R"(print "/'" : dim x)", R"(K print|S "/'"|K dim)", 0},
         {"x = 1 ' /' not a block", "C ' /' not a block", 0},
         {"rem /' neither", "K rem|C  /' neither", 0},
         {"'/ dim", "C '/ dim", 0}},
        // Right after a word, and closed right before one.
        {{"a = b/'half'/len(c)", "C /'half'/|K len", 0}},
        // An empty line keeps the comment open.
        {{"/'", "C /'", 1}, {"", "", 1}, {"'/dim", "C '/|K dim", 0}},
    };
    for (const auto& lines : sources) {
        int32_t flag = 0;
        for (const Case& c : lines) {
            EXPECT_EQ(scan(c.line, flag), c.expected) << c.line;
            EXPECT_EQ(flag, c.flag_after) << c.line;
        }
    }
}

TEST(KeywordScan, EachListKeepsItsFirstHundredEntries) {
    std::string line;
    for (int i = 0; i < 120; ++i) line += "dim ";
    THGLTLINE out;
    int32_t flag = 0;
    HGLT_SCANLINE(line, flag, out);
    ASSERT_EQ(out.CPTK, HGLTLISTMAX);
    EXPECT_EQ(out.MODIF[99].PS, 99 * 4 + 1);

    // More than a hundred rem words: the line still ends at the first.
    line.clear();
    for (int i = 0; i < 100; ++i) line += "as ";
    line += "rem dim";
    HGLT_SCANLINE(line, flag, out);
    EXPECT_EQ(out.CPTK, HGLTLISTMAX);
    EXPECT_EQ(out.CPTM, 1);

    line.clear();
    for (int i = 0; i < 150; ++i) line += R"("" )";
    HGLT_SCANLINE(line, flag, out);
    EXPECT_EQ(out.CPTQ, HGLTLISTMAX);
}

TEST(KeywordScan, OnlyTheFirst769CharactersAreScanned) {
    // "dim" ending at character 769 is found; one character further it is cut to "di".
    const std::string inside = std::string(765, 'x') + " dim";
    const std::string beyond = std::string(766, 'x') + " dim";
    EXPECT_EQ(scan(inside), "K dim");
    EXPECT_EQ(scan(beyond), "");
    // A block comment open at the cut stays open.
    int32_t flag = 0;
    scan(std::string(760, ' ') + "/' xxxxxxxxxxxxxxxxxx '/", flag);
    EXPECT_EQ(flag, 1);
}

TEST(KeywordScan, WideTextCountsUtf16Units) {
    THGLTLINE out;
    int32_t flag = 0;
    HGLT_SCANLINE(std::wstring_view(L"dim \u00e9t\u00e9 AS string ' \u00e9"), flag, out);
    ASSERT_EQ(out.CPTK, 3);
    EXPECT_EQ(out.MODIF[1].PS, 9);
    EXPECT_EQ(out.MODIF[2].PS, 12);
    ASSERT_EQ(out.CPTM, 1);
    EXPECT_EQ(out.COMMT[0].PS, 19);
    EXPECT_EQ(out.COMMT[0].LG, 3);
    // Non-ASCII characters belong to the word they touch, in both forms of text.
    HGLT_SCANLINE(std::wstring_view(L"dim\u00e9 \u00e9dim"), flag, out);
    EXPECT_EQ(out.CPTK, 0);
    EXPECT_EQ(scan("dim\xc3\xa9 \xc3\xa9"
                   "dim \xff"),
              "");
    EXPECT_EQ(scan(std::string_view("dim\0dim as", 10)), "K as");
}

TEST(KeywordScan, RandomLinesGiveOrderedRangesInsideTheLine) {
    const char alphabet[] = "dimsubrEM \"'/!\\_:()\t#x$";
    std::mt19937 rng(12345);
    int32_t flag = 0;
    THGLTLINE out;
    std::vector<THGLTRANGE> ranges;
    for (int n = 0; n < 20000; ++n) {
        std::string line(rng() % 60, ' ');
        for (char& c : line) c = alphabet[rng() % (sizeof alphabet - 1)];
        if (n % 97 == 0) flag = static_cast<int32_t>(rng() % 3) - 1;  // also a foreign state
        HGLT_SCANLINE(line, flag, out);
        ASSERT_GE(flag, 0);
        ranges.clear();
        HGLT_RANGES(out, ranges);
        int32_t end = 1;
        for (const THGLTRANGE& r : ranges) {
            ASSERT_GE(r.PS, end) << line;
            ASSERT_GE(r.LG, 0) << line;
            end = r.PS + r.LG;
            ASSERT_LE(end - 1, static_cast<int32_t>(line.size())) << line;
        }
    }
}

TEST(KeywordScan, TheKeywordListHoldsItsWordsOnce) {
    ASSERT_EQ(KEYW.front(), ' ');
    ASSERT_EQ(KEYW.back(), ' ');
    std::istringstream in{std::string(KEYW)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    EXPECT_EQ(words.size(), 462u);
    EXPECT_EQ(words.front(), "abs");
    EXPECT_EQ(words.back(), "abstract");
    int directives = 0;
    for (const std::string& w : words) {
        EXPECT_TRUE(HGLT_ISKEYWORD(w)) << w;
        for (char c : w) EXPECT_FALSE(c >= 'A' && c <= 'Z') << w;
        directives += w[0] == '#';
    }
    EXPECT_EQ(directives, 17);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end());
    for (const char* w : {"$dynamic", "$include", "__fb_version__", "ulongint", "andalso", "rem", "#undef"})
        EXPECT_TRUE(HGLT_ISKEYWORD(w)) << w;
    for (const char* w : {"new", "DIM", "", " ", "dim ", "#", "boolean"})
        EXPECT_FALSE(HGLT_ISKEYWORD(w)) << w;
}

TEST(KeywordScan, SplitLinesAsAPaneNumbersThem) {
    const auto lines = HGLT_SPLITLINES("a\r\nb\rc\n\nd");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2], "c");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "d");
    EXPECT_EQ(HGLT_SPLITLINES("x\r\n").size(), 1u);
    EXPECT_TRUE(HGLT_SPLITLINES("").empty());
}

// The store works on the global line table: each test starts from an empty one.
class KeywordStore : public ::testing::Test {
protected:
    void SetUp() override {
        TABLES_RESET();
        HGLT_RESET();
    }
    void TearDown() override {
        for (int32_t i = 0; i <= LINENB; ++i) RLINE[static_cast<size_t>(i)] = TLINE{};
        TABLES_RESET();
        HGLT_RESET();
    }
    static void add_line(int32_t nu, uint16_t sx) {
        ++LINENB;
        RLINE[static_cast<size_t>(LINENB)].NU = nu;
        RLINE[static_cast<size_t>(LINENB)].SX = sx;
    }
};

TEST_F(KeywordStore, ExecutableLinesOfTheSourceGetTheirKeywords) {
    add_line(1, 0);  // 1
    add_line(3, 0);  // 2: line 3 recorded twice in a row
    add_line(3, 0);  // 3
    add_line(5, 1);  // 4: line 5 of another source
    add_line(3, 0);  // 5: line 3 again further on (a loop's test)
    add_line(2, 0);  // 6: no keywords
    add_line(6, 0);  // 7
    const std::vector<std::string_view> text = {"dim a as integer", "x = 1 ' c", "print a",
                                                "end sub",          "sub foo",   "/' dim '/ sub bar"};

    const THGLTSOURCE src = HGLT_SOURCE(0, text);

    ASSERT_EQ(src.lines(), 6);
    EXPECT_EQ(describe(text[0], src.RANGES, src.FIRST[0], src.FIRST[1]), "K dim|K as|K integer");
    EXPECT_EQ(describe(text[5], src.RANGES, src.FIRST[5], src.FIRST[6]), "C /' dim '/|H sub");
    EXPECT_EQ(src.FLAGCOMMENT, 0);

    EXPECT_EQ(RLINE[1].HP, 1);
    EXPECT_EQ(RLINE[1].HN, 3);
    for (int i : {2, 3, 5}) {
        EXPECT_EQ(RLINE[static_cast<size_t>(i)].HP, 4) << i;
        EXPECT_EQ(RLINE[static_cast<size_t>(i)].HN, 1) << i;
    }
    EXPECT_EQ(RLINE[4].HN, 0);
    EXPECT_EQ(RLINE[6].HN, 0);
    // Line 6 stores its keyword at the position it has in the line, not its colour.
    const std::vector<TMODIF> six = HGLT_LINEDATA(7);
    ASSERT_EQ(six.size(), 1u);
    EXPECT_EQ(six[0].PS, 11);
    EXPECT_EQ(six[0].LG, 3);
    EXPECT_EQ(HGLTPT, 5);
    const std::vector<TMODIF> first = HGLT_LINEDATA(1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1].PS, 7);
    EXPECT_EQ(first[1].LG, 2);
    EXPECT_TRUE(HGLT_LINEDATA(6).empty());
}

TEST_F(KeywordStore, EachSourceStartsOutsideAComment) {
    add_line(1, 1);
    const std::vector<std::string_view> a = {"dim x", "/' never closed"};
    const std::vector<std::string_view> b = {"dim y"};
    EXPECT_EQ(HGLT_SOURCE(0, a).FLAGCOMMENT, 1);
    const THGLTSOURCE src = HGLT_SOURCE(1, b);
    EXPECT_EQ(describe(b[0], src.RANGES, src.FIRST[0], src.FIRST[1]), "K dim");
    EXPECT_EQ(RLINE[1].HN, 1);
}

TEST_F(KeywordStore, TheStoreGrowsAndKeepsItsEntries) {
    add_line(1, 0);
    std::array<TMODIF, HGLTLISTMAX> data{};
    for (int32_t k = 0; k < HGLTLISTMAX; ++k) data[static_cast<size_t>(k)] = TMODIF{k + 1, k + 2};
    for (int n = 0; n < 300; ++n) HGLT_DATA(1, 0, data, HGLTLISTMAX);
    EXPECT_EQ(HGLTPT, 30000);
    EXPECT_GE(HGLTMAX - HGLTPT, HGLTMARGIN);
    EXPECT_EQ((HGLTMAX - HGLTMAXINI) % HGLTGROW, 0);
    EXPECT_EQ(HGLTDATA.size(), static_cast<size_t>(HGLTMAX) + 1);
    EXPECT_EQ(HGLTDATA[1].LG, 1);
    EXPECT_EQ(HGLTDATA[20000].LG, 100);
    const std::vector<TMODIF> last = HGLT_LINEDATA(1);
    ASSERT_EQ(last.size(), 100u);
    EXPECT_EQ(RLINE[1].HP, 29901);
    EXPECT_EQ(last[99].PS, 101);

    HGLT_RESET();
    EXPECT_EQ(HGLTPT, 0);
    EXPECT_EQ(HGLTMAX, HGLTMAXINI);
    EXPECT_EQ(HGLTDATA.size(), static_cast<size_t>(HGLTMAXINI) + 1);
}

TEST_F(KeywordStore, OutOfRangeEntriesAndCountsAreRefused) {
    add_line(1, 0);
    add_line(2, 0);
    std::array<TMODIF, HGLTLISTMAX> data{};
    HGLT_DATA(1, 0, data, 1000);  // more than a line can hold
    EXPECT_EQ(RLINE[1].HN, HGLTLISTMAX);
    HGLT_DATA(2, 0, data, -4);
    EXPECT_EQ(RLINE[2].HN, 0);
    // An entry pointing outside the stored part gives nothing.
    struct Case {
        int32_t hp, hn;
    };
    for (const Case& c :
         {Case{HGLTPT, 2}, Case{0, 1}, Case{-5, 3}, Case{1, -1}, Case{1, 1000}, Case{HGLTMAX, 1}}) {
        RLINE[2].HP = c.hp, RLINE[2].HN = c.hn;
        EXPECT_TRUE(HGLT_LINEDATA(2).empty()) << c.hp << " " << c.hn;
    }
    EXPECT_TRUE(HGLT_LINEDATA(0).empty());
    EXPECT_TRUE(HGLT_LINEDATA(3).empty());
    EXPECT_TRUE(HGLT_LINEDATA(-1).empty());
}

TEST_F(KeywordStore, TheDemoSourceOfTheFixtures) {
    std::ifstream in(SEXTANT_SOURCE_DIR "/tests/fixtures/demo/demo.bas", std::ios::binary);
    ASSERT_TRUE(in) << "demo.bas";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string_view> lines = HGLT_SPLITLINES(text);
    add_line(9, 0);
    add_line(10, 0);
    add_line(13, 0);
    const THGLTSOURCE src = HGLT_SOURCE(0, lines);
    ASSERT_EQ(src.lines(), static_cast<int32_t>(lines.size()));
    auto line = [&](int32_t nu) {
        const auto m = static_cast<size_t>(nu - 1);
        return describe(lines[m], src.RANGES, static_cast<size_t>(src.FIRST[m]),
                        static_cast<size_t>(src.FIRST[m + 1]));
    };
    EXPECT_EQ(line(1).substr(0, 9), "C ' demo:");
    EXPECT_EQ(line(4), "K Declare|K Function|K ByVal|K As|K Integer|K As|K Integer");
    EXPECT_EQ(line(9), "H Function|K ByVal|K As|K Integer|K As|K Integer");
    EXPECT_EQ(line(13), "K End|K Function");
    EXPECT_EQ(line(15), "H Sub|K ByRef|K As|K String");
    EXPECT_EQ(line(22), R"(S "Sum of squares:")");
    EXPECT_EQ(RLINE[1].HN, 6);
    EXPECT_EQ(RLINE[2].HN, 3);
    EXPECT_EQ(RLINE[3].HP, 10);
    EXPECT_EQ(RLINE[3].HN, 2);
}

}  // namespace
}  // namespace sextant
