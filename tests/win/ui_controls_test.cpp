// The control helpers: classes, default styles and edges, the caption-sized button, the tree's
// extended style rule, list view, up-down, tabs, style changes, Rich Edit colours and fonts. Real
// controls under Wine on a virtual display.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <cmath>
#include <functional>
#include <map>

#include "ui/ui_controls_win32.h"
#include "ui/ui_fonts_win32.h"
#include "ui/ui_richedit_win32.h"
#include "win/font_facts.h"
#include "win/ui_test_support.h"

namespace sextant {
namespace {

using test::ClassOf;
using test::SameClass;
using test::TextOf;

// Makes real controls through the UI helpers and reads back their class, style, font, text and
// position with Win32 calls and messages. The fixture gives each test a fresh hidden parent window
// and records message boxes from construction on. Its teardown destroys the parent and fails the
// test if a box is still recorded, so a test that expects a box has to take it first. Live styles
// come from the window itself; the styles a control was asked for come from a map that a thread
// hook fills while its owner object is alive.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        // STATIC is a system class, so nothing has to be registered. Without WS_VISIBLE the parent
        // stays hidden, and its children do not count as visible until it is shown.
        parent_ = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override {
        // Destroying the parent destroys its child controls too, which is why the tests can leave
        // theirs behind.
        DestroyWindow(parent_);
        EXPECT_TRUE(boxes_.sink.take().empty()) << "a message box was shown";
    }
    DWORD Style(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
    DWORD ExStyle(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)); }

    HWND parent_ = nullptr;
    test::ScopedBoxes boxes_;
};

// Null means the control was given no font and draws in the system font.
HFONT FontIn(HWND control) { return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)); }

// Some controls drop bits of the style they were created with (a combo box its client edge, an empty
// list its scroll bar), so the styles asked for are read at creation, through a CBT hook.
struct Asked {
    DWORD style = 0;
    DWORD exstyle = 0;
};
// Entries outlive their windows. When the system reuses a handle, the next creation under the hook
// overwrites the old entry, so a lookup straight after a creation is current.
std::map<HWND, Asked> asked;
LRESULT CALLBACK RecordAsked(int code, WPARAM wparam, LPARAM lparam) {
    // This code arrives before the new window gets its first message, so the structure still holds
    // the styles as passed to the creation call. Here wparam is the new window's handle.
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lparam)->lpcs;
        asked[reinterpret_cast<HWND>(wparam)] = {static_cast<DWORD>(cs->style), cs->dwExStyle};
    }
    // A nonzero result for HCBT_CREATEWND would cancel the creation, so the answer is left to the
    // rest of the hook chain.
    return CallNextHookEx(nullptr, code, wparam, lparam);
}
class AskedStyles {
public:
    // Limited to the calling thread, so the map needs no lock and windows of other threads are not
    // recorded. Only windows created during this object's life get an entry.
    AskedStyles() : hook_(SetWindowsHookExA(WH_CBT, RecordAsked, nullptr, GetCurrentThreadId())) {}
    ~AskedStyles() { UnhookWindowsHookEx(hook_); }

private:
    HHOOK hook_;
};

// One row per helper. The maker takes the extended style as a parameter, so the same row can build
// the control both plain and edged.
struct HelperCase {
    const char* name;
    std::function<HWND(HWND parent, DWORD exstyle)> make;
    const char* cls;
    DWORD style;       // default style bits that must be set
    DWORD edge;        // extended style given by UI_EDGE
    bool default_gui;  // gets the default GUI font
};

