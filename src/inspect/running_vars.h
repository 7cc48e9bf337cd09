// The running variables: one record per variable of a running procedure instance or of an image's
// globals, followed by one record per field, depth first; their live addresses, their lines in the
// variable tree and the refresh of that tree. Created on the debug thread (procedure entries, image
// loads); refreshed and read on both threads while the debuggee is stopped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/vars_link.h"
#include "inspect/fbarray.h"
#include "inspect/value_format.h"

namespace sextant {

constexpr int32_t VRRMAX = 200000;  // records for variables and fields together

struct TVRR {
    uint32_t AD = 0;    // address of the value the line shows (element, referenced object, field); 0 = none
    TVHANDLE TV = 0;    // the line in the variable tree
    int32_t VR = 0;     // > 0: VRB index of the variable; < 0: minus the CUDT index of the field
    uint32_t INI = 0;   // first element, descriptor, byref slot, or a field's first address; 0 unknown
    uint32_t GOFS = 0;  // fields: offset from the value at the top of the chain of enclosing fields
    VAR_INDEXES IX{};   // arrays: the selected index of each of the first five dimensions
    int32_t ARRID = 0;  // 1 for the array bound to index variables by array tracking
    // Nesting below the variable: 0 for the variable, 1 for its fields, 2 for theirs... Records of
    // one instance move together, so this finds a record's fields and its variable in the table.
    int32_t LVL = 0;
    std::string TX;  // the text last given to the line, so a refresh only sends the lines that changed
};

extern std::vector<TVRR> VRR;  // 0..VRRMAX, record 0 never used
extern int32_t VRRNB;

// The index variables of the tracked array (the record with ARRID 1), dimension by dimension; kept
// by array tracking, read by the refresh.
extern VAR_TRACKS VRRTRACK;

// Reads the descriptor at `address` through the stop cache; false (and a zeroed `out`) when it
// cannot be read or claims no dimension or more than the runtime makes.
bool FBARRAY_READ(uint32_t address, FBARRAY& out);

// Wording of the fatal limit.
extern const char* const VRR_LIMIT_TEXT;  // "Too many running variables/fields, limit=200000"

// True when a value of this type and pointer code gets field records: a record type.
bool VAR_ISRECORD(int32_t t, int32_t pt);

// Creates the records of VRB[first..last] under the tree item `parent`, with the frame base `sk`
// for the kinds that live in the frame (VAR_INI's work, for any kind of owner). `entry` is true at
// the procedure's entry, before its prologue ran: only then are the descriptors of its local
// dynamic arrays marked unallocated (a frame rebuilt from the stack holds live arrays).
void VAR_CREATE(uint32_t sk, TVHANDLE parent, int32_t first, int32_t last, bool entry = true);
// VAR_CREATE under the PROCR entry k (its frame base and item).
void VAR_INI(int32_t k, int32_t first, int32_t last, bool entry = true);
// The field records of record type t for a value at `base` (0 unknown), below tree item `parent`;
// `ofs` is the offset accumulated along the enclosing fields, `mem` the outer variable's kind.
void VAR_INIUDT(int32_t t, uint32_t base, TVHANDLE parent, uint32_t ofs, uint8_t mem, bool entry = true);

// Recomputes AD (and INI for array fields) of the direct field records of VRR[row] from its AD.
void UPDATE_ADDRESS(int32_t row);
// The line of VRR[row]; updates its AD, IX and the addresses of its fields.
std::string VAR_SH1(int32_t row);
// Refreshes every line of the variable tree, in table order (parents before their fields), then
// the watches.
void VAR_SH();

// Creates the globals entry of the image just loaded (dll 0) or of DLLDATA[dll] loaded again.
void GLOBALS_LOAD(int32_t dll);

// The procedure list: 1 sorted by procedure name ("NAME:TYPE   << file"), 0 by source file
// ("file>> NAME:TYPE"); a setting.
extern int32_t PROCSORT;
// The text of procedure p in the procedure list, with its entry address when verbose.
std::string PROC_SHTEXT(int32_t p);

// Removes VRR[first..first+count-1], moving the records above down (an instance that ended).
void VAR_REMOVE(int32_t first, int32_t count);
// The first record that PROCR[k] made itself: its VR, except for main's instance, whose range
// begins with the main image's globals.
int32_t VAR_OWNFIRST(int32_t k);
// Removes the records of PROCR[k] before the entry goes, and leaves PROCR[k].VR at the first of
// them, so that PROCR[k+1].VR - PROCR[k].VR is the number removed, for main's instance too.
void VAR_DEL(int32_t k);
// A new debuggee: no running variable, no tracked array.
void VAR_RESET();

// The engine's link to the running variables, which the program's top installs.
VarsLink& RUNNING_VARS_LINK();

}  // namespace sextant
