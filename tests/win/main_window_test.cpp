// The main window as UI_WIN builds it: every control with its class, id, text, place and styles, in
// creation order; the toolbar pictures and tooltips; the status bar; the fonts; the source panes
// made on first use. Runs the real window code under Wine on a virtual display.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>
#include <utility>

#include "ui/command_ids.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/ui_fonts_win32.h"
#include "ui/ui_tooltips_win32.h"
#include "win/font_facts.h"
#include "win/ui_test_support.h"

namespace sextant {
namespace {

using test::Box;
using test::BoxInParent;
using test::ClassOf;
using test::Created;
using test::SameClass;
using test::TextOf;

// One row describes one child control and serves two tests:
// CreatesTheWindowThenEveryControlInOrder compares it with the creation record,
// ControlsAreFoundByIdWithTheirClassAndText with the live window. The two style fields are masks,
// so a control may carry further bits without failing.
struct Expected {
    const char* cls;
    int id;
    const char* text;
    Box box;
    DWORD style;    // bits that must be set
    DWORD exstyle;  // bits that must be set
    bool visible;
};

// With BS_BITMAP a button draws its picture instead of its text. The captions in the table are
// therefore window text to compare, not something seen on the toolbar.
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_TABSTOP | BS_MULTILINE | BS_BITMAP;
constexpr DWORD TREE_STYLE = WS_CHILD | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;

// Just x, id and caption vary: the buttons stand at the top edge, 30 wide and 26 high. Neighbours
// are mostly 32 apart, as 8, 40, 72, which leaves a gap of 2.
Expected Button(int x, int id, const char* caption) {
    return {"button", id, caption, {x, 0, 30, 26}, BUTTON_STYLE, WS_EX_STATICEDGE, true};
}

// The children of the main window in the order they are created.
const std::vector<Expected>& ExpectedChildren() {
    // Built on the first call and handed out by reference afterwards. The rows follow creation,
    // not position: the button at x 360 comes after the one at x 632. A new control belongs at the
    // index where it is created, or the rows behind it are compared with the wrong windows.
    static const std::vector<Expected> children = {
        Button(8, CMD_STEP, ""),
        Button(40, CMD_CURSOR, ""),
        Button(72, CMD_OVER, ""),
        Button(104, CMD_TOP, ""),
        Button(136, CMD_BOTTOM, ""),
        Button(168, CMD_OUT, ""),
        Button(200, CMD_AUTO, "AUTO"),
        Button(232, CMD_RUN, "RUN"),
        Button(264, CMD_HALT, "HALT"),
        Button(296, CMD_MINI, "MINI"),
        Button(392, CMD_FREE, "free"),
        Button(424, CMD_KILL, "KILL"),
        Button(466, CMD_RESTART, "EXE>>"),
        Button(498, CMD_LASTEXES, "EXE>>"),
        Button(530, CMD_ATTACH, "ATT>>"),
        Button(562, CMD_FILE, "FILE"),
        Button(600, CMD_NOTES, "NOTES"),
        Button(632, CMD_TOOLS, "TOOLS"),
        Button(360, CMD_EXEMOD, "EXE MOD"),
        Button(328, CMD_FASTRUN, "Fast Run"),
        Button(690, CMD_ENLARGESOURCE, "Source"),
        Button(720, CMD_ENLARGETREES, "VarProc"),
        Button(750, CMD_ENLARGEMEMORY, "Memory"),
        Button(663, CMD_UPDATE, "Update"),
        {"SysTabControl32", 211, "", {478, 43, 315, 25}, WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, 0, true},
        {"SysTreeView32", 220, "", {478, 65, 315, 365}, TREE_STYLE | TVS_INFOTIP, WS_EX_CLIENTEDGE, true},
        {"SysTreeView32", 221, "", {478, 65, 315, 365}, TREE_STYLE, WS_EX_CLIENTEDGE, false},
        {"SysTreeView32", 222, "", {478, 65, 315, 365}, TREE_STYLE, WS_EX_CLIENTEDGE, false},
        {"SysTreeView32", 223, "", {478, 65, 315, 365}, TREE_STYLE, WS_EX_CLIENTEDGE, false},
        {"SysTabControl32", 210, "", {3, 43, 475, 25}, WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, 0, true},
        {"RichEdit20W",
         200,
         "",
         {3, 65, 475, 363},
         WS_CHILD | WS_HSCROLL | WS_VSCROLL | ES_READONLY | ES_NOHIDESEL | ES_MULTILINE,
         0,
         true},
        {"static", 125, "Current line:", {3, 28, 790, 16}, WS_CHILD | SS_NOTIFY, 0, true},
        {"Combobox", 126, "", {3, 430, 790, 100}, WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 0, true},
        {"static", 120, "Watch 1", {3, 448, 395, 16}, WS_CHILD | SS_NOTIFY, 0, true},
        {"static", 121, "Watch 2", {398, 448, 395, 16}, WS_CHILD | SS_NOTIFY, 0, true},
        {"static", 122, "Watch 3", {3, 464, 395, 16}, WS_CHILD | SS_NOTIFY, 0, true},
        {"static", 123, "Watch 4", {398, 464, 395, 16}, WS_CHILD | SS_NOTIFY, 0, true},
        {"static", 124, "Break on var", {3, 480, 790, 16}, WS_CHILD | SS_NOTIFY, 0, true},
        {"edit",
         201,
         "",
         {3, 430, 790, 143},
         WS_CHILD | WS_HSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_MULTILINE,
         0,
         false},
        {"msctls_statusbar32", 202, "No Program", {0, 0, 0, 0}, WS_CHILD | SBARS_SIZEGRIP, 0, true},
        {"SysListView32",
         127,
         "",
         {3, 496, 790, 37},
         WS_CHILD | WS_BORDER | LVS_REPORT | LVS_SINGLESEL,
         0,
         true},
    };
    return children;
}

// The tests of this fixture share one main window, which no test destroys. What a test changes
// stays for the next one: font settings have to be put back, and a pane number once used stays
// used.
class MainWindow : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, and is called for its effect; the returned record is
    // read by the creation test. SetUp then relies on WINDMAIN being set.
    static void SetUpTestSuite() { test::MainWindowCreations(); }
    void SetUp() override {
        ASSERT_NE(WINDMAIN, nullptr);
        // Throws away boxes recorded before this test, so that TearDown blames the test just for
        // its own.
        test::MainWindowBoxes().take();
    }
    void TearDown() override {
        // A test that expects a message box must take it from the recorder before it ends,
        // otherwise it fails here.
        EXPECT_TRUE(test::MainWindowBoxes().take().empty()) << "a message box was shown";
    }
};

TEST_F(MainWindow, CreatesTheWindowThenEveryControlInOrder) {
    const std::vector<Created>& created = test::MainWindowCreations();
    // Guards front(), which is undefined on an empty vector.
    ASSERT_FALSE(created.empty());
    const Created& main = created.front();
    EXPECT_EQ(main.hwnd, WINDMAIN);
    EXPECT_TRUE(SameClass(main.cls, "DEBUGGER"));
    EXPECT_EQ(main.text, "DEBUG (1.07-32bit) ");
    EXPECT_EQ(main.box, (Box{0, 0, 900, 590}));
    // The mask leaves out other style bits, so extra ones do not matter, but the three named
    // styles must be complete.
    EXPECT_EQ(main.style & (WS_POPUP | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW),
              DWORD(WS_POPUP | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(main.exstyle & WS_EX_ACCEPTFILES);

    std::vector<Created> children;
    // Top-level windows and windows that a control makes inside itself would shift the indices.
    // The parent test drops the latter, the WS_CHILD test the former.
    for (const Created& c : created)
        if (c.parent == WINDMAIN && (c.style & WS_CHILD)) children.push_back(c);
    const std::vector<Expected>& expected = ExpectedChildren();
    // Must stop the test on a mismatch, because the loop indexes children by the size of the
    // expected list.
    ASSERT_EQ(children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i) + ", id " + std::to_string(expected[i].id));
        const Created& c = children[i];
        EXPECT_TRUE(SameClass(c.cls, expected[i].cls)) << c.cls;
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.text, expected[i].text);
        // The record holds the place asked for at creation, not the final one. The status bar
        // shows the difference: 0, 0, 0, 0 here, while StatusBarHasFivePartsAndNoProgram finds it
        // docked along the bottom.
        EXPECT_EQ(c.box, expected[i].box);
        EXPECT_EQ(c.style & expected[i].style, expected[i].style);
        EXPECT_EQ(c.exstyle & expected[i].exstyle, expected[i].exstyle);
        // Reads the live window, unlike the recorded fields above. IsWindowVisible also depends on
        // the parent being visible, so the main window must already be shown. The four trees share
        // one rectangle, hence just the first is expected to be visible.
        EXPECT_EQ(IsWindowVisible(c.hwnd) != FALSE, expected[i].visible);
    }
}

