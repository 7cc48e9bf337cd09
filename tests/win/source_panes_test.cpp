// Source panes in the real main window, filled from files written by the tests: the size limit,
// UTF-16 and 8-bit files, keyword colours on screen, offscreen and after a change of setting, the
// current line's scroll and width, the enlarged layouts, a restart keeping its panes and the save of
// the pane shown.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <fstream>
#include <iterator>

#include "debuginfo/tables.h"
#include "sourceview/source_load.h"
#include "sourceview/source_load_win32.h"
#include "ui/display_state.h"
#include "ui/gdi_handles_win32.h"
#include "win/fixture_paths.h"
#include "win/pane_files.h"
#include "win/source_session.h"

namespace sextant::test {
namespace {

using namespace std::string_literals;

std::string NAME_OF(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Panes : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowCreations();
        SOURCEVIEW_INIT();
        UI_SET_MESSAGE_SINK(&boxes);
        TABLES_RESET();
        HGLT_RESET();
        HGLTFLAG = 0;
        HGLT_IDLE = false;
        FLAGRESTART = -1;
        EXEDATE = 0;
        DSPTYP = DSPTYP_NORMAL;
        SOURCES_RESET(false);
    }
    void TearDown() override {
        HGLTFLAG = 0;
        HGLT_IDLE = true;
        CLRKEYWORD = 16744512;
        TABLES_RESET();
        SOURCES_RESET(false);
        UI_SET_MESSAGE_SINK(&MainWindowBoxes());
        files.remove();
    }
    std::string Source(const std::string& name, const std::string& bytes) {
        return files.Source(name, bytes);
    }
    static void Load(const std::vector<std::string>& paths) { PaneFiles::Load(paths); }
    static void Paint() { PaneFiles::Paint(); }

    SourceBoxes boxes;
    PaneFiles files;
};

// Lines of `width` characters then CR LF, `size` bytes in all.
std::string Lines(size_t size, size_t width) {
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        const size_t n = std::min(width, size - text.size());
        text.append(n, 'a');
        if (text.size() < size) text.append(std::min<size_t>(2, size - text.size()), '\r');
        if (text.size() == size) break;
        text.back() = '\n';
    }
    return text;
}

std::u16string AsPane(const std::string& bytes) { return PANETEXT_MAKE(WIDE(bytes)).TEXT; }

