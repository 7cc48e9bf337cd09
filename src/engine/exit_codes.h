// How the end of a debuggee is told: its exit code in hexadecimal with the name of the status
// it is, when it is one of the system's failure statuses. Portable; debug thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// The status's name ("access violation") for the codes a crashing or failed program ends with;
// empty for any other code.
std::string EXIT_CODE_NAME(uint32_t code);

// "exit code 0xC0000005 (access violation)"; the part in parentheses only for a named code.
std::string EXIT_CODE_TEXT(uint32_t code);

// The end-of-process message: "END OF DEBUGGED PROCESS", and on a second line the exit code
// when it says something the user did not see happen: the process ended before any line of the
// program was reached, or after an exception was passed back to it (second chance), or with one
// of the system's failure statuses. A process that Sextant killed ends with its own code: not
// told.
std::string END_OF_PROCESS_TEXT(uint32_t code, bool line_reached, bool second_chance, bool killed);

}  // namespace sextant
