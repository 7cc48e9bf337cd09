// Where the Wine tests find the fixture programs: in the folder of the test executable itself
// (build*/win/bin), whatever the current folder is.
#pragma once

#include <windows.h>

#include <string>

namespace sextant::test {

// The test executable's folder, with a trailing backslash.
inline std::string FIXTURE_DIR() {
    char path[MAX_PATH * 4] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n < sizeof path ? n : 0);
    size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

inline std::string FIXTURE_PATH(const std::string& name) { return FIXTURE_DIR() + name; }

// A file name in the temporary folder, unique to this process.
inline std::string TEMP_PATH(const std::string& name) {
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + "sextant_" + std::to_string(GetCurrentProcessId()) + "_" + name;
}

// Equal paths, compared without regard to case and slash direction (as the file system does).
inline bool SAME_PATH(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        char x = a[k] == '/' ? '\\' : a[k], y = b[k] == '/' ? '\\' : b[k];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace sextant::test
