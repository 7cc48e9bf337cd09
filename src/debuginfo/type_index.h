// Internal interface between the stab type readers: the per-module type index offset and the
// indexes that replace the linear duplicate searches. Debug thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// UDT index of the current module's user type number c (c >= 17), before any range check.
int64_t MODULE_TYPE_SLOT(int32_t c);
// Every reader that fills a user type's UDT slot says so first, for the reset that clears only
// the slots filled.
void TYPE_SLOT_FILLED(int32_t slot);

// A variable or component typed by the compiler's array descriptor record ("FBARRAY...") becomes
// the array: typ, pt from the descriptor's first component DATA, one pointer level less; arr = -1.
void DESCRIPTOR_ELEMENT(int32_t& typ, int32_t& pt, int32_t& arr);

// What makes two enumerations identical: name, item count, names of the first and last items.
std::string ENUM_KEY(int32_t a);

// Records enumeration a (its final LB/UB) so that ENUM_CHECK can find it as an earlier identical one.
void ENUM_INDEX_ADD(int32_t a);
// The first enumeration i in 1..UDTMAX-1, other than a, identical to a as ENUM_CHECK defines it; 0 if none.
int32_t ENUM_INDEX_FIND(int32_t a);

// gcc back end: true when the static local just added, VRB[VRBLOC], has the address of one already
// recorded (gcc repeats every static local at the end of its unit, outside any procedure).
bool STATIC_REPEATED();

void TYPE_INDEXES_CLEAR();

}  // namespace sextant