TEST_F(Panes, AFileOfTheLimitIsLoadedOneByteMoreIsNot) {
    const std::string exact = Lines(static_cast<size_t>(SOURCEMAXSIZE), 998);
    ASSERT_EQ(exact.size(), 5000000u);
    const std::string over = exact + "b";
    const std::string a = Source("limit.bas", exact), b = Source("over.bas", over);
    Load({a, b});
    EXPECT_TRUE(PANE_READ(RICHEDIT_FIND(0)) == AsPane(exact));
    EXPECT_EQ(PANE_READ(RICHEDIT_FIND(1)), u"");
    const std::vector<ShownBox> errors = boxes.with("Loading Source error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "File : " + b + " too large (5000001>5000000) not loaded");
    EXPECT_EQ(errors[0].flags, SX_MB_ICONERROR);
    // Both get their tab.
    ASSERT_EQ(TAB_COUNT(), 2);
    EXPECT_EQ(TAB_TEXT(1), NAME_OF(b) + " (AS)");
}

TEST_F(Panes, Utf16WithItsMarkAnd8BitText) {
    const std::u16string text = u"Dim s As String ' \u00e9t\u00e9 \u03a9\r\nPrint s\r\n";
    std::string bom = "\xFF\xFE", raw;
    for (char16_t c : text) {
        raw.push_back(static_cast<char>(c & 0xFF));
        raw.push_back(static_cast<char>(c >> 8));
    }
    const std::string with = Source("wide.bas", bom + raw), without = Source("nomark.bas", raw);
    const std::string ansi = Source("ansi.bas", "Print \"caf\xE9\"\r\n\0after"s);
    Load({with, without, ansi});
    EXPECT_EQ(PANE_READ(RICHEDIT_FIND(0)), u"Dim s As String ' \u00e9t\u00e9 \u03a9\rPrint s\r");
    // Without the mark the bytes are 8-bit text, which ends at the first zero byte.
    EXPECT_EQ(PANE_READ(RICHEDIT_FIND(1)), u"D");
    if (GetACP() == 1252) {
        EXPECT_EQ(PANE_READ(RICHEDIT_FIND(2)), u"Print \"caf\u00e9\"\r");
    }
    EXPECT_TRUE(boxes.with("Loading Source error").empty());
}

// Line m of Program(): a procedure header every tenth line, declarations in between; line `wide`
// starts with `extra` characters more.
std::string ProgramText(int m, int wide = -1, int extra = 0) {
    const std::string lead = m == wide ? std::string(static_cast<size_t>(extra), 'x') + " " : "";
    if (m % 10 == 0) return lead + "Sub Proc" + std::to_string(m) + "(ByVal x As Integer)";
    return lead + "    Dim v" + std::to_string(m) + " As Integer = " + std::to_string(m) + " ' dim";
}

std::string Program(int count, int wide = -1, int extra = 0) {
    std::string text;
    for (int m = 0; m < count; ++m) text += ProgramText(m, wide, extra) + "\r\n";
    return text;
}

// The first character of pane line m of Program().
int32_t ProgramLine(int m, int wide = -1, int extra = 0) {
    int32_t start = 0;
    for (int k = 0; k < m; ++k) start += static_cast<int32_t>(ProgramText(k, wide, extra).size()) + 1;
    return start;
}

// Line m of Program() shows its keywords in `keyword`: the header's Sub in pure red, the rest
// (names, numbers, the comment) in the normal colour.
void ExpectColoured(HWND pane, int m, uint32_t keyword) {
    SCOPED_TRACE("line " + std::to_string(m));
    const int32_t at = ProgramLine(m);
    if (m % 10 == 0) {
        EXPECT_EQ(FORMAT_AT(pane, at, 3).colour, static_cast<uint32_t>(CLRPROCHEAD));
        EXPECT_EQ(FORMAT_AT(pane, at + 4, 4).automatic, true);
        return;
    }
    const CharFormat dim = FORMAT_AT(pane, at + 4, 3);
    EXPECT_FALSE(dim.automatic);
    EXPECT_EQ(dim.colour, keyword);
    EXPECT_FALSE(dim.bold);
    const std::string name = "v" + std::to_string(m);
    EXPECT_TRUE(FORMAT_AT(pane, at + 8, static_cast<int32_t>(name.size())).automatic);
    const int32_t as = at + 8 + static_cast<int32_t>(name.size()) + 1;
    EXPECT_EQ(FORMAT_AT(pane, as, 2).colour, keyword);
    EXPECT_EQ(FORMAT_AT(pane, as + 3, 7).colour, keyword);
    // "' dim" at the end: a comment, not a keyword.
    const int32_t comment = as + 3 + 7 + 3 + static_cast<int32_t>(std::to_string(m).size()) + 1;
    EXPECT_TRUE(FORMAT_AT(pane, comment, 5).automatic);
}

void ExpectPlainLine(HWND pane, int m) {
    SCOPED_TRACE("line " + std::to_string(m));
    const int32_t at = ProgramLine(m);
    const CharFormat f = FORMAT_AT(pane, at, ProgramLine(m + 1) - at - 1);
    EXPECT_TRUE(f.uniform);
    EXPECT_TRUE(f.automatic);
}

TEST_F(Panes, KeywordsOnScreenAtOnceTheRestWhenSeenOrInIdleTime) {
    HGLTFLAG = -1;
    Load({Source("colours.bas", Program(3000))});
    HWND pane = RICHEDITCUR;
    ASSERT_EQ(pane, RICHEDIT_FIND(0));
    for (int m : {0, 1, 2, 9, 10}) ExpectColoured(pane, m, CLRKEYWORD);
    // A region scrolled to is coloured before it is painted.
    SendMessageA(pane, EM_LINESCROLL, 0, 2500);
    Paint();
    ASSERT_EQ(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 2500);
    for (int m : {2500, 2501, 2510}) ExpectColoured(pane, m, CLRKEYWORD);
    // Everything else in idle time.
    EXPECT_GT(HGLT_PENDING(), 0);
    HGLT_IDLE = true;
    HGLT_LINES(0, 0);
    ASSERT_TRUE(PUMP_UNTIL([] { return HGLT_PENDING() == 0; }, 120000));
    for (int m : {1200, 1201, 2999}) ExpectColoured(pane, m, CLRKEYWORD);
}

TEST_F(Panes, ANewColourAndHighlightingOffReachEveryLine) {
    HGLTFLAG = -1;
    Load({Source("switch.bas", Program(400))});
    HWND pane = RICHEDITCUR;
    HGLT_FINISH();
    ExpectColoured(pane, 300, CLRKEYWORD);
    CLRKEYWORD = 0x00AA00;
    HGLT_ALL();
    Paint();
    ExpectColoured(pane, 1, 0x00AA00);
    HGLT_FINISH();
    ExpectColoured(pane, 301, 0x00AA00);
    HGLTFLAG = 0;
    HGLT_ALL();
    Paint();
    ExpectPlainLine(pane, 1);
    HGLT_FINISH();
    ExpectPlainLine(pane, 301);
    ExpectPlainLine(pane, 390);
    // And on again.
    HGLTFLAG = -1;
    HGLT_ALL();
    HGLT_FINISH();
    ExpectColoured(pane, 302, 0x00AA00);
}

TEST_F(Panes, TheCurrentLineMarkGoesAndItsKeywordsComeBack) {
    HGLTFLAG = -1;
    Load({Source("mark.bas", Program(100))});
    HWND pane = RICHEDITCUR;
    const int32_t at = ProgramLine(3), length = ProgramLine(4) - at - 1;
    SEL_LINE(3, CLRCURLINE, STYLE_BOLDUNDERLINE, pane, -1);
    CharFormat f = FORMAT_AT(pane, at, length);
    EXPECT_TRUE(f.uniform && f.bold && f.underline);
    EXPECT_EQ(f.colour, CLRCURLINE);
    // Painting and idle colouring leave the mark alone.
    HGLT_FINISH();
    Paint();
    EXPECT_TRUE(FORMAT_AT(pane, at, length).bold);
    SEL_LINE(3, 0, STYLE_AUTO, pane, 0);
    f = FORMAT_AT(pane, at, length);
    EXPECT_FALSE(f.bold);
    EXPECT_FALSE(f.underline);
    ExpectColoured(pane, 3, CLRKEYWORD);
}

// The pane's pixels as it shows them now, without the caret (which blinks).
std::vector<uint32_t> PanePixels(HWND pane) {
    HideCaret(pane);
    RECT client{};
    GetClientRect(pane, &client);
    HDC dc = GetDC(pane);
    HDC copy = CreateCompatibleDC(dc);
    BitmapHandle bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    HGDIOBJ old = SelectObject(copy, bitmap.get());
    BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    std::vector<uint32_t> pixels(static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    SelectObject(copy, old);
    GetDIBits(copy, bitmap.get(), 0, static_cast<UINT>(client.bottom), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(copy);
    ReleaseDC(pane, dc);
    ShowCaret(pane);
    return pixels;
}

// Stepping line after line through a source taller than 65,535 pixels (where Rich Edit scales its
// scroll positions), then jumping: each stop leaves the old line in its keyword colours, the new one
// marked, selected and in view, every line on screen coloured, and the pane painted as a full repaint
// paints it.
TEST_F(Panes, EachStopRestoresTheOldLineMarksTheNewOneAndPaintsWhatChanged) {
    HGLTFLAG = -1;
    constexpr int LINES = 8000;
    Load({Source("steps.bas", Program(LINES))});
    HWND pane = RICHEDITCUR;
    DSPOFS = 4;
    ASSERT_GT(DSPSIZE, 2 * DSPOFS + 2);
    for (int m = 0; m < LINES; ++m) {
        TLINE& l = RLINE[static_cast<size_t>(++LINENB)];
        l.AD = 0x401000u + static_cast<uint32_t>(m) * 8u;
        l.NU = m + 1;
    }
    const auto first_shown = [&] {
        return static_cast<int32_t>(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0));
    };
    const auto expect_stop = [&](int m, int previous) {
        SCOPED_TRACE("stop at line " + std::to_string(m));
        // As the stop painted it, against a full repaint (the reads below move the selection).
        const std::vector<uint32_t> painted = PanePixels(pane);
        InvalidateRect(pane, nullptr, FALSE);
        UpdateWindow(pane);
        EXPECT_TRUE(painted == PanePixels(pane)) << "the stop left pixels a full repaint changes";
        const int32_t at = ProgramLine(m), length = std::min<int32_t>(ProgramLine(m + 1) - at - 1, DSPWIDTH);
        const CharFormat mark = FORMAT_AT(pane, at, length);
        EXPECT_TRUE(mark.uniform && mark.bold && mark.underline);
        EXPECT_EQ(mark.colour, CLRCURLINE);
        EXPECT_EQ(SELECTION_OF(pane).cpMin, at);
        EXPECT_EQ(SELECTION_OF(pane).cpMax, at + length);
        const int32_t first = first_shown();
        EXPECT_GE(m - first, DSPOFS - 1);
        EXPECT_LT(m - first, DSPSIZE - DSPOFS + 1);
        if (previous >= 0) {
            EXPECT_FALSE(FORMAT_AT(pane, ProgramLine(previous), 3).bold);
            ExpectColoured(pane, previous, CLRKEYWORD);
        }
        for (int k = first; k < first + DSPSIZE && k < LINES; ++k)
            if (k != m) ExpectColoured(pane, k, CLRKEYWORD);
        EXPECT_EQ(first_shown(), first) << "reading the formats back moved the view";
    };
    int previous = -1;
    for (int m = 6000; m < 6000 + DSPSIZE; ++m) {
        DSP_CHANGE(m + 1);
        UpdateWindow(pane);
        expect_stop(m, previous);
        previous = m;
    }
    for (int m : {120, 7990, 3001}) {
        DSP_CHANGE(m + 1);
        UpdateWindow(pane);
        expect_stop(m, previous);
        previous = m;
    }
}

TEST_F(Panes, TheShownLineLandsFiveLinesDownWithinTheLastPageAndTheWidth) {
    Load({Source("scroll.bas", Program(1000, 600, 400))});  // line 600 longer than the pane
    HWND pane = RICHEDITCUR;
    DSPOFS = 4;
    ASSERT_GT(DSPSIZE, 2 * DSPOFS);
    ASSERT_GT(DSPWIDTH, 0);
    SEL_LINE(600, CLRCURLINE, STYLE_BOLDUNDERLINE, pane, -1);
    EXPECT_EQ(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0), 596) << "the fifth visible line";
    CHARRANGE sel = SELECTION_OF(pane);
    EXPECT_EQ(sel.cpMin, ProgramLine(600, 600, 400));
    EXPECT_EQ(sel.cpMax - sel.cpMin, DSPWIDTH) << "at most DSPWIDTH characters";
    EXPECT_TRUE(FORMAT_AT(pane, sel.cpMax, 5).automatic) << "the rest of the line is not coloured";
    EXPECT_EQ(GetFocus(), pane);
    // Near the end the pane does not scroll past its last page.
    SEL_LINE(998, 0, STYLE_NONE, pane, -1);
    const auto count = static_cast<int32_t>(SendMessageA(pane, EM_GETLINECOUNT, 0, 0));
    EXPECT_EQ(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0), count - DSPSIZE);
    // A line coloured without being shown moves neither the view nor the selection.
    sel = SELECTION_OF(pane);
    SEL_LINE(100, CLRPERBRK, STYLE_BOLDUNDERLINE, pane, 0);
    EXPECT_EQ(SendMessageA(pane, EM_GETFIRSTVISIBLELINE, 0, 0), count - DSPSIZE);
    EXPECT_EQ(SELECTION_OF(pane).cpMin, sel.cpMin);
    EXPECT_EQ(FORMAT_AT(pane, ProgramLine(100, 600, 400), 5).colour, CLRPERBRK);
    // Nothing happens for line -1 or a line past the text.
    SEL_LINE(-1, CLRPERBRK, STYLE_BOLDUNDERLINE, pane, -1);
    SEL_LINE(5000, CLRPERBRK, STYLE_BOLDUNDERLINE, pane, -1);
    EXPECT_EQ(SELECTION_OF(pane).cpMin, sel.cpMin);
}

