// Debug events copied out of the system's DEBUG_EVENT union into one plain record per kind, and
// the wait and continuation calls. Debug thread only: the system delivers a debuggee's events to
// the thread that created or attached it.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <variant>

#include "engine/handles_win32.h"

namespace sextant {

// Continue statuses of ContinueDebugEvent.
constexpr uint32_t SX_DBG_CONTINUE = 0x00010002;
constexpr uint32_t SX_DBG_EXCEPTION_NOT_HANDLED = 0x80010001;
constexpr uint32_t SX_EXCEPTION_BREAKPOINT = 0x80000003;
constexpr uint32_t SX_EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr uint32_t SX_EXCEPTION_ACCESS_VIOLATION = 0xC0000005;

struct CreateProcessEvent {
    OwnedHandle file;        // the image file: ours to close
    BorrowedHandle process;  // closed by the system
    BorrowedHandle thread;   // the initial thread, closed by the system
    uint32_t base = 0;       // load address of the image
    uint32_t start_address = 0;
    uint32_t image_name = 0;  // address in the debuggee of a pointer to the name; often 0
    bool unicode = false;
};

struct ExitProcessEvent {
    uint32_t exit_code = 0;
};

struct CreateThreadEvent {
    BorrowedHandle thread;       // closed by the system
    uint32_t start_address = 0;  // 0 for threads already running at an attach
};

struct ExitThreadEvent {
    uint32_t exit_code = 0;
};

struct LoadDllEvent {
    OwnedHandle file;  // the DLL's file: ours to close (may be none)
    uint32_t base = 0;
    uint32_t image_name = 0;
    bool unicode = false;
};

struct UnloadDllEvent {
    uint32_t base = 0;
};

struct ExceptionEvent {
    uint32_t code = 0;
    uint32_t flags = 0;
    uint32_t address = 0;  // for a breakpoint, the address of the 0xCC itself
    bool first_chance = false;
    uint32_t nparams = 0;
    std::array<uint32_t, EXCEPTION_MAXIMUM_PARAMETERS> info{};  // access violation: [0] kind, [1] address
};

struct DebugStringEvent {
    uint32_t address = 0;  // of the string in the debuggee
    uint16_t length = 0;   // in characters, terminating zero included
    bool unicode = false;
};

struct RipEvent {
    uint32_t error = 0;
    uint32_t type = 0;
};

using DebugEventData =
    std::variant<std::monostate, CreateProcessEvent, ExitProcessEvent, CreateThreadEvent, ExitThreadEvent,
                 LoadDllEvent, UnloadDllEvent, ExceptionEvent, DebugStringEvent, RipEvent>;

struct DebugEvent {
    uint32_t pid = 0;
    uint32_t tid = 0;
    DebugEventData data;  // monostate for an event kind this system does not know
};

// Waits for the next event (INFINITE by default) and copies it into `event`.
WinResult DEBUGGEE_WAIT(DebugEvent& event, uint32_t timeout_ms = INFINITE);
// Lets the debuggee go on after the event of thread `tid`.
WinResult DEBUGGEE_CONTINUE(uint32_t pid, uint32_t tid, uint32_t status = SX_DBG_CONTINUE);

// The copy itself, separate from the wait so that it can be checked on made-up records. The file
// handles of the raw record pass to the copy, which closes them.
DebugEvent DEBUG_EVENT_COPY(const DEBUG_EVENT& raw);

}  // namespace sextant
