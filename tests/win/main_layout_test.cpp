// Layout of the main window: where DSP_SIZE puts the controls of each DSPTYP at two window sizes,
// a very small window, minimising, and the mini window and back to the exact rectangle. Runs the
// real main window under Wine on a virtual display.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <functional>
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

int Round(double v) { return static_cast<int>(std::lround(v)); }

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

TEST_F(Layout, NormalSourcesLeftTreesRightThenBookmarksWatchesBreakAndDump) {
    for (auto [w, h] : SIZES) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        SetClient(w, h);
        const int left = Round(3.0 * w / 5), right = Round(2.0 * w / 5), half = Round(w / 2.0);
        const int p = h - 196, y = 66 + p;
        EXPECT_EQ(BoxInParent(HCURLINE), (Box{0, 28, w, 18}));
        EXPECT_EQ(BoxInParent(HTAB1), (Box{0, 46, left, 20}));
        EXPECT_EQ(BoxInParent(HTAB2), (Box{left, 46, right, 20}));
        EXPECT_EQ(BoxInParent(RICHEDIT_FIND(0)), (Box{0, 66, left, p}));
        for (const HWND* tree : TREES) EXPECT_EQ(BoxInParent(*tree), (Box{left, 66, right, p}));
        Box bookmarks = BoxInParent(BMKH);  // a combo box keeps the height of its selection field
        EXPECT_EQ((Box{bookmarks.x, bookmarks.y, bookmarks.w, 18}), (Box{0, y, w, 18}));
        EXPECT_EQ(BoxInParent(WTCHLBL[0]), (Box{0, y + 18, half, 18}));
        EXPECT_EQ(BoxInParent(WTCHLBL[1]), (Box{half, y + 18, half, 18}));
        EXPECT_EQ(BoxInParent(WTCHLBL[2]), (Box{0, y + 36, half, 18}));
        EXPECT_EQ(BoxInParent(WTCHLBL[3]), (Box{half, y + 36, half, 18}));
        EXPECT_EQ(BoxInParent(BRKVHND), (Box{0, y + 54, w, 18}));
        EXPECT_EQ(BoxInParent(LISTVIEW1), (Box{0, y + 72, w, 37}));
        // The bottom 21 pixels are the status bar's, docked again at the new size.
        EXPECT_EQ(y + 72 + 37, h - 21);
        Box bar = BoxInParent(DBGSTATUS);
        EXPECT_EQ(bar.y + bar.h, h);
        EXPECT_EQ(bar.w, w);
    }
}

TEST_F(Layout, EachEnlargedLayoutMovesOnlyItsOwnControls) {
    for (auto [w, h] : SIZES) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        for (int32_t type : {DSPTYP_SOURCE, DSPTYP_TREES, DSPTYP_MEMORY}) {
            SCOPED_TRACE("DSPTYP " + std::to_string(type));
            DSPTYP = DSPTYP_NORMAL;
            SetClient(w, h);
            std::map<HWND, Box> before = Places();
            DSPTYP = type;
            DSP_SIZE();
            std::map<HWND, Box> expected = before;
            expected[HCURLINE] = {0, 28, w, 18};
            if (type == DSPTYP_SOURCE) {
                expected[HTAB1] = {0, 46, w, 20};
                for (int i = 0; i < RICHEDIT_COUNT; ++i)
                    if (HWND pane = RICHEDIT_FIND(i)) expected[pane] = {0, 66, w, h - 84};
            } else if (type == DSPTYP_TREES) {
                expected[HTAB2] = {0, 46, w, 20};
                for (const HWND* tree : TREES) expected[*tree] = {0, 66, w, h - 84};
            } else {
                expected[LISTVIEW1] = {0, 46, w, h - 66};
            }
            for (auto& [control, place] : Places()) {
                if (control == DBGSTATUS) continue;
                EXPECT_EQ(place, expected[control]) << "control id " << GetDlgCtrlID(control);
            }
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

// The notes layout keeps the top half and puts the notes box below the panes; only the panes of the
// loaded sources (0 .. SOURCENB) move.
TEST_F(Layout, NotesBoxBelowThePanesOfTheLoadedSources) {
    HWND spare = RICHEDIT_PANE(1);
    for (auto [w, h] : SIZES) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        DSPTYP = DSPTYP_NORMAL;
        SetClient(w, h);
        Box spare_before = BoxInParent(spare);
        Box bookmarks_before = BoxInParent(BMKH);
        SOURCENB = 0;
        DSPTYP = DSPTYP_NOTES;
        SetClient(w + 10, h + 10);
        const int W = w + 10, H = h + 10;
        const int left = Round(3.0 * W / 5), right = Round(2.0 * W / 5), p = H - 196;
        EXPECT_EQ(BoxInParent(HTAB1), (Box{0, 46, left, 20}));
        EXPECT_EQ(BoxInParent(HTAB2), (Box{left, 46, right, 20}));
        EXPECT_EQ(BoxInParent(RICHEDIT_FIND(0)), (Box{0, 66, left, p}));
        for (const HWND* tree : TREES) EXPECT_EQ(BoxInParent(*tree), (Box{left, 66, right, p}));
        EXPECT_EQ(BoxInParent(DBGEDIT1), (Box{0, 66 + p, W, 112}));
        EXPECT_EQ(BoxInParent(spare), spare_before);
        EXPECT_EQ(BoxInParent(BMKH), bookmarks_before);
        SOURCENB = -1;
    }
}

// A pane height below zero is used as it comes: the rows below the panes move up with it.
TEST_F(Layout, AVerySmallWindowIsLaidOutWithoutClamping) {
    SetClient(400, 150);
    const int y = 66 + (150 - 196);
    EXPECT_EQ(BoxInParent(BMKH).y, y);
    EXPECT_EQ(BoxInParent(WTCHLBL[0]), (Box{0, y + 18, 200, 18}));
    EXPECT_EQ(BoxInParent(BRKVHND), (Box{0, y + 54, 400, 18}));
    EXPECT_EQ(BoxInParent(LISTVIEW1), (Box{0, y + 72, 400, 37}));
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
