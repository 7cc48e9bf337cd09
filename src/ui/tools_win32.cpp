// The tools: the editor is started directly (no command shell) with every loaded source as one
// quoted argument each; error texts come from the system's message table; the help pages open
// with the program the system has for them. Window thread.
#include "ui/tools_win32.h"

#include <windows.h>

#include <shellapi.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/handles_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "sourceview/source_panes.h"
#include "ui/input_value.h"
#include "ui/main_window_win32.h"
#include "ui/settings_state.h"
#include "ui/small_dialogs_win32.h"
#include "ui/tools.h"
#include "ui/ui_dialogs_win32.h"

namespace sextant {

namespace {

constexpr const char* IDE_CAPTION = "Launch Ide error";
constexpr const char* HELP_CAPTION = "Starting help";
constexpr uint8_t TYPE_SHORT = 5;
constexpr uint8_t TYPE_NONE = 99;

std::vector<std::string> LoadedSources() {
    std::vector<std::string> sources;
    for (int32_t i = 0; i <= SOURCENB && static_cast<size_t>(i) < SOURCE.size(); ++i)
        sources.push_back(SOURCE[static_cast<size_t>(i)]);
    return sources;
}

// The input box, empty, at the tools' own place over the main window.
std::string Ask(const std::string& title, uint8_t type) {
    INPUTVAL.clear();
    INPUTTYP = type;
    UI_MDIALOG(INPUT_BOX, title, WINDMAIN, 283, 25, 90, 30);
    return INPUTVAL;
}

}  // namespace

void IDE_LAUNCH() {
    if (IDEEXE.empty()) {
        UI_MESSAGE(IDE_CAPTION, "[IDE]=<path><name ide.exe> not defined");
        return;
    }
    if (DBGSRC.empty() || !PATH_IS_FILE(DBGSRC)) {
        UI_MESSAGE(IDE_CAPTION, "No source");
        return;
    }
    UI_MESSAGE("Ready to edit", "file : " + DBGSRC);
    // The editor is named apart from its command line, so that no part of a path can be read as
    // another program; every argument is quoted as the system splits them.
    const std::wstring program = PATH_WIDE(IDEEXE);
    std::wstring line = PATH_WIDE(IDE_CMDLINE(IDEEXE, LoadedSources()));
    const std::wstring folder = PATH_WIDE(PATH_FOLDER(IDEEXE));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                       CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        OwnedHandle thread(started.hThread);
        OwnedHandle process(started.hProcess);
    }
}

void WINMSG() {
    const std::string typed = Ask("Window message number", TYPE_SHORT);
    if (typed.empty()) return;
    const auto code = static_cast<DWORD>(static_cast<int32_t>(std::trunc(INPUT_NUMBER(typed))));
    char text[201] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 200,
                   nullptr);
    UI_MESSAGE("Windows message", WINMSG_TEXT(typed, text));
}

void DECHEXBIN() {
    const std::string typed = Ask("Input value HEX(&h) or DEC", TYPE_NONE);
    if (typed.empty()) return;
    UI_MESSAGE("Value in dec, hex and bin", DHB_TEXT(DHB_NUMBER(typed)));
}

void HELP_MANAGE(int32_t mode) {
    // The pages are opened by the browser, which holds nothing of Sextant's: nothing to let go.
    if (mode == -1) return;
    const std::string page = HELP_FILE(SEXTANT_FOLDER());
    if (!PATH_IS_FILE(page)) {
        UI_MESSAGE(HELP_CAPTION, page + " not found");
        return;
    }
    ShellExecuteW(nullptr, L"open", PATH_WIDE(page).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace sextant
