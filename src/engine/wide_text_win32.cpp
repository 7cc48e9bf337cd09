// UTF-8, UTF-16 and ANSI conversions, the long form of paths, and the process's own command line
// and module names read through the wide interfaces. Any thread.
#include "engine/wide_text_win32.h"

#include <shellapi.h>

#include <memory>

#include "debuginfo/source_files.h"

namespace sextant {

namespace {

// Every Windows program of Sextant reads the source names of the debug records in the compiler's
// code page, the one of the machine. The pointer is constant-initialised, so it is set before any
// code runs.
const bool SOURCE_NAMES_DECODED = (SOURCE_NAME_DECODE = TEXT_ANSI_TO_UTF8, true);

// The length from which the plain form of a path fails: CreateDirectory keeps room for an 8.3
// name (MAX_PATH - 12), the other functions stop at MAX_PATH.
constexpr size_t LONG_PATH_FROM = MAX_PATH - 12;

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

// The text in `code_page`; false when `flags` ask for strictness and the text breaks its rules.
bool Widen(UINT code_page, DWORD flags, const std::string& text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
    if (n <= 0) return false;
    wide.assign(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), n);
    return true;
}

std::wstring Widen(UINT code_page, const std::string& text) {
    std::wstring wide;
    Widen(code_page, 0, text, wide);
    return wide;
}

bool HasLongPrefix(const std::wstring& path) { return path.rfind(L"\\\\?\\", 0) == 0; }

std::wstring FullWide(const std::wstring& path, size_t* file_part) {
    wchar_t* name = nullptr;
    std::wstring full(MAX_PATH, L'\0');
    for (int tries = 0; tries < 2; ++tries) {
        const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), &name);
        if (n == 0) return path;
        if (n < full.size()) {
            if (file_part) *file_part = name ? static_cast<size_t>(name - full.data()) : std::wstring::npos;
            full.resize(n);
            return full;
        }
        full.assign(n + 1, L'\0');  // n counts the terminating zero when the buffer was short
    }
    return path;
}

}  // namespace

std::wstring TEXT_WIDE(const std::string& utf8) {
    std::wstring wide;
    if (Widen(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, wide)) return wide;
    // Not UTF-8: the debuggee's own 8-bit text (a string value in a message), in the ANSI code page.
    return Widen(CP_ACP, utf8);
}

std::string TEXT_UTF8(const wchar_t* wide, size_t units) {
    if (!wide || units == 0) return {};
    const int count = static_cast<int>(units);
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, count, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, count, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::string TEXT_UTF8(const std::wstring& wide) { return TEXT_UTF8(wide.data(), wide.size()); }

std::string TEXT_UTF8(const wchar_t* wide) { return wide ? TEXT_UTF8(wide, wcslen(wide)) : std::string(); }

std::string TEXT_ANSI_TO_UTF8(const std::string& ansi) {
    // Plain ASCII reads the same in both: most names need no call at all.
    for (char c : ansi)
        if (static_cast<unsigned char>(c) >= 0x80) return TEXT_UTF8(Widen(CP_ACP, ansi));
    return ansi;
}

std::wstring PATH_WIDE(const std::string& utf8) {
    std::wstring path = TEXT_WIDE(utf8);
    if (path.size() < LONG_PATH_FROM || HasLongPrefix(path)) return path;
    // The prefixed form is taken literally: no "." or "..", no "/" as separator.
    std::wstring full = FullWide(path, nullptr);
    if (HasLongPrefix(full)) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 2 && full[1] == L':') return L"\\\\?\\" + full;
    return path;
}

std::string PATH_FULL(const std::string& utf8, size_t* file_part) {
    size_t name = std::wstring::npos;
    const std::wstring full = FullWide(TEXT_WIDE(utf8), &name);
    if (file_part)
        *file_part = name == std::wstring::npos ? std::string::npos : TEXT_UTF8(full.data(), name).size();
    return TEXT_UTF8(full);
}

std::vector<std::string> PROCESS_ARGUMENTS() {
    std::vector<std::string> arguments;
    int count = 0;
    std::unique_ptr<LPWSTR, LocalFreeDeleter> list(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!list) return arguments;
    for (int k = 0; k < count; ++k) arguments.push_back(TEXT_UTF8(list.get()[k]));
    return arguments;
}

std::string PROCESS_COMMAND_LINE() { return TEXT_UTF8(GetCommandLineW()); }

std::string MODULE_PATH(HMODULE module) {
    // Deep folders are longer than MAX_PATH: grow until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) return TEXT_UTF8(path.data(), n);
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

bool PATH_IS_FILE(const std::string& utf8) {
    const DWORD attributes = GetFileAttributesW(PATH_WIDE(utf8).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace sextant
