// The commands of the window itself and of the tools menu: the mini window, automatic update,
// the tools button, the notes box, the fast-run timer and the about box. Window thread.
#include <windows.h>

#include "core/log_sink.h"
#include "core/messages.h"
#include "engine/engine_state.h"
#include "engine/handles_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "inspect/dump_win32.h"
#include "inspect/running_vars.h"
#include "sourceview/source_panes_win32.h"
#include "ui/dispatch.h"
#include "ui/dispatch_win32.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"

namespace sextant {

namespace {

constexpr int BMB_NOTES_MODIFIED = 21;
constexpr int BMB_UPDATE_ON = 24;
constexpr int BMB_UPDATE_OFF = 25;

void Picture(HWND button, int k) {
    SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(BMB[static_cast<size_t>(k)].get()));
}

void Mini(int32_t, int32_t) {
    DSP_MINI();
    SetFocus(WINDMAIN);
}

void Update(int32_t, int32_t) {
    if (FLAGUPDATE == 1) {
        FLAGUPDATE = 0;
        Picture(BUTUPDATE, BMB_UPDATE_OFF);
        return;
    }
    FLAGUPDATE = 1;
    Picture(BUTUPDATE, BMB_UPDATE_ON);
    VAR_SH();
    DUMP_SH();
}

void Tools(int32_t, int32_t) {
    const std::string log = LOG_FILE();
    const bool exists = GetFileAttributesW(PATH_WIDE(log).c_str()) != INVALID_FILE_ATTRIBUTES;
    MENU_ITEM_ENABLE(MENUTOOLS, CMD_LOGSHOW, exists);
    MENU_ITEM_ENABLE(MENUTOOLS, CMD_LOGDELETE, exists);
    MENU_POPUP(MENUTOOLS, WINDMAIN);
    SetFocus(WINDMAIN);
}

// The notes box reports a change: once modified, the notes button shows it.
void Notes(int32_t, int32_t code) {
    if (code != EN_CHANGE) return;
    if (SendMessageA(DBGEDIT1, EM_GETMODIFY, 0, 0)) Picture(BUTNOTES, BMB_NOTES_MODIFIED);
}

void CopyNotes(int32_t, int32_t) {
    SendMessageA(DBGEDIT1, EM_SETSEL, 0, -1);
    SendMessageA(DBGEDIT1, WM_COPY, 0, 0);
    SendMessageA(DBGEDIT1, EM_SETSEL, static_cast<WPARAM>(-1), 0);
}

void FastTimer(int32_t, int32_t) { UI_MESSAGE("Fast run timer", FASTTIMER_MESSAGE(FASTTIMER)); }

void About(int32_t, int32_t) {
    if (!UI_QUESTION(ABOUT_CAPTION, ABOUT_TEXT(), SX_MB_ICONINFORMATION)) return;
    // The shell's "start" opens the page with the program the system has for it.
    std::string line = std::string("cmd.exe /c start \"\" \"") + ABOUT_PAGE + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &started)) {
        OwnedHandle thread(started.hThread);
        OwnedHandle process(started.hProcess);
    }
}

}  // namespace

const std::vector<TCOMMAND>& DISPATCH_WINDOW_TABLE() {
    static const std::vector<TCOMMAND> table = {
        {CMD_MINI, Mini},           {CMD_UPDATE, Update},       {CMD_TOOLS, Tools}, {201, Notes},
        {CMD_COPYNOTES, CopyNotes}, {CMD_FASTTIMER, FastTimer}, {CMD_ABOUT, About},
    };
    return table;
}

}  // namespace sextant
