// How a file name or Sextant's own command line becomes a debuggee to start: the command-line forms
// (an executable with its arguments, a source with compiler options, a just-in-time attach), the
// name of the executable a source compiles to, and the reserved name that asks for a file.
// Portable; called on the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sextant {

// "£$_NO$FILE_$£" in the ANSI code page (0xA3 for £): the name that makes Sextant ask for a file.
extern const std::string NOFILE_NAME;

struct START_REQUEST {
    bool attach = false;       // form c: attach to `pid`, then signal `event`
    std::string file;          // the executable or source as written; empty when the line names none
    std::string args;          // form a: the debuggee's arguments, as written
    bool fbc_options = false;  // form b: `options` replaces CMDLFBC
    std::string options;
    uint32_t pid = 0;
    uintptr_t event = 0;
};

// Reads Sextant's own arguments, split as Windows splits them (CMDLINE_SPLIT):
//  a. a first word ending in ".exe" (any case) is the executable, the rest of the line its
//     arguments, as written;
//  b. a first word ending in ".bas" (any case) is a source, the rest of the line the compiler
//     options, as written;
//  c. else "-p PID", "-e EVENT" and "-g" anywhere in the line ask for an attach;
//  d. else no file.
// The name is given as written: START_RESOLVE finds the file it means.
START_REQUEST START_CMDLINE(const std::string& cmdline);

// The file a name means. A name with a drive or a UNC or device prefix, or one that starts at
// the root of the current drive ("\dir\x.exe", "/dir/x.exe"), is taken as it is; a relative
// one is looked for in `current_folder` first, then in `own_folder` (Sextant's), and taken as
// it is when neither has it. Folders are given without a trailing separator (a drive's root may
// keep its own).
std::string START_RESOLVE(const std::string& name, const std::string& current_folder,
                          const std::string& own_folder,
                          const std::function<bool(const std::string&)>& exists);

// The arguments of a whole process command line: the first word (the program, quoted or not) and
// the blanks after it removed.
std::string START_ARGUMENTS(const std::string& process_cmdline);

// True when the name ends in ".exe", in any case: anything else is compiled first.
bool START_IS_EXE(const std::string& name);
// True when the name ends in ".bas", in any case.
bool START_IS_BAS(const std::string& name);

// The executable fbc makes of a source: the extension of the file name replaced by ".exe" (".exe"
// appended to a name without one). Dots in folder names are not extensions.
std::string START_EXE_OF_SOURCE(const std::string& source);

// Blanks and tabs removed at both ends.
std::string START_TRIM(const std::string& text);

// The integer at the start of `text` after leading blanks (sign and digits), 0 when none.
int64_t START_VALINT(const std::string& text);

}  // namespace sextant