TEST_F(Controls, EachHelperMakesItsClassWithItsDefaultStyleEdgeAndFont) {
    // Every maker passes style 0, which asks the helper for its default style, and control id 7,
    // which is checked below.
    const HelperCase cases[] = {
        {"edit", [](HWND p, DWORD x) { return UI_EDIT("text", p, 7, 1, 2, 100, 50, 0, x); }, "edit",
         WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
         WS_EX_CLIENTEDGE, true},
        {"label", [](HWND p, DWORD x) { return UI_LABEL("text", p, 7, 1, 2, 100, 50, 0, x); }, "static",
         WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_LEFTNOWORDWRAP, WS_EX_CLIENTEDGE, true},
        {"button", [](HWND p, DWORD x) { return UI_BUTTON("text", p, 7, 1, 2, 100, 50, 0, x); }, "button",
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE, WS_EX_STATICEDGE, true},
        {"group", [](HWND p, DWORD x) { return UI_GROUP("text", p, 7, 1, 2, 100, 50, 0, x); }, "button",
         WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, true},
        {"checkbox", [](HWND p, DWORD x) { return UI_CHECKBOX("text", p, 7, 1, 2, 100, 50, 0, x); }, "button",
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, true},
        {"radio", [](HWND p, DWORD x) { return UI_RADIO("text", p, 7, 1, 2, 100, 50, 0, x); }, "button",
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, true},
        {"combobox", [](HWND p, DWORD x) { return UI_COMBOBOX(p, 7, 1, 2, 100, 50, 0, x); }, "combobox",
         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, WS_EX_CLIENTEDGE, true},
        {"listbox", [](HWND p, DWORD x) { return UI_LISTBOX(p, 7, 1, 2, 100, 50, 0, x); }, "listbox",
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY,
         WS_EX_CLIENTEDGE, true},
        {"tab", [](HWND p, DWORD x) { return UI_TAB(p, 7, 1, 2, 100, 50, 0, x); }, "SysTabControl32",
         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TCS_FOCUSONBUTTONDOWN, 0, true},
        {"richedit", [](HWND p, DWORD x) { return UI_RICHEDIT("text", p, 7, 1, 2, 100, 50, 0, x); },
         "RichEdit20W", WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_READONLY | ES_NOHIDESEL | ES_MULTILINE,
         WS_EX_CLIENTEDGE, false},
    };
    // Has to exist before the first control is made, or the lookups below would find empty
    // entries.
    AskedStyles hook;
    for (const HelperCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND plain = c.make(parent_, 0);
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(SameClass(ClassOf(plain), c.cls)) << ClassOf(plain);
        EXPECT_EQ(GetDlgCtrlID(plain), 7);
        EXPECT_EQ(GetParent(plain), parent_);
        // Masking demands each listed bit but lets a helper set further ones.
        EXPECT_EQ(asked[plain].style & c.style, c.style);
        EXPECT_EQ(asked[plain].exstyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
        if (c.default_gui) {
            EXPECT_EQ(FontIn(plain), GetStockObject(DEFAULT_GUI_FONT));
        }
        DestroyWindow(plain);
        if (!c.edge) continue;  // these take the extended style as given
        HWND edged = c.make(parent_, UI_EDGE);
        ASSERT_NE(edged, nullptr);
        // The expected bit comes from the row because UI_EDGE does not mean the same for all: the
        // button gets WS_EX_STATICEDGE, the edit WS_EX_CLIENTEDGE.
        EXPECT_EQ(asked[edged].exstyle & c.edge, c.edge);
        DestroyWindow(edged);
    }
    // A given style replaces the default one.
    HWND label = UI_LABEL("x", parent_, 8, 0, 0, 10, 10, WS_CHILD | SS_RIGHT);
    // Both bits belong to the label's default style and are absent from the one given, so either
    // would show up if the two were merged.
    EXPECT_FALSE(Style(label) & WS_VISIBLE);
    EXPECT_FALSE(Style(label) & SS_NOTIFY);
    EXPECT_EQ(TextOf(label), "x");
}

// Rich Edit's text argument is not used: the window text stays empty.
TEST_F(Controls, RichEditKeepsAnEmptyText) {
    HWND pane = UI_RICHEDIT("fb Edit Box", parent_, 200, 0, 0, 100, 100);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(TextOf(pane), "");
}

TEST_F(Controls, ButtonOfWidthZeroIsSizedFromItsCaption) {
    const std::string caption = "A caption to measure";
    HWND button = UI_BUTTON(caption, parent_, 9, 13, 17, 0, 0);
    ASSERT_NE(button, nullptr);
    // A DC fresh from GetDC has the system font selected, not the font set on the button, so the
    // expected size is that of the caption in the system font.
    HDC dc = GetDC(button);
    SIZE text{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    ReleaseDC(button, dc);
    test::Box place = test::BoxInParent(button);
    EXPECT_EQ(place.x, 13);
    EXPECT_EQ(place.y, 17);
    // A caption measuring 100 by 16 pixels gives a button of 150 by 21, since 16 * 1.32 = 21.12 is
    // rounded to the nearest integer.
    EXPECT_EQ(place.w, std::lround(text.cx * 1.5));
    EXPECT_EQ(place.h, std::lround(text.cy * 1.32));
    // Also catches a failed measurement: with a text width of 0 the comparison above could hold as
    // 0 = 0, but this one could not.
    EXPECT_GT(place.w, text.cx);
}

TEST_F(Controls, TreeKeepsExtendedStyleOneAndOtherwiseGetsTheClientEdge) {
    HWND one = UI_TREEVIEW(parent_, 1, 0, 0, 50, 50, 0, 1);
    // WS_EX_DLGMODALFRAME has the value 1, so the extended style passed above is exactly this bit,
    // and the client edge must not be added to it.
    EXPECT_EQ(ExStyle(one) & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE), DWORD(WS_EX_DLGMODALFRAME));
    // Any of these values is replaced rather than extended: 0 still yields the client edge, and
    // WS_EX_STATICEDGE is dropped. The casts give the list a single element type.
    for (DWORD other : {UI_EDGE, DWORD(0), DWORD(WS_EX_STATICEDGE)}) {
        HWND tree = UI_TREEVIEW(parent_, 2, 0, 0, 50, 50, 0, other);
        EXPECT_TRUE(ExStyle(tree) & WS_EX_CLIENTEDGE) << other;
        EXPECT_FALSE(ExStyle(tree) & WS_EX_STATICEDGE) << other;
    }
    const DWORD style =
        WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;
    EXPECT_EQ(Style(one) & style, style);
    EXPECT_TRUE(SameClass(ClassOf(one), "SysTreeView32"));
    EXPECT_EQ(FontIn(one), GetStockObject(ANSI_FIXED_FONT));
}

TEST_F(Controls, ListViewIsAGridReportInEightPointCourierNewOrAFixedPitchStandIn) {
    HWND list = UI_LISTVIEW(parent_, 3, 0, 0, 200, 100, 0, UI_EDGE);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(SameClass(ClassOf(list), "SysListView32"));
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_REPORT;
    EXPECT_EQ(Style(list) & style, style);
    // Although UI_EDGE was passed, the list ends up without a client edge; WS_BORDER is its frame.
    EXPECT_FALSE(ExStyle(list) & WS_EX_CLIENTEDGE);
    const DWORD extended = LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    // List-view extended styles are kept by the control apart from the window's GWL_EXSTYLE, so
    // they need their own message.
    EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & extended, LRESULT(extended));
    LOGFONTA font{};
    GetObjectA(FontIn(list), sizeof font, &font);
    // Compared with the face UI_FONT_FACE settles on, not with the literal name, so the check also
    // holds where Courier New is not installed.
    EXPECT_EQ(font.lfFaceName, UI_FONT_FACE("Courier New"));
    // The narrowest and the widest letters take the same room only in a fixed-pitch font.
    EXPECT_EQ(test::TextWidth(FontIn(list), "iiii"), test::TextWidth(FontIn(list), "WWWW"))
        << font.lfFaceName;
    HDC screen = GetDC(nullptr);
    // A negative height asks for character height without internal leading. At 96 dpi, 8 points
    // are 8 * 96 / 72 = 10.67 pixels, so the value is -11.
    EXPECT_EQ(font.lfHeight, -std::lround(8 * GetDeviceCaps(screen, LOGPIXELSY) / 72.0));
    ReleaseDC(nullptr, screen);
    // Every list view shares that one font.
    EXPECT_EQ(FontIn(UI_LISTVIEW(parent_, 4, 0, 0, 200, 100)), FontIn(list));
}

