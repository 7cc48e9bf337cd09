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
#include "ui/command_ids.h"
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
    const int32_t code = id == CMD_BRKSET             ? 1
                         : id == CMD_BRKTEMPO         ? 2
                         : id == CMD_BRKCOUNTER       ? 3
                         : id == CMD_BRKENABLE        ? 4
                         : id == CMD_BRKCHANGECOUNTER ? 7
                                                      : 8;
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
        {CMD_STEP, Resume<RUN_STEP>},
        {CMD_OVER, Resume<RUN_OVER>},
        {CMD_OUT, Resume<RUN_OUT>},
        {CMD_TOP, Resume<RUN_TOP>},
        {CMD_BOTTOM, Resume<RUN_BOTTOM>},
        {CMD_AUTO, Resume<RUN_AUTO>},
        {CMD_AUTOMULTI, Resume<RUN_AUTO_MULTI>},
        {CMD_RUN, Resume<RUN_RUN>},
        {CMD_FASTRUN, FastRun},
        {CMD_HALT, Halt},
        {CMD_KILL, Kill},
        {CMD_FREE, Release},
        {CMD_EXEMOD, ExeMod},
        {CMD_CURSOR, Cursor},
        {CMD_BRKSET, Breakpoint},
        {CMD_BRKTEMPO, Breakpoint},
        {CMD_BRKCOUNTER, Breakpoint},
        {CMD_BRKENABLE, Breakpoint},
        {CMD_BRKCHANGECOUNTER, Breakpoint},
        {CMD_BRKRESETCOUNTER, Breakpoint},
        {CMD_BRKMANAGE, Manage},
    };
    return table;
}

}  // namespace sextant
