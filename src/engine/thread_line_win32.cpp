// The line a thread is in, from its instruction pointer or the return addresses on its stack.
// Debug thread.
#include "engine/thread_line_win32.h"

#include <windows.h>

#include <vector>

#include "debuginfo/tables.h"
#include "engine/debuggee_win32.h"
#include "engine/line_dispatch.h"

namespace sextant {

namespace {

// How far up the stack a return address into a line is looked for, in pieces of one read each.
constexpr uint32_t STACKSCAN = 4096;
constexpr uint32_t STACKPIECE = 256;

int32_t ReturnLine(uint32_t esp) {
    std::vector<uint32_t> words(STACKPIECE / 4);
    for (uint32_t at = esp; at - esp < STACKSCAN; at += STACKPIECE) {
        if (!DEBUGGEE_READ(at, words.data(), STACKPIECE)) return 0;
        for (uint32_t w : words)
            if (w != 0 && w < PROCFN)
                if (int32_t i = LINE_CONTAINING(w - 1)) return i;
    }
    return 0;
}

}  // namespace

int32_t THREAD_LINE_AT(uint32_t eip, uint32_t esp) {
    if (int32_t i = eip < PROCFN ? LINE_CONTAINING(eip) : 0) return i;
    return ReturnLine(esp);
}

void THREAD_LINE_CATCH_UP(TTHREAD& t) {
    ThreadControl c;
    if (!DEBUGGEE_CONTROL(reinterpret_cast<HANDLE>(t.HD), c).ok) return;
    int32_t i = THREAD_LINE_AT(c.Eip, c.Esp);
    if (i == 0 || i == t.SV) return;
    t.OD = t.SV;
    t.SV = i;
}

}  // namespace sextant
