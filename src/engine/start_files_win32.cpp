// Files of a start: Sextant's own folder and arguments, the existence test of the file chosen, file
// time stamps and the record of the executable chosen. Window thread (debug thread for an attach).
#include <windows.h>

#include <memory>

#include "engine/start_cmdline.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "engine/wide_text_win32.h"

namespace sextant {

std::string SEXTANT_FOLDER() {
    const std::string own = MODULE_PATH();
    size_t slash = own.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : own.substr(0, slash);
}

std::string SEXTANT_ARGUMENTS() { return START_ARGUMENTS(PROCESS_COMMAND_LINE()); }

namespace {

std::string CurrentFolder() {
    DWORD need = GetCurrentDirectoryW(0, nullptr);
    if (need == 0) return {};
    std::wstring path(need, L'\0');
    DWORD n = GetCurrentDirectoryW(need, path.data());
    if (n == 0 || n >= need) return {};
    path.resize(n);
    return TEXT_UTF8(path);
}

// NOTE(2026-12-25): Wine takes a path that starts with "/" on the current drive, so a Unix path
// typed in a terminal ("/home/me/prog.exe") names the file only while that drive is the root's.
// Wine's kernel32 gives the DOS name of a Unix file; Windows has no such function.
std::string DosNameOfUnixPath(const std::string& path) {
    using ToDos = WCHAR*(CDECL*)(const char*);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto to_dos = kernel ? reinterpret_cast<ToDos>(
                               reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_dos_file_name")))
                         : nullptr;
    if (!to_dos) return {};
    auto release = [](WCHAR* p) { HeapFree(GetProcessHeap(), 0, p); };
    std::unique_ptr<WCHAR, decltype(release)> wide(to_dos(path.c_str()), release);
    if (!wide) return {};
    return TEXT_UTF8(wide.get());
}

}  // namespace

std::string START_FILE_RESOLVE(const std::string& name) {
    std::string file = START_RESOLVE(name, CurrentFolder(), SEXTANT_FOLDER(), START_FILE_EXISTS);
    if (!file.empty() && file[0] == '/' && !START_FILE_EXISTS(file)) {
        std::string dos = DosNameOfUnixPath(file);
        if (!dos.empty() && START_FILE_EXISTS(dos)) file = dos;
    }
    // The full path: the debuggee's working folder and the recent list are taken from it.
    return START_FILE_EXISTS(file) ? PATH_FULL(file) : file;
}

std::string COMPILE_LOG_PATH() { return SEXTANT_FOLDER() + "\\sextant_compil.log"; }

bool START_FILE_EXISTS(const std::string& path) {
    if (path.empty()) return false;
    DWORD attributes = GetFileAttributesW(PATH_WIDE(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // The lookup allows read-only and archive files only: no folder, hidden or system file.
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

double FILE_DATETIME(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(PATH_WIDE(path).c_str(), GetFileExInfoStandard, &data)) return 0.0;
    FILETIME local{};
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) local = data.ftLastWriteTime;
    ULARGE_INTEGER ticks{};
    ticks.LowPart = local.dwLowDateTime;
    ticks.HighPart = local.dwHighDateTime;
    // 100 ns ticks since 1 Jan 1601; day 0 of the date serial is 30 Dec 1899, 109205 days later.
    constexpr double TICKS_PER_DAY = 864000000000.0;
    constexpr double DAYS_1601_TO_1899 = 109205.0;
    return static_cast<double>(ticks.QuadPart) / TICKS_PER_DAY - DAYS_1601_TO_1899;
}

void EXE_SAV(const std::string& exe, const std::string& arguments) {
    EXE_SAV_STAMP(exe, arguments, FILE_DATETIME(exe));
}

}  // namespace sextant
