// The user breakpoints: the table BRKOL, the set commands' rules, the test at a line reached, and
// the saved descriptions per executable. Window thread and debug thread, ordered by BRK_LOCK; the
// marks and the dialog are asked of the view after the lock is released.
#include "engine/breakpoints.h"

#include <algorithm>
#include <limits>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/start_recent.h"

namespace sextant {

// Keeps up to BRKMAX user breakpoints packed in BRKOL[1] to BRKOL[BRKNB], with slot 0 set apart
// for a one-shot target address that is neither counted nor marked. Commands on a line enter
// through BRK_SET_ON, which adds, changes or removes its entry, while BRK_TEST decides at an
// address whether to stop. Entries are copied under BRK_LOCK so that the view can be called on the
// copy afterwards. As text they wait in BRKEXE[0]: BRK_SAV and BRK_UNLOAD write them there, and
// BRK_APPLY turns them back into entries once their source is loaded.
std::array<TBREAKOL, BRKMAX + 1> BRKOL;
// Atomic because some tests, such as the one for a full table in NewOn, read it without BRK_LOCK;
// changes are made under the lock.
std::atomic<int8_t> BRKNB{0};

namespace {

using Lock = std::lock_guard<std::mutex>;

// The caller holds BRK_LOCK. The search starts at 1, so the target in slot 0 is never reported as
// a user breakpoint.
int32_t FindLocked(uint32_t nline, int32_t isrc) {
    for (int32_t k = 1; k <= BRKNB; ++k)
        if (BRKOL[k].NLINE == nline && BRKOL[k].ISRC == isrc) return k;
    return 0;
}

// Entry k leaves the table; the copy returned, of kind 0, is the mark to take away.
TBREAKOL RemoveLocked(int32_t k) {
    TBREAKOL gone = BRKOL[k];
    gone.TYP = 0;
    const int32_t n = BRKNB;
    // Closing the gap keeps entries 1 to BRKNB contiguous, which the searches rely on. Removing 1
    // from A, B, C leaves B, C and a blank slot 3, so an index above k obtained earlier now names
    // another entry.
    for (int32_t j = k; j < n; ++j) BRKOL[j] = BRKOL[j + 1];
    BRKOL[n] = TBREAKOL{};
    BRKNB = static_cast<int8_t>(n - 1);
    return gone;
}

void Mark(const TBREAKOL& b) { VIEW().brk_color(b.ISRC, static_cast<int32_t>(b.NLINE), b.INDEX, b.TYP); }

// The marks of deleted breakpoints go; the menu item of the dialog follows the count.
void Gone(const std::vector<TBREAKOL>& gone) {
    for (const TBREAKOL& b : gone) Mark(b);
    if (!gone.empty() && BRKNB == 0) VIEW().menu_enable();
}

// Leading decimal digits as an unsigned value; past the largest value it stays there.
uint32_t ParseUnsigned(const std::string& text) {
    // Blank text gives npos, which fails the loop test at once and yields 0. Reading stops at the
    // first other character, so "12x" gives 12.
    size_t p = text.find_first_not_of(" \t");
    uint64_t value = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(text[p] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow: 4294967296 returns
        // 4294967295.
        if (value > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

std::string FileName(int32_t isrc) {
    if (isrc < 0 || isrc >= static_cast<int32_t>(SOURCE.size())) return {};
    const std::string& path = SOURCE[static_cast<size_t>(isrc)];
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compares file names without folders, since that is how BRK_DESCRIPTION stores them; the first
// match in table order wins. The limit also respects the real size of SOURCE, and -1 means not
// loaded.
int32_t LoadedSource(const std::string& name) {
    const int32_t last = std::min({SOURCENB, SRCMAX, static_cast<int32_t>(SOURCE.size()) - 1});
    for (int32_t s = 0; s <= last; ++s)
        if (!SOURCE[static_cast<size_t>(s)].empty() && FileName(s) == name) return s;
    return -1;
}

// The executable line with that number in source `source` that may hold a breakpoint, else 0.
int32_t HoldingLine(uint32_t nline, int32_t source) {
    if (nline < 1) return 0;
    // LINE_UNDER_CURSOR takes a line counted from 0, whereas nline counts from 1; the test above
    // keeps 0 from becoming -1. Lines whose address is a procedure entry are refused.
    const int32_t i = LINE_UNDER_CURSOR(static_cast<int32_t>(nline) - 1, source);
    return i != 0 && !PROC_ENTRY_AT(RLINE[static_cast<size_t>(i)].AD) ? i : 0;
}

TBREAKOL Made(int32_t i, int8_t typ, uint32_t counter) {
    const TLINE& line = RLINE[static_cast<size_t>(i)];
    TBREAKOL b;
    b.ISRC = line.SX;
    b.NLINE = static_cast<uint32_t>(line.NU);
    b.INDEX = i;
    b.AD = line.AD;
    b.TYP = typ;
    // COUNTER is what BRK_TEST counts down; CNTRSAV keeps the initial value for a counter reset
    // and for the saved description.
    b.COUNTER = b.CNTRSAV = counter;
    return b;
}

// A new breakpoint of kind `typ` on line i; false when the table is full.
bool Add(int32_t i, int8_t typ, uint32_t counter) {
    TBREAKOL b;
    {
        Lock g(BRK_LOCK());
        // Tested again under the lock because NewOn's earlier test ran without it, possibly before
        // an input dialog.
        if (BRKNB >= BRKMAX) return false;
        b = Made(i, typ, counter);
        BRKOL[BRKNB + 1] = b;
        BRKNB = static_cast<int8_t>(BRKNB + 1);
    }
    Mark(b);
    // The menu item only needs refreshing when the table goes from empty to one entry; Gone
    // handles the way back.
    if (BRKNB == 1) VIEW().menu_enable();
    return true;
}

void NewOn(int32_t code, int32_t i) {
    // Enabling, disabling and the counter commands need a breakpoint on the line.
    if (code != 1 && code != 2 && code != 3) return;
    // Refusing here spares the user from typing a counter that could not be stored.
    if (BRKNB >= BRKMAX) {
        UI_MESSAGE("Max of brk reached (10)", "Delete one and retry");
        return;
    }
    uint32_t counter = 0;
    if (code == 3) counter = ParseUnsigned(VIEW().brk_input("Set value counter for a breakpoint", "0"));
    // Code 3 is a command, not a kind: it makes a BRKPERM breakpoint with a counter, while codes 1
    // and 2 serve directly as the kind.
    if (!Add(i, code == 3 ? BRKPERM : static_cast<int8_t>(code), counter))
        UI_MESSAGE("Max of brk reached (10)", "Delete one and retry");
}

void CounterChange(int32_t k) {
    TBREAKOL b;
    {
        Lock g(BRK_LOCK());
        b = BRKOL[k];
    }
    const std::string answer =
        VIEW().brk_input("Change value counter, remaining= " + std::to_string(b.COUNTER) + " initial below",
                         std::to_string(b.CNTRSAV));
    // A blank answer keeps the initial value, but the remaining count still restarts from it: with
    // 2 left of 5, both fields become 5.
    const uint32_t value =
        answer.find_first_not_of(" \t") == std::string::npos ? b.CNTRSAV : ParseUnsigned(answer);
    Lock g(BRK_LOCK());
    BRKOL[k].COUNTER = BRKOL[k].CNTRSAV = value;
}

void CounterReset(int32_t k) {
    std::unique_lock<std::mutex> g(BRK_LOCK());
    if (BRKOL[k].CNTRSAV == 0) {
        // Released before the message so that the debug thread is not held up in BRK_TEST while
        // the box is open.
        g.unlock();
        UI_MESSAGE("Reset counter", "No counter for this breakpoint");
        return;
    }
    BRKOL[k].COUNTER = BRKOL[k].CNTRSAV;
}

}  // namespace

std::mutex& BRK_LOCK() {
    // Not recursive: a function that holds it must use FindLocked or RemoveLocked, since BRK_FIND,
    // BRK_DEL and BRK_TOGGLE take it themselves.
    static std::mutex lock;
    return lock;
}

int32_t BRK_FIND(uint32_t nline, int32_t isrc) {
    Lock g(BRK_LOCK());
    return FindLocked(nline, isrc);
}

int32_t BRK_LINE(int32_t pane_line, int32_t source) {
    const int32_t i = HoldingLine(static_cast<uint32_t>(std::max(pane_line, -1) + 1), source);
    if (i == 0) UI_MESSAGE("Break point Not possible", "Inaccessible line (not executable)");
    return i;
}

void BRK_SET_ON(int32_t code, int32_t i) {
    if (i < 1 || i > std::min(LINENB, static_cast<int32_t>(RLINE.size()) - 1)) return;
    const TLINE& line = RLINE[static_cast<size_t>(i)];
    const int32_t k = BRK_FIND(static_cast<uint32_t>(line.NU), line.SX);
    if (k == 0) {
        NewOn(code, i);
        return;
    }
    switch (code) {
        case 7:
            CounterChange(k);
            break;
        case 8:
            CounterReset(k);
            break;
        case 4:
            BRK_TOGGLE(k);
            // BRK_TOGGLE has already redrawn the mark, so the call after the switch is skipped.
            return;
        case 1:
        case 2:
        case 3: {
            // A set command on a breakpoint of its own kind, on a disabled one, or (the counter
            // command) on any breakpoint clears it; else it changes the kind.
            bool clear = false;
            {
                Lock g(BRK_LOCK());
                const int8_t typ = BRKOL[k].TYP;
                // On an enabled kind 1, code 1 clears, code 2 changes the kind to 2, and code 3
                // clears without asking for a counter.
                clear = code == 3 || typ == code || !BRK_ENABLED(typ);
                if (!clear) BRKOL[k].TYP = static_cast<int8_t>(code);
            }
            if (clear) {
                BRK_DEL(k);
                return;
            }
            break;
        }
        default:
            return;
    }
    BRK_COLOR(k);
}

void BRK_DEL(int32_t k) {
    TBREAKOL gone;
    {
        Lock g(BRK_LOCK());
        if (k < 1 || k > BRKNB) return;
        gone = RemoveLocked(k);
    }
    Gone({gone});
}

void BRK_DEL_ALL() {
    std::vector<TBREAKOL> gone;
    {
        Lock g(BRK_LOCK());
        while (BRKNB > 0) gone.push_back(RemoveLocked(BRKNB));
    }
    Gone(gone);
}

void BRK_TOGGLE(int32_t k) {
    {
        Lock g(BRK_LOCK());
        if (k < 1 || k > BRKNB) return;
        int8_t& typ = BRKOL[k].TYP;
        // An enabled kind and its disabled form lie 2 apart, so 1 becomes 3 and later 1 again; the
        // original kind survives being disabled.
        typ = static_cast<int8_t>(BRK_ENABLED(typ) ? typ + 2 : typ - 2);
    }
    BRK_COLOR(k);
}

void BRK_ENABLE_ALL(bool enable) {
    const int32_t n = BRKNB;
    for (int32_t k = 1; k <= n; ++k) {
        bool change;
        {
            Lock g(BRK_LOCK());
            // The index is checked again each time because the debug thread may remove a temporary
            // breakpoint meanwhile. The lock ends before BRK_TOGGLE, which takes it itself.
            change = k <= BRKNB && BRK_ENABLED(BRKOL[k].TYP) != enable;
        }
        if (change) BRK_TOGGLE(k);
    }
}

// Returns -1 to stop, with the reason in STOPCODE, or 0 to go on.
int32_t BRK_TEST(uint32_t address) {
    TBREAKOL gone;
    {
        Lock g(BRK_LOCK());
        const int32_t n = BRKNB;
        // Starting at 0 gives the target priority: when it matches, a user breakpoint at the same
        // address is not looked at and its counter stays unchanged.
        int32_t k = 0;
        while (k <= n && (BRKOL[k].AD != address || BRKOL[k].AD == 0 || !BRK_ENABLED(BRKOL[k].TYP))) ++k;
        if (k > n) return 0;
        TBREAKOL& b = BRKOL[k];
        // A counter of 2 lets two arrivals pass and stops at the third. It then stays 0, so later
        // arrivals stop too until it is reset.
        if (b.COUNTER != 0) {
            --b.COUNTER;
            return 0;
        }
        if (k == 0) {
            // Address 0 marks the slot as empty, which makes the target one-shot.
            b.AD = 0;
            STOPCODE = 1;
            return -1;
        }
        if (b.TYP != BRKTEMP) {
            STOPCODE = 3;
            return -1;
        }
        STOPCODE = 2;
        // A temporary breakpoint goes at its first stop; its mark is taken away only after the
        // lock is released.
        gone = RemoveLocked(k);
    }
    Gone({gone});
    return -1;
}

void BRK_TARGET(uint32_t address) {
    Lock g(BRK_LOCK());
    BRKOL[0] = TBREAKOL{};
    BRKOL[0].AD = address;
    BRKOL[0].TYP = BRKTEMP;
}

uint32_t BRK_TARGET_AD() {
    Lock g(BRK_LOCK());
    return BRKOL[0].AD;
}

std::vector<uint32_t> BRK_ARMED() {
    Lock g(BRK_LOCK());
    std::vector<uint32_t> out;
    // Slot 0 is included, so a pending target is armed along with the enabled user breakpoints.
    for (int32_t k = 0; k <= BRKNB; ++k)
        if (BRKOL[k].AD != 0 && BRK_ENABLED(BRKOL[k].TYP)) out.push_back(BRKOL[k].AD);
    return out;
}

void BRK_COLOR(int32_t k) {
    TBREAKOL b;
    {
        Lock g(BRK_LOCK());
        if (k < 1 || k > BRKNB) return;
        b = BRKOL[k];
    }
    Mark(b);
}

std::string BRK_DESCRIPTION(const TBREAKOL& b) {
    return FileName(b.ISRC) + "," + std::to_string(b.NLINE) + "," + std::to_string(b.CNTRSAV) + "," +
           std::to_string(b.TYP);
}

void BRK_SAV() {
    Lock g(BRK_LOCK());
    auto& saved = BRKEXE[0];
    std::vector<std::string> kept;
    // Current breakpoints come first, so when the total passes BRKMAX it is the waiting entries
    // that are dropped.
    for (int32_t k = 1; k <= BRKNB; ++k) kept.push_back(BRK_DESCRIPTION(BRKOL[k]));
    // A saved entry of a source not loaded now (a library not loaded in this run) waits on.
    for (int32_t j = 1; j <= BRKMAX; ++j) {
        const std::string& s = saved[static_cast<size_t>(j)];
        if (s.empty() || LoadedSource(s.substr(0, s.find(','))) >= 0) continue;
        if (std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
    }
    for (int32_t j = 1; j <= BRKMAX; ++j)
        saved[static_cast<size_t>(j)] =
            j <= static_cast<int32_t>(kept.size()) ? kept[static_cast<size_t>(j - 1)] : "";
}

void BRK_APPLY() {
    std::vector<TBREAKOL> added;
    {
        Lock g(BRK_LOCK());
        // When the table fills up, the remaining texts stay saved.
        for (int32_t j = 1; j <= BRKMAX && BRKNB < BRKMAX; ++j) {
            std::string& s = BRKEXE[0][static_cast<size_t>(j)];
            if (s.empty()) continue;
            const size_t c1 = s.find(','), c2 = s.find(',', c1 + 1), c3 = s.find(',', c2 + 1);
            const int32_t source = c1 == std::string::npos ? -1 : LoadedSource(s.substr(0, c1));
            // The text is left in place, so a later call can apply it once that source is loaded.
            if (source < 0) continue;
            const uint32_t nline = c2 == std::string::npos ? 0 : ParseUnsigned(s.substr(c1 + 1, c2 - c1 - 1));
            const uint32_t counter =
                c3 == std::string::npos ? 0 : ParseUnsigned(s.substr(c2 + 1, c3 - c2 - 1));
            const int8_t typ = static_cast<int8_t>(s.back() - '0');
            // Cleared before the checks below: once its source is loaded an entry is used up, even
            // if its line can no longer hold a breakpoint.
            s.clear();
            const int32_t i = HoldingLine(nline, source);
            if (i == 0 || c3 == std::string::npos || typ < 1 || typ > 4 || FindLocked(nline, source))
                continue;
            BRKOL[BRKNB + 1] = Made(i, typ, counter);
            BRKNB = static_cast<int8_t>(BRKNB + 1);
            added.push_back(BRKOL[BRKNB]);
        }
    }
    if (added.empty()) return;
    for (const TBREAKOL& b : added) Mark(b);
    VIEW().menu_enable();
    VIEW().brk_manage("Restart debuggee, managing breakpoints");
}

void BRK_UNLOAD(int32_t first, int32_t last) {
    std::vector<TBREAKOL> gone;
    {
        Lock g(BRK_LOCK());
        auto& saved = BRKEXE[0];
        int32_t k = 1;
        while (k <= BRKNB) {
            // first and last are RLINE indexes, both inclusive.
            if (BRKOL[k].INDEX < first || BRKOL[k].INDEX > last) {
                ++k;
                continue;
            }
            // Takes the highest free slot; if none is free, the breakpoint is removed without
            // being saved.
            for (int32_t j = BRKMAX; j >= 1; --j) {
                if (!saved[static_cast<size_t>(j)].empty()) continue;
                saved[static_cast<size_t>(j)] = BRK_DESCRIPTION(BRKOL[k]);
                break;
            }
            // k stays put, because the removal moves the next entry into this place.
            gone.push_back(RemoveLocked(k));
        }
    }
    Gone(gone);
}

void BRK_RESET() {
    std::vector<TBREAKOL> gone;
    {
        Lock g(BRK_LOCK());
        while (BRKNB > 0) gone.push_back(RemoveLocked(BRKNB));
        // Drops the pending target too, which BRK_DEL_ALL leaves alone.
        BRKOL[0] = TBREAKOL{};
    }
    Gone(gone);
}

std::string BRK_ROW_LABEL(int32_t k, const std::string& line_text) {
    TBREAKOL b;
    {
        Lock g(BRK_LOCK());
        if (k < 1 || k > BRKNB) return {};
        b = BRKOL[k];
    }
    // The raw line is cut to 406 characters before trimming, and the trimmed text to 50 below. The
    // count shown is the remaining one, as in " a.bas [12] cntr=3 >> x = 1".
    const std::string text = line_text.substr(0, std::min<size_t>(line_text.size(), 406));
    const size_t from = text.find_first_not_of(" \t");
    std::string trimmed =
        from == std::string::npos ? "" : text.substr(from, text.find_last_not_of(" \t") - from + 1);
    return " " + FileName(b.ISRC) + " [" + std::to_string(b.NLINE) + "] cntr=" + std::to_string(b.COUNTER) +
           " >> " + trimmed.substr(0, std::min<size_t>(trimmed.size(), 50));
}

}  // namespace sextant
