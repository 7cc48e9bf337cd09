// The compilation of a .bas source with fbc before it is debugged. Window thread: the command
// waits for the compiler, as the user asked for this compilation.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/engine_state.h"
#include "engine/start_cmdline.h"
#include "engine/start_debuggee_win32.h"
#include "ui/messages.h"
#include "ui/view.h"

namespace sextant {

namespace {

constexpr size_t COMPILE_LOG_SHOWN_MAX = 1 << 20;  // a runaway log is shown up to 1 MB

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

OwnedHandle OpenInheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return OwnedHandle(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = log.get();
    startup.hStdError = log.get();
    PROCESS_INFORMATION pinfo{};
    WinResult created = WIN_CHECK(CreateProcessA(FBCEXE.c_str(), writable.data(), nullptr, nullptr, TRUE,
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
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (!in) return text;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.size() > COMPILE_LOG_SHOWN_MAX) text.resize(COMPILE_LOG_SHOWN_MAX);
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
    if (GetFileAttributesA(exe.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileA(exe.c_str());
    std::string log = COMPILE_LOG_PATH();
    RunCompiler(source, log);
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        VIEW().show_compile_log("Exe not created : Compilation log", ReadLog(log));
        return {};
    }
    return exe;
}

}  // namespace sextant