TEST_F(MainWindow, ControlsAreFoundByIdWithTheirClassAndText) {
    for (const Expected& e : ExpectedChildren()) {
        SCOPED_TRACE("id " + std::to_string(e.id));
        HWND control = GetDlgItem(WINDMAIN, e.id);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(SameClass(ClassOf(control), e.cls)) << ClassOf(control);
        EXPECT_EQ(TextOf(control), e.text);
    }
    // From here on the ids are tied to the global handles. Two handles swapped by mistake would
    // pass the table check, as the four trees have the same class and empty text.
    EXPECT_EQ(GetDlgItem(WINDMAIN, 220), TVIEWVAR);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 221), TVIEWPRC);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 222), TVIEWTHD);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 223), TVIEWWCH);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 125), HCURLINE);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 126), BMKH);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 124), BRKVHND);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 201), DBGEDIT1);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 202), DBGSTATUS);
    EXPECT_EQ(GetDlgItem(WINDMAIN, 127), LISTVIEW1);
    // The ids run in step with the array: 120 is WTCHLBL[0] and 123 is WTCHLBL[3].
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetDlgItem(WINDMAIN, 120 + i), WTCHLBL[i]);
    EXPECT_EQ(TVIEWCUR.load(), TVIEWVAR);
    EXPECT_EQ(RICHEDITCUR.load(), RICHEDIT_FIND(0));
    EXPECT_TRUE(IsWindowVisible(WINDMAIN));
    // The check boxes of the procedure and thread trees come after creation.
    EXPECT_TRUE(GetWindowLongA(TVIEWPRC, GWL_STYLE) & TVS_CHECKBOXES);
    EXPECT_TRUE(GetWindowLongA(TVIEWTHD, GWL_STYLE) & TVS_CHECKBOXES);
    // Style masks in the table cannot show that a bit is absent, so the two trees without check
    // boxes are tested for it here.
    EXPECT_FALSE(GetWindowLongA(TVIEWVAR, GWL_STYLE) & TVS_CHECKBOXES);
    EXPECT_FALSE(GetWindowLongA(TVIEWWCH, GWL_STYLE) & TVS_CHECKBOXES);
}