TEST_F(Controls, UpDownIsBuddiedToANumberEditWithRangeAndPosition) {
    HWND updown = UI_UPDOWN(parent_, 10, 10, 60, 20, -5, 300, 42);
    ASSERT_NE(updown, nullptr);
    EXPECT_TRUE(SameClass(ClassOf(updown), "msctls_updown32"));
    // The helper returns only the up-down control; the edit it made is reached as its buddy.
    HWND edit = reinterpret_cast<HWND>(SendMessageA(updown, UDM_GETBUDDY, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(SameClass(ClassOf(edit), "edit"));
    EXPECT_TRUE(Style(edit) & ES_NUMBER);
    EXPECT_TRUE(ExStyle(edit) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetDlgCtrlID(edit), 0);
    EXPECT_EQ(GetDlgCtrlID(updown), 0);
    // (The up-down control drops the border style it is given.)
    const DWORD style = UDS_NOTHOUSANDS | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_WRAP;
    EXPECT_EQ(Style(updown) & style, style);
    int low = 0, high = 0;
    SendMessageA(updown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 300);
    EXPECT_EQ(SendMessageA(updown, UDM_GETPOS32, 0, 0), 42);
    // UDS_SETBUDDYINT makes the control write its position into the buddy as text.
    EXPECT_EQ(TextOf(edit), "42");
}

TEST_F(Controls, TabsAreInsertedAtTheirIndexWithoutImage) {
    HWND tab = UI_TAB(parent_, 5, 0, 0, 300, 30);
    TAB_ADD(0, tab, "first");
    // Inserting at 0 again pushes "first" to index 1, and index 2 is then the end, which gives
    // before, first, last.
    TAB_ADD(0, tab, "before");
    TAB_ADD(2, tab, "last");
    const char* expected[] = {"before", "first", "last"};
    ASSERT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i) {
        char text[32] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, expected[i]);
        // The structure was zeroed, so -1 must have come from the control; 0 would mean the first
        // image of a list.
        EXPECT_EQ(item.iImage, -1);
    }
}

