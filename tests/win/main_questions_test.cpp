// A question of the debug thread holds the main window: on threads.exe, stepping until "New
// Thread ... Keep new one ?" is asked, the user presses the kill and run keys under the open box;
// neither command runs, and once the question is answered the thread table, the thread tree and
// the status bar agree, before and after a kill. Real boxes, real windows and the real engine under Wine.
// The test's thread is the window thread; a second thread plays the user.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <set>
#include <thread>

#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/threads.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/message_box_win32.h"
#include "win/fixture_paths.h"
#include "win/ui_test_support.h"
#include "win/window_session.h"

namespace sextant {
namespace {

using test::PumpUntil;
using test::StatusPart;
using test::WINDOW_WAIT_MS;

// The items at the root of the thread tree: one per thread shown.
std::set<HTREEITEM> ThreadTreeRoots() {
    std::set<HTREEITEM> roots;
    for (HTREEITEM item = TreeView_GetRoot(TVIEWTHD); item; item = TreeView_GetNextSibling(TVIEWTHD, item))
        roots.insert(item);
    return roots;
}

// The items of the debuggee's threads, as the thread table holds them.
std::set<HTREEITEM> ThreadItems() {
    std::set<HTREEITEM> items;
    for (int32_t k = 0; k <= THREADNB; ++k)
        if (THREAD[k].TV) items.insert(reinterpret_cast<HTREEITEM>(THREAD[k].TV));
    return items;
}

// A message box of this process with that caption, once it is shown.
HWND FindBox(const char* caption, DWORD ms) {
    const DWORD begin = GetTickCount();
    for (;;) {
        HWND box = FindWindowA("#32770", caption);
        DWORD pid = 0;
        if (box) GetWindowThreadProcessId(box, &pid);
        if (box && pid == GetCurrentProcessId() && IsWindowVisible(box)) return box;
        if (GetTickCount() - begin >= ms) return nullptr;
        Sleep(10);
    }
}

// What the user thread saw while the question was open.
struct UnderTheQuestion {
    bool asked = false;
    HWND owner = nullptr;
    bool main_enabled = true;
    bool kill_asked = false;
    int8_t runtype = -1;
    int32_t prun = 0;
};

class ModalQuestions : public test::WindowSession {
protected:
    void TearDown() override {
        UI_SET_MESSAGE_SINK(&boxes());
        if (user.joinable()) user.join();
        test::WindowSession::TearDown();
    }

    // The user: waits for the question, presses K and R where the keyboard focus of the window
    // thread is, looks, then answers Yes. A kill question, should one come, is declined.
    void PlayUser(DWORD window_thread) {
        HWND box = FindBox("New Thread", WINDOW_WAIT_MS);
        if (!box) return;
        seen.asked = true;
        seen.owner = GetWindow(box, GW_OWNER);
        seen.main_enabled = IsWindowEnabled(WINDMAIN) != FALSE;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(window_thread, &info);
        HWND focus = info.hwndFocus ? info.hwndFocus : info.hwndActive;
        for (WPARAM key : {WPARAM('K'), WPARAM('R')}) {
            PostMessageA(focus, WM_KEYDOWN, key, 1);
            PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
        }
        HWND kill = FindBox("Kill current running Program ?", 1000);
        seen.kill_asked = kill != nullptr;
        if (kill) PostMessageA(kill, WM_COMMAND, IDNO, 0);
        seen.runtype = RUNTYPE;
        seen.prun = PRUN;
        PostMessageA(box, WM_COMMAND, IDYES, 0);
        answered = true;
    }

    MessageBoxSink real_boxes;
    UnderTheQuestion seen;
    std::atomic<bool> answered{false};
    std::thread user;
};

TEST_F(ModalQuestions, TheNewThreadQuestionHoldsTheWindowUntilItIsAnswered) {
    TREAT_FILE_FROM(test::FIXTURE_PATH("threads.exe"), "");
    ASSERT_TRUE(PumpUntil([&] { return view.stops >= 1; }));
    UI_SET_MESSAGE_SINK(&real_boxes);
    user = std::thread([this, tid = GetCurrentThreadId()] { PlayUser(tid); });
    // Step until a worker's first line brings the question; the box is open inside the pumping.
    for (int n = 0; n < 10 && !answered; ++n) {
        const size_t before = view.stops;
        SendMessageA(BUTSTEP, BM_CLICK, 0, 0);
        PumpUntil([&] { return view.stops > before || answered || PRUN == 0; });
    }
    user.join();
    ASSERT_TRUE(seen.asked) << "no question about a new thread";
    EXPECT_EQ(seen.owner, WINDMAIN);
    EXPECT_FALSE(seen.main_enabled) << "the main window took input under the question";
    EXPECT_FALSE(seen.kill_asked) << "the kill key reached the main window";
    EXPECT_EQ(seen.runtype, RTSTEP) << "the run key started a run";
    EXPECT_EQ(seen.prun, -1);

    // Answered: the window takes commands again, and the tables and the tree agree.
    ASSERT_TRUE(
        PumpUntil([] { return IsWindowEnabled(WINDMAIN) != FALSE && FindBox("New Thread", 0) == nullptr; }));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(PRUN.load(), -1);
    EXPECT_EQ(RUNTYPE.load(), RTSTEP);
    EXPECT_GE(THREADNB, 1);
    EXPECT_EQ(ThreadTreeRoots(), ThreadItems());
    EXPECT_EQ(StatusPart(0).rfind("Waiting", 0), 0u) << StatusPart(0);

    // Now the kill key kills, once asked; the status says so and the tree still shows the
    // threads the table keeps until the next start.
    UI_SET_MESSAGE_SINK(&boxes());
    SendMessageA(WINDMAIN, WM_KEYDOWN, 'K', 0);
    ASSERT_TRUE(PumpUntil([] { return PRUN == 0 && StatusPart(0) == "Terminated"; }));
    size_t asked = 0;
    for (const test::RecordedBox& b : boxes().take()) asked += b.caption == "Kill current running Program ?";
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(ThreadTreeRoots(), ThreadItems());
}

}  // namespace
}  // namespace sextant
