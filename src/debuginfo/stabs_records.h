// The reading state of one stabs loading and the handlers of its records (module pairs, included
// sources, procedures, lines and their arming, block and procedure ends). Debug thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "debuginfo/stabs_bulk.h"
#include "debuginfo/stabs_gcc_lines.h"

namespace sextant {

// One 12-byte record of the .stab section.
struct UDTSTAB {
    uint32_t STABS = 0;  // offset of the string in .stabstr, 0 = none
    uint16_t CODE = 0;   // n_type in the low byte, n_other in the high byte
    uint16_t NLINE = 0;  // the description: a line number for lines and procedures
    uint32_t AD = 0;     // the value
};

// The state kept while one image's records are read.
struct StabsReading {
    uint32_t EXEBASE = 0;
    uint32_t BASEIMG = 0;
    int32_t DLLFLAG = 0;
    uint32_t PROC2 = 0;  // relocated start of the current procedure
    uint32_t PROC1 = 0;  // relocated address of the last block end
    int32_t SOURCEIX = 0;
    int32_t SOURCEIXS = 0;
    uint16_t LASTLINE = 0;  // highest line number recorded in the current procedure
    int32_t FLAG = 0;       // 1 after the first record of a module pair
    int32_t PROCNODLL = -1;
    int32_t FLAGSTABD = -1;
    // Procedures before this index belong to images loaded earlier: lines and ends met before
    // this image's first procedure must not change them.
    int32_t FIRSTPROC = 1;
    // The SOURCE entry the first record of the current module pair added (-1: none added).
    int32_t PAIRSLOT = -1;
    // gcc back end: the type references defined as themselves (void) in the current module.
    std::set<std::string> GCCVOID;
    // gcc back end: the current procedure's line records so far.
    GccLines GCC;
    CodeBytes* CODE = nullptr;

    uint32_t delta() const { return EXEBASE - BASEIMG; }
};

enum class StabStep : uint8_t {
    NEXT,  // go on with the next record
    STOP,  // the records end here: the final steps follow
    FULL,  // a table is full: the message is shown, the final steps follow
};

StabStep STABS_WITH_STRING(StabsReading& r, const UDTSTAB& rec, std::string& RECUP);
StabStep STABS_WITHOUT_STRING(StabsReading& r, const UDTSTAB& rec);

// The message shown when PROC, RLINE or SOURCE is full.
void STABS_TABLE_FULL(const std::string& what, int32_t limit);

}  // namespace sextant
