// Access to the debuggee through the Windows debugging interface. Creation and attach run on
// the debug thread; the memory, context, suspend and resume calls on either thread.
#include "engine/debuggee_win32.h"

#include <psapi.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "engine/wide_text_win32.h"

namespace sextant {

OwnedHandle DBGHAND;

namespace {

HANDLE ProcessOrDefault(HANDLE process) { return process ? process : DBGHAND.get(); }

// The folder holding the executable, as a full path with its last backslash; empty when it cannot
// be told (the child then starts in our own current folder).
std::string ExecutableFolder(const std::string& exename) {
    size_t file_part = std::string::npos;
    std::string full = PATH_FULL(exename, &file_part);
    if (file_part == std::string::npos || file_part == 0) return {};
    full.resize(file_part);
    return full;
}

// The form of a path the process creation accepts: the path itself while it is short, else its
// short (8.3) form when the volume keeps one. The command line still names the program in full.
std::wstring StartablePath(const std::string& path) {
    std::wstring wide = TEXT_WIDE(path);
    if (wide.size() < MAX_PATH) return wide;
    std::wstring brief(MAX_PATH, L'\0');
    const DWORD n = GetShortPathNameW(PATH_WIDE(path).c_str(), brief.data(), MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return wide;
    brief.resize(n);
    // The short form of a long name keeps the "\\?\" it was asked with.
    if (brief.rfind(L"\\\\?\\", 0) == 0) brief.erase(0, 4);
    return brief;
}

}  // namespace

CreatedDebuggee DEBUGGEE_CREATE(const std::string& exename, const std::string& command_line) {
    CreatedDebuggee created;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;  // 68 in a 32-bit program
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pinfo{};
    // CreateProcessW may write into the command line: give it a private copy.
    std::wstring line = TEXT_WIDE(command_line);
    line.push_back(L'\0');
    const std::string folder = ExecutableFolder(exename);
    const std::wstring application = StartablePath(exename);
    const std::wstring directory = folder.empty() ? std::wstring() : StartablePath(folder);
    // NOTE(2026-12-25): Wine 8 starts no program whose full path reaches MAX_PATH, whatever form it is
    // given in (error 2, or 123 for the short form); Windows takes the short form.
    created.result = WIN_CHECK(
        CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, DEBUGGEE_CREATION_FLAGS,
                       nullptr, directory.empty() ? nullptr : directory.c_str(), &startup, &pinfo));
    if (!created.result) return created;
    created.process.reset(pinfo.hProcess);
    created.thread.reset(pinfo.hThread);
    created.pid = pinfo.dwProcessId;
    created.tid = pinfo.dwThreadId;
    return created;
}

AttachedDebuggee DEBUGGEE_ATTACH(uint32_t pid) {
    AttachedDebuggee attached;
    attached.process.reset(OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid));
    if (!attached.process) {
        attached.result = WIN_FAILURE();
        return attached;
    }
    attached.result = WIN_CHECK(DebugActiveProcess(pid));
    if (!attached.result) attached.process.reset();
    return attached;
}

WinResult DEBUGGEE_DETACH(uint32_t pid) { return WIN_CHECK(DebugActiveProcessStop(pid)); }

WinResult DEBUGGEE_READ(uint32_t address, void* out, size_t size, HANDLE process) {
    if (size == 0) return WinResult{true, 0};
    SIZE_T done = 0;
    WinResult result = WIN_CHECK(ReadProcessMemory(ProcessOrDefault(process),
                                                   reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)),
                                                   out, size, &done));
    // A partial copy counts as a failure: the caller sees zeros, never half a value.
    if (result && done != size) result = WinResult{false, ERROR_PARTIAL_COPY};
    if (!result) std::memset(out, 0, size);
    return result;
}

WinResult DEBUGGEE_WRITE(uint32_t address, const void* data, size_t size, HANDLE process) {
    if (size == 0) return WinResult{true, 0};
    SIZE_T done = 0;
    WinResult result = WIN_CHECK(WriteProcessMemory(ProcessOrDefault(process),
                                                    reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address)),
                                                    data, size, &done));
    if (result && done != size) result = WinResult{false, ERROR_PARTIAL_COPY};
    return result;
}

