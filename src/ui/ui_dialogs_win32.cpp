// In-memory dialog templates, dialog-unit scale and the open-file dialog (see ui_dialogs_win32.h).
// Window thread.
#include "ui/ui_dialogs_win32.h"

#include <commdlg.h>

#include <cmath>

#include "engine/wide_text_win32.h"
#include "ui/dialog_template.h"
#include "ui/ui_controls_win32.h"

namespace sextant {

namespace {

// Opens dialogs from a template built in memory and runs the system's file picker. A title is
// widened here through the ANSI code page, packed into bytes by UI_DLGTEMPLATE, and handed to the
// system with the caller's procedure. That procedure then takes UI_DLGSCALE for its dialog and
// places controls through X and Y. The first conversion call only counts the characters and the
// second fills them; empty text returns early because a length of 0 is an error to the system.
std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

}  // namespace

std::vector<uint8_t> UI_DLGTEMPLATE(const std::string& title, int x, int y, int cx, int cy, DWORD style,
                                    DWORD exstyle) {
    static_assert(sizeof(DLGTEMPLATE) == DLG_HEADSIZE, "the portable head is the system's");
    static_assert(WS_EX_TOOLWINDOW == DLG_EXSTYLE_TOOLWINDOW, "the portable tool-window bit is the system's");
    // Equal unit sizes let the title be copied unit by unit into a u16string, surrogate pairs
    // included.
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
    const std::wstring wide = Wide(title);
    return DLG_TEMPLATE_BYTES(std::u16string(wide.begin(), wide.end()), x, y, cx, cy, style, exstyle);
}

INT_PTR UI_MDIALOG(DLGPROC procedure, const std::string& title, HWND parent, int x, int y, int cx, int cy,
                   DWORD style, DWORD exstyle) {
    if (style == 0) style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::vector<uint8_t> block = UI_DLGTEMPLATE(title, x, y, cx, cy, style, exstyle);
    return DialogBoxIndirectParamA(UI_HINSTANCE, reinterpret_cast<LPCDLGTEMPLATEA>(block.data()), parent,
                                   procedure, 0);
}

HWND UI_DIALOG(DLGPROC procedure, const std::string& title, HWND parent, int x, int y, int cx, int cy,
               DWORD style, DWORD exstyle, LPARAM param) {
    // Unlike a modal dialog, which the system shows itself, a modeless one stays hidden without
    // WS_VISIBLE.
    if (style == 0) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    std::vector<uint8_t> block = UI_DLGTEMPLATE(title, x, y, cx, cy, style, exstyle);
    return CreateDialogIndirectParamA(UI_HINSTANCE, reinterpret_cast<LPCDLGTEMPLATEA>(block.data()), parent,
                                      procedure, param);
}

int UI_SCALE::X(double units) const { return static_cast<int>(std::lround(units * x)); }
int UI_SCALE::Y(double units) const { return static_cast<int>(std::lround(units * y)); }

UI_SCALE UI_DLGSCALE(HWND dialog) {
    // By definition 4 horizontal and 8 vertical units span the font's base width and height. A
    // base width of 7 pixels gives x = 1.75, so X(50) is 87.5, rounded to 88. If mapping fails,
    // the scale stays 1.
    RECT units{0, 0, 4, 8};
    UI_SCALE scale;
    if (MapDialogRect(dialog, &units)) {
        scale.x = units.right / 4.0;
        scale.y = units.bottom / 8.0;
    }
    return scale;
}

std::string UI_GETFILENAME(const std::string& title, const std::string& filter, HWND owner, DWORD flags,
                           const std::string& folder) {
    constexpr size_t FILTER_SIZE = 500;
    constexpr size_t NAMES_SIZE = 2000;
    const std::wstring wide_filter = TEXT_WIDE(filter);
    std::vector<wchar_t> filters(FILTER_SIZE, L'\0');
    // Stopping two short leaves the final NULs that end the filter list, even when a long filter
    // is cut.
    for (size_t i = 0; i < wide_filter.size() && i < FILTER_SIZE - 2; ++i)
        filters[i] = wide_filter[i] == L'|' ? L'\0' : wide_filter[i];
    // The dialog reads this buffer as the initial file name, so it must start with NUL to offer
    // none.
    std::vector<wchar_t> names(NAMES_SIZE, L'\0');
    const std::wstring wide_title = TEXT_WIDE(title), wide_folder = TEXT_WIDE(folder);

    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = owner;
    open.hInstance = UI_HINSTANCE;
    open.lpstrFilter = filters.data();
    open.lpstrFile = names.data();
    open.nMaxFile = static_cast<DWORD>(NAMES_SIZE - 1);
    open.lpstrInitialDir = folder.empty() ? nullptr : wide_folder.c_str();
    open.lpstrTitle = wide_title.c_str();
    open.Flags = flags == 0 ? OFN_EXPLORER | OFN_CREATEPROMPT | OFN_HIDEREADONLY : flags | OFN_EXPLORER;
    // Cancelling and failing, as when the names overflow the buffer, both return "".
    if (!GetOpenFileNameW(&open)) return "";
    // Several names come as folder NUL name NUL ... NUL NUL: join them with "|".
    for (size_t i = 0; i + 1 < NAMES_SIZE && names[i] != L'\0'; ++i)
        if (names[i + 1] == L'\0' && i + 2 < NAMES_SIZE && names[i + 2] != L'\0') names[++i] = L'|';
    // The conversion stops at the first NUL, which is why the names were joined before it:
    // C:\src|a.bas|b.bas.
    return TEXT_UTF8(names.data());
}

}  // namespace sextant
