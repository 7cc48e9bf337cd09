// The run-mode commands of the toolbar, the source-pane menu and their shortcuts: step, over,
// out, top, bottom, automatic stepping, run, fast run, halt, kill, release, modify execution and
// run to cursor. Window thread.
#include "engine/breakpoints.h"
#include "engine/breakpoints_set_win32.h"
#include "engine/engine_state.h"
#include "engine/kill_process_win32.h"
#include "engine/line_dispatch_win32.h"
#include "ui/backtrack_win32.h"
#include "ui/brk_manage_win32.h"
#include "ui/dispatch_win32.h"
#include "ui/main_window_win32.h"
#include "ui/toolbar_state_win32.h"

namespace sextant {

namespace {

// The commands that resume the stopped thread act only while the debuggee is stopped at a line
// and the engine has reported that stop (the step button is then enabled): a shortcut or a menu
// item used while the debuggee runs would otherwise resume a thread that is not stopped.
bool Stopped() { return PRUN != 0 && RUNTYPE == RTSTEP && BUTSTEP && IsWindowEnabled(BUTSTEP); }

// A command that resumes the debuggee first closes the backtracking windows, which show it stopped.
void Focus() {
    BCKTRK_CLOSE();
    SetFocus(WINDMAIN);
}

// The focus to the main window, then the command itself.
template <void (*Command)()>
void Resume(int32_t, int32_t) {
    if (!Stopped()) return;
    Focus();
    Command();
}

void FastRun(int32_t, int32_t) {
    if (!Stopped()) return;
    BUT_ENABLE();
    Focus();
    FASTRUN(CARET_LINE(), SHOWN_SOURCE());
}

void Cursor(int32_t, int32_t) {
    if (!Stopped()) return;
    Focus();
    BRK_SET(9, CARET_LINE(), SHOWN_SOURCE());
}

// The breakpoint commands of the source-pane menu, by command id.
void Breakpoint(int32_t id, int32_t) {
    if (!Stopped()) return;
    const int32_t code = id == 500 ? 1 : id == 501 ? 2 : id == 520 ? 3 : id == 515 ? 4 : id == 521 ? 7 : 8;
    BRK_SET(code, CARET_LINE(), SHOWN_SOURCE());
}

void Manage(int32_t, int32_t) {
    if (BRKNB != 0) BRK_MANAGE_OPEN("Manage breakpoints");
}

void ExeMod(int32_t, int32_t) {
    if (!Stopped()) return;
    EXE_MOD(CARET_LINE(), SHOWN_SOURCE());
}

void Release(int32_t, int32_t) {
    if (!Stopped()) return;
    BCKTRK_CLOSE();
    RUN_RELEASE();
}

void Halt(int32_t, int32_t) {
    if (PRUN == 0) return;
    RUN_HALT();
    if (HWND pane = RICHEDITCUR) SetFocus(pane);
}

void Kill(int32_t, int32_t) {
    if (PRUN == 0) return;
    BCKTRK_CLOSE();
    KILL_PROCESS(KILL_REASON_COMMAND);
}

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_RUN_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {101, Resume<RUN_STEP>},
        {102, Resume<RUN_OVER>},
        {103, Resume<RUN_OUT>},
        {119, Resume<RUN_TOP>},
        {118, Resume<RUN_BOTTOM>},
        {104, Resume<RUN_AUTO>},
        {516, Resume<RUN_AUTO_MULTI>},
        {105, Resume<RUN_RUN>},
        {116, FastRun},
        {106, Halt},
        {113, Kill},
        {108, Release},
        {117, ExeMod},
        {503, Cursor},
        {500, Breakpoint},
        {501, Breakpoint},
        {520, Breakpoint},
        {515, Breakpoint},
        {521, Breakpoint},
        {522, Breakpoint},
        {502, Manage},
    };
    return table;
}

}  // namespace sextant
