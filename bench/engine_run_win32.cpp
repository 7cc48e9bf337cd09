// Benchmarks of the line dispatch on a real debuggee: the lines per second of the engine's run
// mode (every line traps and goes on at once) next to a bare debug loop doing only what the
// every-line scheme needs per line, and the time of one single step. Main thread of the bench
// (the engine's debug thread runs beside it). Prints "bench: NAME VALUE UNIT" lines.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "bench_registry.h"
#include "core/debuggee_memory.h"
#include "debuginfo/stabs_loader.h"
#include "debuginfo/tables.h"
#include "engine/debug_events_win32.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/run_arming.h"
#include "run_rate_win32.h"
// The engine harness of the Wine tests, built into the benchmarks as it is (it has no test
// framework of its own).
#include "win/engine_harness.cpp"

namespace sextant::bench {
namespace {

constexpr const char* FIXTURE = "dispatch_loop.exe";
// Both loops are timed over the same lines of the same loop, after the same warm-up past the
// start of the program.
constexpr uint64_t WARMUP_LINES = 500;
constexpr uint64_t TIMED_LINES = 5000;
constexpr int STEPS = 200;

// Sextant's engine in run mode 0 over dispatch_loop's loop: every event of the run is a line
// trap that does not stop. 0 when the run did not get through its lines.
double EngineRunRate() {
    // The rate of the design where every line traps: a run otherwise arms only what it can stop at.
    ARMEVERY = true;
    test::EngineHarness h;
    if (!h.start(FIXTURE) || h.wait_stop() == 0) {
        std::fprintf(stderr, "engine_run: %s did not stop at its first line\n", FIXTURE);
        return 0;
    }
    const double rate = RUN_EVENT_RATE(WARMUP_LINES, TIMED_LINES);
    RUN_HALT();
    h.wait_stop();
    ARMEVERY = false;
    if (rate == 0) std::fprintf(stderr, "engine_run: the run did not get through its lines\n");
    return rate;
}

// The bare every-line loop on one debuggee: the real loader arms every line at create-process,
// then each line trap puts Eip back on the line, writes the line's saved byte back, re-arms the
// line left and continues. Nothing else of the engine runs.
class MinimalLoop {
public:
    ~MinimalLoop() { end(); }

    // Lines per second over TIMED_LINES after WARMUP_LINES; 0 on failure.
    double run() {
        CreatedDebuggee created = DEBUGGEE_CREATE(test::FIXTURE_PATH(FIXTURE), FIXTURE);
        if (!created.result) return 0;
        DBGHAND = std::move(created.process);
        pid_ = created.pid;
        uint64_t lines = 0;
        Clock::time_point start = Clock::now(), begin{};
        DebugEvent event;
        while (lines < WARMUP_LINES + TIMED_LINES) {
            if (!DEBUGGEE_WAIT(event, 10000)) return 0;
            if (std::holds_alternative<ExitProcessEvent>(event.data)) {
                DEBUGGEE_CONTINUE(event.pid, event.tid);
                exited_ = true;
                return 0;
            }
            bool line = handle(event);
            DEBUGGEE_CONTINUE(event.pid, event.tid);
            if (failed_ || Seconds(start) > GIVE_UP_SECONDS) return 0;
            if (line && ++lines == WARMUP_LINES) begin = Clock::now();
        }
        return static_cast<double>(TIMED_LINES) / Seconds(begin);
    }

private:
    // True when the event was a line trap.
    bool handle(DebugEvent& event) {
        if (auto* created = std::get_if<CreateProcessEvent>(&event.data)) {
            threads_[event.tid] = created->thread.get();
            DEBUG_EXTRACT(created->base, test::FIXTURE_PATH(FIXTURE), 0);
        } else if (auto* thread = std::get_if<CreateThreadEvent>(&event.data)) {
            threads_[event.tid] = thread->thread.get();
        } else if (auto* e = std::get_if<ExceptionEvent>(&event.data)) {
            if (e->code == SX_EXCEPTION_BREAKPOINT) return trap(event.tid, e->address);
            failed_ = true;  // the loop broke the program: no figure
        }
        return false;
    }

    bool trap(uint32_t tid, uint32_t address) {
        int32_t i = LINE_FIND(address, previous_ + 1);
        if (i == 0) return false;  // the system's initial breakpoint
        HANDLE process = DBGHAND.get();
        DEBUGGEE_SET_EIP(threads_[tid], address);
        DEBUGGEE_WRITE(address, &RLINE[i].SV, 1, process);
        if (previous_ != 0 && previous_ != i) DEBUGGEE_WRITE(RLINE[previous_].AD, &BREAKBYTE, 1, process);
        previous_ = i;
        return true;
    }

    // Kills the debuggee and takes its events up to its end, so that the next run starts clean.
    void end() {
        if (!DBGHAND) return;
        if (!exited_) {
            DEBUGGEE_TERMINATE(DBGHAND.get());
            DebugEvent event;
            while (DEBUGGEE_WAIT(event, 10000)) {
                if (std::holds_alternative<ExitProcessEvent>(event.data)) break;
                DEBUGGEE_CONTINUE(event.pid, event.tid);
            }
            DEBUGGEE_CONTINUE(pid_, event.tid);
        }
        DBGHAND.reset();
    }

    std::map<uint32_t, HANDLE> threads_;
    int32_t previous_ = 0;
    uint32_t pid_ = 0;
    bool exited_ = false;
    bool failed_ = false;
};

double MinimalRate() {
    // The harness only for its view and message sinks and the emptied tables; it starts nothing.
    test::EngineHarness h;
    ProcessMemory memory;
    DBGMEM_SET(&memory);
    double rate = MinimalLoop().run();
    DBGMEM_SET(nullptr);
    if (rate == 0) std::fprintf(stderr, "minimal_loop: the loop did not get through its lines\n");
    return rate;
}

void RunLines() {
    double runmode = EngineRunRate();
    double minimal = MinimalRate();
    std::printf("bench: runmode_lines_per_s %.0f lines/s\n", runmode);
    std::printf("bench: minimal_loop_lines_per_s %.0f lines/s\n", minimal);
    if (minimal > 0) std::printf("bench: runmode_ratio %.2f x\n", runmode / minimal);
}

// Single steps through the same loop, each timed from the command to the end of its stop.
void StepLatency() {
    test::EngineHarness h;
    if (!h.start(FIXTURE) || h.wait_stop() == 0) {
        std::fprintf(stderr, "engine_step: %s did not stop at its first line\n", FIXTURE);
        return;
    }
    Clock::time_point begin = Clock::now();
    int done = 0;
    for (; done < STEPS; ++done) {
        RUN_STEP();
        if (h.wait_stop() == 0) break;
    }
    double elapsed = Seconds(begin);
    if (done == 0) return;
    std::printf("bench: engine_step_ms %.3f ms\n", elapsed * 1000.0 / done);
}

}  // namespace

SEXTANT_BENCH("engine_run", RunLines);
SEXTANT_BENCH("engine_step", StepLatency);

}  // namespace sextant::bench
