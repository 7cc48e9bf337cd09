// Benchmark of the user breakpoints: the hits per second of a counted breakpoint that never
// stops, on the body of a loop of brk_loop.exe run to its end in run mode. Main thread of the
// bench (the engine's debug thread runs beside it). Prints "bench: NAME VALUE UNIT" lines.
#include <chrono>
#include <cstdio>

#include "bench_registry.h"
#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/line_dispatch_win32.h"
// The harness's definitions are built into the bench by engine_run_win32.cpp.
#include "win/engine_harness.h"

namespace sextant::bench {
namespace {

constexpr const char* FIXTURE = "brk_loop.exe";
constexpr int32_t BODY_LINE = 14;           // Tick(1), once per turn
constexpr const char* COUNTER = "1000000";  // more than the loop's turns

// Hits per second of the counted breakpoint over the whole run; 0 when the run failed.
double CountedHitsRate() {
    test::EngineHarness h;
    if (!h.start(FIXTURE) || h.wait_stop() == 0) {
        std::fprintf(stderr, "brk_count: %s did not stop at its first line\n", FIXTURE);
        return 0;
    }
    h.view.input_answers({COUNTER});
    BRK_SET_ON(3, h.line(BODY_LINE));
    if (BRKNB != 1) return 0;
    const auto begin = std::chrono::steady_clock::now();
    RUN_RUN();
    if (!h.wait_end(120000)) {
        std::fprintf(stderr, "brk_count: the run did not end\n");
        return 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const uint32_t hits = BRKOL[1].CNTRSAV - BRKOL[1].COUNTER;
    std::printf("bench: brk_count_hits %u hits\n", hits);
    return seconds > 0 ? hits / seconds : 0;
}

void RunHits() { std::printf("bench: brk_count_hits_per_s %.0f hits/s\n", CountedHitsRate()); }

}  // namespace

SEXTANT_BENCH("brk_count", RunHits);

}  // namespace sextant::bench