TEST_F(Panes, EachEnlargedLayoutShowsItsPartsAndTheNormalOneComesBack) {
    Load({Source("layout.bas", Program(50))});
    HWND pane = RICHEDITCUR;
    HWND tree = TVIEWCUR;
    std::vector<HWND> lower{BMKH, LISTVIEW1, BRKVHND, WTCHLBL[0], WTCHLBL[1], WTCHLBL[2], WTCHLBL[3]};
    struct Case {
        int32_t T;
        std::vector<HWND> shown, hidden;
    };
    const Case cases[] = {
        {DSPTYP_SOURCE,
         {pane, HTAB1, BUTENLRSRC},
         {HTAB2, tree, BUTENLRVAR, BUTENLRMEM, BMKH, LISTVIEW1, BRKVHND, WTCHLBL[0], WTCHLBL[3]}},
        {DSPTYP_TREES,
         {HTAB2, tree, BUTENLRVAR},
         {pane, HTAB1, BUTENLRSRC, BUTENLRMEM, BMKH, LISTVIEW1, WTCHLBL[1]}},
        {DSPTYP_NOTES,
         {pane, HTAB1, HTAB2, tree, DBGEDIT1},
         {BUTENLRSRC, BUTENLRVAR, BUTENLRMEM, BMKH, LISTVIEW1, BRKVHND, WTCHLBL[2]}},
        {DSPTYP_MEMORY,
         {LISTVIEW1, BUTENLRMEM},
         {pane, HTAB1, HTAB2, tree, BUTENLRSRC, BUTENLRVAR, BMKH, BRKVHND, WTCHLBL[0]}},
    };
    const int32_t normal_size = DSPSIZE;
    for (const Case& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.T));
        DSP_HIDE(c.T);
        EXPECT_EQ(DSPTYP, c.T);
        for (HWND w : c.shown) EXPECT_TRUE(IsWindowVisible(w)) << ClassOf(w) << " " << TextOf(w);
        for (HWND w : c.hidden) EXPECT_FALSE(IsWindowVisible(w)) << ClassOf(w) << " " << TextOf(w);
        if (c.T == DSPTYP_SOURCE) {
            RECT client{};
            GetClientRect(WINDMAIN, &client);
            EXPECT_EQ(BoxInParent(pane).w, client.right);
            EXPECT_GT(DSPSIZE, normal_size) << "the enlarged pane holds more lines";
        }
        DSP_HIDE(c.T);
        EXPECT_EQ(DSPTYP, DSPTYP_NORMAL);
        for (HWND w : {pane, HTAB1, HTAB2, tree, BUTENLRSRC, BUTENLRVAR, BUTENLRMEM})
            EXPECT_TRUE(IsWindowVisible(w)) << ClassOf(w);
        for (HWND w : lower) EXPECT_TRUE(IsWindowVisible(w)) << ClassOf(w);
        EXPECT_FALSE(IsWindowVisible(DBGEDIT1));
        EXPECT_EQ(DSPSIZE, normal_size);
    }
}

