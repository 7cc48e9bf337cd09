// The recent-executable slots and their move-to-front. Window thread (debug thread for an attach).
#include "engine/start_recent.h"

#include <utility>

#include "core/view.h"
#include "engine/engine_state.h"
#include "engine/watch_link.h"

namespace sextant {

std::array<std::string, EXESLOTS> SAVEXE;
std::array<std::string, EXESLOTS> CMDEXE;
std::array<std::array<std::string, WTCHEXESLOTS>, EXESLOTS> WTCHEXE;
std::array<std::array<std::string, BRKEXESLOTS>, EXESLOTS> BRKEXE;

namespace {

void SwapSlots(int a, int b) {
    std::swap(SAVEXE[a], SAVEXE[b]);
    std::swap(CMDEXE[a], CMDEXE[b]);
    std::swap(WTCHEXE[a], WTCHEXE[b]);
    std::swap(BRKEXE[a], BRKEXE[b]);
}

}  // namespace

void EXE_SAV_SLOTS(const std::string& exe) {
    // Exchanging slot 0 with each slot in turn rotates the slots before the one found down by one.
    for (int k = 0; k < EXESLOTS; ++k) {
        if (SAVEXE[0] == exe) return;
        SwapSlots(0, k);
    }
    if (SAVEXE[0] == exe) return;
    // Not in the list: slot 0 now holds the dropped tenth entry, whose arguments, watches and
    // breakpoints belong to another program.
    SAVEXE[0] = exe;
    CMDEXE[0].clear();
    WTCHEXE[0].fill(std::string());
    BRKEXE[0].fill(std::string());
}

void EXE_SAV_STAMP(const std::string& exe, const std::string& arguments, double stamp) {
    if (!(FLAGWTCH != 0 && stamp == EXEDATE)) {
        if (WatchLink* watches = WATCH_LINK()) watches->delete_all();
    }
    EXEDATE = stamp;
    EXE_SAV_SLOTS(exe);
    if (!arguments.empty()) CMDEXE[0] = arguments;
    VIEW().restart_tooltip("Restart " + exe);
    VIEW().window_title("Debugging (1.07-32bit) " + exe);
}

}  // namespace sextant
