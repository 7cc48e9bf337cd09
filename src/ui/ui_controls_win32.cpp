// Control-creation helpers (see ui_controls_win32.h). Window thread.
#include "ui/ui_controls_win32.h"

#include <commctrl.h>

#include <cmath>

#include "engine/wide_text_win32.h"
#include "ui/ui_fonts_win32.h"

namespace sextant {

// Wraps window creation so that a caller gives text, place and id and gets back a handle with
// styles and font already set. Most helpers replace a style of 0 by their default, let Edge
// resolve the extended style where they name an edge, and go through Child, which creates the
// control and sends it the GUI font. Edits in Unicode, trees and lists call the system directly
// because they use other fonts. The module handle and class name below are shared by these calls,
// so they must be set before the first window is made.
std::string UI_SZAPPNAME = "DEBUGGER";
HINSTANCE UI_HINSTANCE = nullptr;

namespace {

// For a child window the menu argument of CreateWindowEx carries the control id. The step through
// INT_PTR widens the int to pointer size first.
HMENU AsMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// UI_EDGE has all bits set, so it serves as a marker and is swapped for a real edge here. The
// default of 0 passes through and gives no edge.
DWORD Edge(DWORD exstyle, DWORD edge) { return exstyle == UI_EDGE ? edge : exstyle; }

// The stock font belongs to the system, so nobody has to delete it, however many controls share
// it.
void SetGuiFont(HWND control) {
    if (control)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
}

// Returns null when creation fails; SetGuiFont skips a null handle, so callers get the failure
// unchanged.
HWND Child(DWORD exstyle, const char* cls, const std::string& text, DWORD style, int x, int y, int w, int h,
           HWND parent, int id) {
    HWND control = CreateWindowExA(exstyle, cls, text.c_str(), style, x, y, w, h, parent, AsMenu(id),
                                   UI_HINSTANCE, nullptr);
    SetGuiFont(control);
    return control;
}

// A caller's non-zero style replaces this set whole and is not merged with it, so it has to bring
// WS_CHILD and WS_VISIBLE itself.
constexpr DWORD EDIT_DEFAULT =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;

// The width and height of a button's caption, measured in the button's own device context.
SIZE CaptionExtent(HWND button, const std::string& text) {
    SIZE size{0, 0};
    HDC dc = GetDC(button);
    if (!dc) return size;
    // No font is selected here, so the measure is in whatever font the device context already
    // holds.
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(button, dc);
    return size;
}

}  // namespace

HWND UI_FORM(const std::string& text, int x, int y, int w, int h, DWORD style, DWORD exstyle) {
    if (style == 0) style = WS_POPUP | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;
    // The window class named by UI_SZAPPNAME must already be registered for this module, otherwise
    // creation fails and null is returned.
    HWND form = CreateWindowExW(exstyle, TEXT_WIDE(UI_SZAPPNAME).c_str(), TEXT_WIDE(text).c_str(), style, x,
                                y, w, h, nullptr, nullptr, UI_HINSTANCE, nullptr);
    SetGuiFont(form);
    return form;
}

HWND UI_EDIT(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
             DWORD exstyle) {
    return Child(Edge(exstyle, WS_EX_CLIENTEDGE), "edit", text, style ? style : EDIT_DEFAULT, x, y, w, h,
                 parent, id);
}

HWND UI_EDITW(const std::wstring& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
              DWORD exstyle) {
    HWND edit =
        CreateWindowExW(Edge(exstyle, WS_EX_CLIENTEDGE), L"edit", text.c_str(), style ? style : EDIT_DEFAULT,
                        x, y, w, h, parent, AsMenu(id), UI_HINSTANCE, nullptr);
    // The edit only borrows FONTHDL's font. When that font is replaced, the control must be sent
    // the new one before the old is deleted.
    if (edit) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FONTHDL.get()), 0);
    return edit;
}

HWND UI_LABEL(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
              DWORD exstyle) {
    // SS_NOTIFY makes the label report clicks to its parent, which a plain static control does not
    // do.
    if (style == 0) style = WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_LEFTNOWORDWRAP;
    return Child(Edge(exstyle, WS_EX_CLIENTEDGE), "static", text, style, x, y, w, h, parent, id);
}

HWND UI_BUTTON(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
               DWORD exstyle) {
    if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE;
    HWND button = Child(Edge(exstyle, WS_EX_STATICEDGE), "button", text, style, x, y, w, h, parent, id);
    // The height passed in is dropped as well in this case: a caption measured at 40 x 16 gives a
    // button of 60 x 21. SWP_NOMOVE keeps the x and y of creation.
    if (button && w == 0) {
        SIZE caption = CaptionExtent(button, text);
        SetWindowPos(button, nullptr, 0, 0, static_cast<int>(std::lround(caption.cx * 1.5)),
                     static_cast<int>(std::lround(caption.cy * 1.32)), SWP_NOMOVE | SWP_NOZORDER);
    }
    return button;
}

HWND UI_GROUP(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
              DWORD exstyle) {
    if (style == 0) style = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    return Child(exstyle, "button", text, style, x, y, w, h, parent, id);
}

HWND UI_CHECKBOX(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
                 DWORD exstyle) {
    if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    return Child(exstyle, "button", text, style, x, y, w, h, parent, id);
}

