// The end of debugging asked by the user: the kill with its confirmation and its wait for the
// debug thread. (The release is the run-mode command RUN_RELEASE.) Window thread.
#pragma once

#include <string>

namespace sextant {

// The reasons the callers give.
extern const char* const KILL_REASON_LAUNCH;     // a file is started while a debuggee runs
extern const char* const KILL_REASON_ATTACH;     // an attach while a debuggee runs
extern const char* const KILL_REASON_COMMAND;    // the kill command
extern const char* const KILL_REASON_QUICKEDIT;  // quick edit

// Asks, then terminates the debuggee and waits until the debug thread has handled its end (PRUN
// 0) and ended. -1 when killed, 0 when the user declined or the process could not be terminated.
int KILL_PROCESS(const std::string& reason);

// How often the kill tests PRUN, and how long a termination that the system refused is waited
// for before it is reported.
constexpr unsigned KILL_POLL_MS = 500;
constexpr unsigned KILL_REFUSED_WAIT_MS = 5000;

}  // namespace sextant
