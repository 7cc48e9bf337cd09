// Readers of the stab strings of symbols and types: variables, parameters, record types,
// enumerations, fixed-array bounds, pointer levels and procedure results. Debug thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// 1 while the block of built-in basic type definitions at a module's start is being read.
extern int32_t DEFAULTTYPE;

void CUTUP_1(std::string& GV, uint32_t AD, int32_t DLLDELTA);
int32_t CUTUP_SCP(char GV, uint32_t AD, int32_t DLLDELTA);
void CUTUP_2(std::string& GV, int F);
size_t CUTUP_ARRAY(std::string& GV, size_t D, int F);
void CUTUP_UDT(std::string& READL);
void CUTUP_ENUM(std::string& READL);
void CUTUP_RETVAL(int32_t PRCNB, std::string& GV2);
int32_t COMMON_EXIST(uint32_t AD);
int32_t LOCAL_EXIST();
void ENUM_CHECK(int32_t a);

// Maps a stab type number of the current module to its UDT index (0 when it maps to no valid index).
int32_t TYPE_MAP(int32_t c);

// At each module-end record: the next module's user types (stab numbers from 17 up) take the indexes
// right after the last one used, and the module's object base type number is forgotten.
void TYPE_MODULE_END();

// Part of the reset for a new debuggee (called by TABLES_RESET): the module offset, the basic-type
// block flag, the object base type number and the duplicate indexes start afresh.
void TYPE_STRINGS_RESET();
// The same, when only the readers wrote UDT since the last reset: of the user types, only the slots
// they filled are cleared (for TABLES_RESET_LOADED).
void TYPE_STRINGS_RESET_FILLED();

// Forgets the indexes behind COMMON_EXIST and the static-repeat test; they are rebuilt on the next
// lookup. Needed after global addresses were changed in place (a DLL loaded again at another base).
void TYPE_INDEXES_INVALIDATE();

}  // namespace sextant
