// The names of the failure statuses a debuggee ends with, and the end-of-process message.
// Portable; debug thread.
#include "engine/exit_codes.h"

#include <cstdio>

namespace sextant {

namespace {

struct NamedStatus {
    uint32_t code;
    const char* name;
};

// The statuses a program ends with when an exception is not handled or the system cannot start
// it; the names are short forms of the system's own descriptions.
constexpr NamedStatus STATUSES[] = {
    {0x80000002, "datatype misalignment"},
    {0x80000003, "breakpoint"},
    {0x80000004, "single step"},
    {0xC0000005, "access violation"},
    {0xC0000006, "in-page error"},
    {0xC0000008, "invalid handle"},
    {0xC000001D, "illegal instruction"},
    {0xC0000025, "noncontinuable exception"},
    {0xC0000026, "invalid disposition"},
    {0xC000007B, "bad image format"},
    {0xC000008C, "array bounds exceeded"},
    {0xC000008D, "floating-point denormal operand"},
    {0xC000008E, "floating-point division by zero"},
    {0xC000008F, "floating-point inexact result"},
    {0xC0000090, "floating-point invalid operation"},
    {0xC0000091, "floating-point overflow"},
    {0xC0000092, "floating-point stack check"},
    {0xC0000093, "floating-point underflow"},
    {0xC0000094, "integer division by zero"},
    {0xC0000095, "integer overflow"},
    {0xC0000096, "privileged instruction"},
    {0xC00000FD, "stack overflow"},
    {0xC0000135, "DLL not found"},
    {0xC0000139, "entry point not found"},
    {0xC000013A, "Ctrl+C exit"},
    {0xC0000142, "DLL initialization failed"},
    {0xC0000374, "heap corruption"},
    {0xC0000409, "stack buffer overrun"},
    {0xC0000417, "invalid C runtime parameter"},
};

}  // namespace

std::string EXIT_CODE_NAME(uint32_t code) {
    for (const NamedStatus& s : STATUSES)
        if (s.code == code) return s.name;
    return {};
}

std::string EXIT_CODE_TEXT(uint32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", code);
    std::string text = std::string("exit code ") + hex;
    std::string name = EXIT_CODE_NAME(code);
    return name.empty() ? text : text + " (" + name + ")";
}

std::string END_OF_PROCESS_TEXT(uint32_t code, bool line_reached, bool second_chance, bool killed) {
    std::string text = "END OF DEBUGGED PROCESS";
    if (killed) return text;
    if (!line_reached || second_chance || !EXIT_CODE_NAME(code).empty()) text += "\n" + EXIT_CODE_TEXT(code);
    return text;
}

}  // namespace sextant
