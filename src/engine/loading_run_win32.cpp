// Headless loading of a program's debug information under the debugger, stopping on its first
// line. Runs on the thread that started the debuggee (the only one that receives its events).
#include "engine/loading_run_win32.h"

#include <algorithm>
#include <cstring>

#include "debuginfo/stabs_loader.h"
#include "debuginfo/tables.h"
#include "engine/dll_name_win32.h"

namespace sextant {

namespace {

// Waiting for the last events of a terminated debuggee: it has nothing left to do.
constexpr uint32_t END_TIMEOUT_MS = 10000;

// The counter's zero point is arbitrary, so only the difference of two calls means anything.
// Converting to double before dividing keeps the fractions of a millisecond.
double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

// Scans from entry 1. The bound is the smaller of the line count and the table's last index, so a
// count larger than the table cannot read past its end; with no lines the loop does not run.
bool LINE_ARMED_AT(uint32_t address) {
    int32_t last = std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1);
    for (int32_t i = 1; i <= last; ++i)
        if (RLINE[i].AD == address) return true;
    return false;
}

// The global memory access points into this object until the destructor withdraws it, so only one
// LoadingRun should exist at a time.
LoadingRun::LoadingRun() { DBGMEM_SET(&memory_); }

LoadingRun::~LoadingRun() {
    end();
    DBGMEM_SET(nullptr);
}

// A failed creation returns before any member changes; alive_ is set only once the handles are
// held, and both run() and end() depend on it.
WinResult LoadingRun::start(const std::string& exename, const std::string& command_line) {
    CreatedDebuggee created = DEBUGGEE_CREATE(exename, command_line);
    if (!created.result) return created.result;
    exename_ = exename;
    DBGHAND = std::move(created.process);
    thread_ = std::move(created.thread);
    pid_ = created.pid;
    alive_ = true;
    return created.result;
}

LoadingRun::Stop LoadingRun::run(uint32_t timeout_ms) {
    // This value is what the caller gets when no debuggee is alive, for instance when run() comes
    // before start().
    Stop stop = Stop::failed;
    DebugEvent event;
    const ULONGLONG begin = GetTickCount64();
    while (alive_) {
        DWORD wait = INFINITE;
        if (timeout_ms != INFINITE) {
            // The limit covers the whole run, not each wait: with 5000 ms allowed and 1200 spent,
            // the next wait gets 3800. Testing first keeps the unsigned subtraction from wrapping.
            ULONGLONG spent = GetTickCount64() - begin;
            if (spent >= timeout_ms) return Stop::timeout;
            wait = static_cast<DWORD>(timeout_ms - spent);
        }
        WinResult waited = DEBUGGEE_WAIT(event, wait);
        if (!waited) {
            if (waited.error == ERROR_SEM_TIMEOUT || waited.error == WAIT_TIMEOUT) return Stop::timeout;
            wait_error = waited.error;
            return Stop::failed;
        }
        // Recorded before the event is handled, so that a run stopping on it leaves end() the
        // thread it still has to continue.
        pending_tid_ = event.tid;
        if (on_event(event, stop)) return stop;
        // Breakpoints are continued as handled. Other exceptions go back as not handled, so the
        // program's own handlers get their turn.
        uint32_t status = SX_DBG_CONTINUE;
        if (auto* e = std::get_if<ExceptionEvent>(&event.data))
            if (e->code != SX_EXCEPTION_BREAKPOINT) status = SX_DBG_EXCEPTION_NOT_HANDLED;
        DEBUGGEE_CONTINUE(pid_, pending_tid_, status);
        pending_tid_ = 0;
        // The exit event also had to be continued before the handles are closed; only then is the
        // debuggee marked as gone.
        if (std::holds_alternative<ExitProcessEvent>(event.data)) {
            alive_ = false;
            close_files();
            return stop;
        }
    }
    return stop;
}

// Handles one event; true when the run stops on it (the event then stays pending).
bool LoadingRun::on_event(DebugEvent& event, Stop& stop) {
    if (auto* created = std::get_if<CreateProcessEvent>(&event.data)) {
        double begin = Now();
        image_base = created->base;
        image_file_ = std::move(created->file);
        DEBUG_EXTRACT(created->base, exename_, 0);
        image_load_ms = Now() - begin;
        load_ms += image_load_ms;
        // Measured after load_ms has been updated, so the benchmark read does not count as loading
        // time.
        if (bench) bare_read_ms = BARE_SECTION_READ_MS(created->base);
        return false;
    }
    if (auto* dll = std::get_if<LoadDllEvent>(&event.data)) {
        double begin = Now();
        load_library(*dll);
        load_ms += Now() - begin;
        return false;
    }
    if (auto* e = std::get_if<ExceptionEvent>(&event.data)) {
        if (e->code != SX_EXCEPTION_BREAKPOINT || !e->first_chance) return false;
        if (LINE_ARMED_AT(e->address)) {
            stop_address = e->address;
            stop_tid = event.tid;
            stop = Stop::first_line;
            return true;
        }
        // The system's initial breakpoint with no line armed: nothing would ever stop the
        // program, which may run forever.
        if (LINENB == 0) {
            stop_tid = event.tid;
            stop = Stop::no_line;
            return true;
        }
        return false;
    }
    // Only the reason is set here. Returning false lets run() continue this last event before it
    // returns.
    if (auto* exited = std::get_if<ExitProcessEvent>(&event.data)) {
        exit_code = exited->exit_code;
        stop = Stop::process_end;
    }
    return false;
}

// A library is kept in DLLDATA only when its loading added lines, as the event loop keeps it.
void LoadingRun::load_library(LoadDllEvent& event) {
    std::string name = DLL_NAME(event.file.get(), 1);
    for (int32_t k = 1; k <= DLLNB; ++k)
        if (DLLDATA[k].FNM == name) return;  // loaded again before the first line: already known
    if (DLLNB >= DLLMAX) return;
    // The entry is filled provisionally, before the extraction, and withdrawn below if no line was
    // added. A library dropped that way leaves no name behind, so a second load of it is extracted
    // again.
    int32_t k = DLLNB + 1;
    DLLNB = k;
    DLLDATA[k].HDL = reinterpret_cast<OSHANDLE>(event.file.get());
    DLLDATA[k].BSE = event.base;
    DEBUG_EXTRACT(event.base, name, 1);
    if (LINENB == LINENBPREV) {
        DLLDATA[k].HDL = 0;
        DLLNB = k - 1;
        return;
    }
    TDLL& d = DLLDATA[k];
    d.FNM = name;
    // The counts before and after the extraction delimit what this library added: with globals
    // going from 40 to 47, GBLN is 7 and GBLB 41; with lines going from 200 to 350, LNB is 201 and
    // LNN 350, a last index and not a count.
    d.GBLN = VRBGBL - VRBGBLPREV;
    d.GBLB = VRBGBLPREV + 1;
    d.LNB = LINENBPREV + 1;
    d.LNN = LINENB;
    // HDL holds only the raw handle value; ownership moves here, which keeps the handle open until
    // close_files().
    dll_files_.push_back(std::move(event.file));
}

void LoadingRun::end() {
    if (alive_) {
        // A debuggee held in a debug event cannot finish dying, so the pending event is continued
        // after the termination request. The remaining events are then drained up to the process
        // exit, or until a wait fails or times out.
        DEBUGGEE_TERMINATE();
        if (pending_tid_) DEBUGGEE_CONTINUE(pid_, pending_tid_, SX_DBG_CONTINUE);
        pending_tid_ = 0;
        DebugEvent event;
        while (DEBUGGEE_WAIT(event, END_TIMEOUT_MS)) {
            bool exited = std::holds_alternative<ExitProcessEvent>(event.data);
            DEBUGGEE_CONTINUE(event.pid, event.tid, SX_DBG_CONTINUE);
            if (exited) break;
        }
        alive_ = false;
    }
    close_files();
}

void LoadingRun::close_files() {
    // The table's handles are borrowed from dll_files_, so they are zeroed before their owners
    // close them.
    for (int32_t k = 1; k <= std::min(DLLNB, DLLMAX); ++k) DLLDATA[k].HDL = 0;
    dll_files_.clear();
    image_file_.reset();
    thread_.reset();
    DBGHAND.reset();
}

namespace {

struct SectionSpan {
    uint32_t address = 0;
    uint32_t size = 0;
};

// Largest section read in one go: headers come from the debuggee and may be wrong.
constexpr uint32_t SECTION_READ_LIMIT = 64u << 20;

}  // namespace

double BARE_SECTION_READ_MS(uint32_t base) {
    uint8_t header[4096];
    if (!DEBUGGEE_READ(base, header, sizeof header)) return -1;
    uint32_t lfanew = 0;
    std::memcpy(&lfanew, header + 0x3C, 4);
    // The signature and file header take 24 bytes; this bound keeps both reads below inside the
    // buffer.
    if (lfanew > sizeof header - 24) return -1;
    uint16_t count = 0, optional_size = 0;
    std::memcpy(&count, header + lfanew + 6, 2);
    std::memcpy(&optional_size, header + lfanew + 20, 2);
    SectionSpan stab, stabstr, code;
    for (uint32_t k = 0; k < count; ++k) {
        // Section headers of 40 bytes follow the optional header: with lfanew 128 and an optional
        // size of 224, the first is at 376 and the second at 416.
        size_t at = lfanew + 24 + size_t(optional_size) + 40 * size_t(k);
        if (at + 40 > sizeof header) break;
        // The ninth byte stays zero as terminator, because a name of eight characters such as
        // .stabstr is stored without one.
        char name[9] = {};
        std::memcpy(name, header + at, 8);
        uint32_t vsize, vaddr, flags;
        std::memcpy(&vsize, header + at + 8, 4);
        std::memcpy(&vaddr, header + at + 12, 4);
        std::memcpy(&flags, header + at + 36, 4);
        SectionSpan span{base + vaddr, std::min(vsize, SECTION_READ_LIMIT)};
        if (std::strcmp(name, ".stab") == 0) stab = span;
        if (std::strcmp(name, ".stabstr") == 0) stabstr = span;
        if ((flags & IMAGE_SCN_CNT_CODE) && code.size == 0) code = span;
    }
    // Allocated before the clock starts, so that only the reads are timed.
    std::vector<uint8_t> buffer(std::max({stab.size, stabstr.size, code.size}));
    double begin = Now();
    for (const SectionSpan& s : {stab, stabstr, code})
        if (s.size) DEBUGGEE_READ(s.address, buffer.data(), s.size);
    return Now() - begin;
}

}  // namespace sextant
