// Rich Edit helpers (see ui_richedit_win32.h). Window thread.
#include "ui/ui_richedit_win32.h"

#include <richedit.h>

#include "ui/gdi_handles_win32.h"
#include "core/messages.h"
#include "ui/ui_controls_win32.h"

namespace sextant {

namespace {

// Kept loaded for the whole run once a load succeeded; a failed load is tried again next time.
bool RichEditLoaded() {
    static ModuleHandle library;
    // The handle is static because the window class belongs to this library; a null handle makes
    // the next call try again.
    if (!library) library = ModuleHandle(LoadLibraryA("RICHED20.DLL"));
    if (!library) UI_MESSAGE("LOADLIBRARY ERROR", "riched20.dll", SX_MB_SYSTEMMODAL);
    return static_cast<bool>(library);
}

}  // namespace

HWND UI_RICHEDIT(const std::string& text, HWND parent, int id, int x, int y, int w, int h, DWORD style,
                 DWORD exstyle) {
    (void)text;
    RichEditLoaded();
    // A non-zero style replaces the whole default set, so such a caller must pass WS_CHILD and the
    // scroll bars itself.
    if (style == 0)
        style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_READONLY | ES_NOHIDESEL |
                ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
    // UI_EDGE is a marker to be exchanged for the real extended style; other values pass
    // unchanged.
    if (exstyle == UI_EDGE) exstyle = WS_EX_CLIENTEDGE;
    HWND pane = CreateWindowExA(exstyle, "RichEdit20W", "", style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), UI_HINSTANCE, nullptr);
    // A stock font belongs to the system, so nobody has to delete it.
    if (pane) SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return pane;
}

int UI_SETCOLOR(HWND richedit, int range, uint32_t colour, int kind) {
    // An unknown range falls back to the default format.
    WPARAM which = SCF_DEFAULT;
    if (range == UI_RANGE_ALL) which = SCF_ALL;
    if (range == UI_RANGE_SELECTION) which = SCF_SELECTION;
    if (range == UI_RANGE_WORD) which = SCF_SELECTION | SCF_WORD;
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    // An effect named in the mask but absent from dwEffects is switched off, so UI_COLOR_PLAIN
    // clears bold and underline, and italic goes for every kind.
    format.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    format.crTextColor = colour;
    // With CFE_AUTOCOLOR the control ignores crTextColor and uses the system text colour.
    if (kind == UI_COLOR_AUTO) format.dwEffects = CFE_AUTOCOLOR;
    if (kind == UI_COLOR_BOLDUNDERLINE) format.dwEffects = CFE_BOLD | CFE_UNDERLINE;
    if (!SendMessageA(richedit, EM_SETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format))) {
        UI_MESSAGE("ERROR", "Set color format");
        return 0;
    }
    return -1;
}

}  // namespace sextant
