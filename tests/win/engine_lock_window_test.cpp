// The engine's lock between the debug thread and a real window thread under Wine: a holder's
// synchronous call into a window is served while the window thread itself waits for the lock,
// the window procedure acting for the holder; the window thread gets the lock afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "engine/engine_lock.h"
#include "engine/engine_lock_win32.h"

namespace sextant {
namespace {

constexpr UINT MSG_CALL = WM_APP + 77;
std::atomic<int> calls{0};
std::atomic<bool> debug_holds{false};

LRESULT CALLBACK CallProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != MSG_CALL) return DefWindowProcA(window, message, wparam, lparam);
    // As a view call does: the window's work takes the lock, which its caller holds.
    EngineHold hold;
    ++calls;
    return debug_holds ? 1 : 0;
}

TEST(EngineLockWindow, TheWindowThreadServesTheHoldersCallWhileItWaitsForTheLock) {
    ENGINE_LOCK_WINDOW_THREAD();
    WNDCLASSA wc{};
    wc.lpfnWndProc = CallProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SextantLockCall";
    RegisterClassA(&wc);
    HWND window =
        CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    std::atomic<bool> holding{false};
    std::atomic<bool> sent{false};
    DWORD_PTR answer = 0;
    std::thread debug([&] {
        EngineHold hold;
        debug_holds = true;
        holding = true;
        // Bounded, so that a window thread that does not serve fails the test instead of hanging it.
        sent = SendMessageTimeoutA(window, MSG_CALL, 0, 0, SMTO_BLOCK, 10000, &answer) != 0;
        debug_holds = false;
    });
    while (!holding) Sleep(1);
    {
        EngineHold hold;  // waits for the debug thread, answering its call meanwhile
        EXPECT_TRUE(sent);
        EXPECT_FALSE(debug_holds);
    }
    debug.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, 1u);  // served while the debug thread held the lock
    DestroyWindow(window);
}

}  // namespace
}  // namespace sextant
