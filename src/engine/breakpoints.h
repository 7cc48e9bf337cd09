// The user breakpoints BRKOL and their rules: set and clear from a source line, delete, the test
// at each line reached in run mode, the run-to-cursor and fast-run target (entry 0), and their
// keeping per executable in BRKEXE[0][...]. Window thread (commands, the dialog) and debug thread
// (BRK_TEST, BRK_APPLY at a load, BRK_SAV and BRK_UNLOAD); BRK_LOCK orders the two.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sextant {

struct TBREAKOL {
    uint16_t ISRC = 0;     // SOURCE index of the file (= its pane)
    uint32_t NLINE = 0;    // source line number, 1-based
    int32_t INDEX = 0;     // RLINE index of the executable line
    uint32_t AD = 0;       // the line's address (entry 0: the run-to target, 0 = none)
    int8_t TYP = 0;        // 1 permanent, 2 temporary, 3 and 4 the same disabled; 0 while deleted
    uint32_t COUNTER = 0;  // hits still to let pass before it stops the debuggee
    uint32_t CNTRSAV = 0;  // the counter's initial value, 0 = no counter
};

constexpr int8_t BRKMAX = 10;
constexpr int8_t BRKPERM = 1;
constexpr int8_t BRKTEMP = 2;

extern std::array<TBREAKOL, BRKMAX + 1> BRKOL;
extern std::atomic<int8_t> BRKNB;  // user breakpoints, in BRKOL[1..BRKNB] in creation order

// Held by every reader and writer of BRKOL; never across a view call or a message box.
std::mutex& BRK_LOCK();

inline bool BRK_ENABLED(int8_t typ) { return typ == BRKPERM || typ == BRKTEMP; }

// The breakpoint on line number nline of source isrc, 0 when none.
int32_t BRK_FIND(uint32_t nline, int32_t isrc);

// The set commands on the executable line RLINE[i]: 1 set/clear permanent, 2 set/clear
// temporary, 3 set with a counter (asked through the view's input box) or clear, 4 enable or
// disable, 7 change the counter, 8 reset the counter. Window thread, debuggee stopped.
void BRK_SET_ON(int32_t code, int32_t i);
// The line under the cursor (pane line, source shown) that may hold a breakpoint, else 0 after
// "Inaccessible line (not executable)".
int32_t BRK_LINE(int32_t pane_line, int32_t source);

// Deletes breakpoint k (its mark goes), the later ones move down.
void BRK_DEL(int32_t k);
void BRK_DEL_ALL();
// Enables a disabled breakpoint k, disables an enabled one; its mark redrawn.
void BRK_TOGGLE(int32_t k);
// Every enabled breakpoint disabled (false) or every disabled one enabled (true).
void BRK_ENABLE_ALL(bool enable);

// At a line reached in run mode: -1 when a breakpoint stops the debuggee at `address` (STOPCODE
// STOP_CURSOR for the target, STOP_TEMPOBREAK for a temporary breakpoint, which goes, STOP_BREAK
// for another), else 0 (a counter counted down). Debug thread.
int32_t BRK_TEST(uint32_t address);
// Entry 0 aimed at `address` (0 = none).
void BRK_TARGET(uint32_t address);
uint32_t BRK_TARGET_AD();
// The addresses of the enabled entries 0..BRKNB, armed for a fast run.
std::vector<uint32_t> BRK_ARMED();

// Redraws the mark of breakpoint k through the view.
void BRK_COLOR(int32_t k);

// "test.bas,12,0,1": file name without folder, line, initial counter, kind.
std::string BRK_DESCRIPTION(const TBREAKOL& b);
// The current breakpoints into BRKEXE[0][1..], followed by the saved ones still waiting for a
// source that is not loaded; the entries after them emptied.
void BRK_SAV();
// Re-creates the saved breakpoints of BRKEXE[0][...] whose source is loaded (those whose line no
// longer holds code are dropped); when one was added, the managing dialog opens.
void BRK_APPLY();
// A library's lines first..last unloaded: each breakpoint on them kept in the highest empty
// entry of BRKEXE[0][...] for its next load, then deleted.
void BRK_UNLOAD(int32_t first, int32_t last);
// No breakpoint and no target (a new debuggee); the marks go.
void BRK_RESET();

// The text of breakpoint k's row in the managing dialog, with `line_text` the text of its line.
std::string BRK_ROW_LABEL(int32_t k, const std::string& line_text);

}  // namespace sextant
