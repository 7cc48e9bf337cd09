// Starting a debuggee: a file chosen or given on the command line, compiled first when it is a
// source, launched or attached on a new debug thread that then runs the event loop. TREAT_FILE,
// PREP_DEBUG and EXE_SAV run on the window thread; START_PGM and DBG_ATTACH are the bodies of the
// debug thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/handles_win32.h"

namespace sextant {

// The debuggee's main-thread handle from its creation (DBGHAND holds the process). Owned by the
// debug thread, which closes it when the process has ended.
extern OwnedHandle DBGHTHREAD;

// Starts debugging `name`: the reserved NOFILE_NAME asks for a file, an empty name takes
// Sextant's own command line. Every failure is a message and leaves no debuggee.
void TREAT_FILE(const std::string& name);
// The same with the command line given (the arguments only, as START_CMDLINE reads them).
void TREAT_FILE_FROM(const std::string& name, const std::string& cmdline);

// Compiles a source with FBCEXE and returns the executable, or "" when none was made (the log
// is then shown through the view).
std::string PREP_DEBUG(const std::string& source);

// Records the executable chosen in the recent list, with its file time stamp (EXE_SAV_STAMP).
void EXE_SAV(const std::string& exe, const std::string& arguments);

// Bodies of the debug thread: launch EXENAME with CMDEXE[0], or attach to DBGPROCID; both run
// the event loop until the debuggee's process ends.
void START_PGM();
void DBG_ATTACH();

// The attach of a running process (the attach dialog): waits for the previous debug thread to
// end, then DBGPROCID = pid and a debug thread on DBG_ATTACH.
bool ATTACH_START(uint32_t pid);

// Creates the debug thread on `body`; false (after the message "Debuggee not running") when the
// system refused. A previous debug thread must have ended (DEBUG_THREAD_END).
bool DEBUG_THREAD_START(void (*body)());
// Waits up to `timeout_ms` for the debug thread to end, handling the window calls it makes
// meanwhile; true when no debug thread is left.
bool DEBUG_THREAD_END(uint32_t timeout_ms);

// Sextant's own folder (no trailing backslash) and its own arguments.
std::string SEXTANT_FOLDER();
std::string SEXTANT_ARGUMENTS();
// The compile log beside Sextant: sextant_compil.log.
std::string COMPILE_LOG_PATH();

// The file a name given to a start means (START_RESOLVE in the current folder, then Sextant's),
// as a full path when it exists; a Unix path is also looked for as such under Wine. A name that
// names no file comes back as it is.
std::string START_FILE_RESOLVE(const std::string& name);
// A file that the open-file lookup of a start finds (no folder, no hidden or system file).
bool START_FILE_EXISTS(const std::string& path);
// The file's last write time in local time as a date serial (days since 30 Dec 1899); 0 when the
// file cannot be read.
double FILE_DATETIME(const std::string& path);

}  // namespace sextant
