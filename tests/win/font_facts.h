// Font facts read straight from GDI for the font tests, apart from the program's own font code: the
// families the system lists and the widths of a text drawn in a font. Test thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace sextant::test {

struct Family {
    std::string name;
    bool fixed = false;
    bool truetype = false;
};

inline int CALLBACK CollectFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM out) {
    reinterpret_cast<std::vector<Family>*>(out)->push_back(
        {font->lfFaceName, (font->lfPitchAndFamily & 3) == FIXED_PITCH, (type & TRUETYPE_FONTTYPE) != 0});
    return 1;
}

// One entry per family with an ANSI face.
inline std::vector<Family> InstalledFamilies() {
    std::vector<Family> families;
    HDC screen = GetDC(nullptr);
    LOGFONTA all{};
    all.lfCharSet = ANSI_CHARSET;
    EnumFontFamiliesExA(screen, &all, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
    ReleaseDC(nullptr, screen);
    return families;
}

inline bool FamilyInstalled(const std::string& name, bool fixed_only = false) {
    for (const Family& family : InstalledFamilies())
        if (lstrcmpiA(family.name.c_str(), name.c_str()) == 0 && (family.fixed || !fixed_only)) return true;
    return false;
}

inline bool FixedFamilyInstalled(const std::string& name) { return FamilyInstalled(name, true); }

// The first proportional TrueType family the system lists; "" when there is none.
inline std::string ProportionalFamily() {
    for (const Family& family : InstalledFamilies())
        if (!family.fixed && family.truetype && family.name[0] != '@') return family.name;
    return {};
}

// Width in pixels of `text` drawn in `font` on the screen.
inline int TextWidth(HFONT font, const std::string& text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

}  // namespace sextant::test
