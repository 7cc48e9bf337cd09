// Layout of the main window: at two window sizes every layout keeps its controls inside the window
// and apart, in the order the user finds them; the enlarge and notes buttons and back; a very small
// window, minimising, and the mini window and back to the exact rectangle. Runs the
// real main window under Wine on a virtual display.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "debuginfo/tables.h"
#include "ui/command_ids.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "win/ui_test_support.h"

namespace sextant {
namespace {

using test::Box;
using test::BoxInParent;

class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::MainWindowCreations(); }
    void SetUp() override {
        ASSERT_NE(WINDMAIN, nullptr);
        GetWindowRect(WINDMAIN, &initial_);
    }
    void TearDown() override {
        DSPTYP = DSPTYP_NORMAL;
        SOURCENB = -1;
        SetWindowPos(WINDMAIN, nullptr, initial_.left, initial_.top, initial_.right - initial_.left,
                     initial_.bottom - initial_.top, SWP_NOZORDER);
        DSP_SIZE();
        test::PumpMessages();
        EXPECT_TRUE(test::MainWindowBoxes().take().empty()) << "a message box was shown";
    }

    // Gives the window the client size w x h (the resize lays it out) and lays it out again, in case
    // the size did not change.
    static void SetClient(int w, int h) {
        RECT outer{0, 0, w, h};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(WINDMAIN, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(WINDMAIN, GWL_EXSTYLE)));
        SetWindowPos(WINDMAIN, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        DSP_SIZE();
        RECT client{};
        GetClientRect(WINDMAIN, &client);
        ASSERT_EQ(client.right, w);
        ASSERT_EQ(client.bottom, h);
    }