// Reads the labels back from the tab control in order, and checks on the way that no tab has an
// image.
std::vector<std::string> TabTexts(HWND tab) {
    std::vector<std::string> texts;
    int n = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[64] = {};
        TCITEMA item{};
        // The mask decides which fields the control fills in. Without TCIF_IMAGE, iImage would
        // keep its initial 0 and the check for -1 would fail.
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(item.iImage, -1);
        texts.push_back(text);
    }
    return texts;
}

TEST_F(MainWindow, TabsHoldTheSourcesTabAndTheFourTreeTabs) {
    EXPECT_EQ(TabTexts(HTAB1), (std::vector<std::string>{"Sources"}));
    EXPECT_EQ(TabTexts(HTAB2), (std::vector<std::string>{"Proc/var", "Procrs", "Threads", "Watched var"}));
}

TEST_F(MainWindow, StatusBarHasFivePartsAndNoProgram) {
    int edges[8] = {};
    // The return value is the number of parts the bar has. The array has room for eight, so the
    // count is compared before the first five edges are read.
    ASSERT_EQ(SendMessageA(DBGSTATUS, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 5);
    // These are right edges, not widths: the first four parts are 120, 100, 250 and 230 wide. The
    // value -1 lets the last part run to the end of the bar.
    EXPECT_EQ(std::vector<int>(edges, edges + 5), (std::vector<int>{120, 220, 470, 700, -1}));
    char text[64] = {};
    SendMessageA(DBGSTATUS, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "No Program");
    // Docked at the bottom of the client area, full width.
    RECT client{};
    GetClientRect(WINDMAIN, &client);
    Box bar = BoxInParent(DBGSTATUS);
    EXPECT_EQ(bar.y + bar.h, client.bottom);
    EXPECT_EQ(bar.w, client.right);
}

// Links a bitmap to the button that shows it. Holding the address of the handle variable keeps two
// cases apart: a null pointer means no button is expected, while a button that was never created
// is still queried and fails.
struct Picture {
    int id;
    HWND* button;  // null for the two pictures without a button of their own
    int width;
};

TEST_F(MainWindow, ButtonsShowTheirPicturesOfTheirSize) {
    const Picture pictures[] = {
        {1000, &BUTSTEP, 23},    {1001, &BUTCONT, 23},    {1002, &BUTSTEPP, 23},   {1003, &BUTSTEPM, 23},
        {1004, &BUTAUTO, 23},    {1005, &BUTRUN, 23},     {1006, &BUTSTOP, 23},    {1007, &BUTMINI, 23},
        {1008, &BUTFREE, 23},    {1009, &BUTKILL, 23},    {1010, &BUTRRUNE, 23},   {1011, &BUTLSTEXE, 27},
        {1012, &BUTATTCH, 25},   {1013, &BUTFILE, 23},    {1014, &BUTNOTES, 23},   {1015, &BUTTOOL, 23},
        {1016, &BUTEXEMOD, 23},  {1017, &BUTFASTRUN, 23}, {1018, &BUTENLRSRC, 23}, {1019, &BUTENLRVAR, 23},
        {1020, &BUTENLRMEM, 23}, {1021, nullptr, 23},     {1022, &BUTSTEPT, 23},   {1023, &BUTSTEPB, 23},
        {1024, &BUTUPDATE, 23},  {1025, nullptr, 23},
    };
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const Picture& p : pictures) {
        SCOPED_TRACE("bitmap " + std::to_string(p.id));
        // BMB is indexed from BMB_FIRST, so the id is turned into an offset. The handle is merely
        // borrowed and must not be deleted here.
        HBITMAP bitmap = BMB[p.id - BMB_FIRST].get();
        ASSERT_NE(bitmap, nullptr);
        DIBSECTION dib{};
        // GetObjectA returns the size of a DIBSECTION just for a bitmap made as a DIB section. For
        // a device-dependent bitmap it returns the smaller size of BITMAP, so this checks the kind
        // of bitmap as well.
        ASSERT_EQ(GetObjectA(bitmap, sizeof dib, &dib), int(sizeof dib));
        EXPECT_EQ(dib.dsBm.bmWidth, p.width);
        EXPECT_EQ(dib.dsBm.bmHeight, 19);
        EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
        // The corner is background: it takes the button face colour of this system.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 0), face);
        // The bitmap is shared with the program and can be selected into one device context at a
        // time. It has to be taken out again before the context is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        if (p.button) {
            // Handles are compared, so the button must show the very bitmap held in BMB; an
            // identical copy would not do.
            EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(*p.button, BM_GETIMAGE, IMAGE_BITMAP, 0)),
                      bitmap);
        }
    }
}

