// The debuggee's source files as the loaders see them: lookup of a path in SOURCE, and the
// compile-information record a program may carry in its data section. Debug thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// The compile information found in the program, empty if none.
extern std::string COMPINFO;

// The compiler writes source paths in the ANSI code page of the machine it runs on; SOURCE holds
// them in UTF-8, converted once as the records are read. The Win32 layer sets the conversion
// (wide_text_win32.cpp); unset (host tools), the names are kept as written.
extern std::string (*SOURCE_NAME_DECODE)(const std::string& written);
// A path of a record as SOURCE holds it.
std::string SOURCE_NAME_TEXT(const std::string& written);

// Index i in 0..SOURCENB of the first SOURCE[i] exactly equal to STRG (case-sensitive), or -1.
int32_t CHECK_SOURCE(const std::string& STRG);
// Forgets the index kept for CHECK_SOURCE; part of the reset for a new debuggee.
void CHECK_SOURCE_RESET();
// Searches the program's .data section (ADR, SIZE in the debuggee) for the compile information.
void COMPINFO_LOAD(uint32_t ADR, uint32_t SIZE);

}  // namespace sextant
