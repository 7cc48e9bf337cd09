// sextant.ini on disk: reading it into the settings and the main window, and writing it through a new
// file so that the last good file is never lost. Window thread.
#include "ui/settings_file_win32.h"

#include <windows.h>

#include "core/messages.h"
#include "engine/engine_state.h"
#include "engine/handles_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "ui/command_ids.h"
#include "ui/display_state.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_apply_win32.h"
#include "ui/settings_file.h"
#include "ui/settings_state.h"

namespace sextant {

std::string INI_FOLDER;

namespace {

constexpr const char* CAPTION = "Settings file";

// Looked up at each call, so a change of INI_FOLDER takes effect with the next path asked for.
// INI_WRITE's three files all lie in this one folder, which lets its moves be plain renames.
std::string Folder() { return INI_FOLDER.empty() ? SEXTANT_FOLDER() : INI_FOLDER; }

// At most INI_FILEMAX bytes of the file; `truncated` when it holds more. False when it cannot be read.
bool ReadAll(const std::string& path, std::string& text, bool& truncated) {
    // Other readers may have the file open at the same time; opening it for writing is refused
    // while this handle is open.
    OwnedHandle file(CreateFileW(PATH_WIDE(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // The buffer has one byte more than the limit, so that a file of exactly INI_FILEMAX bytes can
    // be told from a longer one.
    text.assign(INI_FILEMAX + 1, '\0');
    size_t filled = 0;
    DWORD got = 0;
    // ReadFile may return fewer bytes than asked for, so reading goes on behind what has arrived;
    // success with 0 bytes is the end of the file.
    while (filled < text.size() &&
           ReadFile(file.get(), &text[filled], static_cast<DWORD>(text.size() - filled), &got, nullptr) &&
           got)
        filled += got;
    truncated = filled > INI_FILEMAX;
    text.resize(truncated ? INI_FILEMAX : filled);
    return true;
}

TINISCREEN VirtualScreen() {
    // Origin first, then size, over all monitors together. The origin is negative when a monitor
    // lies left of or above the primary one.
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Turns edges into position and size: 100,50,900,650 gives a window of 800 by 600 at 100,50.
void Place(const TINIRECT& r) {
    SetWindowPos(WINDMAIN, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void Apply(const TINIAPPLY& apply) {
    if (apply.tooltip) TOOLTIPS_ACTIVATE();
    if (apply.ide) MENU_UPDATE(CMD_IDE, "Launch " + IDEEXE);
    if (apply.font) FONT_CHANGE("", 0);
    if (apply.background) PANES_BACKGROUND();
    for (int32_t entry : apply.shortcuts) MENU_UPDATE(entry, "");
    if (apply.window && WINDMAIN) {
        // The rectangle is set before DSP_SIZE and once more after it, so the saved one is the
        // last set.
        Place(apply.wnd);
        DSPTYP = DSPTYP_NORMAL;
        DSP_SIZE();
        Place(apply.wnd);
    }
    if (apply.restart) GUI_VIEW().restart_tooltip("Restart " + EXENAME);
}

// The rectangle the window comes back to: the full window's, also while it is small or minimised.
TINIRECT WindowRect() {
    RECT r{};
    // Tested before IsIconic, so a small window that is also minimised still gives RECSAV.
    if (DSPTYP >= DSPTYP_MINI) {
        r = RECSAV;
    } else if (IsIconic(WINDMAIN)) {
        WINDOWPLACEMENT placement{};
        // GetWindowPlacement needs the length filled in before the call. GetWindowRect would not
        // do here: for a minimised window it gives the place where Windows parks it, not the one
        // it returns to.
        placement.length = sizeof placement;
        GetWindowPlacement(WINDMAIN, &placement);
        r = placement.rcNormalPosition;
    } else {
        GetWindowRect(WINDMAIN, &r);
    }
    return {r.left, r.top, r.right, r.bottom};
}

bool WriteNew(const std::string& path, const std::string& text) {
    // CREATE_ALWAYS empties a new file left over from an earlier run.
    OwnedHandle file(CreateFileW(PATH_WIDE(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    // A short write counts as a failure. The flush comes before INI_WRITE renames the file, so
    // that sextant.ini does not come to name data still waiting in the cache.
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size() && FlushFileBuffers(file.get());
}

void NotWritten(const std::string& path, DWORD error) {
    UI_MESSAGE(CAPTION,
               path + "\nNot written, error : " + std::to_string(error) +
                   "\nThe settings of the previous run are kept.",
               SX_MB_ICONERROR);
}

}  // namespace

std::string INI_PATH() { return Folder() + "\\sextant.ini"; }
std::string INI_SAVEPATH() { return Folder() + "\\sextantsav.ini"; }

void INI_READ() {
    const std::string path = INI_PATH();
    // No file is a normal case, as on a first run: the settings keep their values and nothing is
    // said.
    if (!PATH_IS_FILE(path)) return;
    std::string text;
    TINIENV env;
    if (!ReadAll(path, text, env.truncated)) {
        UI_MESSAGE(CAPTION, path + "\nNot read, error : " + std::to_string(GetLastError()),
                   SX_MB_ICONWARNING);
        return;
    }
    env.file_exists = PATH_IS_FILE;
    env.screen = VirtualScreen();
    env.path = path;
    Apply(INI_LOAD(text, env));
}

void INI_WRITE() {
    // Without the main window there is no rectangle to save.
    if (!WINDMAIN) return;
    const std::string path = INI_PATH(), save = INI_SAVEPATH(), fresh = path + ".new";
    if (!WriteNew(fresh, INI_TEXT(WindowRect()))) {
        // Taken before DeleteFileW, which can replace the thread's last error.
        const DWORD error = GetLastError();
        DeleteFileW(PATH_WIDE(fresh).c_str());
        NotWritten(path, error);
        return;
    }
    const bool had_one = PATH_IS_FILE(path);
    // True only when an old file really moved aside. Without one, sextantsav.ini is left alone; if
    // the move fails, the old file stays in place until the next move replaces it.
    const bool kept =
        had_one && MoveFileExW(PATH_WIDE(path).c_str(), PATH_WIDE(save).c_str(), MOVEFILE_REPLACE_EXISTING);
    if (MoveFileExW(PATH_WIDE(fresh).c_str(), PATH_WIDE(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    const DWORD error = GetLastError();
    // The old file goes back where it was.
    if (kept) MoveFileExW(PATH_WIDE(save).c_str(), PATH_WIDE(path).c_str(), MOVEFILE_REPLACE_EXISTING);
    DeleteFileW(PATH_WIDE(fresh).c_str());
    NotWritten(path, error);
}

}  // namespace sextant
