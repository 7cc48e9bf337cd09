// The engine's part of the reset before a new debuggee, and the run of the installed whole.
// Runs while no debuggee exists (no debug thread).
#include "engine/start_reset.h"

#include <atomic>

#include "core/links.h"
#include "engine/brkv.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"

namespace sextant {

namespace {
std::atomic<void (*)()> installed{nullptr};
}  // namespace

const char* const NO_DEBUGGEE_TITLE = "DEBUG (1.07-32bit) ";

void ENGINE_RESET() {
    PRUN = 0;
    RUNTYPE = RTOFF;
    BRKV.ADR = 0;
    // Stepping globals, the run-to-cursor target, the procedure instances and the threads.
    DISPATCH_RESET();
    FLAGATTACH = 0;
    FLAGKILL = 0;
}

void DEBUGGEE_RESET_SET(void (*reset)()) { installed = reset; }

void DEBUGGEE_RESET() {
    void (*reset)() = installed.load();
    if (!reset) LINK_MISSING("reset before a debuggee");
    reset();
}

}  // namespace sextant
