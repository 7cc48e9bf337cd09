// The system's texts for error numbers. Any thread.
#include "engine/system_error_win32.h"

#include <windows.h>

namespace sextant {

std::string SYSTEM_ERROR_TEXT(uint32_t code, const std::string& subject) {
    char buffer[1024] = {};
    // Inserts are left as they are: a text may name more of them than the caller can fill.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer, nullptr);
    std::string text(buffer, n < sizeof buffer ? n : 0);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + subject.size()))
        text.replace(at, 2, subject);
    return text;
}

std::string SYSTEM_ERROR_LINE(uint32_t code, const std::string& subject) {
    std::string text = SYSTEM_ERROR_TEXT(code, subject);
    std::string line = "error " + std::to_string(code);
    return text.empty() ? line : line + ": " + text;
}

}  // namespace sextant
