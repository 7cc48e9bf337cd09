// DW_EXTRACT: an image without stabs loaded from objdump's DWARF listings into the same tables
// as the stabs loader fills. Debug thread, while the debuggee is stopped in the event that mapped
// the image.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

class CodeBytes;

// 1 when something was loaded, 0 when nothing was (no objdump, no compilation unit named like
// the image, no BASIC source in its line table). NFILE: the image's file; ADRDIFF: its load base
// minus its preferred base; the breakpoint bytes go into `code`. When nothing was loaded, `why`
// says what was missing, for the message of a program image.
int32_t DW_EXTRACT(const std::string& NFILE, uint32_t ADRDIFF, int32_t DLLFLAG, CodeBytes& code,
                   std::string* why = nullptr);

}  // namespace sextant
