// Rewriting of the gcc back end's stab strings into the numbered form of the assembler back end,
// and the cleaning of the names that back end decorates with "$". Debug thread.
#pragma once

#include <string>
#include <vector>

namespace sextant {

// TRANS[n]: the numbered-form text replacing gcc type reference n; empty = not yet known.
extern std::vector<std::string> TRANS;
extern int FLAGARRAY, FLAGSTRING, FLAGVOID;
extern std::string STRINGARRAY;

// Presets TRANS with the gcc basic types; part of the reset for a new debuggee.
void TRANS_INIT();
// The same state as TRANS_INIT when TRANS was written only by the translation since the last
// reset, at the cost of the slots it filled.
void TRANS_INIT_LEARNT();

}  // namespace sextant

namespace sextant {

void TRANSLATE_GCC(std::string& STRG);
void TRANSLATE_PART(std::string& STRG, int MASTERINDEX);
// 1 = the name is to be ignored, 0 = keep it (possibly shortened in place).
int REMOVE_GCC(std::string& VNAME);

}  // namespace sextant