TEST_F(MainWindow, EveryButtonAndWatchLabelHasItsTooltipInTheSharedWindow) {
    const std::pair<HWND*, const char*> tips[] = {
        {&BUTSTEP, "[S]tep by step "},
        {&BUTCONT, "Run to [C]ursor"},
        {&BUTSTEPP, "Step [O]ver sub/func"},
        {&BUTSTEPT, "[T]op next called sub/func"},
        {&BUTSTEPB, "[B]ottom current sub/func"},
        {&BUTSTEPM, "[E]xit current sub/func"},
        {&BUTAUTO, "Step [A]utomatically, stopped by [H]alt"},
        {&BUTRUN, "[R]un, stopped by [H]alt"},
        {&BUTSTOP, "[H]alt running pgm"},
        {&BUTMINI, "Mini window"},
        {&BUTFASTRUN, "CAUTION [F]AST Run to cursor"},
        {&BUTEXEMOD, "CAUTION [M]odify execution, continue with line under cursor"},
        {&BUTFREE, "Release debugged prgm"},
        {&BUTKILL, "CAUTION [K]ill process"},
        {&BUTRRUNE, "Restart debugging (exe)"},
        {&BUTLSTEXE, "Last 10 exe(s)"},
        {&BUTATTCH, "Attach running program"},
        {&BUTFILE, "Select EXE/BAS"},
        {&BUTNOTES, "Open or close notes"},
        {&BUTTOOL, "Some usefull....Tools"},
        {&BUTUPDATE, "Update On /Update off : variables, dump, watched"},
        {&BUTENLRSRC, "Enlarge/reduce source"},
        {&BUTENLRVAR, "Enlarge/reduce proc/var"},
        {&BUTENLRMEM, "Enlarge/reduce dump memory"},
        {&WTCHLBL[0], "Left  Click to Select\rRight Click to Reset"},
        {&WTCHLBL[1], "Left  Click to Select\rRight Click to Reset"},
        {&WTCHLBL[2], "Left  Click to Select\rRight Click to Reset"},
        {&WTCHLBL[3], "Left  Click to Select\rRight Click to Reset"},
    };
    ASSERT_NE(UI_HTOOLTIP, nullptr);
    EXPECT_TRUE(SameClass(ClassOf(UI_HTOOLTIP), "tooltips_class32"));
    // A tooltip is a popup window, so the main window is its owner and not its parent.
    EXPECT_EQ(GetWindow(UI_HTOOLTIP, GW_OWNER), WINDMAIN);
    // The 28 tools are the 24 toolbar buttons and the 4 watch labels. Adding a tooltip means
    // changing this count and adding a row above.
    EXPECT_EQ(SendMessageA(UI_HTOOLTIP, TTM_GETTOOLCOUNT, 0, 0), 28);
    // A tooltip without a maximum width stays on one line. Setting one allows line breaks, which
    // the watch label tips with their \r need.
    EXPECT_EQ(SendMessageA(UI_HTOOLTIP, TTM_GETMAXTIPWIDTH, 0, 0), 180);
    EXPECT_EQ(SendMessageA(UI_HTOOLTIP, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 400);
    EXPECT_EQ(SendMessageA(UI_HTOOLTIP, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 600);
    for (const auto& [button, tip] : tips) {
        SCOPED_TRACE(tip);
        char text[256] = {};
        TTTOOLINFOA tool{};
        // The control tells the layout of the structure by cbSize. The V2 size leaves out the last
        // field, which older common controls do not know.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = WINDMAIN;
        // A tool is found by hwnd and uId together. These tools are registered by window, so uId
        // is the handle of the control and not its dialog id.
        tool.uId = reinterpret_cast<UINT_PTR>(*button);
        tool.lpszText = text;
        SendMessageA(UI_HTOOLTIP, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(text, tip);
        tool.lpszText = nullptr;
        ASSERT_TRUE(SendMessageA(UI_HTOOLTIP, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)));
        // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself. Without it the
        // program would have to relay them before a tip could appear.
        EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), UINT(TTF_IDISHWND | TTF_SUBCLASS));
    }
    // The first registration names the window; the others leave the title alone.
    EXPECT_EQ(test::MainWindowTooltipTitles(), (std::vector<std::pair<int, std::string>>{{0, "SEXTANT"}}));
}

