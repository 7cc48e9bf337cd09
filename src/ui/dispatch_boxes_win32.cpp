// The commands that open the list window and quick edit. Window thread.
#include "ui/dispatch_win32.h"
#include "ui/small_dialogs_win32.h"

namespace sextant {

namespace {

void Threads(int32_t, int32_t) { HELP_OPEN(1, "THREADS LIST", 260, 250); }
void Processes(int32_t, int32_t) { HELP_OPEN(2, "PROCESS LIST"); }
void Enums(int32_t, int32_t) { HELP_OPEN(6, "LIST ENUMS", 260, 250); }
void Dlls(int32_t, int32_t) { HELP_OPEN(7, "DLLS LIST"); }
void Shortcuts(int32_t, int32_t) { HELP_OPEN(8, "SHORTCUT KEYS LIST"); }
void Registers(int32_t, int32_t) { HELP_OPEN(12, "Show registers"); }
void QuickEdit(int32_t, int32_t) { QUICK_EDIT(); }

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_BOX_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {565, Threads},   {582, Processes}, {592, Enums},     {596, Dlls},
        {598, Shortcuts}, {519, Registers}, {585, QuickEdit},
    };
    return table;
}

}  // namespace sextant
