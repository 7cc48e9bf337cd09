// The real sextant.exe run as its own process from a private copy in a folder of the test's own, so
// that the settings file it reads and writes beside itself belongs to that test alone; its windows
// found and its message boxes answered from outside. Test thread.
#pragma once

#include <windows.h>

#include <string>

#include "engine/handles_win32.h"
#include "win/fixture_paths.h"

namespace sextant::test {

constexpr DWORD SEXTANT_WAIT_MS = 20000;

struct FoundWindow {
    DWORD pid = 0;
    const char* cls = nullptr;
    const char* title = nullptr;  // null: any
    HWND window = nullptr;
};

inline BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* f = reinterpret_cast<FoundWindow*>(param);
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

inline HWND WindowOf(DWORD pid, const char* cls, const char* title = nullptr) {
    FoundWindow f{pid, cls, title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

// Waits for a window of the process; a single-instance question met meanwhile (another Sextant of
// the test run) is answered yes.
inline HWND WaitForWindow(DWORD pid, const char* cls, const char* title) {
    const DWORD begin = GetTickCount();
    while (GetTickCount() - begin < SEXTANT_WAIT_MS) {
        if (HWND w = WindowOf(pid, cls, title)) return w;
        if (HWND q = WindowOf(pid, "#32770", "Starting Sextant")) PostMessageA(q, WM_COMMAND, IDYES, 0);
        Sleep(50);
    }
    return nullptr;
}

// The text of a message box: its static control.
inline std::string MessageBoxText(HWND box) {
    char text[512] = {};
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (lstrcmpiA(cls, "static") == 0 && GetWindowTextA(c, text, sizeof text) > 0) return text;
    }
    return {};
}

// A folder of the test's own holding a copy of sextant.exe; removed with what Sextant left in it.
class SextantCopy {
public:
    explicit SextantCopy(const std::string& name) : folder_(TEMP_PATH(name)) {
        CreateDirectoryA(folder_.c_str(), nullptr);
        CopyFileA(FIXTURE_PATH("sextant.exe").c_str(), exe().c_str(), FALSE);
    }
    ~SextantCopy() {
        for (const char* f : {"\\sextant.exe", "\\sextant.ini", "\\sextantsav.ini", "\\sextant.ini.new"})
            DeleteFileA((folder_ + f).c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    SextantCopy(const SextantCopy&) = delete;
    SextantCopy& operator=(const SextantCopy&) = delete;
    std::string exe() const { return folder_ + "\\sextant.exe"; }
    std::string file(const std::string& name) const { return folder_ + "\\" + name; }

private:
    std::string folder_;
};

// One run of the copy; a run still going when the object ends is terminated.
class SextantRun {
public:
    SextantRun(const SextantCopy& copy, const std::string& arguments) {
        std::string line = "\"" + copy.exe() + "\"" + (arguments.empty() ? "" : " " + arguments);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessA(copy.exe().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            FIXTURE_DIR().c_str(), &startup, &started))
            return;
        process_.reset(started.hProcess);
        OwnedHandle thread(started.hThread);
        pid_ = started.dwProcessId;
    }
    ~SextantRun() {
        if (process_ && WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0)
            TerminateProcess(process_.get(), 1);
    }
    SextantRun(const SextantRun&) = delete;
    SextantRun& operator=(const SextantRun&) = delete;

    DWORD pid() const { return pid_; }
    HANDLE process() const { return process_.get(); }
    HWND main_window() const { return WaitForWindow(pid_, "DEBUGGER", nullptr); }
    // Closes the main window answering the closing question yes; true when the program then ended.
    bool close() const {
        HWND main = main_window();
        if (!main) return false;
        PostMessageA(main, WM_CLOSE, 0, 0);
        HWND box = WaitForWindow(pid_, "#32770", "END OF  SEXTANT");
        if (!box) return false;
        PostMessageA(box, WM_COMMAND, IDYES, 0);
        return WaitForSingleObject(process_.get(), SEXTANT_WAIT_MS) == WAIT_OBJECT_0;
    }

private:
    OwnedHandle process_;
    DWORD pid_ = 0;
};

}  // namespace sextant::test