namespace {
std::atomic<uint32_t> memory_error{0};
}

bool ProcessMemory::read(uint32_t address, void* out, size_t size) {
    WinResult result = DEBUGGEE_READ(address, out, size);
    if (!result) memory_error = result.error;
    return result.ok;
}

bool ProcessMemory::write(uint32_t address, const void* data, size_t size) {
    WinResult result = DEBUGGEE_WRITE(address, data, size);
    if (!result) memory_error = result.error;
    return result.ok;
}

uint32_t ProcessMemory::last_error() const { return memory_error.load(); }

void ProcessMemory::flush_code(uint32_t address, size_t size) {
    FlushInstructionCache(DBGHAND.get(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), size);
}

WinResult DEBUGGEE_CONTROL(HANDLE thread, ThreadControl& out) {
    CONTEXT context{};
    context.ContextFlags = SX_CONTEXT_CONTROL;
    WinResult result = WIN_CHECK(GetThreadContext(thread, &context));
    out = result ? ThreadControl{context.Eip, context.Esp, context.Ebp} : ThreadControl{};
    return result;
}

WinResult DEBUGGEE_REGISTERS(HANDLE thread, ThreadRegisters& out) {
    CONTEXT context{};
    context.ContextFlags = SX_CONTEXT_CONTROL_INTEGER;
    WinResult result = WIN_CHECK(GetThreadContext(thread, &context));
    out = ThreadRegisters{};
    if (!result) return result;
    out.Eip = context.Eip;
    out.Esp = context.Esp;
    out.Ebp = context.Ebp;
    out.EFlags = context.EFlags;
    out.SegCs = context.SegCs;
    out.SegSs = context.SegSs;
    out.Eax = context.Eax;
    out.Ebx = context.Ebx;
    out.Ecx = context.Ecx;
    out.Edx = context.Edx;
    out.Esi = context.Esi;
    out.Edi = context.Edi;
    return result;
}

WinResult DEBUGGEE_SET_EIP(HANDLE thread, uint32_t eip) {
    CONTEXT context{};
    context.ContextFlags = SX_CONTEXT_CONTROL;
    WinResult result = WIN_CHECK(GetThreadContext(thread, &context));
    if (!result) return result;
    context.Eip = eip;
    return WIN_CHECK(SetThreadContext(thread, &context));
}

namespace {

SuspendCount CountResult(DWORD count) {
    if (count == static_cast<DWORD>(-1)) return SuspendCount{WIN_FAILURE(), 0};
    return SuspendCount{WinResult{true, 0}, count};
}

}  // namespace

SuspendCount DEBUGGEE_SUSPEND(HANDLE thread) { return CountResult(SuspendThread(thread)); }

SuspendCount DEBUGGEE_RESUME(HANDLE thread) { return CountResult(ResumeThread(thread)); }

WinResult DEBUGGEE_TERMINATE(HANDLE process) {
    return WIN_CHECK(TerminateProcess(ProcessOrDefault(process), DEBUGGEE_KILL_CODE));
}

WinResult DEBUGGEE_TERMINATE_THREAD(HANDLE thread) {
    return WIN_CHECK(TerminateThread(thread, DEBUGGEE_KILL_CODE));
}

std::string DEBUGGEE_EXE_NAME(HANDLE process) {
    // NOTE(2026-12-22): under Wine 8 this fails while the debuggee is stopped in its
    // create-process event and works from the initial breakpoint on; callers ask afterwards.
    std::wstring name(1024, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameExW(ProcessOrDefault(process), nullptr, name.data(),
                                             static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size() - 1 || name.size() >= 32768) return TEXT_UTF8(name.data(), n);
        name.resize(name.size() * 2);  // the name was cut: a deeper folder than the room given
    }
}

std::optional<uint32_t> DEBUGGEE_BINARY_TYPE(const std::string& path) {
    DWORD type = 0;
    if (!GetBinaryTypeW(PATH_WIDE(path).c_str(), &type)) return std::nullopt;
    return static_cast<uint32_t>(type);
}

WinResult DEBUGGEE_SIGNAL_EVENT(HANDLE event) { return WIN_CHECK(SetEvent(event)); }

}  // namespace sextant