TEST_F(Controls, ModStyleAddsAndRemovesStyleOrExtendedStyle) {
    HWND label = UI_LABEL("x", parent_, 1, 0, 0, 50, 20);
    // The arguments are the bits to add, the bits to remove, and 0 for the style or 1 for the
    // extended style. The result is -1 on success.
    EXPECT_EQ(UI_MODSTYLE(label, WS_BORDER, SS_NOTIFY, 0), -1);
    EXPECT_TRUE(Style(label) & WS_BORDER);
    EXPECT_FALSE(Style(label) & SS_NOTIFY);
    // A bit named in neither argument has to survive the change.
    EXPECT_TRUE(Style(label) & WS_VISIBLE);
    EXPECT_EQ(UI_MODSTYLE(label, WS_EX_STATICEDGE, 0, 1), -1);
    EXPECT_TRUE(ExStyle(label) & WS_EX_STATICEDGE);
    EXPECT_EQ(UI_MODSTYLE(label, 0, WS_EX_STATICEDGE, 1), -1);
    EXPECT_FALSE(ExStyle(label) & WS_EX_STATICEDGE);
    HWND gone = UI_LABEL("y", parent_, 2, 0, 0, 50, 20);
    DestroyWindow(gone);
    // A destroyed window gives 0 and no message box, which the teardown confirms.
    EXPECT_EQ(UI_MODSTYLE(gone, WS_BORDER, 0, 0), 0);
}

TEST_F(Controls, ShowDisplaysAHiddenWindow) {
    HWND label = UI_LABEL("x", parent_, 1, 0, 0, 50, 20, WS_CHILD);
    // IsWindowVisible also needs every ancestor to be visible, so with a hidden parent the final
    // check would fail whatever UI_SHOW did.
    ShowWindow(parent_, SW_SHOW);
    ASSERT_FALSE(IsWindowVisible(label));
    UI_SHOW(label);
    EXPECT_TRUE(IsWindowVisible(label));
}

