// A debuggee driven by the access layer for the Wine tests: starts or attaches a fixture, hands
// out its events one at a time while keeping the threads and modules they announce, and always
// ends the process it started. Runs on the test's thread, the only one that may wait for events.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/debug_events_win32.h"
#include "engine/debuggee_win32.h"

namespace sextant::test {

struct ModuleRange {
    uint32_t base = 0;
    uint32_t size = 0;  // SizeOfImage from the module's header in the debuggee
    bool contains(uint32_t address) const { return address >= base && address - base < size; }
};

class DebugSession {
public:
    static constexpr uint32_t EVENT_TIMEOUT_MS = 20000;

    DebugSession() = default;
    DebugSession(const DebugSession&) = delete;
    DebugSession& operator=(const DebugSession&) = delete;
    ~DebugSession() { end(); }

    // Starts the program under the debugger; DBGHAND holds its process from now on.
    bool start(const std::string& path, const std::string& args = "") {
        std::string line = "\"" + path + "\"" + (args.empty() ? "" : " " + args);
        CreatedDebuggee created = DEBUGGEE_CREATE(path, line);
        if (!created.result) return false;
        DBGHAND = std::move(created.process);
        initial_thread_ = std::move(created.thread);
        pid = created.pid;
        active_ = true;
        return true;
    }

    // Becomes the debugger of a running process.
    bool attach(uint32_t target) {
        AttachedDebuggee attached = DEBUGGEE_ATTACH(target);
        if (!attached.result) return false;
        DBGHAND = std::move(attached.process);
        pid = target;
        active_ = true;
        return true;
    }

    // The next event, not yet continued; false when none came in time.
    bool next(DebugEvent& event, uint32_t timeout_ms = EVENT_TIMEOUT_MS) {
        if (!active_ || pending_) return false;
        if (!DEBUGGEE_WAIT(event, timeout_ms)) return false;
        pending_ = true;
        last_tid_ = event.tid;
        note(event);
        return true;
    }

    void resume(uint32_t status = SX_DBG_CONTINUE) {
        if (!pending_) return;
        pending_ = false;
        DEBUGGEE_CONTINUE(pid, last_tid_, status);
        if (exited) finish();
    }

    // Continues event after event until the first exception, which is left pending.
    std::optional<ExceptionEvent> run_to_exception() {
        DebugEvent event;
        while (next(event)) {
            if (auto* e = std::get_if<ExceptionEvent>(&event.data)) return *e;
            resume();
            if (exited) break;
        }
        return std::nullopt;
    }

    // Lets the debuggee run to its end (breakpoints continued, other exceptions passed back) and
    // gives its exit code; nothing when it did not end in time.
    std::optional<uint32_t> run_to_exit() {
        if (pending_) resume();
        DebugEvent event;
        while (!exited && next(event)) {
            auto* e = std::get_if<ExceptionEvent>(&event.data);
            bool breakpoint = e && e->code == SX_EXCEPTION_BREAKPOINT;
            resume(e && !breakpoint ? SX_DBG_EXCEPTION_NOT_HANDLED : SX_DBG_CONTINUE);
        }
        return exited ? std::optional<uint32_t>(exit_code) : std::nullopt;
    }

    // Continues the pending event and stops debugging; the process runs on without us.
    bool detach() {
        resume();
        bool ok = DEBUGGEE_DETACH(pid).ok;
        finish();
        return ok;
    }

    HANDLE thread(uint32_t tid) const {
        auto it = threads.find(tid);
        return it == threads.end() ? nullptr : it->second;
    }

    // Ends the debuggee if it still runs, and forgets DBGHAND.
    void end() {
        if (active_ && !exited) {
            DEBUGGEE_TERMINATE();
            run_to_exit();
        }
        finish();
    }

    uint32_t pid = 0;
    uint32_t image_base = 0;
    uint32_t entry = 0;
    bool exited = false;
    uint32_t exit_code = 0;
    std::map<uint32_t, HANDLE> threads;    // borrowed from the events
    std::vector<ModuleRange> dlls;         // in load order; unloads are not removed
    std::vector<uint32_t> create_threads;  // start addresses of the create-thread events

private:
    void note(const DebugEvent& event) {
        if (auto* c = std::get_if<CreateProcessEvent>(&event.data)) {
            image_base = c->base;
            entry = c->start_address;
            threads[event.tid] = c->thread.get();
        } else if (auto* t = std::get_if<CreateThreadEvent>(&event.data)) {
            threads[event.tid] = t->thread.get();
            create_threads.push_back(t->start_address);
        } else if (auto* d = std::get_if<LoadDllEvent>(&event.data)) {
            dlls.push_back(ModuleRange{d->base, IMAGE_SIZE(d->base)});
        } else if (std::get_if<ExitThreadEvent>(&event.data)) {
            threads.erase(event.tid);
        } else if (auto* x = std::get_if<ExitProcessEvent>(&event.data)) {
            exited = true;
            exit_code = x->exit_code;
        }
    }

    void finish() {
        if (!active_) return;
        active_ = false;
        DBGHAND.reset();
        initial_thread_.reset();
    }

public:
    // SizeOfImage of the module mapped at `base`, read from its PE header in the debuggee.
    static uint32_t IMAGE_SIZE(uint32_t base) {
        uint32_t lfanew = 0, size = 0;
        DEBUGGEE_READ(base + 0x3C, &lfanew, 4);
        if (lfanew == 0 || lfanew > 0x1000) return 0;
        DEBUGGEE_READ(base + lfanew + 0x50, &size, 4);
        return size;
    }

private:
    OwnedHandle initial_thread_;
    bool active_ = false;
    bool pending_ = false;
    uint32_t last_tid_ = 0;
};

}  // namespace sextant::test
