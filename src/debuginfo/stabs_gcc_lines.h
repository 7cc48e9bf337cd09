// Which line records of the gcc back end become line entries: runs, the function header's numbers
// that gcc continues from the previous #line, and the NOPs gcc puts where a jump lands. Debug thread.
#pragma once

#include <cstdint>

namespace sextant {

struct StabsReading;
struct UDTSTAB;

// What one procedure of a gcc module has shown of its line records so far.
struct GccLines {
    int32_t ENTRY = 0;      // RLINE index of the procedure's entry line, 0 while it has none
    bool HEADER = false;    // the records after the entry may still number the C function's header
    bool SWITCHED = false;  // the file changed after the entry: the header's numbers were another file's
    uint16_t PREVNU = 0;    // number of the newest record while HEADER holds
    uint16_t LASTNU = 0;    // number of the newest entry after the entry: its run adds no entry
};

// A new procedure starts: nothing is known of its records.
void GCC_LINES_START(StabsReading& r);

// Whether the line record gets an entry. When it shows that the records after the entry were the
// header's continued numbers, those entries are taken back first and the entry takes its number.
bool GCC_LINE_WANTED(StabsReading& r, const UDTSTAB& rec);

// The record became RLINE[LINENB].
void GCC_LINE_TAKEN(StabsReading& r, const UDTSTAB& rec);

// The records go on in another source file (an included-source record).
void GCC_FILE_SWITCH(StabsReading& r);

// At the procedure's end: a NOP entry whose line has an entry with code of its own elsewhere in
// the procedure is only where a jump lands, and is taken back (first and last entries excepted).
void GCC_LANDING_PADS(StabsReading& r);

}  // namespace sextant
