// The line addresses and the machine code of a line or a procedure: which line the caret is on,
// the address range objdump disassembles, and its listing with the source lines put in at their
// addresses. Portable; window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sextant {

// The RLINE entry of pane line L (from 0) of source `source`, 0 when the line has none; an entry
// that is not a procedure's heading first.
int32_t LINE_AT(int32_t L, int32_t source);
// A procedure's first address is its heading, not a line of its own.
bool PROC_HEADING(uint32_t address);
// "Adr = 4200880 / &h 4019B0".
std::string LINE_ADR_TEXT(uint32_t address);

struct TDISASM {
    uint32_t START = 0, STOP = 0;
    int32_t NEXTLINE = 0;  // RLINE entry of the first source line to put in, 0 none
    std::string TEXT;      // what the listing starts with
};
// The line i alone, up to the next line or the procedure's end.
TDISASM DISASM_LINE(int32_t i, const std::string& source_text);
// Procedure p whole, its lines put in from its first one after the heading.
TDISASM DISASM_PROC(int32_t p);
// objdump's options for the range (unsigned decimal addresses).
std::string DISASM_OPTIONS(const TDISASM& d);

// Builds the listing from objdump's output lines: its six header lines and the empty lines are
// left out, and before the instruction at the address of the next source line comes that line's
// text (`line_text(NU, SX)`, blanks on its left removed, after `shown(NU)` selects it).
class DisasmListing {
public:
    DisasmListing(TDISASM d, std::function<std::string(int32_t, int32_t)> line_text,
                  std::function<void(int32_t)> shown)
        : d_(std::move(d)), line_text_(std::move(line_text)), shown_(std::move(shown)) {}
    void line(std::string_view text);
    const std::string& text() const { return d_.TEXT; }

private:
    TDISASM d_;
    std::function<std::string(int32_t, int32_t)> line_text_;
    std::function<void(int32_t)> shown_;
    int32_t seen_ = 0;
};

}  // namespace sextant
