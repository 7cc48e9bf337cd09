// The log console: allocated on the first screen line, sized to half the largest width and most
// of the largest height, placed at the screen's top left, freed by the close command. Whichever
// thread logs (serialised by the log sink); the control handler runs on a system thread.
#include "ui/log_console_win32.h"

#include <cmath>

#include "ui/main_window_win32.h"

namespace sextant {

namespace {

void Arrange(HANDLE out) {
    const COORD largest = GetLargestConsoleWindowSize(out);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    const SHORT columns = static_cast<SHORT>(std::lround(largest.X * 0.5));
    const SHORT rows = static_cast<SHORT>(std::lround(largest.Y * 0.8));
    SetConsoleScreenBufferSize(out, COORD{columns, info.dwSize.Y});
    SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), rows};
    SetConsoleWindowInfo(out, TRUE, &window);
    if (HWND shown = GetConsoleWindow())
        SetWindowPos(shown, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool Win32LogConsole::open(const std::string& header) {
    // A process has one console: one it was started with is let go for Sextant's own.
    if (!AllocConsole() && !(FreeConsole() && AllocConsole())) return false;
    output_ = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, 0, nullptr);
    if (output_ == INVALID_HANDLE_VALUE) {
        output_ = nullptr;
        FreeConsole();
        return false;
    }
    SetConsoleTitleA("Sextant trace/log");
    Arrange(output_);
    SetConsoleCtrlHandler(CTRLHANDLER, TRUE);
    write(header);
    return true;
}

void Win32LogConsole::write(const std::string& text) {
    if (!output_) return;
    DWORD written = 0;
    WriteConsoleA(output_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Win32LogConsole::close() {
    if (!output_) return;
    SetConsoleCtrlHandler(CTRLHANDLER, FALSE);
    CloseHandle(output_);
    output_ = nullptr;
    FreeConsole();
}

Win32LogConsole& LOG_CONSOLE() {
    static Win32LogConsole console;
    return console;
}

BOOL WINAPI CTRLHANDLER(DWORD) {
    if (HWND main = WINDMAIN) PostMessageA(main, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace sextant
