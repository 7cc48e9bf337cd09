// The just-in-time debugger's command lines: the system default, Sextant's own (its path quoted so
// that no folder name can break or extend the command), which choices the registration dialog
// offers, and the line of a process in the attach list. Portable; window thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// The system default as written, "DRWTSN32 -p %ld -e %ld -g"; compared after lower-casing.
extern const char* const JIT_DRWTSN;
std::string JIT_LOWER(const std::string& text);

// Sextant's own command from the folder of sextant.exe: the program's path in double quotes (a
// "%" in it doubled, as the system fills the two "%ld" fields printf-style), then
// " -p %ld -e %ld -g".
std::string JIT_OWN(const std::string& folder);

// The buttons the dialog shows for the command registered now and the one Sextant replaced:
// restore the default unless it is registered, restore the previous one when there is one that
// is not the default, replace by Sextant unless Sextant is registered.
struct TJITCHOICES {
    bool DEFAULT = false;
    bool PREVIOUS = false;
    bool REPLACE = false;
};
TJITCHOICES JIT_CHOICES(const std::string& current, const std::string& previous, const std::string& own);

// A process in the attach list: its executable's name (first 20 characters, padded to 20), two
// blanks, the first 5 digits of its id (padded to 5), two blanks.
std::string ATTACH_LINE(const std::string& exe, uint32_t pid);

}  // namespace sextant
