// The list window: one read-only text field (or the enumeration list) filled by its kind, the
// "Wrapping" button of a debuggee string, and its closing. Window thread.
#include <windows.h>

#include <commctrl.h>
#include <tlhelp32.h>

#include "core/debuggee_memory.h"
#include "engine/handles_win32.h"
#include "engine/threads.h"
#include "inspect/value_format.h"
#include "ui/help_texts.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "core/messages.h"
#include "ui/small_dialogs_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/ui_fonts_win32.h"

namespace sextant {

// Shows one text or table at a time in a dialog whose content depends on a kind number. HELP_OPEN
// stores the kind and creates the dialog, HELP_BOX answers its first message through Create, and
// Create makes the field and lets Fill choose the text. The input travels in globals, so STRINGADR
// or BUF must be set before HELP_OPEN. HELPBX is non-null while the window is open and blocks a
// second one.
HWND HELPBX = nullptr;
uint8_t HELPTYP = 0;
HWND HEDIT1 = nullptr;
HWND HBUT = nullptr;
uint8_t WRAPFLAG = 0;
// Holds the compile log for kind 3 or the string read for kind 4. Wrap shows it again from here,
// so it must stay unchanged while a kind 4 window is open.
std::string BUF;
uint32_t STRINGADR = 0;
// May be empty; kinds 9 to 11 then show an empty field. A result other than 0 closes the window
// for kinds 9 and 10.
std::function<int(HWND, int)> HELP_DISASSEMBLE;

namespace {

constexpr int ID_FIELD = 101, ID_WRAP = 991, ID_ENUMS = 102;
constexpr size_t COMPILE_LOG_MAX = 32005;
UI_SCALE scale;

HWND Field(HWND dialog, DWORD style) {
    HWND field = UI_EDIT("", dialog, ID_FIELD, 0, 0, scale.X(400), scale.Y(250), style);
    SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
    // A limit of 0 asks the control for its largest capacity, not for an empty field.
    SendMessageA(field, EM_SETLIMITTEXT, 0, 0);
    return field;
}

// The field once its text is in: both scroll bars, read-only.
void Finish(HWND field) {
    UI_MODSTYLE(field, WS_HSCROLL | WS_VSCROLL, 0, 0);
    UI_MODSTYLE(field, 0, WS_EX_NOPARENTNOTIFY, 1);
    SendMessageA(field, EM_SETREADONLY, TRUE, 0);
}

std::string Processes() {
    OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    // Process32First fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof entry;
    if (!snapshot || !Process32First(snapshot.get(), &entry)) {
        UI_MESSAGE("Process list error", "Failed to create process list!");
        return "";
    }
    std::string text = HELP_PROCESS_HEADER;
    // Process32First has already delivered the first process, so the line is added before the next
    // one is fetched.
    do {
        text += HELP_PROCESS_LINE(entry.szExeFile, entry.th32ProcessID, entry.cntThreads,
                                  entry.th32ParentProcessID);
    } while (Process32Next(snapshot.get(), &entry));
    return text;
}

std::string Registers() {
    const int32_t k = THREADCUR;
    // Without a valid current thread only the heading is shown, with id 0.
    if (!THREAD_VALID(k)) return HELP_REGS_TEXT(0, {});
    CONTEXT context{};
    // The flags select what is filled in: the control part brings Ebp, Eip and Esp, the integer
    // part the other six registers.
    context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
    GetThreadContext(reinterpret_cast<HANDLE>(THREAD[static_cast<size_t>(k)].HD), &context);
    // The order must match the names in REGS_LINES, which pairs values and names by position.
    const uint32_t values[9] = {context.Edi, context.Esi, context.Ebx, context.Edx, context.Ecx,
                                context.Eax, context.Ebp, context.Eip, context.Esp};
    return HELP_REGS_TEXT(THREAD[static_cast<size_t>(k)].ID, REGS_LINES(values));
}

std::string Shortcuts() {
    // The text builder knows only entry numbers; this callback looks up the current text of the
    // menu item, so the builder needs no menu handles.
    return HELP_SHORTCUTS_TEXT([](int32_t i) {
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        return MENU_GETTXT(reinterpret_cast<HMENU>(e.SCMENU), e.SCIDNT);
    });
}

void Enums(HWND dialog) {
    HWND list = UI_LISTVIEW(dialog, ID_ENUMS, 3, 4, 490, 488);
    const std::pair<const char*, int> columns[] = {{"ENUM NAME", 150}, {"ITEM", 250}, {"VALUE", 90}};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(columns[c].first);
        column.cx = columns[c].second;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    int row = 0;
    for (const ENUM_ROW& r : ENUM_SHOW_ROWS()) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(r.NAME.c_str());
        // Inserting creates the row with its first column; the other two can only be set once the
        // row exists.
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        // Column c takes cells[c - 1], since column 0 already holds the enumeration's name.
        const std::string* cells[] = {&r.ITEM, &r.VALUE};
        for (int c = 1; c < 3; ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<char*>(cells[c - 1]->c_str());
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        }
        ++row;
    }
}

void Text(HWND field, const std::string& text) { SetWindowTextA(field, text.c_str()); }

// The string's field again, wrapping its lines or not.
void Wrap(HWND dialog) {
    // An edit control's wrapping is fixed when it is created, so the field is destroyed and built
    // again. The wrapping style has no horizontal scrolling, which makes a multi-line field break
    // its lines at the border.
    if (HEDIT1) DestroyWindow(HEDIT1);
    const DWORD wrapping = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
    HEDIT1 = Field(dialog, WRAPFLAG ? wrapping : 0);
    SetWindowTextA(HBUT, WRAPFLAG ? "No Wrapping" : "Wrapping");
    Text(HEDIT1, BUF);
    SendMessageA(HEDIT1, EM_SETREADONLY, TRUE, 0);
}

// Fills the window by its kind; false when it closes itself.
bool Fill(HWND dialog) {
    switch (HELPTYP) {
        case 1:
            Text(HEDIT1, HELP_THREADS_TEXT());
            break;
        case 2:
            Text(HEDIT1, Processes());
            break;
        case 3:
            // Only the shown text is cut; BUF keeps the whole log.
            Text(HEDIT1, BUF.substr(0, COMPILE_LOG_MAX));
            break;
        case 4:
            // Without debuggee memory the string is empty. BUF is kept because the button rebuilds
            // the field from it.
            BUF = DBGMEM() ? HELP_STRING_READ(*DBGMEM(), STRINGADR) : std::string();
            Text(HEDIT1, BUF);
            HBUT =
                UI_BUTTON("Wrapping", dialog, ID_WRAP, scale.X(10), scale.Y(250), scale.X(40), scale.Y(10));
            WRAPFLAG = 0;
            break;
        case 5: {
            const std::u16string text = DBGMEM() ? HELP_WSTRING_READ(*DBGMEM(), STRINGADR) : std::u16string();
            // Both character types are 16 bits wide on Windows, so units are copied one to one and
            // surrogate pairs survive.
            HEDIT1 = UI_EDITW(std::wstring(text.begin(), text.end()), dialog, ID_FIELD, 0, 0, scale.X(400),
                              scale.Y(250));
            return true;
        }
        case 6:
            Enums(dialog);
            return true;
        case 7:
            Text(HEDIT1, HELP_DLLS_TEXT());
            break;
        case 8:
            Text(HEDIT1, Shortcuts());
            break;
        case 9:
        case 10:
            // Kind 9 passes 1 and kind 10 passes 3. False goes back to Create, which closes the
            // window.
            if (HELP_DISASSEMBLE && HELP_DISASSEMBLE(HEDIT1, HELPTYP == 9 ? 1 : 3) != 0) return false;
            break;
        case 11:
            // The result is ignored here, so the window stays open whatever the call returns.
            if (HELP_DISASSEMBLE) HELP_DISASSEMBLE(HEDIT1, 2);
            break;
        case 12:
            Text(HEDIT1, Registers());
            break;
    }
    Finish(HEDIT1);
    return true;
}

void Create(HWND dialog) {
    HELPBX = dialog;
    scale = UI_DLGSCALE(dialog);
    HEDIT1 = nullptr;
    HBUT = nullptr;
    // Kinds 5 and 6 create their own control in Fill.
    if (HELPTYP != 5 && HELPTYP != 6) HEDIT1 = Field(dialog, 0);
    // Posted, so that the dialog is not destroyed while its WM_INITDIALOG is still being handled.
    if (!Fill(dialog)) PostMessageA(dialog, WM_CLOSE, 0, 0);
}

}  // namespace

INT_PTR CALLBACK HELP_BOX(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Create(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == ID_WRAP) {
                WRAPFLAG = WRAPFLAG ? 0 : 1;
                Wrap(dialog);
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            // Cleared before the window goes, so HELP_OPEN can open the next one.
            if (HELPBX == dialog) HELPBX = nullptr;
            DestroyWindow(dialog);
            return TRUE;
    }
    return FALSE;
}

void HELP_OPEN(uint8_t kind, const std::string& title, int cx, int cy) {
    if (HELPBX) return;
    HELPTYP = kind;
    UI_DIALOG(HELP_BOX, title, WINDMAIN, 2, 2, cx, cy);
}

void HELP_COMPILE_LOG(const std::string& title, const std::string& log) {
    // Sent, not posted: the old window must be gone and HELPBX null by the time HELP_OPEN tests
    // it, or the new log would not appear.
    if (HELPBX) SendMessageA(HELPBX, WM_CLOSE, 0, 0);
    BUF = log;
    HELP_OPEN(3, title);
}

}  // namespace sextant
