// The commands that open the list window and quick edit. Window thread.
#include "ui/command_ids.h"
#include "ui/dispatch_win32.h"
#include "ui/small_dialogs_win32.h"

namespace sextant {

namespace {

// The first argument of HELP_OPEN chooses the list. The disassembly commands of the source view
// use 9, 10 and 11 for the same window, so a new list here needs a number outside those too.
void Threads(int32_t, int32_t) { HELP_OPEN(1, "THREADS LIST", 260, 250); }
void Processes(int32_t, int32_t) { HELP_OPEN(2, "PROCESS LIST"); }
void Enums(int32_t, int32_t) { HELP_OPEN(6, "LIST ENUMS", 260, 250); }
void Dlls(int32_t, int32_t) { HELP_OPEN(7, "DLLS LIST"); }
void Shortcuts(int32_t, int32_t) { HELP_OPEN(8, "SHORTCUT KEYS LIST"); }
void Registers(int32_t, int32_t) { HELP_OPEN(12, "Show registers"); }
void QuickEdit(int32_t, int32_t) { QUICK_EDIT(); }

}  // namespace

// Built on the first call and kept. DISPATCH copies the rows into its own lookup once, so a row
// must be in this initializer to take effect.
const std::vector<TCOMMAND>& DISPATCH_BOX_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {CMD_THREADLIST, Threads},  {CMD_PROCESSLIST, Processes},  {CMD_ENUMLIST, Enums},
        {CMD_DLLLIST, Dlls},        {CMD_SHORTCUTLIST, Shortcuts}, {CMD_REGISTERS, Registers},
        {CMD_QUICKEDIT, QuickEdit},
    };
    return table;
}

}  // namespace sextant
