// Break on value as the variables see it: the condition prepared from a selected variable or a
// memory cell, the reference value checked and applied, the label's text, and the test made at
// every line of a run (the engine's BrkvLink). Portable; window thread for the setting, debug
// thread for the test, ordered by the engine's lock.
#pragma once

#include <cstdint>
#include <string>

#include "engine/brkv.h"

namespace sextant {

extern const char* const BRKV_NOLABEL;  // "Break on var": the label with no condition
// The text the label and menu item 532 show now.
extern std::string BRKVLABEL;

// BRKV_SET(0): no condition; the label and menu item read "Break on var".
void BRKV_CLEAR();

// BRKV_SET(1) on VARFIND, whose tree line is `line`: BRKV2 prepared; false (after the message)
// for a type that cannot be compared.
bool BRKV_FROM_VARIABLE(const std::string& line);
// "--> Break on mem" of the dump: BRKV2 on the cell at `address` shown as `lvtyp`.
void BRKV_FROM_MEMORY(uint32_t address, int32_t lvtyp);
// BRKV_SET(2): BRKV2 = BRKV, its text from the label's.
void BRKV_FROM_ACTIVE();

// The dialog's label ("... Stop if"), the text its edit box opens with (filling BRKV2.VST when
// empty), and whether the operators beyond "=" and "<>" are offered.
std::string BRKV_BOXLABEL();
std::string BRKV_BOXVALUE();
bool BRKV_BOXORDERED();
// The title shown when the reference value typed is out of the type's range; "" when accepted.
std::string BRKV_REFUSAL(const std::string& text);
// Apply: operator `tst` (1..6) and the reference `text`; BRKV becomes BRKV2 and the label shows it.
void BRKV_APPLY(int8_t tst, const std::string& text);

// The engine's link: the test at each line, and the end of an owning instance.
BrkvLink& BRKV_VALUES_LINK();

}  // namespace sextant
