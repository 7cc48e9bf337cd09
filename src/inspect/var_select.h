// The selected variable or memory cell most variable commands act on (VARFIND), the lookups of
// running variables by tree item, by a chain of names and by the word under the caret, and the
// file-name part of a path. Window thread (and the debug thread when watches re-attach), while the
// debuggee is stopped.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "debuginfo/tables.h"

namespace sextant {

struct TVARFIND {
    int32_t TY = 0;   // type (UDT index)
    int32_t PT = 0;   // pointer level
    std::string NM;   // name shown for the selection
    int32_t PR = 0;   // running variable: VRB index of the variable at the top of the line's path
    uint32_t AD = 0;  // address of the selected value
    int32_t IV = -1;  // VRR index; -1 when the selection is not a running variable
    OSHANDLE TV = 0;  // the tree (window) the selection comes from
    TVHANDLE TL = 0;  // the selected item
};
extern TVARFIND VARFIND;

// The variable tree's window handle, for VARFIND.TV; set by the window layer with the tree.
extern OSHANDLE VARFIND_TVIEWVAR;

// A chain of names: entries 1..count hold the variable's name and then each field's (0 unused).
constexpr int32_t VARNAMESMAX = 10;
using VAR_NAMES = std::array<std::string, VARNAMESMAX + 1>;

// The file-name part of a path: what follows its last ":", "\" or "/".
std::string NAME_EXTRACT(const std::string& path);

// The record whose line is `item`, 0 when none (an instance item, nothing selected).
int32_t VAR_ROW(TVHANDLE item);
// The record of the variable at the top of VRR[row]'s chain of fields (row itself for a
// variable); 0 when none.
int32_t VAR_PARENT_ROW(int32_t row);
// The same for the record whose line is `item`.
int32_t VAR_PARENT(TVHANDLE item);
// Fills VARFIND from VRR[row].
void VAR_FILL(int32_t row);

// The record, in the range of PROCR[k], of the value reached by names(1..count): the variable,
// then each name a field one level below the previous one; the last must be an array when
// `array` is 1 and must not be one when it is 0. -1 when not found.
int32_t VAR_SEARCH(int32_t k, const VAR_NAMES& names, int32_t count, int32_t array);

// ---- The word under the caret of a source view.

// The word at `caret` (0-based) in `line`: the line without its final "\r", in upper case, at
// most 200 characters, extended both ways over 0-9, A-Z, "_" and ".", and a "(" right after it.
std::string VAR_TIPWORD(const std::string& line, int32_t caret);
// The names of `word` split at each "." (at most 10); a last name ending with "(" asks for an
// array. False for a word that is empty or starts with ".".
bool VAR_TIPNAMES(const std::string& word, VAR_NAMES& names, int32_t& count, int32_t& array);
// The instance the main program's names are searched in: the procedure "main"'s, whose range
// also holds the main image's globals; the globals entry 0 before main runs; -1 when neither.
int32_t VAR_MAININSTANCE();
// The running variable of `names` for the caret's line `line` (its number) in source `source`:
// first in the newest instance of that line's procedure, then in the main program's, then there
// with the first two names joined by "." (a name that holds a dot). -1 when not found.
int32_t VAR_TIPFIND(const VAR_NAMES& names, int32_t count, int32_t array, int32_t line, int32_t source);

}  // namespace sextant
