// The lookups behind the thread tree's commands: the thread a label names, a thread's instances
// by depth, the lines a thread stands on or was created on, the addresses of an instance.
// Window thread, under the engine's lock while the debuggee is stopped.
#include <cstdio>

#include "core/messages.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"

namespace sextant {

namespace {

constexpr size_t LABEL_MAX = 99;
constexpr size_t ID_AT = 9;  // right after "threadID="

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

std::string Address(const char* name, uint32_t value) {
    return std::string(name) + std::to_string(value) + "/&h" + Hex(value);
}

// Lines count from 1, so 0 stands for no line. RLINE's own size is checked beside LINENB, so an
// accepted number can also index RLINE.
bool Line(int32_t i) { return i >= 1 && i <= LINENB && i < static_cast<int32_t>(RLINE.size()); }

}  // namespace

// Reads the digits from offset 9 up to the first other character: "threadID=1234 x" gives 1234. A
// label that is too short, has no digit there or holds a number above 32 bits gives 0.
uint32_t THREAD_LABEL_ID(const std::string& label) {
    const std::string text = label.substr(0, LABEL_MAX);
    uint64_t id = 0;
    for (size_t k = ID_AT; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        id = id * 10 + static_cast<uint64_t>(text[k] - '0');
        if (id > UINT32_MAX) return 0;
    }
    return static_cast<uint32_t>(id);
}

int32_t THREAD_SELECT(uint32_t id) {
    // An unknown id falls back to index 0, the first thread, so the caller cannot tell the two
    // cases apart.
    const int32_t k = THREAD_INDEX(id);
    return k < 0 ? 0 : k;
}

// Depth 1 is the first entry in PROCR order that is in use (IDX not 0) and belongs to the thread.
// With matches at k = 2, 5 and 7, depth 2 returns 5; a depth below 1 or past the last match
// returns 0.
int32_t THREAD_INSTANCE(uint32_t id, int32_t depth) {
    int32_t seen = 0;
    for (int32_t k = 1; k <= PROCRNB; ++k) {
        if (PROCR[k].IDX == 0 || PROCR[k].THID != id) continue;
        if (++seen == depth) return k;
    }
    return 0;
}

int32_t THREAD_EXECLINE(int mode, int32_t k) {
    if (!THREAD_VALID(k)) return 0;
    if (mode == 1) return Line(THREAD[k].SV) ? THREAD[k].SV : 0;
    if (k == 0) {
        UI_MESSAGE("Threadcreate line", "Main so no such line !!");
        return 0;
    }
    if (THREAD[k].ST == 0) {
        UI_MESSAGE("Threadcreate line", "Impossible to locate in case of fast run !!");
        return 0;
    }
    return Line(THREAD[k].ST) ? THREAD[k].ST : 0;
}

std::string PROC_ADDRESSES_CAPTION(int32_t k) {
    if (k < 1 || k > PROCRNB) return {};
    const uint32_t p = PROCR[k].IDX;
    return "Proc : " + (p >= 1 && p < PROC.size() ? PROC[p].NM : std::string());
}

std::string PROC_ADDRESSES_TEXT(int32_t k) {
    if (k < 1 || k > PROCRNB) return {};
    const uint32_t p = PROCR[k].IDX;
    // Kept as a local so that the reference below stays valid until the return when IDX names no
    // entry of PROC.
    const TPROC none;
    const TPROC& proc = p >= 1 && p < PROC.size() ? PROC[p] : none;
    return Address("Start address =", proc.DB) + "\n" + Address("End   address =", proc.FN) + "\n" +
           Address("Stack address =", PROCR[k].SK);
}

int32_t THREAD_EXC_COUNT() {
    int32_t n = 0;
    for (int32_t k = 0; k <= THREADNB && k <= THREADMAX; ++k)
        if (THREAD[k].EXC) ++n;
    return n;
}

}  // namespace sextant
