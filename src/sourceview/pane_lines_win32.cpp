// Reading lines and the caret of a source pane for the bookmarks, the find box and the focus box.
// Window thread.
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "sourceview/marks_win32.h"

namespace sextant {

std::string PANE_LINE(HWND H, int32_t line, size_t max) {
    // EM_GETLINE reads the buffer's size from its first word and writes no terminating NUL.
    std::vector<char> buffer(std::max<size_t>(max, sizeof(WORD)) + 1, '\0');
    *reinterpret_cast<WORD*>(buffer.data()) = static_cast<WORD>(max);
    const LRESULT got =
        SendMessageA(H, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data()));
    std::string text(buffer.data(),
                     static_cast<size_t>(std::clamp<LRESULT>(got, 0, static_cast<LRESULT>(max))));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

int32_t PANE_CARET_LINE(HWND H) {
    CHARRANGE selection{};
    SendMessageA(H, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return static_cast<int32_t>(SendMessageA(H, EM_EXLINEFROMCHAR, 0, selection.cpMin));
}

// The panes are Unicode windows: a request whose text the system does not convert for an ANSI
// caller is sent in its wide form.
std::string PANE_SELTEXT(HWND H, size_t max) {
    CHARRANGE selection{};
    SendMessageW(H, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    if (selection.cpMax <= selection.cpMin) return {};
    std::wstring text(static_cast<size_t>(selection.cpMax - selection.cpMin) + 1, L'\0');
    SendMessageW(H, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::min(wcslen(text.c_str()), max));
    return WIDE_TO_ANSI(text);
}

std::wstring ANSI_TO_WIDE(const std::string& ansi) {
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
    return wide;
}

std::string WIDE_TO_ANSI(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), n, nullptr,
                        nullptr);
    return ansi;
}

int32_t PANE_LAST_LINE(HWND H) { return static_cast<int32_t>(SendMessageA(H, EM_GETLINECOUNT, 0, 0)) - 1; }

}  // namespace sextant
