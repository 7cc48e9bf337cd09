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
#include "engine/run_arming.h"
#include "inspect/brkv_values.h"
#include "run_rate_win32.h"
#include "win/engine_harness.h"

namespace sextant::bench {
namespace {

constexpr const char* FIXTURE = "dispatch_loop.exe";
constexpr uint64_t WARMUP_LINES = 500;
constexpr uint64_t TIMED_LINES = 5000;

// The run mode's line rate; with `condition`, "limit = 0" (limit never changes from 2000000000)
// is tested at every line. 0 when the run did not get through its lines.
double RunRate(bool condition) {
    test::EngineHarness h;
    if (!h.start(FIXTURE) || h.wait_stop() == 0) {
        std::fprintf(stderr, "breakvalue: %s did not stop at its first line\n", FIXTURE);
        return 0;
    }
    // Without a condition the run is timed with every line armed, as a condition keeps them: both
    // figures are then lines per second.
    ARMEVERY = !condition;
    BrkvLink* installed = BRKV_LINK();
    BRKV_LINK_SET(&BRKV_VALUES_LINK());
    if (condition) {
        BRKV2 = TBRKV{};
        BRKV2.TYP = 1;
        BRKV2.ADR = h.global_address("LIMIT");
        BRKV_APPLY(BRKV_EQ, "0");
    }
    double rate = RUN_EVENT_RATE(WARMUP_LINES, TIMED_LINES);
    if (condition && !BRKV_ACTIVE()) rate = 0;  // the condition went: the figure would lie
    RUN_HALT();
    h.wait_stop();
    BRKV_CLEAR();
    BRKV_LINK_SET(installed);
    ARMEVERY = false;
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
