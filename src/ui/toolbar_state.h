// The rules that enable or gray the run buttons and the menu items, and the state texts of the
// status bar, as plain functions of the debugger's state. Portable: the window layer applies what
// they return (toolbar_state_win32.cpp). Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/command_ids.h"
#include "ui/shortcut_keys.h"

namespace sextant {

// The buttons whose state follows RUNTYPE: the run group (step .. free), then the four listed apart.
enum class RUNBUTTON : uint8_t {
    STEP,
    OVER,
    TOP,
    BOTTOM,
    EXIT,
    AUTO,
    RUN,
    FASTRUN,
    CURSOR,
    FREE,
    HALT,
    KILL,
    EXEMOD,
    MINI,
};
constexpr int RUNBUTTON_COUNT = 14;
// The command id of each button, in RUNBUTTON order.
constexpr std::array<int32_t, RUNBUTTON_COUNT> RUNBUTTON_ID{
    CMD_STEP,    CMD_OVER,   CMD_TOP,  CMD_BOTTOM, CMD_OUT,  CMD_AUTO,   CMD_RUN,
    CMD_FASTRUN, CMD_CURSOR, CMD_FREE, CMD_HALT,   CMD_KILL, CMD_EXEMOD, CMD_MINI};

enum class BUTSTATE : uint8_t {
    KEPT,  // left as it was
    ENABLED,
    DISABLED,
};

struct TBUTRULE {
    std::array<BUTSTATE, RUNBUTTON_COUNT> BUT{};
    bool SETSTATUS = false;  // part 0 of the status bar gets STATUS
    std::string STATUS;
    bool STOPPED = false;  // RTSTEP: parts 1..4 filled and the window brought forward
};

// What BUT_ENABLE does for this run mode and stop reason.
TBUTRULE BUT_RULE(int32_t runtype, int32_t stopcode);

// Parts 1..4 of the status bar while stopped: "Thread " and the thread id, the file name of the
// procedure's source, the procedure's name, the first 10 characters of FASTTIMER as decimal text.
// A procedure index outside PROC[1..PROCNB] leaves parts 2 and 3 empty.
std::array<std::string, 4> STATUS_STOPPED(uint32_t thread_id, uint32_t procsv, double fasttimer);
// FASTTIMER as the status bar and "Show fast run timer" write it.
std::string FASTTIMER_TEXT(double fasttimer);

// The state MENU_ENABLE reads.
struct TDEBUGSTATE {
    int32_t PRUN = 0;     // -1 while a debuggee exists
    int32_t WTCHCPT = 0;  // watched variables
    int32_t PROCNB = 0;   // procedures known
    int32_t BRKNB = 0;    // user breakpoints
};

// One item's state: by command id in MENU (submenus of MENU included, as the window interface
// searches them), or, for a submenu header, by its position POS in MENU.
struct TMENURULE {
    MENUID MENU = MENUID::MENUEDIT;
    int32_t ID = 0;
    int32_t POS = -1;               // >= 0: the submenu header at that position, ID is 0
    MENUID SUB = MENUID::MENUEDIT;  // the submenu a header opens
    bool ENABLED = false;
};

// Every item MENU_ENABLE sets, in the order of the rules.
std::vector<TMENURULE> MENU_RULE(const TDEBUGSTATE& state);

}  // namespace sextant
