// The log file shown in a source pane of its own, hidden and deleted. Window thread.
#include "ui/log_show_win32.h"

#include <windows.h>

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/wide_text_win32.h"
#include "sourceview/source_load_win32.h"
#include "sourceview/source_panes_win32.h"
#include "core/log_sink.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"

namespace sextant {

namespace {

constexpr const char* SHOW_CAPTION = "Display dbg_log_file.txt";
constexpr const char* LOG_SOURCE = "Log file";

// The pane of the log tab shown, -1 when none is.
int32_t log_pane = -1;

bool Exists(const std::string& path) {
    return GetFileAttributesW(PATH_WIDE(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Takes off the log tab shown before; a reset for a new debuggee may have given its pane to a
// source, whose tab stays.
void RemoveLogTab() {
    if (log_pane > SOURCENB && static_cast<size_t>(log_pane) < SOURCE.size() &&
        SOURCE[static_cast<size_t>(log_pane)] == LOG_SOURCE)
        SOURCE_TAB_REMOVE(log_pane);
    log_pane = -1;
}

void ShowIn(int32_t n, const std::string& path) {
    if (n < 0 || n >= RICHEDIT_COUNT || SOURCE_RELOAD(n, path) < 0) {
        UI_MESSAGE(SHOW_CAPTION, "Unable to allocate memory");
        return;
    }
    MENU_ITEM_ENABLE(MENUTOOLS, 597, true);
    RemoveLogTab();
    if (static_cast<size_t>(n) < SOURCE.size()) SOURCE[static_cast<size_t>(n)] = LOG_SOURCE;
    log_pane = n;
    SOURCE_TAB_ADD(n, "log file");
    EXRICHEDIT(n);
}

}  // namespace

void LOG_SHOW() {
    // The file is closed first, so that the pane shows everything logged; the next line logged
    // opens it again for appending.
    const uint8_t outputs = FLAGLOG;
    const bool file_on = (outputs & 2) != 0;
    if (file_on) {
        FLAGLOG = static_cast<uint8_t>(outputs & ~2);
        DBG_PRT(LOG_CLOSE_ALL);
    }
    const std::string path = LOG_FILE();
    if (!Exists(path))
        UI_MESSAGE(SHOW_CAPTION, "File doesn't exist");
    else
        ShowIn(SOURCENB + 1, path);
    if (file_on) FLAGLOG = static_cast<uint8_t>(FLAGLOG | 2);
}

void LOG_HIDE() {
    RemoveLogTab();
    if (SOURCENB == -1) {
        if (HWND pane = RICHEDIT_FIND(0)) ShowWindow(pane, SW_HIDE);
    } else {
        EXRICHEDIT(SOURCENB);
    }
    MENU_ITEM_ENABLE(MENUTOOLS, 597, false);
}

void LOG_DELETE() {
    const uint8_t outputs = FLAGLOG;
    FLAGLOG = static_cast<uint8_t>(outputs & 1);
    DBG_PRT(LOG_CLOSE_ALL);
    DeleteFileW(PATH_WIDE(LOG_FILE()).c_str());
    FLAGLOG = outputs;
}

}  // namespace sextant