TEST_F(Controls, SetFontMakesAScreenFontOfThatManyPoints) {
    FontHandle font = UI_SET_FONT("Tahoma", 12, 600, true, true, false);
    ASSERT_TRUE(font);
    LOGFONTA log{};
    GetObjectA(font.get(), sizeof log, &log);
    HDC screen = GetDC(nullptr);
    // At 96 dpi, 12 points are 12 * 96 / 72 = 16 pixels, so the height is -16.
    EXPECT_EQ(log.lfHeight, -std::lround(12 * GetDeviceCaps(screen, LOGPIXELSY) / 72.0));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(log.lfWidth, 0);
    EXPECT_EQ(log.lfWeight, 600);
    EXPECT_TRUE(log.lfItalic);
    EXPECT_TRUE(log.lfUnderline);
    EXPECT_FALSE(log.lfStrikeOut);
    EXPECT_EQ(log.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(log.lfOutPrecision, OUT_TT_PRECIS);
    // GetObject returns the face that was asked for, not the one the system matched, so this holds
    // even without Tahoma installed.
    EXPECT_STREQ(log.lfFaceName, "Tahoma");
}

CHARFORMATA FormatOf(HWND pane, WPARAM which) {
    CHARFORMATA format{};
    // The control tells the structure's version by its size, so this must be set before the
    // message is sent.
    format.cbSize = sizeof format;
    SendMessageA(pane, EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
    return format;
}

TEST_F(Controls, SetColorSetsColourBoldItalicAndUnderlineAtOnce) {
    HWND pane = UI_RICHEDIT("", parent_, 200, 0, 0, 300, 200);
    // The helper does not use its text argument, so the text is set afterwards. The read-only
    // style stops typing, not this call.
    SetWindowTextA(pane, "first word\r\nsecond line");
    SendMessageA(pane, EM_SETSEL, 0, 5);
    const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0);

    EXPECT_EQ(UI_SETCOLOR(pane, UI_RANGE_SELECTION, blue, UI_COLOR_BOLDUNDERLINE), -1);
    CHARFORMATA f = FormatOf(pane, SCF_SELECTION);
    EXPECT_EQ(f.crTextColor, blue);
    EXPECT_TRUE(f.dwEffects & CFE_BOLD);
    EXPECT_TRUE(f.dwEffects & CFE_UNDERLINE);
    EXPECT_FALSE(f.dwEffects & CFE_ITALIC);
    // While the automatic colour effect is on, the control ignores crTextColor, so setting a
    // colour has to clear it.
    EXPECT_FALSE(f.dwEffects & CFE_AUTOCOLOR);

    EXPECT_EQ(UI_SETCOLOR(pane, UI_RANGE_SELECTION, red, UI_COLOR_PLAIN), -1);
    f = FormatOf(pane, SCF_SELECTION);
    EXPECT_EQ(f.crTextColor, red);
    // Plain must actively switch off the bold and underline set just before, not merely leave them
    // unmentioned.
    EXPECT_FALSE(f.dwEffects & (CFE_BOLD | CFE_UNDERLINE | CFE_ITALIC | CFE_AUTOCOLOR));

    EXPECT_EQ(UI_SETCOLOR(pane, UI_RANGE_SELECTION, red, UI_COLOR_AUTO), -1);
    EXPECT_TRUE(FormatOf(pane, SCF_SELECTION).dwEffects & CFE_AUTOCOLOR);

    // All the text, then the default format of text to come.
    EXPECT_EQ(UI_SETCOLOR(pane, UI_RANGE_ALL, blue, UI_COLOR_PLAIN), -1);
    // Characters 12 to 18 lie in the second line, outside the 0 to 5 coloured earlier, so blue
    // here shows that the whole text was reached.
    SendMessageA(pane, EM_SETSEL, 12, 18);
    EXPECT_EQ(FormatOf(pane, SCF_SELECTION).crTextColor, blue);
    EXPECT_EQ(UI_SETCOLOR(pane, UI_RANGE_DEFAULT, red, UI_COLOR_BOLDUNDERLINE), -1);
    f = FormatOf(pane, SCF_DEFAULT);
    EXPECT_EQ(f.crTextColor, red);
    EXPECT_TRUE(f.dwEffects & CFE_BOLD);
    EXPECT_TRUE(boxes_.sink.take().empty());
}

TEST_F(Controls, SetColorReportsARefusal) {
    HWND gone = UI_RICHEDIT("", parent_, 200, 0, 0, 300, 200);
    DestroyWindow(gone);
    EXPECT_EQ(UI_SETCOLOR(gone, UI_RANGE_ALL, 0, UI_COLOR_PLAIN), 0);
    // Taking the box also empties the record, without which the teardown would fail this test.
    std::vector<test::RecordedBox> shown = boxes_.sink.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "ERROR");
    EXPECT_EQ(shown[0].text, "Set color format");
}

}  // namespace
}  // namespace sextant