LOGFONTA FontOf(HFONT font) {
    // Zeroed first, so if GetObjectA fails the result has an empty face and height 0, and the
    // comparisons in the tests report it.
    LOGFONTA log{};
    GetObjectA(font, sizeof log, &log);
    return log;
}

// Converts points to a LOGFONT height, where a negative value means character height without the
// internal leading. At 96 dpi, 8 points are 10.67 pixels and give -11, and 16 points are 21.33 and
// give -21.
int PixelHeight(int points) {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return -static_cast<int>(std::lround(points * dpi / 72.0));
}

HFONT FontIn(HWND control) { return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)); }

// Puts face, height in twips, weight and slant into one string, so that two panes can be compared
// at once. The face comes first with a space behind it, which the test of a missing face relies
// on.
std::string PaneFont(HWND pane) {
    CHARFORMAT2A format{};
    // Rich Edit uses cbSize to tell CHARFORMAT2A from the shorter CHARFORMATA. wWeight exists just
    // in the longer one.
    format.cbSize = sizeof format;
    SendMessageA(pane, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return std::string(format.szFaceName) + " " + std::to_string(format.yHeight) + " " +
           std::to_string(format.wWeight) + ((format.dwEffects & CFE_ITALIC) ? " italic" : "");
}

// Rich Edit does not give its font back (WM_GETFONT): compare its default character format with the
// font's description.
void ExpectPaneFont(HWND pane, HFONT font) {
    LOGFONTA log = FontOf(font);
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(pane, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(format.szFaceName, log.lfFaceName);
    // Converts pixels to twips, 1440 to the inch. At 96 dpi a height of -11 gives 11 * 1440 / 96 =
    // 165, not the 160 of exactly 8 points, because the rounding to whole pixels is carried along.
    EXPECT_EQ(format.yHeight, std::abs(log.lfHeight) * 1440 / dpi);
    EXPECT_EQ(format.wWeight, log.lfWeight);
    EXPECT_EQ((format.dwEffects & CFE_ITALIC) != 0, log.lfItalic != 0);
}

// Start-up fonts are italic; applying a font setting makes them upright, the trees take the normal
// font and the source panes the bold one, also panes made afterwards.
TEST_F(MainWindow, FontsAtStartUpAndAfterASettingIsApplied) {
    LOGFONTA normal = FontOf(FONTHDL.get());
    // The setting goes through UI_FONT_FACE because the face drawn may differ from the one named.
    EXPECT_EQ(normal.lfFaceName, UI_FONT_FACE("Courier new"));
    EXPECT_EQ(normal.lfHeight, PixelHeight(8));
    EXPECT_EQ(normal.lfWeight, FW_NORMAL);
    EXPECT_TRUE(normal.lfItalic);
    LOGFONTA bold = FontOf(FONTBOLD.get());
    EXPECT_EQ(bold.lfWeight, 600);
    EXPECT_TRUE(bold.lfItalic);
    for (HWND tree : {TVIEWVAR, TVIEWPRC, TVIEWTHD, TVIEWWCH}) EXPECT_EQ(FontIn(tree), FONTHDL.get());
    ExpectPaneFont(RICHEDIT_FIND(0), FONTHDL.get());
    EXPECT_EQ(FontIn(HCURLINE), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(FontIn(BUTSTEP), GetStockObject(DEFAULT_GUI_FONT));

    // Read before the setting is applied, as FONT_APPLY changes DSPSIZE.
    const int lines_before = DSPSIZE;
    FONTNAME = "Courier New";
    FONTSIZE = 16;
    // Assigning FONTNAME and FONTSIZE is not enough; FONT_APPLY brings them to the controls. The
    // fonts are read afresh from FONTHDL and FONTBOLD afterwards, since values taken earlier
    // describe the start-up fonts.
    FONT_APPLY();
    normal = FontOf(FONTHDL.get());
    EXPECT_EQ(normal.lfFaceName, UI_FONT_FACE("Courier New"));
    EXPECT_EQ(normal.lfHeight, PixelHeight(16));
    EXPECT_FALSE(normal.lfItalic);
    EXPECT_FALSE(FontOf(FONTBOLD.get()).lfItalic);
    EXPECT_EQ(FontOf(FONTBOLD.get()).lfWeight, 600);
    for (HWND tree : {TVIEWVAR, TVIEWPRC, TVIEWTHD, TVIEWWCH}) EXPECT_EQ(FontIn(tree), FONTHDL.get());
    ExpectPaneFont(RICHEDIT_FIND(0), FONTBOLD.get());
    // Pane 40 is not used by another test of this fixture, so it is made here, after the setting
    // was applied.
    ExpectPaneFont(RICHEDIT_PANE(40), FONTBOLD.get());
    EXPECT_LT(DSPSIZE, lines_before) << "a bigger font fits fewer lines";

    // Restores face and size for the tests that follow. The italic start-up look does not come
    // back this way, so the start-up checks above must run before anything else in the process
    // calls FONT_APPLY.
    FONTNAME = "Courier new";
    FONTSIZE = 8;
    FONT_APPLY();
}

// Where the pane's own layout puts the ends of a line of eight i and a line of eight W: equal only
// when the pane draws with a fixed-pitch font.
std::pair<int, int> LineEnds(HWND pane) {
    SetWindowTextA(pane, "iiiiiiii\r\nWWWWWWWW");
    int ends[2] = {};
    for (int line = 0; line < 2; ++line) {
        // The start of a line is asked for, not counted from the text set: Rich Edit keeps a line
        // break as one character, so the second line begins at 9 and not at 10.
        const LRESULT start = SendMessageA(pane, EM_LINEINDEX, line, 0);
        POINTL first{}, end{};
        // This form of EM_POSFROMCHAR writes the position into the POINTL passed in wParam,
        // whereas a plain edit control returns it.
        SendMessageA(pane, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), start);
        // Index start + 8 is the place just behind the eighth letter, so the difference in x is
        // the drawn width of eight letters.
        SendMessageA(pane, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), start + 8);
        ends[line] = end.x - first.x;
    }
    SetWindowTextA(pane, "");
    return {ends[0], ends[1]};
}

// Columns of code line up whatever face is set: one that is not installed is drawn in an installed
// fixed-pitch face, and FONTNAME keeps the setting; one that is installed is drawn as it is.
TEST_F(MainWindow, SourcePanesDrawAMissingFaceInAFixedPitchFont) {
    HWND pane = RICHEDIT_FIND(0);
    ASSERT_NE(pane, nullptr);
    auto [narrow, wide] = LineEnds(pane);
    // Two widths of 0 would also be equal, so an unmeasured line must be ruled out first.
    EXPECT_GT(narrow, 0);
    EXPECT_EQ(narrow, wide) << "at start-up, in " << PaneFont(pane);

    FONTNAME = "Sextant No Such Face";
    FONTSIZE = 12;
    FONT_APPLY();
    EXPECT_EQ(FONTNAME, "Sextant No Such Face");
    // FONTBOLD is looked at because it is the font the panes take once a setting has been applied.
    EXPECT_TRUE(test::FamilyInstalled(FontOf(FONTBOLD.get()).lfFaceName)) << PaneFont(pane);
    std::tie(narrow, wide) = LineEnds(pane);
    EXPECT_GT(narrow, 0);
    EXPECT_EQ(narrow, wide) << PaneFont(pane);
    EXPECT_EQ(LineEnds(RICHEDIT_PANE(41)), LineEnds(pane)) << "a pane made afterwards";

    // The counterpart: an installed proportional face must be drawn as it is, so the line of i
    // ends before the line of W. It also proves that LineEnds can tell the two kinds of font
    // apart.
    const std::string installed = test::ProportionalFamily();
    ASSERT_FALSE(installed.empty());
    FONTNAME = installed;
    FONT_APPLY();
    // The extra character compared is the space PaneFont puts after the face, so a name that runs
    // on with more letters does not match.
    EXPECT_EQ(PaneFont(pane).substr(0, installed.size() + 1), installed + " ");
    std::tie(narrow, wide) = LineEnds(pane);
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, wide) << PaneFont(pane);

    FONTNAME = "Courier new";
    FONTSIZE = 8;
    FONT_APPLY();
}

