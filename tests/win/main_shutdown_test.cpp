// Closing the real sextant.exe: the closing question in a real message box, "No" keeps the window,
// "Yes" destroys it and the program ends with the quit code 0 after its shut-down sequence.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "engine/handles_win32.h"
#include "win/fixture_paths.h"

namespace sextant {
namespace {

constexpr DWORD WAIT_MS = 20000;

struct Found {
    DWORD pid = 0;
    const char* cls = nullptr;
    const char* title = nullptr;  // null: any
    HWND window = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM param) {
    auto* f = reinterpret_cast<Found*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != f->pid || !IsWindowVisible(window)) return TRUE;
    char cls[64] = {}, title[256] = {};
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, title, sizeof title);
    if (lstrcmpiA(cls, f->cls) != 0 || (f->title && std::string(title) != f->title)) return TRUE;
    f->window = window;
    return FALSE;
}

HWND FindOf(DWORD pid, const char* cls, const char* title = nullptr) {
    Found f{pid, cls, title, nullptr};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

// Waits for a window of the process; a single-instance question met meanwhile (another Sextant of
// the test run) is answered yes.
HWND WaitFor(DWORD pid, const char* cls, const char* title) {
    const DWORD begin = GetTickCount();
    while (GetTickCount() - begin < WAIT_MS) {
        if (HWND w = FindOf(pid, cls, title)) return w;
        if (HWND q = FindOf(pid, "#32770", "Starting Sextant")) PostMessageA(q, WM_COMMAND, IDYES, 0);
        Sleep(50);
    }
    return nullptr;
}

// The text of a message box: its static control.
std::string BoxText(HWND box) {
    char text[512] = {};
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (lstrcmpiA(cls, "static") == 0 && GetWindowTextA(c, text, sizeof text) > 0) return text;
    }
    return {};
}

TEST(Shutdown, ClosingAsksNoKeepsTheWindowYesEndsTheProgram) {
    std::string exe = test::FIXTURE_PATH("sextant.exe");
    std::string line = "\"" + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               test::FIXTURE_DIR().c_str(), &startup, &started));
    OwnedHandle process(started.hProcess);
    OwnedHandle thread(started.hThread);
    // A failed check leaves no Sextant behind.
    struct Ender {
        HANDLE process;
        ~Ender() {
            if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) TerminateProcess(process, 1);
        }
    } ender{process.get()};
    const DWORD pid = started.dwProcessId;

    HWND main = WaitFor(pid, "DEBUGGER", nullptr);
    ASSERT_NE(main, nullptr);

    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = WaitFor(pid, "#32770", "END OF  SEXTANT");
    ASSERT_NE(box, nullptr);
    const std::string text = BoxText(box);
    EXPECT_NE(text.find("Quit debugger ?"), std::string::npos) << text;
    EXPECT_EQ(text.find("CAUTION PROGRAM STILL RUNNING."), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    const DWORD begin = GetTickCount();
    while (IsWindow(box) && GetTickCount() - begin < WAIT_MS) Sleep(50);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(WaitForSingleObject(process.get(), 300), static_cast<DWORD>(WAIT_TIMEOUT));

    PostMessageA(main, WM_CLOSE, 0, 0);
    box = WaitFor(pid, "#32770", "END OF  SEXTANT");
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), WAIT_MS), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace sextant