TEST_F(Panes, ARestartKeepsItsPanesAndDropsTheSourcesItNoLongerHas) {
    const std::string a = Source("keep_a.bas", "Print 1\r\n"), b = Source("keep_b.bas", "Print 2\r\n"),
                      c = Source("keep_c.bas", "Print 3\r\n");
    Load({a, b, c});
    ASSERT_EQ(TAB_COUNT(), 3);
    // The same program again, which now has only its first source; nothing is read again.
    DeleteFileA(a.c_str());
    SOURCES_RESET(true);
    FLAGRESTART = SOURCENB;
    SOURCENB = 0;
    LOAD_SOURCES(0);
    EXPECT_EQ(FLAGRESTART, -1);
    EXPECT_TRUE(boxes.with("Loading Source error").empty());
    EXPECT_EQ(PANE_READ(RICHEDIT_FIND(0)), u"Print 1\r");
    EXPECT_EQ(PANE_READ(RICHEDIT_FIND(1)), u"");
    ASSERT_EQ(TAB_COUNT(), 1);
    EXPECT_EQ(TAB_TEXT(0), NAME_OF(a) + " (AS)");
}

TEST_F(Panes, SavingReplacesTheSourceWholeOrNotAtAll) {
    const std::string path = Source("save.bas", "Print 0\r\n");
    Load({path});
    HWND pane = RICHEDITCUR;
    ASSERT_EQ(DBGSRC, path);
    SendMessageA(pane, EM_SETREADONLY, FALSE, 0);
    // When the new file cannot be written, the source keeps every byte it had.
    const std::string temporary = path + ".sextant-save";
    ASSERT_TRUE(CreateDirectoryA(temporary.c_str(), nullptr));
    SetWindowTextA(pane, "Print 1\r\n");
    EXPECT_FALSE(SAVE_SOURCE());
    EXPECT_EQ(ReadFile(path), "Print 0\r\n");
    EXPECT_EQ(boxes.with("Saving source").size(), 1u);
    RemoveDirectoryA(temporary.c_str());
    // More text than any fixed buffer would hold, with an 8-bit character, saved whole.
    std::string text;
    for (int m = 0; m < 20000; ++m) text += "Print " + std::to_string(m) + " ' caf\xE9\r\n";
    SetWindowTextA(pane, text.c_str());
    ASSERT_TRUE(SAVE_SOURCE());
    EXPECT_TRUE(ReadFile(path) == text);
    EXPECT_EQ(GetFileAttributesA(temporary.c_str()), INVALID_FILE_ATTRIBUTES);
    SendMessageA(pane, EM_SETREADONLY, TRUE, 0);
}

TEST_F(Panes, AUtf16SourceIsSavedAsUtf16) {
    const std::string bom = "\xFF\xFE";
    const std::string path = Source("save16.bas", bom + std::string("P\0\r\0\n\0", 6));
    Load({path});
    HWND pane = RICHEDITCUR;
    SendMessageA(pane, EM_SETREADONLY, FALSE, 0);
    SetWindowTextW(pane, L"\u03a9 = 1\r\n");
    ASSERT_TRUE(SAVE_SOURCE());
    EXPECT_EQ(ReadFile(path), bom + std::string("\xA9\x03 \0=\0 \0"
                                                "1\0\r\0\n\0",
                                                14));
    SendMessageA(pane, EM_SETREADONLY, TRUE, 0);
}

}  // namespace
}  // namespace sextant::test