    static std::map<HWND, Box> Places() {
        std::map<HWND, Box> places;
        for (HWND c = GetWindow(WINDMAIN, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            places[c] = BoxInParent(c);
        return places;
    }

    RECT initial_{};
};

// Client sizes whose fifths are not whole, so that the rounding shows.
const std::pair<int, int> SIZES[] = {{888, 560}, {1202, 733}};

const HWND* TREES[] = {&TVIEWVAR, &TVIEWPRC, &TVIEWTHD, &TVIEWWCH};

bool Shown(HWND control) { return (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0; }

int Bottom(const Box& b) { return b.y + b.h; }
int Right(const Box& b) { return b.x + b.w; }

// What every layout must give the user: each control that is shown lies inside the window and
// covers no other shown control. The toolbar's buttons have fixed places of their own (the main
// window's test checks them), and two controls take their height from the system rather than from
// the layout: the status bar, docked at the bottom, and the bookmarks' combo box, whose selection
// field is as high as its font needs. NOTE(2026-12-25): under Wine that field is 20 pixels, two
// more than its row, and the status bar 20 pixels, two more than the notes layout leaves it; both
// cover the row below them by those pixels, so their bottom edges are not held to the rows.
bool LaidOut(HWND control) {
    char kind[32] = {};
    GetClassNameA(control, kind, sizeof kind);
    return control != DBGSTATUS && control != BMKH && std::string(kind) != "Button";
}

void ExpectInsideAndApart(int w, int h) {
    std::vector<std::pair<HWND, Box>> shown;
    for (HWND c = GetWindow(WINDMAIN, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (Shown(c)) shown.emplace_back(c, BoxInParent(c));
    ASSERT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
        const Box& b = shown[i].second;
        const int id = GetDlgCtrlID(shown[i].first);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && Right(b) <= w && Bottom(b) <= h) << "control " << id << " " << b;
        if (!LaidOut(shown[i].first)) continue;
        for (size_t k = i + 1; k < shown.size(); ++k) {
            if (!LaidOut(shown[k].first)) continue;
            const Box& o = shown[k].second;
            const bool apart = Right(b) <= o.x || Right(o) <= b.x || Bottom(b) <= o.y || Bottom(o) <= b.y;
            EXPECT_TRUE(apart) << "controls " << id << " " << b << " and " << GetDlgCtrlID(shown[k].first)
                               << " " << o;
        }
    }
}

// The places of the controls that are shown.
std::map<HWND, Box> ShownPlaces() {
    std::map<HWND, Box> places;
    for (HWND c = GetWindow(WINDMAIN, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (Shown(c)) places[c] = BoxInParent(c);
    return places;
}

// The shown source pane and tree.
HWND Pane() { return RICHEDITCUR ? RICHEDITCUR.load() : RICHEDIT_FIND(0); }
HWND ShownTree() {
    for (const HWND* tree : TREES)
        if (Shown(*tree)) return *tree;
    return TVIEWVAR;
}

TEST_F(Layout, NormalSourcesLeftTreesRightThenBookmarksWatchesBreakAndDump) {
    for (auto [w, h] : SIZES) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        SetClient(w, h);
        ExpectInsideAndApart(w, h);
        // Sources and trees side by side, each under its tab, together as wide as the window.
        const Box pane = BoxInParent(Pane()), tree = BoxInParent(ShownTree());
        const Box tab1 = BoxInParent(HTAB1), tab2 = BoxInParent(HTAB2);
        EXPECT_EQ(pane.x, 0);
        EXPECT_EQ(Right(pane), tree.x);
        EXPECT_EQ(Right(tree), w);
        EXPECT_EQ(pane.y, tree.y);
        EXPECT_EQ(pane.h, tree.h);
        EXPECT_GT(pane.w, tree.w) << "the sources have the larger part";
        EXPECT_EQ((Box{tab1.x, Bottom(tab1), tab1.w, 0}), (Box{pane.x, pane.y, pane.w, 0}));
        EXPECT_EQ((Box{tab2.x, Bottom(tab2), tab2.w, 0}), (Box{tree.x, tree.y, tree.w, 0}));
        // The current-line label right above the tabs, the width of the window.
        const Box current = BoxInParent(HCURLINE);
        EXPECT_EQ(Bottom(current), tab1.y);
        EXPECT_EQ(current.w, w);
        // Below the panes, row under row: bookmarks, two rows of watch labels side by side, the
        // break-on-value label, the dump, then the status bar at the bottom.
        const Box bookmarks = BoxInParent(BMKH);
        EXPECT_EQ(bookmarks.y, Bottom(pane));
        const Box w0 = BoxInParent(WTCHLBL[0]), w1 = BoxInParent(WTCHLBL[1]), w2 = BoxInParent(WTCHLBL[2]),
                  w3 = BoxInParent(WTCHLBL[3]);
        EXPECT_GT(w0.y, bookmarks.y);
        EXPECT_EQ(w1.y, w0.y);
        EXPECT_EQ(Right(w0), w1.x);
        EXPECT_EQ(Right(w1), w);
        EXPECT_EQ(w2.y, Bottom(w0));
        EXPECT_EQ(w3.y, w2.y);
        EXPECT_EQ(Right(w3), w);
        const Box brkv = BoxInParent(BRKVHND), dump = BoxInParent(LISTVIEW1), bar = BoxInParent(DBGSTATUS);
        EXPECT_EQ(brkv.y, Bottom(w2));
        EXPECT_EQ(dump.y, Bottom(brkv));
        EXPECT_LE(Bottom(dump), bar.y);
        EXPECT_EQ(Bottom(bar), h);
        for (const Box& row : {bookmarks, brkv, dump, bar}) EXPECT_EQ(row.w, w) << row;
    }
}

// A larger window gives its extra height to the panes and trees; the rows below keep theirs.
TEST_F(Layout, ExtraHeightGoesToThePanes) {
    SetClient(SIZES[0].first, SIZES[0].second);
    const Box pane = BoxInParent(Pane()), dump = BoxInParent(LISTVIEW1), brkv = BoxInParent(BRKVHND);
    const int more = SIZES[1].second - SIZES[0].second;
    SetClient(SIZES[0].first, SIZES[1].second);
    EXPECT_EQ(BoxInParent(Pane()).h, pane.h + more);
    EXPECT_EQ(BoxInParent(ShownTree()).h, pane.h + more);
    EXPECT_EQ(BoxInParent(LISTVIEW1), (Box{dump.x, dump.y + more, dump.w, dump.h}));
    EXPECT_EQ(BoxInParent(BRKVHND), (Box{brkv.x, brkv.y + more, brkv.w, brkv.h}));
}

// Each enlarge button gives its part the whole width and hides what it would cover; pressed again,
// every control is back in its place.
TEST_F(Layout, EachEnlargedPartTakesTheWidthAndGivesItBack) {
    struct Case {
        int32_t command;
        const HWND* part;
    };
    const Case cases[] = {
        {CMD_ENLARGESOURCE, nullptr},  // the shown pane
        {CMD_ENLARGETREES, &TVIEWVAR},
        {CMD_ENLARGEMEMORY, &LISTVIEW1},
    };
    for (auto [w, h] : SIZES) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " command " +
                         std::to_string(c.command));
            SetClient(w, h);
            const std::map<HWND, Box> before = ShownPlaces();
            SendMessageA(WINDMAIN, WM_COMMAND, c.command, 0);
            HWND part = c.part ? *c.part : Pane();
            EXPECT_TRUE(Shown(part));
            const Box enlarged = BoxInParent(part);
            EXPECT_EQ(enlarged.x, 0);
            EXPECT_EQ(enlarged.w, w);
            EXPECT_GT(enlarged.h, before.at(part).h);
            ExpectInsideAndApart(w, h);
            SendMessageA(WINDMAIN, WM_COMMAND, c.command, 0);
            EXPECT_EQ(DSPTYP, DSPTYP_NORMAL);
            EXPECT_EQ(ShownPlaces(), before);
        }
    }
}

TEST_F(Layout, EveryExistingPaneTakesTheLayoutAndNewOnesTheSamePlace) {
    HWND pane = RICHEDIT_PANE(2);
    for (int32_t type : {DSPTYP_NORMAL, DSPTYP_SOURCE}) {
        DSPTYP = type;
        SetClient(888, 560);
        EXPECT_EQ(BoxInParent(pane), BoxInParent(RICHEDIT_FIND(0)));
    }
    EXPECT_EQ(BoxInParent(RICHEDIT_PANE(3)), BoxInParent(RICHEDIT_FIND(0)));
}

// The notes box opens below the panes of the loaded sources, across the window, in the place of the
// rows it hides; closed, every control is back.
TEST_F(Layout, NotesBoxBelowThePanesOfTheLoadedSources) {
    HWND spare = RICHEDIT_PANE(1);
    for (auto [w, h] : SIZES) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        SetClient(w, h);
        const std::map<HWND, Box> before = ShownPlaces();
        const Box spare_before = BoxInParent(spare);
        SOURCENB = 0;
        SendMessageA(WINDMAIN, WM_COMMAND, CMD_NOTES, 0);
        EXPECT_EQ(DSPTYP, DSPTYP_NOTES);
        ExpectInsideAndApart(w, h);
        const Box pane = BoxInParent(RICHEDIT_FIND(0)), notes = BoxInParent(DBGEDIT1);
        EXPECT_TRUE(Shown(DBGEDIT1));
        EXPECT_EQ((Box{notes.x, notes.y, notes.w, 0}), (Box{0, Bottom(pane), w, 0}));
        EXPECT_EQ(Right(BoxInParent(ShownTree())), w);
        EXPECT_EQ(BoxInParent(spare), spare_before) << "a pane of no loaded source stays";
        SendMessageA(WINDMAIN, WM_COMMAND, CMD_NOTES, 0);
        EXPECT_EQ(DSPTYP, DSPTYP_NORMAL);
        EXPECT_FALSE(Shown(DBGEDIT1));
        EXPECT_EQ(ShownPlaces(), before);
        SOURCENB = -1;
    }
}

