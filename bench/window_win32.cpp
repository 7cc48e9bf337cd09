// Benchmarks of the main window: the start-up of the real sextant.exe up to a window whose message
// loop is idle, and one layout of the window built in this process. Prints "bench: NAME VALUE UNIT".
// Window thread (the benchmark's main thread).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_registry.h"

#include "engine/debuggee_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// sextant.exe beside this executable.
std::string SextantPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path);
    dir.resize(dir.find_last_of("\\/") + 1);
    return dir + "sextant.exe";
}

// The "DEBUGGER" window of `process`: the class alone could be this process's own main window.
HWND WindowOf(DWORD process) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "DEBUGGER", nullptr); w;
         w = FindWindowExA(nullptr, w, "DEBUGGER", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process) return w;
    }
    return nullptr;
}

// Milliseconds from CreateProcess to an idle message loop with the main window in place, or a
// negative value when it did not get there in 10 s. The process is terminated, never asked to close:
// a question box would wait for an answer.
double StartOnce(const std::string& exe) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string command = "\"" + exe + "\"";
    const auto begin = Clock::now();
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    OwnedHandle process(pi.hProcess);
    OwnedHandle thread(pi.hThread);
    double ms = -1;
    if (WaitForInputIdle(pi.hProcess, 10000) == 0) {
        // The loop may turn idle before the window is found under its class; wait for both.
        while (!WindowOf(pi.dwProcessId) && MsSince(begin) < 10000) Sleep(1);
        if (WindowOf(pi.dwProcessId)) ms = MsSince(begin);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    return ms;
}

void StartupBench() {
    const std::string exe = SextantPath();
    std::vector<double> runs;
    for (int k = 0; k < 3; ++k) {
        const double ms = StartOnce(exe);
        if (ms < 0) {
            std::printf("bench: startup failed (no idle \"DEBUGGER\" window from %s)\n", exe.c_str());
            return;
        }
        runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("bench: startup_ms %.0f ms\n", runs[1]);
}

// While timing, a resize must not lay the window out itself: the timed DSP_SIZE does it, so each
// call really moves every control.
WNDPROC main_proc = nullptr;

LRESULT CALLBACK HoldSize(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SIZE) return 0;
    return CallWindowProcA(main_proc, window, message, wparam, lparam);
}

void SetClient(int w, int h) {
    RECT outer{0, 0, w, h};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(WINDMAIN, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(WINDMAIN, GWL_EXSTYLE)));
    SetWindowPos(WINDMAIN, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void DspSizeBench() {
    // The main window of the program, unless an earlier benchmark of the run made it.
    if (!WINDMAIN) {
        if (!WINMAIN_INIT(GetModuleHandleA(nullptr))) return;
        UI_WIN();
    }
    Pump();
    RECT initial{};
    GetWindowRect(WINDMAIN, &initial);
    main_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(WINDMAIN, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HoldSize)));
    constexpr int CALLS = 50;
    double total = 0;
    for (int k = 0; k < CALLS; ++k) {
        if (k % 2 == 0) {
            SetClient(1000, 700);
        } else {
            SetClient(800, 560);
        }
        const auto begin = Clock::now();
        DSP_SIZE();
        total += MsSince(begin);
        UpdateWindow(WINDMAIN);
        Pump();
    }
    SetWindowLongPtrA(WINDMAIN, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main_proc));
    SetWindowPos(WINDMAIN, nullptr, initial.left, initial.top, initial.right - initial.left,
                 initial.bottom - initial.top, SWP_NOZORDER);
    Pump();
    std::printf("bench: dsp_size_ms %.2f ms\n", total / CALLS);
}

SEXTANT_BENCH("startup", StartupBench);
SEXTANT_BENCH("dsp_size", DspSizeBench);

}  // namespace
}  // namespace sextant
