// Storage of the debug-information tables and their start-up and per-debuggee states.
// Start-up runs on the window thread; the reset runs before a debuggee's process exists.
#include "debuginfo/tables.h"

#include "debuginfo/gcc_translate.h"
#include "debuginfo/source_files.h"
#include "debuginfo/type_strings.h"

namespace sextant {

// Each vector is created at full size with one element more than its capacity, so PROC[PROCMAX] is
// a valid entry. Loading a debuggee moves the counters below; the tables themselves are not
// resized here.
std::vector<TPROC> PROC(PROCMAX + 1);
std::vector<TLINE> RLINE(LINEMAX + 1);
std::vector<TVRB> VRB(VRBMAX + 1);
std::vector<TUDT> UDT(TYPEMAX + 1);
std::vector<TCUDT> CUDT(CUDTMAX + 1);
std::vector<TARR> ARR(ARRMAX + 1);
std::vector<TDLL> DLLDATA(DLLMAX + 1);
std::vector<TEXCLD> EXCLDLINES(EXCLDMAX + 1);
std::vector<std::string> SOURCE(SRCMAX + 1);
std::vector<int32_t> SRCCOMP(SRCMAX + 1);

// VRBLOC starts at 3000, the last global slot, so the first local lands in VRB[3001]. SOURCENB
// starts at -1 because SOURCE is filled from index 0.
int32_t PROCNB = 0, LINENB = 0, VRBGBL = 0, VRBLOC = VGBLMAX, UDTMAX = 0, CUDTNB = 0, ARRNB = 0,
        DLLNB = 0, EXCLDNB = 0, SOURCENB = -1;

int32_t LINENBPREV = 0, VRBGBLPREV = 0;
int32_t UDTBEG = TYPE_FIRSTUSER, CUDTBEG = 1, LOCBEG = VLOCFIRST, VRBBEG = 1, PRCBEG = 1;
uint32_t PROCFN = 0;
int32_t UDTCPT = 0, UDTIDX = 0, CUDTNBSAV = 0;
// Holding the counter's address, not an index, lets VRB_CURRENT follow the counter as it moves.
int32_t* VRBPTR = &VRBGBL;
int8_t GENGCC = 0;
int32_t DBGMASTER = 0, DBGMAIN = 0;
int8_t FLAGMAIN = -1;

namespace {

struct Predefined {
    const char* name;
    int32_t size;
};

// The row position is the type index: "Void" is row 7, matching TYPE_VOID. Inserting a row in the
// middle would shift the types after it.
constexpr Predefined PREDEFINED[] = {
    {"Unknown", 0}, {"Integer", 4}, {"Byte", 1},     {"Ubyte", 1},    {"Zstring", 4},   {"Short", 2},
    {"Ushort", 2},  {"Void", 4},    {"Uinteger", 4}, {"Longint", 8},  {"Ulongint", 8},  {"Single", 4},
    {"Double", 8},  {"String", 12}, {"Fstring", 4},  {"fb_Object", 4}, {"Boolean", 1},
};

}  // namespace

void TABLES_PREDEFINED() {
    int index = 0;
    for (const Predefined& p : PREDEFINED) {
        UDT[index].NM = p.name;
        UDT[index].LG = p.size;
        ++index;
    }
    // Runs to 17, one past the last named row, so the reserved slot is marked too.
    for (int i = 0; i <= TYPE_LASTPREDEF; ++i) UDT[i].WHAT = 1;
    UDT[TYPE_VOID].INDEX = TYPE_VOID;
}

namespace {

// What both resets do once the user types are cleared.
void reset_counters_and_lookups() {
    PROCNB = 0;
    LINENB = 0;
    VRBGBL = 0;
    VRBGBLPREV = 0;
    VRBLOC = VGBLMAX;
    // LOCAL_EXIST takes a procedure's first local from VR, so the first procedure must start at
    // 3001.
    PROC[1].VR = VLOCFIRST;
    CUDTNB = 0;
    ARRNB = 0;
    UDTMAX = 0;
    UDTCPT = 0;
    DLLNB = 0;
    EXCLDNB = 0;
    SOURCENB = -1;
    PROCFN = 0;
    FLAGMAIN = -1;
    UDTBEG = TYPE_FIRSTUSER;
    CUDTBEG = 1;
    LOCBEG = VLOCFIRST;
    VRBBEG = 1;
    PRCBEG = 1;
    CHECK_SOURCE_RESET();
    COMPINFO.clear();
}

}  // namespace

void TABLES_RESET() {
    TYPE_STRINGS_RESET();  // first: it clears the types used, up to the old UDTMAX
    reset_counters_and_lookups();
    // Covers the whole user range whatever was loaded, the cost that TABLES_RESET_LOADED avoids.
    for (int i = TYPE_FIRSTUSER; i <= TYPEMAX; ++i) UDT[i].TYP = 0;
    TRANS_INIT();
}

void TABLES_RESET_LOADED() {
    TYPE_STRINGS_RESET_FILLED();
    reset_counters_and_lookups();
    TRANS_INIT_LEARNT();
}

// The reference stays on the entry current at the call; call again after the counter changes.
TVRB& VRB_CURRENT() { return VRB[*VRBPTR]; }

}  // namespace sextant
