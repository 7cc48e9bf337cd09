// The debuggee's source files as the loaders see them: lookup of a path in SOURCE, and the
// compile-information record a program may carry in its data section. Debug thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// The compile information found in the program, empty if none.
extern std::string COMPINFO;

// Index i in 0..SOURCENB of the first SOURCE(i) exactly equal to STRG (case-sensitive), or -1.
int32_t CHECK_SOURCE(const std::string& STRG);
// Forgets the index kept for CHECK_SOURCE; part of the reset for a new debuggee.
void CHECK_SOURCE_RESET();
// Searches the program's .data section (ADR, SIZE in the debuggee) for the compile information.
void COMPINFO_LOAD(uint32_t ADR, uint32_t SIZE);

}  // namespace sextant