HWND UI_RADIO(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
              DWORD exstyle) {
    // Checking one automatic radio button clears the others of its group. The default has no
    // WS_GROUP, so a caller with several groups must mark where each begins.
    if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    return Child(exstyle, "button", text, style, x, y, w, h, parent, id);
}

HWND UI_COMBOBOX(HWND parent, int id, int x, int y, int w, int h, DWORD style, DWORD exstyle) {
    // For a drop-down combo box the height h covers the opened list too, not just the closed
    // field.
    if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    return Child(Edge(exstyle, WS_EX_CLIENTEDGE), "Combobox", "", style, x, y, w, h, parent, id);
}

HWND UI_LISTBOX(HWND parent, int id, int x, int y, int w, int h, DWORD style, DWORD exstyle) {
    // LBS_SORT orders strings as they are added, so an item's index need not follow the order of
    // the calls.
    if (style == 0)
        style =
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY;
    return Child(Edge(exstyle, WS_EX_CLIENTEDGE), "listbox", "", style, x, y, w, h, parent, id);
}

HWND UI_TAB(HWND parent, int id, int x, int y, int w, int h, DWORD style, DWORD exstyle) {
    if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TCS_FOCUSONBUTTONDOWN;
    return Child(exstyle, WC_TABCONTROLA, "", style, x, y, w, h, parent, id);
}

void TAB_ADD(int index, HWND tab, const std::string& text) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // -1 means the tab has no image.
    item.iImage = -1;
    // The field is not const because the same structure also serves for reading items; inserting
    // only reads the text.
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

HWND UI_TREEVIEW(HWND parent, int id, int x, int y, int w, int h, DWORD style, DWORD exstyle) {
    if (style == 0)
        style = WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;
    if (exstyle != 1) exstyle = WS_EX_CLIENTEDGE;
    HWND tree = CreateWindowExA(exstyle, WC_TREEVIEWA, "", style, x, y, w, h, parent, AsMenu(id),
                                UI_HINSTANCE, nullptr);
    if (tree) SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
    return tree;
}

HWND UI_LISTVIEW(HWND parent, int id, int x, int y, int w, int h, DWORD style, DWORD exstyle) {
    // One font for every list view of the program, kept for the whole run.
    static FontHandle list_font = UI_SET_FONT(UI_FONT_FACE("Courier New"), 8, FW_NORMAL, false, false, false);
    if (style == 0)
        style =
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_REPORT;
    // The default style already draws a border, so the edge marker means no extended style here.
    if (exstyle == UI_EDGE) exstyle = 0;
    HWND list = CreateWindowExA(exstyle, WC_LISTVIEWA, "", style, x, y, w, h, parent, AsMenu(id),
                                UI_HINSTANCE, nullptr);
    if (!list) return nullptr;
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(list_font.get()), 0);
    DWORD extended = LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    // List-view extended styles are apart from the window's own and are set by message. Reading
    // them first keeps those already present.
    DWORD present = static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(present | extended));
    return list;
}

HWND UI_STATUS(const std::string& text, HWND parent, int id) {
    // Position and size stay 0 because a status bar places itself from its parent's client area.
    // The parent must pass WM_SIZE on to it to keep it docked.
    return CreateWindowExA(0, STATUSCLASSNAMEA, text.c_str(), WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0,
                           0, parent, AsMenu(id), UI_HINSTANCE, nullptr);
}

HWND UI_UPDOWN(HWND parent, int x, int y, int w, int h, int minimum, int maximum, int position) {
    HWND edit = Child(WS_EX_CLIENTEDGE, "edit", "",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, x, y, w, h, parent, 0);
    // Created with no size, since UDS_ALIGNRIGHT fits it to the right edge of its partner.
    // UDS_WRAP carries a step past the maximum round to the minimum.
    HWND updown = Child(0, UPDOWN_CLASSA, "",
                        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | UDS_NOTHOUSANDS | UDS_ARROWKEYS |
                            UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_WRAP,
                        0, 0, 0, 0, parent, 0);
    if (!updown) return nullptr;
    // The order matters: the partner comes first so that UDS_SETBUDDYINT has an edit to write
    // into, and the range precedes the position because a position is limited to the range in
    // force.
    SendMessageA(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SendMessageA(updown, UDM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
    SendMessageA(updown, UDM_SETPOS32, 0, static_cast<LPARAM>(position));
    return updown;
}

void UI_SHOW(HWND window) {
    UpdateWindow(window);
    ShowWindow(window, SW_SHOW);
}

int UI_MODSTYLE(HWND window, DWORD add, DWORD remove, int extended) {
    int index = extended ? GWL_EXSTYLE : GWL_STYLE;
    // A style of 0 is a valid answer, so only the last error tells it from a failure; it is
    // cleared first because success need not reset it.
    SetLastError(0);
    LONG_PTR old = GetWindowLongPtrA(window, index);
    if (old == 0 && GetLastError() != 0) return 0;
    SetLastError(0);
    // Removal comes before addition, so a bit in both masks ends up set: 110 with remove 010 and
    // add 011 gives 111.
    LONG_PTR now = (old & ~static_cast<LONG_PTR>(remove)) | static_cast<LONG_PTR>(add);
    if (SetWindowLongPtrA(window, index, now) == 0 && GetLastError() != 0) return 0;
    // Windows keeps frame data cached, so a changed style takes full effect only after
    // SWP_FRAMECHANGED.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    return -1;
}

}  // namespace sextant
