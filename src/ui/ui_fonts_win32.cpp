// Fonts (see ui_fonts_win32.h). Window thread.
#include "ui/ui_fonts_win32.h"

#include <commdlg.h>

#include <cmath>

#include "ui/display_state.h"

namespace sextant {

FontHandle FONTHDL;
FontHandle FONTBOLD;

FontHandle UI_SET_FONT(const std::string& name, int points, int weight, bool italic, bool underline,
                       bool strikeout) {
    int dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    int height = -static_cast<int>(std::lround(points * dpi / 72.0));
    return FontHandle(CreateFontA(height, 0, 0, 0, weight, italic, underline, strikeout, ANSI_CHARSET,
                                  OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                  name.c_str()));
}

TEXTMETRICA UI_FONT_METRICS(HWND window, HFONT font) {
    TEXTMETRICA metrics{};
    HDC dc = GetDC(window);
    if (!dc) return metrics;
    HGDIOBJ old = SelectObject(dc, font);
    if (!GetTextMetricsA(dc, &metrics)) metrics = TEXTMETRICA{};
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics;
}

int UI_FONTDLG(HWND owner) {
    LOGFONTA font{};
    if (FONTHDL) GetObjectA(FONTHDL.get(), sizeof font, &font);
    CHOOSEFONTA choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOSCRIPTSEL;
    if (!ChooseFontA(&choose)) return 0;
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    FONTNAME = std::string(font.lfFaceName).substr(0, 32);
    FONTSIZE = static_cast<int32_t>(std::lround(choose.iPointSize / 10.0));
    return 1;
}

}  // namespace sextant