TEST_F(MainWindow, SourcePanesAreMadeOnFirstUseAtThePlaceOfThePanes) {
    // Needs a pane number that no earlier test has used. RICHEDIT_FIND just looks a pane up, while
    // RICHEDIT_PANE makes it when it is missing.
    EXPECT_EQ(RICHEDIT_FIND(5), nullptr);
    // Valid numbers run from 0 to RICHEDIT_COUNT - 1; the values just outside both ends give null.
    EXPECT_EQ(RICHEDIT_PANE(-1), nullptr);
    EXPECT_EQ(RICHEDIT_PANE(RICHEDIT_COUNT), nullptr);
    HWND pane = RICHEDIT_PANE(5);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(RICHEDIT_PANE(5), pane);
    EXPECT_EQ(RICHEDIT_FIND(5), pane);
    EXPECT_TRUE(SameClass(ClassOf(pane), "RichEdit20W"));
    EXPECT_EQ(GetDlgCtrlID(pane), ID_SOURCEPANE);
    EXPECT_EQ(GetParent(pane), WINDMAIN);
    // The new pane lies exactly over pane 0, as the box comparison below shows, so it must stay
    // hidden when made.
    EXPECT_FALSE(IsWindowVisible(pane));
    DWORD style = static_cast<DWORD>(GetWindowLongA(pane, GWL_STYLE));
    EXPECT_EQ(style & (ES_READONLY | ES_NOHIDESEL | ES_MULTILINE),
              DWORD(ES_READONLY | ES_NOHIDESEL | ES_MULTILINE));
    EXPECT_EQ(BoxInParent(pane), BoxInParent(RICHEDIT_FIND(0)));
    // Rich Edit passes key and mouse events to its parent as EN_MSGFILTER just when these bits are
    // set.
    EXPECT_EQ(SendMessageA(pane, EM_GETEVENTMASK, 0, 0), ENM_KEYEVENTS | ENM_MOUSEEVENTS);
    EXPECT_EQ(PaneFont(pane), PaneFont(RICHEDIT_FIND(0)));
    EXPECT_EQ(TextOf(pane), "");
}

