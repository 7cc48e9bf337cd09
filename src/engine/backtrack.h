// The call stack of a thread as the table of running procedures holds it: the caller and callee
// of an instance, the labels of the backtracking window, the rows of the call chain. Window
// thread, under the engine's lock while the debuggee is stopped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

// The caller (BCW) and the callee (FRW) of the instance shown in the backtracking window; 0 = none.
struct TBCKTRK {
    int32_t BCW = 0;
    int32_t FRW = 0;
};

extern int32_t BCKTRKPR;  // the PROCR index the open window started from (backtracking: the current)
extern TBCKTRK BTPRC;

// The nearest entry below (caller) or above (callee) instance k in PROCR that belongs to the same
// thread; 0 when none.
int32_t PROC_CALLER(int32_t k);
int32_t PROC_CALLEE(int32_t k);

// The label of instance k in the backtracking window: its procedure's name, six blanks, and the
// file name of its source in brackets.
std::string BCKTRK_LABEL(int32_t k);

// What the backtracking window shows for instance k: the caller and callee found by `flags`
// (bit 0 finds the caller, bit 1 the callee; the other one is kept from `callers`), and the line
// to show: the calling line of k when it has a caller, else the first line of its procedure
// (line 0 and source/number of the procedure then).
struct TBCKTRKVIEW {
    TBCKTRK callers;
    int32_t line = 0;     // RLINE index of the calling line, 0 when the procedure's first line
    int32_t source = -1;  // the source and 1-based line number to show
    int32_t number = 0;
};
TBCKTRKVIEW BCKTRK_PROC(int32_t k, TBCKTRK callers, int flags);

// The instances of the thread with that id, in table order: the rows of the call chain.
std::vector<int32_t> BCKTRK_CHAIN(uint32_t id);
// Column 1 of a chain row: the calling line's number right-aligned in 5 characters, "_" before it.
std::string BCKTRK_LINENO(int32_t number);
// The text of a source line as the chain shows it: without the blanks and tabs at its start.
std::string BCKTRK_TRIM(const std::string& text);
// The file name of source `source` without its folder.
std::string BCKTRK_FILE(int32_t source);

}  // namespace sextant
