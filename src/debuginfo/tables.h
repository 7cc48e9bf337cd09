// The debug-information tables: procedures, executable lines, variables, types, components,
// array bounds, DLLs, excluded ranges and source files, with their counters and capacities.
// Filled by the loaders on the debug thread while the debuggee is stopped; read by both threads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/window_handles.h"

namespace sextant {

// Capacities: the highest valid index of each table.
constexpr int PROCMAX = 20000;
constexpr int LINEMAX = 100000;
constexpr int VRBMAX = 20000;
constexpr int VGBLMAX = 3000;  // globals are VRB[1..3000], locals VRB[3001..20000]
constexpr int VLOCFIRST = VGBLMAX + 1;
constexpr int TYPEMAX = 80000;  // UDT is declared 0..80000; 80000 itself is the bit-field mark
constexpr int TYPESTORABLE = 79999;
constexpr int CUDTMAX = 100000;
constexpr int ARRMAX = 1500;
constexpr int DLLMAX = 300;
constexpr int EXCLDMAX = 10;
constexpr int SRCMAX = 1000;
constexpr int TRANSMAX = 70000;

// Type indexes with a fixed meaning.
constexpr int TYPE_UNKNOWN = 0;
constexpr int TYPE_INTEGER = 1;
constexpr int TYPE_ZSTRING = 4;
constexpr int TYPE_VOID = 7;
constexpr int TYPE_STRING = 13;
constexpr int TYPE_FSTRING = 14;
constexpr int TYPE_OBJECT = 15;
constexpr int TYPE_BOOLEAN = 16;
constexpr int TYPE_LASTPREDEF = 17;  // 17 is kept for the basic type block's own number 17
constexpr int TYPE_FIRSTUSER = 18;
constexpr int TYPE_BITFIELD = 80000;

// Storage kinds (TVRB.MEM).
constexpr uint8_t MEM_LOCAL = 1;
constexpr uint8_t MEM_SHARED = 2;
constexpr uint8_t MEM_STATIC = 3;
constexpr uint8_t MEM_BYREF = 4;
constexpr uint8_t MEM_BYVAL = 5;
constexpr uint8_t MEM_COMMON = 6;

// Pointer codes: 1..199 data pointer levels, 200+n pointer to a sub, 220+n pointer to a function.
constexpr int PT_SUB = 200;
constexpr int PT_FUNCTION = 220;

// Array links (TVRB.ARR, TCUDT.ARR): 0 no array, -1 dynamic array, n = ARR[n].
constexpr int ARR_NONE = 0;
constexpr int ARR_DYNAMIC = -1;

constexpr int32_t BREAKCPU = 204;  // 0xCC, int 3: its low byte is written on every line

struct TPROC {
    std::string NM;        // display name, stdcall suffix removed
    uint32_t DB = 0;       // first instruction
    uint32_t FN = 0;       // end of the body (start of the exit code)
    uint32_t ED = 0;       // one past the last byte
    uint16_t SR = 0;       // SOURCE index of the file holding the procedure
    int32_t NU = 0;        // first line number; -1 for a compiler-generated procedure
    int32_t LASTLINE = 0;  // DWARF only
    uint32_t VR = 0;       // first VRB entry; the last is PROC[i+1].VR - 1
    int32_t RV = 0;        // result type, 7 for a sub
    int32_t PT = 0;        // pointer code of the result
    int32_t RVADR = 0;     // DWARF: frame offset of the result variable
    TVHANDLE TV = 0;       // item in the procedure tree
    uint8_t ST = 0;        // 1 followed, 2 not followed
};

struct TLINE {
    uint32_t AD = 0;  // first instruction, relocated
    int32_t NU = 0;   // line number, first line is 1
    uint8_t SV = 0;   // code byte replaced by the breakpoint byte
    uint16_t PX = 0;  // PROC index
    uint16_t SX = 0;  // SOURCE index
    int32_t HP = 0;   // first entry of the highlight list
    int32_t HN = 0;   // entries in the highlight list
};

struct TVRB {
    std::string NM;
    int32_t TYP = 0;
    int32_t ADR = 0;  // absolute (kinds 2, 3, 6) or frame offset (1, 4, 5)
    uint8_t MEM = 0;
    int32_t ARR = 0;  // see the array links above
    int32_t PT = 0;
};

struct TUDT {
    std::string NM;
    int32_t LB = 0;     // first CUDT entry
    int32_t UB = 0;     // last CUDT entry
    int32_t LG = 0;     // size in bytes
    int32_t EN = 0;     // enumeration whose items this type uses, 0 = not an enumeration
    int32_t INDEX = 0;  // identity in the debug information
    int32_t WHAT = 0;   // 1 predefined or DWARF record; DWARF: 2 pointer, 3 array, 4 procedure, 5 named
    int32_t TYP = 0;    // DWARF: referred type
    int32_t DIMNB = 0;  // DWARF arrays: dimensions
    std::array<uint32_t, 6> BOUNDS{};  // DWARF arrays: upper bound of dimension d in BOUNDS[d]
};

struct TCUDT {
    std::string NM;
    int32_t TYP = 0;   // component type, or the item's value (VAL)
    uint32_t OFS = 0;  // byte offset in the record
    uint32_t OFB = 0;  // bit fields: first bit within the byte at OFS
    uint32_t LG = 0;   // bit fields: width in bits
    int32_t ARR = 0;
    int32_t PT = 0;
    int32_t& VAL() { return TYP; }
    int32_t VAL() const { return TYP; }
};

struct TNLU {
    int32_t LB = 0;
    int32_t UB = 0;
};

struct TARR {
    uint32_t DM = 0;  // dimensions, first dimension first
    std::array<TNLU, 6> NLU{};
};

struct TDLL {
    OSHANDLE HDL = 0;  // image file handle of the load event, 0 once unloaded
    uint32_t BSE = 0;  // base of the first load
    TVHANDLE TV = 0;   // globals item in the variable tree
    int32_t GBLB = 0;  // first global
    int32_t GBLN = 0;  // number of globals
    int32_t LNB = 0;   // first line
    int32_t LNN = 0;   // last line
    std::string FNM;   // file name, the key of a DLL loaded again
};

struct TEXCLD {
    uint32_t DB = 0;
    uint32_t FN = 0;
};

// The tables, each sized once to capacity + 1 so that the system's indexes are used as they are.
extern std::vector<TPROC> PROC;
extern std::vector<TLINE> RLINE;
extern std::vector<TVRB> VRB;
extern std::vector<TUDT> UDT;
extern std::vector<TCUDT> CUDT;
extern std::vector<TARR> ARR;
extern std::vector<TDLL> DLLDATA;
extern std::vector<TEXCLD> EXCLDLINES;
extern std::vector<std::string> SOURCE;
extern std::vector<int32_t> SRCCOMP;

// Counters.
extern int32_t PROCNB, LINENB, VRBGBL, VRBLOC, UDTMAX, CUDTNB, ARRNB, DLLNB, EXCLDNB, SOURCENB;

// Loader state shared by the stabs and DWARF loaders.
extern int32_t LINENBPREV, VRBGBLPREV;
extern int32_t UDTBEG, CUDTBEG, LOCBEG, VRBBEG, PRCBEG;
extern uint32_t PROCFN;
extern int32_t UDTCPT, UDTIDX, CUDTNBSAV;
extern int32_t* VRBPTR;  // &VRBGBL or &VRBLOC: the counter of the entry being filled
extern int8_t GENGCC;
extern int32_t DBGMASTER, DBGMAIN;
extern int8_t FLAGMAIN;

// Fills the predefined types 0..17; called once at start-up.
void TABLES_PREDEFINED();
// Resets every counter for a new debuggee (the predefined types stay).
void TABLES_RESET();
// The same state as TABLES_RESET when only the loaders wrote the tables since the last reset, at
// the cost of what they wrote: for callers that reset after every small loading.
void TABLES_RESET_LOADED();

// The variable being filled: VRB[*VRBPTR].
TVRB& VRB_CURRENT();

}  // namespace sextant
