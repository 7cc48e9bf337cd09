// "Attachment to a running process": the processes of a system snapshot in a sorted list, each
// item holding its process id; a double-click and a yes attach Sextant to it. Window thread.
#include <windows.h>

#include <tlhelp32.h>

#include "core/messages.h"
#include "engine/engine_state.h"
#include "engine/handles_win32.h"
#include "engine/jit.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "ui/jit_box_win32.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

namespace {

constexpr int ID_LIST = 101;
constexpr const char* LIST_ERROR = "Process list error";

// False when the list cannot be made (after its message).
bool Fill(HWND list) {
    // Failure is INVALID_HANDLE_VALUE here, not null, so it is tested before OwnedHandle takes the
    // handle.
    HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (taken == INVALID_HANDLE_VALUE) {
        UI_MESSAGE(LIST_ERROR, "INVALID_HANDLE_VALUE");
        return false;
    }
    OwnedHandle snapshot(taken);
    PROCESSENTRY32 entry{};
    // Process32First fails unless dwSize holds the structure's size beforehand.
    entry.dwSize = sizeof entry;
    if (!Process32First(snapshot.get(), &entry)) {
        UI_MESSAGE(LIST_ERROR, "Failed to create process list!");
        return false;
    }
    do {
        const std::string line = ATTACH_LINE(entry.szExeFile, entry.th32ProcessID);
        // LB_ADDSTRING returns where the line landed in the list, so the process id goes to that
        // item at once; it stays with the item when later insertions shift it. LB_ERR and
        // LB_ERRSPACE are both negative. A failed item gives a message and the loop goes on.
        const LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        if (item < 0 ||
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(item), entry.th32ProcessID) == LB_ERR)
            UI_MESSAGE("Error insertion data ", "");
    } while (Process32Next(snapshot.get(), &entry));
    return true;
}

void Create(HWND dialog) {
    UI_MODSTYLE(dialog, 0, WS_EX_NOPARENTNOTIFY, 1);
    const UI_SCALE s = UI_DLGSCALE(dialog);
    HWND list = UI_LISTBOX(dialog, ID_LIST, 0, 0, s.X(100), s.Y(130));
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), TRUE);
    // Still inside WM_INITDIALOG, so a failed list ends the box before it is shown.
    if (!Fill(list)) EndDialog(dialog, 0);
}

void Chosen(HWND dialog) {
    HWND list = GetDlgItem(dialog, ID_LIST);
    const LRESULT item = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (item < 0) return;
    char line[256] = {};
    // LB_GETTEXT takes no buffer size, so the length is asked first. It excludes the final zero:
    // 255 characters still fit, 256 leave the line empty and the question is asked without it.
    if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0) < static_cast<LRESULT>(sizeof line))
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(line));
    line[200] = 0;
    if (!UI_QUESTION("Attach to this process ?", line)) return;
    // The id comes from the item data, so cutting the text at 200 characters cannot change which
    // process is attached.
    const auto pid = static_cast<uint32_t>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
    // EndDialog only flags the box to close; ATTACH_START still runs within this message.
    EndDialog(dialog, 1);
    ATTACH_START(pid);
}

}  // namespace

INT_PTR CALLBACK ATTACH_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == ID_LIST && HIWORD(wparam) == LBN_DBLCLK) Chosen(dialog);
            // Escape arrives here too, as IDCANCEL.
            if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, 0);
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void ATTACH_OPEN() {
    // With PRUN nonzero, KILL_PROCESS must succeed first; otherwise the box does not open.
    if (PRUN != 0 && !KILL_PROCESS(KILL_REASON_ATTACH)) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    UI_MDIALOG(ATTACH_BOX, "Attachment to a running process", WINDMAIN, cursor.x - 300, cursor.y, 100, 150);
}

}  // namespace sextant
