// Benchmark of break on value: the lines per second of the engine's run mode over dispatch_loop
// with a condition set that never holds (tested at every line, read through the stop's cache),
// and its ratio to the same run without a condition. Main thread of the bench (the engine's debug
// thread runs beside it). Prints "bench: NAME VALUE UNIT" lines.
#include <windows.h>

#include <chrono>
#include <cstdio>

#include "bench_registry.h"
#include "engine/brkv.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch_win32.h"
#include "inspect/brkv_values.h"
#include "win/engine_harness.h"

namespace sextant::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* FIXTURE = "dispatch_loop.exe";
constexpr uint64_t WARMUP_LINES = 500;
constexpr uint64_t TIMED_LINES = 5000;
constexpr double GIVE_UP_SECONDS = 60.0;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool WaitEvents(uint64_t count) {
    const Clock::time_point begin = Clock::now();
    while (DEBUG_EVENTS_DONE.load() < count) {
        if (Seconds(begin) > GIVE_UP_SECONDS) return false;
        Sleep(1);
    }
    return true;
}

// The run mode's line rate; with `condition`, "limit = 0" (limit never changes from 2000000000)
// is tested at every line. 0 when the run did not get through its lines.
double RunRate(bool condition) {
    test::EngineHarness h;
    if (!h.start(FIXTURE) || h.wait_stop() == 0) {
        std::fprintf(stderr, "breakvalue: %s did not stop at its first line\n", FIXTURE);
        return 0;
    }
    BRKV_LINK_SET(&BRKV_VALUES_LINK());
    if (condition) {
        BRKV2 = TBRKV{};
        BRKV2.TYP = 1;
        BRKV2.ADR = h.global_address("LIMIT");
        BRKV_APPLY(BRKV_EQ, "0");
    }
    const uint64_t base = DEBUG_EVENTS_DONE;
    RUN_RUN();
    double rate = 0;
    if (WaitEvents(base + WARMUP_LINES)) {
        const uint64_t first = DEBUG_EVENTS_DONE;
        const Clock::time_point begin = Clock::now();
        if (WaitEvents(first + TIMED_LINES))
            rate = static_cast<double>(DEBUG_EVENTS_DONE - first) / Seconds(begin);
    }
    if (condition && !BRKV_ACTIVE()) rate = 0;  // the condition went: the figure would lie
    RUN_HALT();
    h.wait_stop();
    BRKV_CLEAR();
    BRKV_LINK_SET(nullptr);
    return rate;
}

void BreakValue() {
    const double plain = RunRate(false);
    const double tested = RunRate(true);
    if (plain == 0 || tested == 0) {
        std::fprintf(stderr, "breakvalue: a run did not get through its lines\n");
        return;
    }
    std::printf("bench: breakvalue_lines_per_s %.0f lines/s\n", tested);
    std::printf("bench: breakvalue_ratio %.2f x\n", tested / plain);
}

}  // namespace

SEXTANT_BENCH("breakvalue", BreakValue);

}  // namespace sextant::bench
