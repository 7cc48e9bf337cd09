// The commands of the tools menu and the attach button that open the tools, the settings and the
// log: the log file shown, hidden and deleted. Window thread.
#include "ui/dispatch.h"
#include "ui/dispatch_win32.h"
#include "ui/jit_box_win32.h"
#include "ui/log_show_win32.h"
#include "ui/settings_dialog_win32.h"
#include "ui/tools_win32.h"

namespace sextant {

namespace {

void Settings(int32_t, int32_t) { SETTINGS_OPEN(); }
void Ide(int32_t, int32_t) { IDE_LAUNCH(); }
void WinMessage(int32_t, int32_t) { WINMSG(); }
void Convert(int32_t, int32_t) { DECHEXBIN(); }
void Help(int32_t, int32_t) { HELP_MANAGE(0); }
void Jit(int32_t, int32_t) { JIT_OPEN(); }
void Attach(int32_t, int32_t) { ATTACH_OPEN(); }
void ShowLog(int32_t, int32_t) { LOG_SHOW(); }
void HideLog(int32_t, int32_t) { LOG_HIDE(); }
void DeleteLog(int32_t, int32_t) { LOG_DELETE(); }

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_TOOLS_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {112, Attach},     {CMD_SETTINGS, Settings}, {581, Help}, {584, Ide},
        {587, WinMessage}, {588, Convert},           {594, Jit},  {591, ShowLog},
        {597, HideLog},    {590, DeleteLog},
    };
    return table;
}

}  // namespace sextant
