// The debug event loop WAIT_DEBUG, the body of the debug thread once the debuggee exists: thread
// and library tables, every trap handed to the line dispatch, exceptions and debug strings
// reported, the end of the process. Debug thread only (it created or attached the debuggee).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "engine/debug_events_win32.h"
#include "engine/handles_win32.h"

namespace sextant {

// Runs until the debuggee's process has ended (PRUN = 0, RUNTYPE = RTEND); returns 0.
int WAIT_DEBUG();

// The image file of the debuggee's process, from its creation event; closed at its end.
extern OwnedHandle DBGHFILE;

// Events continued so far by the loop. Tests wait on it to know that a stop is complete (the
// questions of the stop answered and the event continued).
extern std::atomic<uint64_t> DEBUG_EVENTS_DONE;

// Removes a thread that ended.
void THREAD_DEL(uint32_t id);
// Shows a debug string; the debuggee waits until the box is closed.
void DEBUGSTRING_READ(const DebugStringEvent& event);

// The handlers of the loop, one per event kind, each returning the continue status.
uint32_t EVENT_CREATE_PROCESS(const DebugEvent& event, CreateProcessEvent& created);
uint32_t EVENT_CREATE_THREAD(const DebugEvent& event, const CreateThreadEvent& created);
uint32_t EVENT_EXIT_THREAD(const DebugEvent& event);
uint32_t EVENT_LOAD_DLL(const DebugEvent& event, LoadDllEvent& loaded);
uint32_t EVENT_UNLOAD_DLL(const DebugEvent& event, const UnloadDllEvent& unloaded);
uint32_t EVENT_EXCEPTION(const DebugEvent& event, const ExceptionEvent& exception);

// Threads beyond the table's capacity are not followed: their traps on lines are stepped over
// with the line's own byte and the line re-armed after one instruction.
uint32_t UNTRACKED_TRAP(uint32_t tid, const ExceptionEvent& exception);
void UNTRACKED_ADD(uint32_t tid, HANDLE thread);
void UNTRACKED_REMOVE(uint32_t tid);
bool UNTRACKED_KNOWS(uint32_t tid);
void UNTRACKED_RESET();

}  // namespace sextant
