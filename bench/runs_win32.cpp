// Benchmarks of the runs that arm only what they can stop at, on runs_heavy.exe: a step over a
// call that runs about 100,000 lines, a counted breakpoint in a loop without calls, and a run with
// nothing to stop at against the program's own speed outside the debugger. Main thread of the
// bench (the engine's debug thread runs beside it). Prints "bench: NAME VALUE UNIT" lines.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_registry.h"
#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/engine_lock.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch_win32.h"
// The harness's definitions are built into the bench by engine_run_win32.cpp.
#include "win/engine_harness.h"
#include "win/fixture_paths.h"

namespace sextant::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* FIXTURE = "runs_heavy.exe";
constexpr int32_t HEAVY_CALL = 19;  // Heavy(33333): about 100,000 lines
constexpr int32_t LOOP_TEST = 20;   // Do While turns < 1000
constexpr int32_t LOOP_BODY = 21;   // turns = turns + 1
constexpr int32_t AFTER_LOOP = 23;
constexpr int32_t LAST_PRINT = 26;  // after the timed loop
constexpr int REPEATS = 3;
constexpr int LOOP_REPEATS = 7;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Starts the fixture and runs it to a permanent breakpoint on `line`, which is then deleted.
bool RunTo(test::EngineHarness& h, int32_t line) {
    if (!h.start(FIXTURE) || h.wait_stop() == 0) return false;
    {
        EngineHold hold;
        BRK_SET_ON(1, h.line(line));
        RUN_RUN();
    }
    int32_t stop = h.wait_stop();
    EngineHold hold;
    BRK_DEL(1);
    return stop != 0 && RLINE[stop].NU == line;
}

// "Step over" the call of Heavy; 0 when it did not stop on the next line.
double StepOverHeavyMs() {
    test::EngineHarness h;
    if (!RunTo(h, HEAVY_CALL)) return 0;
    Clock::time_point begin = Clock::now();
    {
        EngineHold hold;
        RUN_OVER();
    }
    int32_t stop = h.wait_stop(120000);
    double ms = Ms(begin);
    return stop != 0 && RLINE[stop].NU == LOOP_TEST ? ms : 0;
}

// Hits per second of a counted breakpoint that never stops, over the loop without calls.
double LoopHitsRate() {
    test::EngineHarness h;
    if (!RunTo(h, LOOP_TEST)) return 0;
    h.view.input_answers({"1000000"});
    Clock::time_point begin;
    {
        EngineHold hold;
        BRK_SET_ON(3, h.line(LOOP_BODY));
        BRK_SET_ON(1, h.line(AFTER_LOOP));
        begin = Clock::now();
        RUN_RUN();
    }
    int32_t stop = h.wait_stop(120000);
    double ms = Ms(begin);
    if (stop == 0 || RLINE[stop].NU != AFTER_LOOP) return 0;
    uint32_t hits = BRKOL[1].CNTRSAV - BRKOL[1].COUNTER;
    std::printf("bench: brk_loop_count_hits %u hits\n", hits);
    return ms > 0 ? hits * 1000.0 / ms : 0;
}

// The timed loop's ms under a run with nothing to stop at, as the program measured it, and the
// debug events the engine handled during the run.
double TimedLoopUnderRunMs(uint64_t& events) {
    test::EngineHarness h;
    if (!h.start(FIXTURE) || h.wait_stop() == 0) return 0;
    uint64_t before;
    {
        EngineHold hold;
        BRK_SET_ON(1, h.line(LAST_PRINT));
        before = DEBUG_EVENTS_DONE;
        RUN_RUN();
    }
    int32_t stop = h.wait_stop(120000);
    if (stop == 0 || RLINE[stop].NU != LAST_PRINT) return 0;
    events = DEBUG_EVENTS_DONE - before;
    return h.read_int(h.global_address("ELAPSED"));
}

// The same loop's ms outside the debugger: the program's exit code.
double TimedLoopAloneMs() {
    std::string command = "\"" + test::FIXTURE_PATH(FIXTURE) + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 0;
    WaitForSingleObject(pi.hProcess, 120000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// The best of REPEATS runs of `measure` (0 means a failed run).
template <typename F>
double Best(F measure, bool lowest) {
    double best = 0;
    for (int k = 0; k < REPEATS; ++k) {
        double v = measure();
        if (v > 0 && (best == 0 || (lowest ? v < best : v > best))) best = v;
    }
    return best;
}

void RunRuns() {
    double over = Best(StepOverHeavyMs, true);
    if (over > 0)
        std::printf("bench: step_over_heavy_ms %.1f ms\n", over);
    else
        std::fprintf(stderr, "step_over_heavy: the step over did not stop on line %d\n", LOOP_TEST);
    double hits = Best(LoopHitsRate, false);
    std::printf("bench: brk_loop_count_hits_per_s %.0f hits/s\n", hits);
    // The loop's own speed varies from run to run by more than the debugger's share (the machine
    // is shared): the two are measured in turns, and the best of each is kept.
    double alone = 0, under = 0;
    uint64_t events = 0;
    for (int k = 0; k < LOOP_REPEATS; ++k) {
        double a = TimedLoopAloneMs(), u = TimedLoopUnderRunMs(events);
        if (a > 0 && (alone == 0 || a < alone)) alone = a;
        if (u > 0 && (under == 0 || u < under)) under = u;
    }
    std::printf("bench: run_free_alone_ms %.0f ms\n", alone);
    std::printf("bench: run_free_under_run_ms %.0f ms\n", under);
    std::printf("bench: run_free_debug_events %llu events\n", static_cast<unsigned long long>(events));
    if (alone > 0 && under > 0) std::printf("bench: run_free_ratio %.2f x\n", alone / under);
}

}  // namespace

SEXTANT_BENCH("runs", RunRuns);

}  // namespace sextant::bench
