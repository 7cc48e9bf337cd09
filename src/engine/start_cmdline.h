// How a file name or Sextant's own command line becomes a debuggee to start: the command-line forms
// (an executable with its arguments, a source with compiler options, a just-in-time attach), the
// name of the executable a source compiles to, and the reserved name that asks for a file.
// Portable; called on the window thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// "£$_NO$FILE_$£" in the ANSI code page (0xA3 for £): the name that makes Sextant ask for a file.
extern const std::string NOFILE_NAME;

struct START_REQUEST {
    bool attach = false;       // form c: attach to `pid`, then signal `event`
    std::string file;          // the executable or source; empty when the line names none
    std::string args;          // form a: the debuggee's arguments (trimmed)
    bool fbc_options = false;  // form b: `options` replaces CMDLFBC
    std::string options;
    uint32_t pid = 0;
    uintptr_t event = 0;
};

// Reads Sextant's own arguments:
//  a. the first ".exe" (exact case) ends the executable, the rest are its arguments; a name
//     without ":" is taken in `own_folder` (no trailing backslash);
//  b. else the first ".bas" ends a source, the rest are compiler options;
//  c. else "-p PID", "-e EVENT" and "-g" together ask for an attach;
//  d. else no file.
// A name in double quotes (as the shell and drag and drop give a path with blanks) loses them.
START_REQUEST START_CMDLINE(const std::string& cmdline, const std::string& own_folder);

// The arguments of a whole process command line: the first word (the program, quoted or not) and
// the blanks after it removed.
std::string START_ARGUMENTS(const std::string& process_cmdline);

// True when the name ends exactly in ".exe": anything else is compiled first.
bool START_IS_EXE(const std::string& name);

// The executable fbc makes of a source: the extension of the file name replaced by ".exe" (".exe"
// appended to a name without one). Dots in folder names are not extensions.
std::string START_EXE_OF_SOURCE(const std::string& source);

// Blanks and tabs removed at both ends.
std::string START_TRIM(const std::string& text);

// The integer at the start of `text` after leading blanks (sign and digits), 0 when none.
int64_t START_VALINT(const std::string& text);

}  // namespace sextant
