// The face a code font is made of: an installed family as written, a missing one replaced by an
// installed fixed-pitch face of the same size and told once on stderr. Real GDI fonts under Wine
// (whose prefix has no Courier New).
#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/ui_fonts_win32.h"
#include "win/font_facts.h"

namespace sextant {
namespace {

using test::FamilyInstalled;
using test::TextWidth;

// Everything written to stderr while the object lives.
class CapturedStderr {
public:
    CapturedStderr() {
        char dir[MAX_PATH] = {}, name[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, dir);
        GetTempFileNameA(dir, "sxf", 0, name);
        path_ = name;
        std::fflush(stderr);
        saved_ = _dup(2);
        int file = _open(path_.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
        _dup2(file, 2);
        _close(file);
    }
    ~CapturedStderr() { Restore(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string Take() {
        Restore();
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        DeleteFileA(path_.c_str());
        return text.str();
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        _dup2(saved_, 2);
        _close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

int EmPixels(int points) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<int>(std::lround(points * dpi / 72.0));
}

struct Drawn {
    std::string face;
    TEXTMETRICA metrics{};
};

// The face and metrics GDI really draws `font` with.
Drawn DrawnWith(HFONT font) {
    Drawn drawn;
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen, LF_FACESIZE, face);
    drawn.face = face;
    GetTextMetricsA(screen, &drawn.metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return drawn;
}

TEST(Fonts, AnInstalledFamilyIsKeptAsWrittenAndSaysNothing) {
    std::string proportional = test::ProportionalFamily();
    ASSERT_FALSE(proportional.empty()) << "no proportional TrueType family installed";
    std::string fixed;
    for (const test::Family& family : test::InstalledFamilies())
        if (family.fixed && family.truetype && family.name[0] != '@') fixed = family.name;
    ASSERT_FALSE(fixed.empty()) << "no fixed-pitch TrueType family installed";
    std::string shouted = proportional;
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    CapturedStderr err;
    for (const std::string& name : {proportional, fixed, shouted}) {
        EXPECT_EQ(UI_FONT_FACE(name), name);
        FontHandle font = UI_SET_FONT(UI_FONT_FACE(name), 10, FW_NORMAL, false, false, false);
        EXPECT_EQ(lstrcmpiA(DrawnWith(font.get()).face.c_str(), name.c_str()), 0) << name;
    }
    // Kept means kept: a proportional face is not made fixed pitch.
    FontHandle font = UI_SET_FONT(UI_FONT_FACE(proportional), 10, FW_NORMAL, false, false, false);
    EXPECT_LT(TextWidth(font.get(), "iiii"), TextWidth(font.get(), "WWWW")) << proportional;
    EXPECT_EQ(err.Take(), "");
}

TEST(Fonts, AMissingFaceGivesAnInstalledFixedPitchFaceOfTheSameSize) {
    const std::string missing = "Sextant No Such Face";
    ASSERT_FALSE(FamilyInstalled(missing));
    const std::string face = UI_FONT_FACE(missing);
    EXPECT_NE(face, missing);
    EXPECT_TRUE(test::FixedFamilyInstalled(face)) << face;
    struct Case {
        int points, weight;
        bool italic;
    };
    for (Case c : {Case{8, FW_NORMAL, true}, Case{8, 600, false}, Case{16, FW_NORMAL, false}}) {
        FontHandle font = UI_SET_FONT(face, c.points, c.weight, c.italic, false, false);
        const Drawn drawn = DrawnWith(font.get());
        EXPECT_EQ(drawn.face, face) << c.points;
        // The rasteriser rounds the em of a scaled face to a pixel either way (Wine draws Liberation
        // Mono's 21-pixel em in 20).
        EXPECT_NEAR(drawn.metrics.tmHeight - drawn.metrics.tmInternalLeading, EmPixels(c.points), 1)
            << c.points;
        const int narrow = TextWidth(font.get(), "iiii");
        EXPECT_GT(narrow, 0);
        EXPECT_EQ(narrow, TextWidth(font.get(), "WWWW")) << face << " " << c.points;
    }
}

TEST(Fonts, AMissingFaceIsToldOnceOnStderr) {
    CapturedStderr err;
    const std::string face = UI_FONT_FACE("Sextant Told Face");
    EXPECT_EQ(UI_FONT_FACE("Sextant Told Face"), face);
    EXPECT_EQ(UI_FONT_FACE("SEXTANT TOLD FACE"), face);
    EXPECT_EQ(UI_FONT_FACE("Sextant Other Face"), face);
    EXPECT_EQ(err.Take(),
              "Font \"Sextant Told Face\" is not installed: using the fixed-pitch font \"" + face +
                  "\"\nFont \"Sextant Other Face\" is not installed: using the fixed-pitch font \"" + face +
                  "\"\n");
}

}  // namespace
}  // namespace sextant
