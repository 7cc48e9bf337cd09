// Entry of sextant.exe: fills the predefined types, checks for a running instance, then builds the
// main window and runs its message loop. Window thread.
#include <windows.h>

#include "app/rooms.h"
#include "debuginfo/objdump_tool_win32.h"
#include "debuginfo/tables.h"
#include "engine/watch_link.h"
#include "inspect/watches.h"
#include "inspect/watches_win32.h"
#include "ui/display_state.h"
#include "ui/log_sink_win32.h"
#include "ui/main_window_win32.h"
#include "ui/message_box_win32.h"
#include "ui/settings_dialog_win32.h"
#include "ui/single_instance_win32.h"
#include "ui/ui_controls_win32.h"

namespace sextant {
namespace {

// Static: the debug thread may still report something while the process ends.
MessageBoxSink boxes;

int Main(HINSTANCE instance) {
    UI_SET_MESSAGE_SINK(&boxes);
    UI_SZAPPNAME = "DEBUGGER";
    TABLES_PREDEFINED();
    FONTNAME = "Courier new";
    LOG_SINK_INIT();
    ROOMS_CONNECT();
    WATCH_LINK_SET(&WATCHES_LINK());
    WATCH_SETTINGS_OPEN = SETTINGS_OPEN;
    OBJDUMP_SET_RUNNER(&OBJDUMP_WIN32());
    if (!SINGLE_INSTANCE()) return 1;
    return WINMAIN(instance);
}

}  // namespace
}  // namespace sextant

// The process ends with ExitProcess: a debug thread that still runs (Sextant closed while a debuggee
// runs) is stopped before the static tables it reads are destroyed.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ExitProcess(static_cast<UINT>(sextant::Main(instance)));
}
