// The rate of the engine's run mode as the benchmarks time it: events handled per second once a
// warm-up is past, with a limit after which a run that does not get through its events gives up.
// Main thread of the bench (the engine's debug thread runs beside it).
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>

#include "engine/event_loop_win32.h"
#include "engine/line_dispatch_win32.h"

namespace sextant::bench {

using Clock = std::chrono::steady_clock;

constexpr double GIVE_UP_SECONDS = 60.0;

inline double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Waits until the engine has handled `count` events in all; false after GIVE_UP_SECONDS.
inline bool WaitEvents(uint64_t count) {
    const Clock::time_point begin = Clock::now();
    while (DEBUG_EVENTS_DONE.load() < count) {
        if (Seconds(begin) > GIVE_UP_SECONDS) return false;
        Sleep(1);
    }
    return true;
}

// Runs the stopped debuggee (RUN_RUN) and times `timed` events after `warmup` ones; 0 when the run
// did not get through them. The debuggee is left running.
inline double RUN_EVENT_RATE(uint64_t warmup, uint64_t timed) {
    const uint64_t base = DEBUG_EVENTS_DONE;
    RUN_RUN();
    if (!WaitEvents(base + warmup)) return 0;
    const uint64_t first = DEBUG_EVENTS_DONE;
    const Clock::time_point begin = Clock::now();
    if (!WaitEvents(first + timed)) return 0;
    return static_cast<double>(DEBUG_EVENTS_DONE - first) / Seconds(begin);
}

}  // namespace sextant::bench