// A pane height below zero is used as it comes: every pixel the window loses comes off the panes,
// even past their top, so the rows below move up with it and keep their heights and their order.
TEST_F(Layout, AVerySmallWindowIsLaidOutWithoutClamping) {
    const auto [w, h] = SIZES[0];
    SetClient(w, h);
    const std::map<HWND, Box> normal = Places();
    const int top = BoxInParent(Pane()).y;
    SetClient(400, 150);
    const int lost = h - 150;
    HWND rows[] = {BMKH, WTCHLBL[0], WTCHLBL[2], BRKVHND, LISTVIEW1};
    for (HWND row : rows) {
        SCOPED_TRACE(GetDlgCtrlID(row));
        EXPECT_EQ(BoxInParent(row).y, normal.at(row).y - lost);
        EXPECT_EQ(BoxInParent(row).h, normal.at(row).h);
    }
    EXPECT_LT(BoxInParent(BMKH).y, top) << "the rows moved up above the panes' top";
    EXPECT_EQ(Right(BoxInParent(LISTVIEW1)), 400);
}

TEST_F(Layout, MinimisedNothingMovesRestoredTheLayoutComesBack) {
    SetClient(888, 560);
    std::map<HWND, Box> before = Places();
    ShowWindow(WINDMAIN, SW_MINIMIZE);
    test::PumpMessages();
    ASSERT_TRUE(IsIconic(WINDMAIN));
    DSP_SIZE();
    EXPECT_EQ(Places(), before);
    ShowWindow(WINDMAIN, SW_RESTORE);
    test::PumpMessages();
    EXPECT_EQ(Places(), before);
}

// The z-order places the main window asks for (WM_WINDOWPOSCHANGING) while `act` runs.
std::vector<HWND>* asked_places = nullptr;
::WNDPROC main_proc = nullptr;
LRESULT CALLBACK WatchPlaces(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_WINDOWPOSCHANGING && asked_places) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
        if (!(pos->flags & SWP_NOZORDER)) asked_places->push_back(pos->hwndInsertAfter);
    }
    return CallWindowProcA(main_proc, window, message, wparam, lparam);
}
std::vector<HWND> ZOrderAsked(const std::function<void()>& act) {
    std::vector<HWND> places;
    asked_places = &places;
    main_proc = reinterpret_cast<::WNDPROC>(
        SetWindowLongPtrA(WINDMAIN, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchPlaces)));
    act();
    SetWindowLongPtrA(WINDMAIN, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main_proc));
    asked_places = nullptr;
    return places;
}

