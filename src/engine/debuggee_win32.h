// Access to the debuggee through the Windows debugging interface: creation and attach, memory,
// thread contexts, suspend and resume, termination, names. Creation, attach and the event calls
// run on the debug thread; memory, context and suspend calls come from both threads.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/debuggee_memory.h"
#include "engine/handles_win32.h"

namespace sextant {

// The debuggee's process handle. Owned by the debug thread: set when the debuggee is created or
// attached, closed when its process has ended. The window thread uses it only while a debuggee
// exists.
extern OwnedHandle DBGHAND;

// 0x33: DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS | CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS.
constexpr uint32_t DEBUGGEE_CREATION_FLAGS = 0x33;
constexpr uint32_t DEBUGGEE_KILL_CODE = 999;  // exit code of a killed process or thread

struct CreatedDebuggee {
    WinResult result;
    OwnedHandle process;  // becomes DBGHAND
    OwnedHandle thread;   // the initial thread (DBGHTHREAD)
    uint32_t pid = 0;
    uint32_t tid = 0;
};

// Starts EXENAME under the debugger with the command line `command_line` (the program's own
// name first, as the program sees it), in the executable's folder, shown normally.
CreatedDebuggee DEBUGGEE_CREATE(const std::string& exename, const std::string& command_line);

struct AttachedDebuggee {
    WinResult result;
    OwnedHandle process;  // becomes DBGHAND
};

// Opens the process with full access, then becomes its debugger.
AttachedDebuggee DEBUGGEE_ATTACH(uint32_t pid);
// Stops debugging an attached or created process and lets it run on.
WinResult DEBUGGEE_DETACH(uint32_t pid);

// Reads `size` bytes at `address` of the process `process` (DBGHAND by default); on failure the
// whole buffer is zero-filled, so that a failed read shows 0 or an empty text.
WinResult DEBUGGEE_READ(uint32_t address, void* out, size_t size, HANDLE process = nullptr);
WinResult DEBUGGEE_WRITE(uint32_t address, const void* data, size_t size, HANDLE process = nullptr);

// The memory seam on DBGHAND: what the loaders and the inspection read through DBGMEM().
class ProcessMemory : public DebuggeeMemory {
public:
    bool read(uint32_t address, void* out, size_t size) override;
    bool write(uint32_t address, const void* data, size_t size) override;
    uint32_t last_error() const override;

protected:
    void flush_code(uint32_t address, size_t size) override;
};

// CONTEXT_CONTROL and CONTEXT_CONTROL | CONTEXT_INTEGER, the only two context kinds used.
constexpr uint32_t SX_CONTEXT_CONTROL = 0x10001;
constexpr uint32_t SX_CONTEXT_CONTROL_INTEGER = 0x10003;

struct ThreadControl {
    uint32_t Eip = 0, Esp = 0, Ebp = 0;
};

struct ThreadRegisters {
    uint32_t Eip = 0, Esp = 0, Ebp = 0, EFlags = 0, SegCs = 0, SegSs = 0;
    uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0, Esi = 0, Edi = 0;
};

// The thread must be suspended or stopped in a debug event.
WinResult DEBUGGEE_CONTROL(HANDLE thread, ThreadControl& out);
WinResult DEBUGGEE_REGISTERS(HANDLE thread, ThreadRegisters& out);
// Moves the thread's instruction pointer (reads the control registers, changes Eip only).
WinResult DEBUGGEE_SET_EIP(HANDLE thread, uint32_t eip);

struct SuspendCount {
    WinResult result;
    uint32_t previous = 0;  // the suspend count before the call
};

// SuspendThread / ResumeThread: failure is (DWORD)-1, not 0 (0 is a count).
SuspendCount DEBUGGEE_SUSPEND(HANDLE thread);
SuspendCount DEBUGGEE_RESUME(HANDLE thread);

// TerminateProcess(DBGHAND, 999) and TerminateThread(thread, 999).
WinResult DEBUGGEE_TERMINATE(HANDLE process = nullptr);
WinResult DEBUGGEE_TERMINATE_THREAD(HANDLE thread);

// The executable of the process (for an attached one): empty on failure.
std::string DEBUGGEE_EXE_NAME(HANDLE process = nullptr);

// GetBinaryTypeA: SCS_32BIT_BINARY (0), SCS_64BIT_BINARY (6), ...; nothing when the file is no
// executable at all (a DLL, a text) or missing.
constexpr uint32_t SX_SCS_32BIT_BINARY = 0;
constexpr uint32_t SX_SCS_64BIT_BINARY = 6;
std::optional<uint32_t> DEBUGGEE_BINARY_TYPE(const std::string& path);

// Signals the event a just-in-time launch passed on the command line.
WinResult DEBUGGEE_SIGNAL_EVENT(HANDLE event);

}  // namespace sextant
