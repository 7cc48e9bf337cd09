// The texts of the list window: threads, processes, libraries, shortcut keys, registers, and the
// debuggee strings it shows, read through the debuggee-memory seam. Portable; window thread while
// the debuggee is stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/debuggee_memory.h"

namespace sextant {

constexpr uint32_t HELP_STRINGMAX = 32000;  // bytes of a string, characters of a wide string

// `text` cut or padded with blanks to `width` characters.
std::string HELP_FIT(const std::string& text, size_t width);

// One line per thread 0..THREADNB: ids and handles, then its innermost running procedure.
std::string HELP_THREADS_TEXT();
// The process list: its header, then one line per process.
extern const char* const HELP_PROCESS_HEADER;
std::string HELP_PROCESS_LINE(const std::string& name, uint32_t pid, uint32_t threads, uint32_t parent);
// One line per library 1..DLLNB, with "  Currently not used" once it is unloaded.
std::string HELP_DLLS_TEXT();
// One line per shortcut entry that has a key: the key with its modifiers, then the item's text.
std::string HELP_SHORTCUTS_TEXT(const std::function<std::string(int32_t entry)>& menu_text);
// The nine register lines (Edi, Esi, Ebx, Edx, Ecx, Eax, Ebp, Eip, Esp in that order) and the
// registers text of thread `id`.
std::vector<std::string> REGS_LINES(const uint32_t (&values)[9]);
std::string HELP_REGS_TEXT(uint32_t id, const std::vector<std::string>& lines);

// The bytes of the debuggee from `address` as far as memory can be read, at most HELP_STRINGMAX:
// a 4-byte read at address + distance decides, the distance halving from HELP_STRINGMAX. The string
// shown ends at its own terminating 0.
std::string HELP_STRING_READ(DebuggeeMemory& memory, uint32_t address);
// The UTF-16 characters from `address` up to the first 0, at most HELP_STRINGMAX.
std::u16string HELP_WSTRING_READ(DebuggeeMemory& memory, uint32_t address);

}  // namespace sextant