// The debug thread loads sources: its request for a pane is carried out by the window thread, which
// owns every window of the program.
TEST_F(MainWindow, APaneAskedForByAnotherThreadBelongsToTheWindowThread) {
    std::atomic<HWND> made{nullptr};
    std::atomic<bool> done{false};
    std::thread debug([&] {
        made = RICHEDIT_PANE(9);
        // Set after made, so once the loop below sees done, the result is there.
        done = true;
    });
    // This thread has to handle messages while it waits: the request is carried out here, so
    // joining at once would leave both threads waiting for each other. The 500 rounds of 10 ms
    // bound the wait to roughly 5 seconds.
    for (int i = 0; i < 500 && !done; ++i) {
        test::PumpMessages();
        Sleep(10);
    }
    debug.join();
    ASSERT_NE(made.load(), nullptr);
    EXPECT_EQ(made.load(), RICHEDIT_FIND(9));
    // Windows destroys the windows of a thread when it ends. A pane created by the debug thread
    // itself would already be gone after the join.
    EXPECT_EQ(GetWindowThreadProcessId(made.load(), nullptr), GetCurrentThreadId());
}

TEST_F(MainWindow, TextSizeOfThePaneFollowsItsFormattingRectangle) {
    HWND pane = RICHEDITCUR;
    RECT format{};
    SendMessageA(pane, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    HDC dc = GetDC(pane);
    HGDIOBJ old = SelectObject(dc, FONTHDL.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(pane, dc);
    // Recalculates DSPSIZE and DSPWIDTH from the present pane and font, so the values do not
    // depend on what earlier tests left.
    DSP_SIZECALC();
    const int height = format.bottom - format.top;
    EXPECT_GT(DSPSIZE, 10);
    // Together with the next check this pins DSPSIZE to the number of whole lines that fit. With a
    // height of 340 and lines of 14, 24 passes: 24 * 14 = 336 fits and 25 * 14 = 350 does not.
    EXPECT_LE(DSPSIZE * metrics.tmHeight, height);
    EXPECT_GT((DSPSIZE + 1) * metrics.tmHeight, height);
    // The division drops the fraction before 4 is taken off: a width of 455 with an average
    // character of 7 gives 65 - 4 = 61.
    EXPECT_EQ(DSPWIDTH, (format.right - format.left) / metrics.tmAveCharWidth - 4);
}

}  // namespace
}  // namespace sextant
