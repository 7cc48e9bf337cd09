// Copy of the system's debug events into plain records, and the wait and continuation calls.
// Debug thread.
#include "engine/debug_events_win32.h"

namespace sextant {

namespace {

// Turns each raw debug event into a record that can outlive the system's structure. DEBUGGEE_WAIT
// fetches an event and passes it to DEBUG_EVENT_COPY, which picks the union member by event code
// and narrows pointers to 32-bit debuggee addresses. The debuggee then stays stopped until
// DEBUGGEE_CONTINUE is called with the pid and tid of that event, so each successful wait needs
// its continuation before the next.
uint32_t Address(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

ExceptionEvent CopyException(const EXCEPTION_DEBUG_INFO& raw) {
    ExceptionEvent e;
    const EXCEPTION_RECORD& record = raw.ExceptionRecord;
    e.code = record.ExceptionCode;
    e.flags = record.ExceptionFlags;
    e.address = Address(record.ExceptionAddress);
    e.first_chance = raw.dwFirstChance != 0;
    // The count comes from the debuggee's side of the system: never trust it beyond the array.
    e.nparams = record.NumberParameters < e.info.size() ? record.NumberParameters : e.info.size();
    // Slots past nparams keep their zero from the initialisation.
    for (uint32_t k = 0; k < e.nparams; ++k)
        e.info[k] = static_cast<uint32_t>(record.ExceptionInformation[k]);
    return e;
}

CreateProcessEvent CopyCreateProcess(const CREATE_PROCESS_DEBUG_INFO& raw) {
    CreateProcessEvent e;
    // The record takes over the file handle, while the process and thread handles below are only
    // borrowed: the system closes those itself, and a second close here could hit an unrelated
    // handle.
    e.file.reset(raw.hFile);
    e.process = BorrowedHandle(raw.hProcess);
    e.thread = BorrowedHandle(raw.hThread);
    e.base = Address(raw.lpBaseOfImage);
    e.start_address = Address(reinterpret_cast<const void*>(raw.lpStartAddress));
    // An address in the debuggee, not in this process: it has to be read through the debuggee's
    // memory, never dereferenced here.
    e.image_name = Address(raw.lpImageName);
    e.unicode = raw.fUnicode != 0;
    return e;
}

LoadDllEvent CopyLoadDll(const LOAD_DLL_DEBUG_INFO& raw) {
    LoadDllEvent e;
    e.file.reset(raw.hFile);
    e.base = Address(raw.lpBaseOfDll);
    e.image_name = Address(raw.lpImageName);
    e.unicode = raw.fUnicode != 0;
    return e;
}

}  // namespace

// Call it once per raw event: a second copy of a process or DLL load would own the same file
// handle and close it twice.
DebugEvent DEBUG_EVENT_COPY(const DEBUG_EVENT& raw) {
    DebugEvent event;
    event.pid = raw.dwProcessId;
    event.tid = raw.dwThreadId;
    const auto& u = raw.u;
    // Only the union member matching the event code is valid; reading another would take unrelated
    // bytes for handles or addresses.
    switch (raw.dwDebugEventCode) {
        case EXCEPTION_DEBUG_EVENT:
            event.data = CopyException(u.Exception);
            break;
        case CREATE_THREAD_DEBUG_EVENT:
            event.data =
                CreateThreadEvent{BorrowedHandle(u.CreateThread.hThread),
                                  Address(reinterpret_cast<const void*>(u.CreateThread.lpStartAddress))};
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            event.data = CopyCreateProcess(u.CreateProcessInfo);
            break;
        case EXIT_THREAD_DEBUG_EVENT:
            event.data = ExitThreadEvent{u.ExitThread.dwExitCode};
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            event.data = ExitProcessEvent{u.ExitProcess.dwExitCode};
            break;
        case LOAD_DLL_DEBUG_EVENT:
            event.data = CopyLoadDll(u.LoadDll);
            break;
        case UNLOAD_DLL_DEBUG_EVENT:
            event.data = UnloadDllEvent{Address(u.UnloadDll.lpBaseOfDll)};
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            // The text itself stays in the debuggee, so it should be read before the event is
            // continued.
            event.data = DebugStringEvent{Address(u.DebugString.lpDebugStringData),
                                          u.DebugString.nDebugStringLength, u.DebugString.fUnicode != 0};
            break;
        case RIP_EVENT:
            event.data = RipEvent{u.RipInfo.dwError, u.RipInfo.dwType};
            break;
        default:
            // The data stays monostate, but pid and tid are already filled in, so an unknown event
            // can still be continued.
            break;
    }
    return event;
}

WinResult DEBUGGEE_WAIT(DebugEvent& event, uint32_t timeout_ms) {
    DEBUG_EVENT raw{};
    WinResult result = WIN_CHECK(WaitForDebugEvent(&raw, timeout_ms));
    // After a timeout or a failure the caller's event keeps its earlier contents, so the result
    // must be checked first.
    if (result) event = DEBUG_EVENT_COPY(raw);
    return result;
}

WinResult DEBUGGEE_CONTINUE(uint32_t pid, uint32_t tid, uint32_t status) {
    // The status matters for exception events: SX_DBG_CONTINUE ends the exception there,
    // SX_DBG_EXCEPTION_NOT_HANDLED passes it on to the debuggee's own handlers.
    return WIN_CHECK(ContinueDebugEvent(pid, tid, status));
}

}  // namespace sextant
