// Tooltips (see ui_tooltips_win32.h). Window thread.
#include "ui/ui_tooltips_win32.h"

#include <commctrl.h>

#include "engine/wide_text_win32.h"
#include "ui/ui_controls_win32.h"

namespace sextant {

// Gives controls their tooltips through one shared window, which the first registration creates
// and later ones reuse. Registration and update describe a tool through the same helper, so the
// parent and control handles that identify it agree in both. Texts belong to a tool, but the title
// belongs to the window, so the last non-empty one shows for all.
HWND UI_HTOOLTIP = nullptr;

namespace {

// NOTE(2026-12-22): without a manifest asking for common controls 6, the tooltip control refuses a
// TOOLINFO of the version-6 size (the one with lpReserved); the version-2 size works everywhere.
TTTOOLINFOW Tool(HWND control, std::wstring& text) {
    // The result points into `text`, so the caller's string must live until the message has been
    // sent.
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // uId holds a window handle, and the tooltip subclasses that window to see its mouse messages;
    // no relaying is needed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.hinst = UI_HINSTANCE;
    tool.lpszText = text.data();
    return tool;
}

void SetTitle(HWND tooltip, const std::string& title, int icon) {
    // An empty title leaves the previous one standing.
    if (!title.empty())
        SendMessageA(tooltip, TTM_SETTITLEA, static_cast<WPARAM>(icon),
                     reinterpret_cast<LPARAM>(title.c_str()));
}

}  // namespace

HWND UI_CREATETOOLTIPS(HWND control, const std::string& text, const std::string& title, int icon) {
    if (!UI_HTOOLTIP) {
        HWND owner = GetParent(control);
        if (!owner) owner = GetActiveWindow();
        UI_HTOOLTIP = CreateWindowExA(0, TOOLTIPS_CLASSA, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, owner, nullptr, UI_HINSTANCE, nullptr);
        // The handle stays null here, so the next registration tries to create the window again.
        if (!UI_HTOOLTIP) return nullptr;
        // Setting a width in pixels also lets long texts wrap.
        SendMessageA(UI_HTOOLTIP, TTM_SETMAXTIPWIDTH, 0, 180);
        SendMessageA(UI_HTOOLTIP, TTM_SETDELAYTIME, TTDT_INITIAL, 400);
        SendMessageA(UI_HTOOLTIP, TTM_SETDELAYTIME, TTDT_RESHOW, 600);
    }
    std::wstring wide = TEXT_WIDE(text);
    TTTOOLINFOW tool = Tool(control, wide);
    SendMessageW(UI_HTOOLTIP, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetTitle(UI_HTOOLTIP, title, icon);
    return UI_HTOOLTIP;
}

void UI_UPDATETOOLTIP(HWND tooltip, HWND control, const std::string& text, const std::string& title,
                      int icon) {
    std::wstring wide = TEXT_WIDE(text);
    TTTOOLINFOW tool = Tool(control, wide);
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SetTitle(tooltip, title, icon);
}

}  // namespace sextant