TEST_F(Layout, MiniWindowAndBackToTheExactRectangle) {
    SetClient(888, 560);
    SetWindowPos(WINDMAIN, nullptr, 37, 21, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT full{};
    GetWindowRect(WINDMAIN, &full);
    std::map<HWND, Box> before = Places();
    const DWORD style = static_cast<DWORD>(GetWindowLongA(WINDMAIN, GWL_STYLE));

    // NOTE(2026-12-22): Wine 8 moves this window into the topmost band's place but does not keep
    // WS_EX_TOPMOST on it (a fresh window gets it), so the test watches the place asked for.
    std::vector<HWND> asked =
        ZOrderAsked([] { SendMessageA(WINDMAIN, WM_COMMAND, CMD_MINI, 0); });  // mini button
    EXPECT_EQ(asked, (std::vector<HWND>{HWND_TOPMOST}));
    EXPECT_EQ(DSPTYP, DSPTYP_MINI);
    RECT mini{};
    GetWindowRect(WINDMAIN, &mini);
    EXPECT_EQ((Box{mini.left, mini.top, mini.right - mini.left, mini.bottom - mini.top}),
              (Box{50, 50, 456, 45}));
    EXPECT_EQ(GetWindowLongA(WINDMAIN, GWL_STYLE) & WS_OVERLAPPEDWINDOW, 0);
    // What the user still has: the buttons from step to kill, whole inside the small window.
    RECT client{};
    GetClientRect(WINDMAIN, &client);
    for (HWND button : {BUTSTEP, BUTCONT, BUTSTEPP, BUTSTEPT, BUTSTEPB, BUTSTEPM, BUTAUTO, BUTRUN, BUTSTOP,
                        BUTMINI, BUTFASTRUN, BUTEXEMOD, BUTFREE, BUTKILL}) {
        const Box b = BoxInParent(button);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= client.right && b.y + b.h <= client.bottom)
            << "button " << GetDlgCtrlID(button) << " " << b;
    }
    ASSERT_TRUE(HBRSH);
    EXPECT_EQ(GetClassLongPtrA(WINDMAIN, GCLP_HBRBACKGROUND), reinterpret_cast<ULONG_PTR>(HBRSH.get()));
    LOGBRUSH red{};
    GetObjectA(HBRSH.get(), sizeof red, &red);
    EXPECT_EQ(red.lbColor, RGB(255, 0, 0));
    EXPECT_EQ(RECSAV.left, full.left);
    EXPECT_EQ(RECSAV.bottom, full.bottom);
    // Nothing is laid out while the mini window is on.
    SetWindowPos(WINDMAIN, nullptr, 0, 0, 600, 90, SWP_NOMOVE | SWP_NOZORDER);
    DSP_SIZE();
    EXPECT_EQ(Places(), before);

    asked = ZOrderAsked([] { SendMessageA(WINDMAIN, WM_COMMAND, CMD_MINI, 0); });
    EXPECT_EQ(asked, (std::vector<HWND>{HWND_NOTOPMOST}));
    EXPECT_EQ(DSPTYP, DSPTYP_NORMAL);
    RECT back{};
    GetWindowRect(WINDMAIN, &back);
    EXPECT_TRUE(EqualRect(&back, &full));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(WINDMAIN, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
              style & WS_OVERLAPPEDWINDOW);
    EXPECT_FALSE(GetWindowLongA(WINDMAIN, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetClassLongPtrA(WINDMAIN, GCLP_HBRBACKGROUND),
              reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH)));
    EXPECT_FALSE(HBRSH);
    EXPECT_EQ(Places(), before);
}

// While the mini window is on, dragging with the left button held moves it.
TEST_F(Layout, MiniWindowFollowsALeftButtonDrag) {
    DSP_MINI();
    ASSERT_EQ(DSPTYP, DSPTYP_MINI);
    SendMessageA(WINDMAIN, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 4));
    ASSERT_TRUE(SetCursorPos(300, 200));
    SendMessageA(WINDMAIN, WM_MOUSEMOVE, MK_LBUTTON, 0);
    SendMessageA(WINDMAIN, WM_LBUTTONUP, 0, 0);
    RECT moved{};
    GetWindowRect(WINDMAIN, &moved);
    EXPECT_EQ(moved.left, 294);
    EXPECT_EQ(moved.top, 196);
    EXPECT_EQ(moved.right - moved.left, 456);
    EXPECT_EQ(GetCapture(), nullptr);
    DSP_MINI();
    EXPECT_EQ(DSPTYP, DSPTYP_NORMAL);
}

}  // namespace
}  // namespace sextant
