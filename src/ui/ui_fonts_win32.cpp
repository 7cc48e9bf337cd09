// Fonts (see ui_fonts_win32.h). Window thread.
#include "ui/ui_fonts_win32.h"

#include <commdlg.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "ui/display_state.h"

namespace sextant {

FontHandle FONTHDL;
FontHandle FONTBOLD;

namespace {

class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

int CALLBACK StopAtFirst(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Asks for the family itself: CreateFont never fails on an unknown face, it quietly maps it to
// another one, which under Wine (where Courier New is missing) is a proportional font.
bool Installed(HDC dc, const std::string& name) {
    if (name.empty() || name.size() >= LF_FACESIZE) return false;
    LOGFONTA query{};
    query.lfCharSet = DEFAULT_CHARSET;
    name.copy(query.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExA(dc, &query, StopAtFirst, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The mapper's own choice keeps the system's substitutions for `name` (a Wine prefix may map
// Courier New to a metric-compatible face) and its preference among the fixed-pitch faces.
std::string MappedFixedFace(HDC dc, const std::string& name) {
    FontHandle font(CreateFontA(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, name.c_str()));
    if (!font) return {};
    HGDIOBJ old = SelectObject(dc, font.get());
    char face[LF_FACESIZE] = {};
    TEXTMETRICA metrics{};
    // TMPF_FIXED_PITCH set means variable pitch.
    const bool fixed = GetTextFaceA(dc, LF_FACESIZE, face) > 0 && GetTextMetricsA(dc, &metrics) &&
                       !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
    SelectObject(dc, old);
    return fixed ? std::string(face) : std::string();
}

// Fonts are made again at every font setting; the user needs to read of a missing face only once.
void NoteSubstitution(const std::string& name, const std::string& face) {
    static std::mutex lock;
    static std::set<std::string> noted;
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard<std::mutex> hold(lock);
    if (!noted.insert(key).second) return;
    std::fprintf(stderr, "Font \"%s\" is not installed: using the fixed-pitch font \"%s\"\n", name.c_str(),
                 face.c_str());
    std::fflush(stderr);
}

}  // namespace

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

std::string UI_FONT_FACE(const std::string& name) {
    ScreenDc screen;
    if (!screen.get() || Installed(screen.get(), name)) return name;
    std::string face = MappedFixedFace(screen.get(), name);
    if (face.empty()) return name;
    NoteSubstitution(name, face);
    return face;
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
