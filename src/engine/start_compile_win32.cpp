// The compilation of a .bas source with fbc before it is debugged. Window thread: the command
// waits for the compiler, as the user asked for this compilation.
#include <windows.h>

#include <vector>

#include "core/messages.h"
#include "core/view.h"
#include "engine/engine_state.h"
#include "engine/start_cmdline.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"

namespace sextant {

namespace {

constexpr size_t COMPILE_LOG_SHOWN_MAX = 1 << 20;  // a runaway log is shown up to 1 MB

bool SameName(const std::string& a, const std::string& b) {
    const std::wstring x = TEXT_WIDE(a), y = TEXT_WIDE(b);
    return x.size() == y.size() &&
           CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, x.data(), static_cast<int>(x.size()), y.data(),
                          static_cast<int>(y.size())) == CSTR_EQUAL;
}

OwnedHandle OpenInheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return OwnedHandle(CreateFileW(PATH_WIDE(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void AppendToLog(HANDLE log, const std::string& text) {
    DWORD written = 0;
    WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Runs fbc itself (no command interpreter: no character of a file name can change what runs),
// its standard output and error going to the log, and waits for it.
void RunCompiler(const std::string& source, const std::string& log_path) {
    OwnedHandle log = OpenInheritable(log_path, GENERIC_WRITE, CREATE_ALWAYS);
    OwnedHandle input = OpenInheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    std::string line = "\"" + FBCEXE + "\" -v  -w 1 -g " + CMDLFBC + " \"" + source + "\"";
    std::wstring writable = TEXT_WIDE(line);
    writable.push_back(L'\0');
    const std::wstring compiler = TEXT_WIDE(FBCEXE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = log.get();
    startup.hStdError = log.get();
    PROCESS_INFORMATION pinfo{};
    WinResult created = WIN_CHECK(CreateProcessW(compiler.c_str(), writable.data(), nullptr, nullptr, TRUE,
                                                 CREATE_NO_WINDOW, nullptr, nullptr, &startup, &pinfo));
    if (!created) {
        if (log)
            AppendToLog(log.get(),
                        FBCEXE + "\r\nnot started, error : " + std::to_string(created.error) + "\r\n");
        return;
    }
    OwnedHandle process(pinfo.hProcess);
    OwnedHandle thread(pinfo.hThread);
    WaitForSingleObject(process.get(), INFINITE);
}

std::string ReadLog(const std::string& path) {
    OwnedHandle in(CreateFileW(PATH_WIDE(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    if (!in) return text;
    text.resize(COMPILE_LOG_SHOWN_MAX);
    DWORD got = 0;
    if (!ReadFile(in.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr)) got = 0;
    text.resize(got);
    return text;
}

}  // namespace

std::string PREP_DEBUG(const std::string& source) {
    if (FBCEXE.empty()) {
        UI_MESSAGE("Compilation error", "[FBC]=<path><fbc.exe> not in sextant.ini");
        return {};
    }
    std::string exe = START_EXE_OF_SOURCE(source);
    // A file that ends in ".EXE" is its own "executable": deleting it first would destroy the
    // file the user chose, so it is taken as it is.
    if (SameName(exe, source)) return source;
    // A stale executable would hide a failed compilation.
    const std::wstring wide_exe = PATH_WIDE(exe);
    if (GetFileAttributesW(wide_exe.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileW(wide_exe.c_str());
    std::string log = COMPILE_LOG_PATH();
    RunCompiler(source, log);
    if (GetFileAttributesW(wide_exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        VIEW().show_compile_log("Exe not created : Compilation log", ReadLog(log));
        return {};
    }
    return exe;
}

}  // namespace sextant
