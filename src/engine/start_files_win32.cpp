// Files of a start: Sextant's own folder and arguments, the existence test of the file chosen, file
// time stamps and the record of the executable chosen. Window thread (debug thread for an attach).
#include <windows.h>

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
