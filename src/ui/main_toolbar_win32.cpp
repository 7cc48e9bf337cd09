// The toolbar of the main window: 24 picture buttons with hidden captions and tooltips, and the 26
// button pictures. Window thread.
#include <windows.h>

#include "ui/command_ids.h"
#include "ui/main_window_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_tooltips_win32.h"

namespace sextant {

// Creates the toolbar from one table, so that a button's place, command id, texts and picture
// stand together in a row. TOOLBAR_CREATE first has LoadPictures fill BMB, where ToButtonFace
// recolours each picture's background, then walks BUTTONS and stores each new window in the global
// its row points to. The main window must exist by then, since it is the parent of every button.
HWND BUTSTEP = nullptr, BUTCONT = nullptr, BUTSTEPP = nullptr, BUTSTEPT = nullptr, BUTSTEPB = nullptr,
     BUTSTEPM = nullptr, BUTAUTO = nullptr, BUTRUN = nullptr, BUTSTOP = nullptr, BUTMINI = nullptr,
     BUTFASTRUN = nullptr, BUTEXEMOD = nullptr, BUTFREE = nullptr, BUTKILL = nullptr, BUTRRUNE = nullptr,
     BUTLSTEXE = nullptr, BUTATTCH = nullptr, BUTFILE = nullptr, BUTNOTES = nullptr, BUTTOOL = nullptr,
     BUTUPDATE = nullptr, BUTENLRSRC = nullptr, BUTENLRVAR = nullptr, BUTENLRMEM = nullptr;
// Owns the pictures. BM_SETIMAGE hands a button the handle without passing on ownership, so these
// must stay alive as long as the buttons show them.
std::array<BitmapHandle, BMB_COUNT> BMB;

namespace {

struct ButtonDef {
    // Address of the BUT... variable that receives the window handle when the row is created.
    HWND* global;
    int x;
    int id;
    const char* caption;  // hidden under the picture
    const char* tooltip;
    // Less BMB_FIRST this is the index into BMB, so it must lie from BMB_FIRST to BMB_FIRST +
    // BMB_COUNT - 1.
    int bitmap;  // resource id
};

// In creation order (which is also the tab order); x gives the place on the bar.
const ButtonDef BUTTONS[] = {
    {&BUTSTEP, 8, CMD_STEP, "", "[S]tep by step ", 1000},
    {&BUTCONT, 40, CMD_CURSOR, "", "Run to [C]ursor", 1001},
    {&BUTSTEPP, 72, CMD_OVER, "", "Step [O]ver sub/func", 1002},
    {&BUTSTEPT, 104, CMD_TOP, "", "[T]op next called sub/func", 1022},
    {&BUTSTEPB, 136, CMD_BOTTOM, "", "[B]ottom current sub/func", 1023},
    {&BUTSTEPM, 168, CMD_OUT, "", "[E]xit current sub/func", 1003},
    {&BUTAUTO, 200, CMD_AUTO, "AUTO", "Step [A]utomatically, stopped by [H]alt", 1004},
    {&BUTRUN, 232, CMD_RUN, "RUN", "[R]un, stopped by [H]alt", 1005},
    {&BUTSTOP, 264, CMD_HALT, "HALT", "[H]alt running pgm", 1006},
    {&BUTMINI, 296, CMD_MINI, "MINI", "Mini window", 1007},
    {&BUTFREE, 392, CMD_FREE, "free", "Release debugged prgm", 1008},
    {&BUTKILL, 424, CMD_KILL, "KILL", "CAUTION [K]ill process", 1009},
    {&BUTRRUNE, 466, CMD_RESTART, "EXE>>", "Restart debugging (exe)", 1010},
    {&BUTLSTEXE, 498, CMD_LASTEXES, "EXE>>", "Last 10 exe(s)", 1011},
    {&BUTATTCH, 530, CMD_ATTACH, "ATT>>", "Attach running program", 1012},
    {&BUTFILE, 562, CMD_FILE, "FILE", "Select EXE/BAS", 1013},
    {&BUTNOTES, 600, CMD_NOTES, "NOTES", "Open or close notes", 1014},
    {&BUTTOOL, 632, CMD_TOOLS, "TOOLS", "Some usefull....Tools", 1015},
    {&BUTEXEMOD, 360, CMD_EXEMOD, "EXE MOD", "CAUTION [M]odify execution, continue with line under cursor",
     1016},
    {&BUTFASTRUN, 328, CMD_FASTRUN, "Fast Run", "CAUTION [F]AST Run to cursor", 1017},
    {&BUTENLRSRC, 690, CMD_ENLARGESOURCE, "Source", "Enlarge/reduce source", 1018},
    {&BUTENLRVAR, 720, CMD_ENLARGETREES, "VarProc", "Enlarge/reduce proc/var", 1019},
    {&BUTENLRMEM, 750, CMD_ENLARGEMEMORY, "Memory", "Enlarge/reduce dump memory", 1020},
    {&BUTUPDATE, 663, CMD_UPDATE, "Update", "Update On /Update off : variables, dump, watched", 1024},
};

// Most buttons stand 32 pixels apart, which leaves a gap of 2: the one at 8 ends at 38 and the
// next begins at 40.
constexpr int BUTTON_W = 30;
constexpr int BUTTON_H = 26;

// The pictures are drawn on a background of exactly this grey, which becomes the button face colour
// of the system the program runs on.
constexpr BYTE KEY_GREY = 192;

// Changes the pixels in place, which needs direct access to 24-bit data. For a bitmap that is not
// a DIB section GetObject returns a smaller size, and such a bitmap, like one of another depth,
// keeps its grey.
void ToButtonFace(HBITMAP bitmap) {
    DIBSECTION dib{};
    if (GetObjectA(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 24 || !dib.dsBm.bmBits)
        return;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto* rows = static_cast<BYTE*>(dib.dsBm.bmBits);
    // The sign of the height only concerns row order, which does not matter here as every row is
    // visited.
    int height = dib.dsBm.bmHeight < 0 ? -dib.dsBm.bmHeight : dib.dsBm.bmHeight;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by their stored width, which includes padding: 5 pixels take 15 bytes
        // but a DIB row takes 16.
        BYTE* p = rows + static_cast<size_t>(y) * dib.dsBm.bmWidthBytes;
        for (int x = 0; x < dib.dsBm.bmWidth; ++x, p += 3) {
            if (p[0] == KEY_GREY && p[1] == KEY_GREY && p[2] == KEY_GREY) {
                // A 24-bit pixel is stored blue, green, red, the reverse of the order in a
                // COLORREF.
                p[0] = GetBValue(face);
                p[1] = GetGValue(face);
                p[2] = GetRValue(face);
            }
        }
    }
}

void LoadPictures() {
    for (int k = 0; k < BMB_COUNT; ++k) {
        // LR_CREATEDIBSECTION keeps the pixels reachable through bmBits; without it ToButtonFace
        // would return early. The zero sizes keep the resource's own dimensions.
        HANDLE image = LoadImageA(UI_HINSTANCE, MAKEINTRESOURCEA(BMB_FIRST + k), IMAGE_BITMAP, 0, 0,
                                  LR_CREATEDIBSECTION);
        // A picture that fails to load leaves its slot null, and its button is still created.
        BMB[k].reset(static_cast<HBITMAP>(image));
        if (BMB[k]) ToButtonFace(BMB[k].get());
    }
}

}  // namespace

void TOOLBAR_CREATE() {
    // Must come before the loop, which takes the handles out of BMB.
    LoadPictures();
    bool first = true;
    for (const ButtonDef& def : BUTTONS) {
        HWND button = UI_BUTTON(def.caption, WINDMAIN, def.id, def.x, 0, BUTTON_W, BUTTON_H,
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE | BS_BITMAP, UI_EDGE);
        *def.global = button;
        SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(BMB[def.bitmap - BMB_FIRST].get()));
        UI_CREATETOOLTIPS(button, def.tooltip, first ? "SEXTANT" : "");
        first = false;
    }
}

}  // namespace sextant
