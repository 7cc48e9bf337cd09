// The portable part of the debug event loop: exception names and the exception report, the text
// of a debug string, the loop's own flags. Debug thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

extern int32_t FIRSTCHANCE;  // 1 when the current exception is handled as first chance
extern int32_t FLAGSECOND;   // 1 once a second-chance exception was handled, until a first chance

// The name of an exception code, "Unknown Exception code (D/H)= ..." for one not listed.
std::string EXCEP_LIB(uint32_t code);
// Access kinds of an access violation: 0 read, 1 write.
extern const char* const ACCVIOLSTR[2];

// What the exception report says about the exception itself (its first lines).
struct EXCEPTION_FACTS {
    uint32_t code = 0;
    uint32_t nparams = 0;
    uint32_t access = 0;    // access violation: ExceptionInformation[0]
    uint32_t accessed = 0;  // and [1]
    uint32_t tid = 0;
    uint32_t address = 0;  // ADR
    bool verbose = false;
};
std::string EXCEPTION_HEAD(const EXCEPTION_FACTS& facts);
// The rest of the report, about line `sv` (the thread's current line) whose text is `recup`.
std::string EXCEPTION_TAIL(int32_t sv, uint32_t address, const std::string& recup);

// A debug string as read from the debuggee (at most DEBUGSTRINGMAX bytes): up to its first zero.
constexpr uint32_t DEBUGSTRINGMAX = 400;
std::string DEBUGSTRING_ANSI(const std::vector<uint8_t>& bytes);

// The hexadecimal digits of a number in upper case, without leading zeros ("0" for 0).
std::string HEX_TEXT(uint32_t value);

}  // namespace sextant
