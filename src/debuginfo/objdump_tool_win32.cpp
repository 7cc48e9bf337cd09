// Running objdump.exe with its output read through an anonymous pipe. The pipe is only read
// when it holds data, so a child that hangs or writes without end cannot hold the caller: after
// the time limit it is ended and what it left in the pipe read. Debug thread (DWARF) or window
// thread (disassembly).
#include "debuginfo/objdump_tool_win32.h"

#include <windows.h>

#include <string>
#include <vector>

namespace sextant {

namespace {

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return h_; }
    HANDLE* out() {
        reset();
        return &h_;
    }
    void reset() {
        if (h_ && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_ = nullptr;
};

std::wstring wide(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(const std::wstring& w) {
    if (w.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string own_folder() {
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring w(path.data(), n);
    const size_t cut = w.find_last_of(L"\\/");
    return narrow(cut == std::wstring::npos ? std::wstring() : w.substr(0, cut));
}

// Reads what the pipe holds now; false once the pipe is closed and empty.
bool drain(HANDLE pipe, ListingSplitter& lines, std::vector<char>& buffer, bool& got) {
    got = false;
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    while (available > 0) {
        DWORD read = 0;
        const DWORD want = available < buffer.size() ? available : static_cast<DWORD>(buffer.size());
        if (!ReadFile(pipe, buffer.data(), want, &read, nullptr) || read == 0) return false;
        lines.feed(buffer.data(), read);
        available -= read;
        got = true;
    }
    return true;
}

}  // namespace

ObjdumpWin32::ObjdumpWin32(std::string tool, uint32_t seconds) : tool_(std::move(tool)), seconds_(seconds) {}

std::string ObjdumpWin32::folder() const {
    if (tool_.empty()) return own_folder();
    const size_t cut = tool_.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : tool_.substr(0, cut);
}

bool ObjdumpWin32::available() const {
    const std::string tool = tool_.empty() ? own_folder() + "\\objdump.exe" : tool_;
    const DWORD a = GetFileAttributesW(wide(tool).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

ObjdumpRun ObjdumpWin32::run(const std::string& options, const std::string& image, const ListingLine& line) {
    ObjdumpRun result;
    if (!available()) {
        result.status = ObjdumpStatus::NO_TOOL;
        return result;
    }
    const std::string tool = tool_.empty() ? own_folder() + "\\objdump.exe" : tool_;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle read_end, write_end;
    if (!CreatePipe(read_end.out(), write_end.out(), &inherit, 0)) {
        result.status = ObjdumpStatus::NO_PIPE;
        result.error = GetLastError();
        return result;
    }
    SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = write_end.get();
    si.hStdError = write_end.get();
    std::wstring cmdl = L"\"" + wide(tool) + L"\" " + wide(options) + L" \"" + wide(image) + L"\"";
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(nullptr, cmdl.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi);
    const DWORD start_error = GetLastError();
    // Only the child holds the writing end now: the pipe ends when the child does.
    write_end.reset();
    if (!started) {
        result.status = ObjdumpStatus::NOT_STARTED;
        result.error = start_error;
        return result;
    }
    Handle process(pi.hProcess), thread(pi.hThread);
    ListingSplitter lines(line);
    std::vector<char> buffer(64 << 10);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds_) * 1000;
    bool got = false;
    while (drain(read_end.get(), lines, buffer, got)) {
        if (got) continue;
        if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
            // Ended: what it wrote last is still in the pipe.
            while (drain(read_end.get(), lines, buffer, got) && got) {
            }
            break;
        }
        if (GetTickCount64() >= deadline) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), 5000);
            result.status = ObjdumpStatus::TIMED_OUT;
            result.seconds = seconds_;
            while (drain(read_end.get(), lines, buffer, got) && got) {
            }
            break;
        }
        // Nothing to read: wait a little for the child, which ends the pipe when it exits.
        WaitForSingleObject(process.get(), 1);
    }
    lines.finish();
    WaitForSingleObject(process.get(), 5000);
    DWORD code = 0;
    if (GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) result.exit_code = code;
    return result;
}

ObjdumpWin32& OBJDUMP_WIN32() {
    static ObjdumpWin32 runner;
    return runner;
}

}  // namespace sextant
