// The stack walk of a stopped thread and the rebuilding of its PROCR entries from it. Debug
// thread, the debuggee stopped at a trap.
#include "engine/proc_tracking_walk.h"

#include <algorithm>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"

namespace sextant {

namespace {

// The first procedure (in PROC order) whose body holds the address; 0 when none.
int32_t ProcOfAddress(uint32_t address) {
    int32_t last = std::min(PROCNB, static_cast<int32_t>(PROC.size()) - 1);
    for (int32_t p = 1; p <= last; ++p)
        if (PROC[p].DB <= address && address <= PROC[p].FN) return p;
    return 0;
}

bool Read32(DebuggeeMemory& memory, uint32_t address, uint32_t& value) {
    value = 0;
    return memory.read(address, &value, 4);
}

}  // namespace

std::vector<WALKFRAME> PROC_STACKWALK(uint32_t eip, uint32_t esp, uint32_t ebp, DebuggeeMemory& memory) {
    std::vector<WALKFRAME> frames;
    uint32_t frame = ebp, address = eip;
    while (frames.size() < static_cast<size_t>(WALKMAX)) {
        int32_t p = ProcOfAddress(address);
        if (p == 0) break;
        uint32_t ret = 0, caller = 0;
        bool ok;
        if (frames.empty() && address == PROC[p].DB) {
            // Stopped on the entry itself: the frame is not set up yet, the return address is on
            // top of the stack and the frame register still holds the caller's frame.
            ok = Read32(memory, esp, ret);
            caller = ebp;
            frame = esp - 4;
        } else {
            ok = Read32(memory, frame + 4, ret) && Read32(memory, frame, caller);
        }
        frames.push_back({frame, p, LINE_CALL(ret)});
        if (!ok || caller <= frame) break;
        frame = caller;
        address = ret;
    }
    return frames;
}

bool PROC_NEWFAST_THREAD(int32_t t, const std::vector<WALKFRAME>& frames) {
    if (!THREAD_VALID(t)) return true;
    uint32_t id = THREAD[t].ID;
    // The thread's entries, oldest first, against the walk from its outer end.
    size_t m = frames.size();
    for (int32_t k = 1; k <= PROCRNB;) {
        if (PROCR[k].IDX == 0 || PROCR[k].THID != id) {
            ++k;
            continue;
        }
        if (m > 0 && PROCR[k].IDX == static_cast<uint32_t>(frames[m - 1].proc)) {
            --m;
            ++k;
        } else {
            PROC_DEL(k, 1);  // the entries above move down: k is the next one now
        }
    }
    for (size_t j = m; j >= 1; --j) {
        if (PROCRNB >= PROCRMAX) {
            UI_MESSAGE("CLOSING DEBUGGER", "Max number of sub/func reached");
            VIEW().close_main_window();
            return false;
        }
        const WALKFRAME& f = frames[j - 1];
        if (PROC[f.proc].ST == 2) continue;
        PROC_CREATE(t, f.proc, f.frame, f.line, ProcMade::WALK);
    }
    return true;
}

bool PROC_REPAIR_THREAD(int32_t t, const std::vector<WALKFRAME>& frames) {
    if (!THREAD_VALID(t)) return false;
    uint32_t id = THREAD[t].ID;
    // The frames of followed procedures, outermost first: the others never have an instance.
    std::vector<WALKFRAME> followed;
    for (auto f = frames.rbegin(); f != frames.rend(); ++f)
        if (PROC[f->proc].ST != 2) followed.push_back(*f);
    // A thread outside every procedure (in the system or the runtime) shows nothing to judge by.
    if (followed.empty()) return false;
    // The walk ends at the first frame outside the program's code (a procedure called back by
    // the runtime): the instances whose frames lie above its outermost frame are beyond its
    // reach and stay as they are.
    const uint32_t reach = followed.front().frame;
    bool changed = false;
    size_t m = 0;
    for (int32_t k = 1; k <= PROCRNB;) {
        if (PROCR[k].IDX == 0 || PROCR[k].THID != id || PROCR[k].SK > reach) {
            ++k;
            continue;
        }
        if (m < followed.size() && PROCR[k].IDX == static_cast<uint32_t>(followed[m].proc)) {
            if (PROCR[k].CL != -1) PROCR[k].CL = followed[m].line;
            ++m;
            ++k;
        } else {
            PROC_DEL(k, 1);  // the entries above move down: k is the next one now
            changed = true;
        }
    }
    for (; m < followed.size(); ++m) {
        if (PROCRNB >= PROCRMAX) {
            UI_MESSAGE("CLOSING DEBUGGER", "Max number of sub/func reached");
            VIEW().close_main_window();
            return changed;
        }
        const WALKFRAME& f = followed[m];
        PROC_CREATE(t, f.proc, f.frame, f.line, ProcMade::REPAIR);
        changed = true;
    }
    return changed;
}

}  // namespace sextant
