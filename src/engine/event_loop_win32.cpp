// WAIT_DEBUG: one handler per debug event, each giving the continue status, until the
// debuggee's process ends. Debug thread.
#include "engine/event_loop_win32.h"

#include <algorithm>
#include <vector>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/stabs_loader.h"
#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/event_loop.h"
#include "engine/exit_codes.h"
#include "engine/run_arming.h"
#include "engine/thread_line_win32.h"
#include "engine/threads.h"
#include "engine/watch_link.h"

namespace sextant {

OwnedHandle DBGHFILE;
std::atomic<uint64_t> DEBUG_EVENTS_DONE{0};

namespace {

// The handles of the ended debuggee: its process, its image file and every library's file.
void CloseDebuggeeHandles() {
    DBGHAND.reset();
    DBGHFILE.reset();
    for (int32_t k = 1; k <= DLLNB && k <= DLLMAX; ++k) {
        if (DLLDATA[k].HDL != 0) CloseHandle(reinterpret_cast<HANDLE>(DLLDATA[k].HDL));
        DLLDATA[k].HDL = 0;
    }
}

// The end of the debugging of this process; the debug thread ends after it.
void Ended() {
    PRUN = 0;
    RUNTYPE = RTEND;
    VIEW().but_enable();
    VIEW().menu_enable();
}

// Whether any thread of the debuggee ever reached a line of the program: each keeps its last.
bool LineReached() {
    for (int32_t k = 0; k <= THREADNB && k <= THREADMAX; ++k)
        if (THREAD[k].SV >= 1) return true;
    return false;
}

void ExitProcess(const DebugEvent& event) {
    const uint32_t code = std::get<ExitProcessEvent>(event.data).exit_code;
    UI_MESSAGE("", END_OF_PROCESS_TEXT(code, LineReached(), FLAGSECOND != 0, FLAGKILL != 0),
               SX_MB_SYSTEMMODAL);
    CloseDebuggeeHandles();
    if (WatchLink* watches = WATCH_LINK()) watches->save();
    BRK_SAV();
    DEBUGGEE_CONTINUE(event.pid, event.tid, SX_DBG_CONTINUE);
    ++DEBUG_EVENTS_DONE;
    Ended();
    VIEW().mini_leave_post();
}

// The line of `creator` that created a thread. The system reports the new thread when it starts
// running, so the creator may still be inside its current line (SV), or may already have trapped
// on the next one and wait at its start: then the creating line is the one before (OD).
int32_t CreatingLine(const TTHREAD& creator) {
    int32_t sv = creator.SV;
    if (sv < 1 || sv > LINENB) return 0;
    ThreadControl c;
    bool at_start = DEBUGGEE_CONTROL(reinterpret_cast<HANDLE>(creator.HD), c).ok && c.Eip == RLINE[sv].AD;
    return at_start ? std::max(creator.OD, 0) : sv;
}

uint32_t Dispatch(DebugEvent& event) {
    DebugEventData& data = event.data;
    if (auto* e = std::get_if<ExceptionEvent>(&data)) return EVENT_EXCEPTION(event, *e);
    if (auto* c = std::get_if<CreateProcessEvent>(&data)) return EVENT_CREATE_PROCESS(event, *c);
    if (auto* t = std::get_if<CreateThreadEvent>(&data)) return EVENT_CREATE_THREAD(event, *t);
    if (std::holds_alternative<ExitThreadEvent>(data)) return EVENT_EXIT_THREAD(event);
    if (auto* d = std::get_if<LoadDllEvent>(&data)) return EVENT_LOAD_DLL(event, *d);
    if (auto* u = std::get_if<UnloadDllEvent>(&data)) return EVENT_UNLOAD_DLL(event, *u);
    if (auto* s = std::get_if<DebugStringEvent>(&data)) DEBUGSTRING_READ(*s);
    return SX_DBG_CONTINUE;
}

}  // namespace

int WAIT_DEBUG() {
    static ProcessMemory process_memory;
    DBGMEM_SET(&process_memory);
    FIRSTCHANCE = 0;
    FLAGSECOND = 0;
    UNTRACKED_RESET();
    if (uintptr_t attach_event = HATTACH.exchange(0))
        DEBUGGEE_SIGNAL_EVENT(reinterpret_cast<HANDLE>(attach_event));
    DebugEvent event;
    for (;;) {
        if (!DEBUGGEE_WAIT(event)) {
            // Nothing will come any more: the debugging ends here, so that a kill waiting for
            // it does not wait for ever.
            EngineHold hold;
            CloseDebuggeeHandles();
            Ended();
            return 0;
        }
        // Each event is handled whole under the engine's lock (the rule in engine_state.h).
        EngineHold hold;
        if (std::holds_alternative<ExitProcessEvent>(event.data)) {
            ExitProcess(event);
            return 0;
        }
        uint32_t status = Dispatch(event);
        DEBUGGEE_CONTINUE(event.pid, event.tid, status);
        ++DEBUG_EVENTS_DONE;
    }
}

uint32_t EVENT_CREATE_PROCESS(const DebugEvent& event, CreateProcessEvent& created) {
    DBGHFILE = std::move(created.file);
    if (DBGPROCID == 0) DBGPROCID = event.pid;
    THREADNB = 0;
    TTHREAD& t = THREAD[0];
    t = TTHREAD{};
    t.HD = reinterpret_cast<OSHANDLE>(created.thread.get());
    t.ID = event.tid;
    t.SV = 0;
    THREADCONTEXT = t.HD;
    DEBUG_EXTRACT(created.base, EXENAME, 0);
    return SX_DBG_CONTINUE;
}

uint32_t EVENT_CREATE_THREAD(const DebugEvent& event, const CreateThreadEvent& created) {
    if (THREADNB >= THREADMAX) {
        UI_MESSAGE("New thread",
                   "Number of threads (51) exceeded , change the THREADMAX value.\n\nCLOSING SEXTANT, SORRY",
                   SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
        VIEW().close_main_window();
        UNTRACKED_ADD(event.tid, created.thread.get());
        return SX_DBG_CONTINUE;
    }
    int32_t creator = THREADCUR;
    // A run that armed only some lines did not see the creator reach the line that creates.
    if (RUN_ARM_SELECTIVE() && THREAD_VALID(creator)) THREAD_LINE_CATCH_UP(THREAD[creator]);
    int32_t n = ++THREADNB;
    TTHREAD& t = THREAD[n];
    t = TTHREAD{};
    t.HD = reinterpret_cast<OSHANDLE>(created.thread.get());
    t.ID = event.tid;
    t.SV = -1;
    t.ST = THREAD_VALID(creator) && creator != n ? CreatingLine(THREAD[creator]) : 0;
    THREADCONTEXT = t.HD;
    // A run stops wherever another thread reaches a line: from now on every line must trap. The
    // new thread has run nothing yet, so nothing of it goes unseen.
    RUN_ARM_EVERY();
    return SX_DBG_CONTINUE;
}

uint32_t EVENT_EXIT_THREAD(const DebugEvent& event) {
    if (UNTRACKED_KNOWS(event.tid)) {
        UNTRACKED_REMOVE(event.tid);
        return SX_DBG_CONTINUE;
    }
    if (!FLAGKILL) THREAD_DEL(event.tid);
    return SX_DBG_CONTINUE;
}

void DEBUGSTRING_READ(const DebugStringEvent& event) {
    uint32_t length = std::min<uint32_t>(event.length, DEBUGSTRINGMAX);
    std::vector<uint8_t> bytes(length);
    if (length) DEBUGGEE_READ(event.address, bytes.data(), length);
    if (!event.unicode) {
        UI_MESSAGE("debug string", DEBUGSTRING_ANSI(bytes));
        return;
    }
    std::vector<wchar_t> wide(length / 2 + 1, L'\0');
    for (size_t k = 0; k + 1 < bytes.size(); k += 2)
        wide[k / 2] = static_cast<wchar_t>(bytes[k] | (bytes[k + 1] << 8));
    int need = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(need > 0 ? static_cast<size_t>(need) : 1, '\0');
    if (need > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, text.data(), need, nullptr, nullptr);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    UI_MESSAGE("debug wstring", text);
}

}  // namespace sextant
