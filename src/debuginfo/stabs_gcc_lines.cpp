// Which line records of the gcc back end become line entries. gcc numbers a C function's header
// lines (its signature, its brace, the start-up code before the first #line) by continuing the
// previous directive, and lays loops out as their labels and gotos say, so the numbers of one
// procedure go up and down. Debug thread, while the debuggee is stopped.
#include "debuginfo/stabs_gcc_lines.h"

#include <set>
#include <utility>

#include "debuginfo/stabs_records.h"
#include "debuginfo/tables.h"

namespace sextant {

namespace {

constexpr uint8_t NOP = 0x90;

// The header's lines follow one another in the C file, a few of them: a record more than
// HEADER_STEP lines after the one before it, or HEADER_LINES after the entry, is no longer the
// header's.
constexpr int32_t HEADER_STEP = 2, HEADER_LINES = 8;

void disarm(StabsReading& r, int32_t line) { r.CODE->set(RLINE[line].AD, RLINE[line].SV); }

// The records since the entry were the header's: their entries go, and the entry, like the
// procedure, is numbered with the first real line, the nearest one the records name.
void drop_header(StabsReading& r, const UDTSTAB& rec) {
    GccLines& g = r.GCC;
    while (LINENB > g.ENTRY) {
        disarm(r, LINENB);
        --LINENB;
    }
    RLINE[g.ENTRY].NU = rec.NLINE;
    RLINE[g.ENTRY].SX = static_cast<uint16_t>(r.SOURCEIX);
    PROC[PROCNB].NU = rec.NLINE;
    g.HEADER = false;
    g.SWITCHED = false;
    g.LASTNU = 0;
}

}  // namespace

void GCC_LINES_START(StabsReading& r) { r.GCC = GccLines{}; }

bool GCC_LINE_WANTED(StabsReading& r, const UDTSTAB& rec) {
    GccLines& g = r.GCC;
    if (rec.AD == 0) return true;  // the entry
    if (g.HEADER) {
        // Continued numbers run on past the previous procedure's end, above this procedure's
        // first statements, while a #line before the header gives the procedure's first line:
        // a number below the entry's, or another file, shows the records so far were the header.
        if (g.SWITCHED || rec.NLINE < RLINE[g.ENTRY].NU) {
            drop_header(r, rec);
            return true;
        }
        const bool follows = rec.NLINE >= g.PREVNU && rec.NLINE - g.PREVNU <= HEADER_STEP;
        if (follows && rec.NLINE - RLINE[g.ENTRY].NU <= HEADER_LINES)
            g.PREVNU = rec.NLINE;
        else
            g.HEADER = false;  // real numbers, or a header that cannot be told from them: all kept
    }
    return rec.NLINE != g.LASTNU;
}

void GCC_LINE_TAKEN(StabsReading& r, const UDTSTAB& rec) {
    GccLines& g = r.GCC;
    if (rec.AD != 0) {
        g.LASTNU = rec.NLINE;
    } else if (g.ENTRY == 0) {
        g.ENTRY = LINENB;
        g.HEADER = true;
        g.PREVNU = rec.NLINE;
    }
}

void GCC_FILE_SWITCH(StabsReading& r) {
    GccLines& g = r.GCC;
    if (g.HEADER && g.ENTRY != 0) g.SWITCHED = true;
    g.LASTNU = 0;
}

void GCC_LANDING_PADS(StabsReading& r) {
    int32_t first = LINENB;
    while (first - 1 > LINENBPREV && RLINE[first - 1].PX == PROCNB) --first;
    std::set<std::pair<uint16_t, int32_t>> with_code;  // (source, number) of the entries with code
    for (int32_t i = first + 1; i < LINENB; ++i)
        if (RLINE[i].SV != NOP) with_code.insert({RLINE[i].SX, RLINE[i].NU});
    int32_t kept = first;
    for (int32_t i = first + 1; i < LINENB; ++i) {
        if (RLINE[i].SV == NOP && with_code.count({RLINE[i].SX, RLINE[i].NU})) {
            disarm(r, i);
            continue;
        }
        RLINE[++kept] = RLINE[i];
    }
    if (LINENB > first) RLINE[++kept] = RLINE[LINENB];
    LINENB = kept;
}

}  // namespace sextant
