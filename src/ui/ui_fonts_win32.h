// Fonts: the two source and tree fonts FONTHDL and FONTBOLD, font creation in points, the face a
// code font is made of, and the system font dialog that chooses FONTNAME and FONTSIZE. Window thread.
#pragma once

#include <windows.h>

#include <string>

#include "ui/gdi_handles_win32.h"

namespace sextant {

extern FontHandle FONTHDL;   // normal weight
extern FontHandle FONTBOLD;  // weight 600

// A font of `points` points on the screen; ANSI character set, TrueType precision.
FontHandle UI_SET_FONT(const std::string& name, int points, int weight, bool italic, bool underline,
                       bool strikeout);

// The face to make a font of for code, where columns must line up: `name` itself when a font family
// of that name is installed (any case); otherwise the installed fixed-pitch face the font mapper
// picks for it, and the stand-in is written to stderr once per name. `name` when the mapper finds
// no fixed-pitch face.
std::string UI_FONT_FACE(const std::string& name);

// The metrics of `font` as drawn in `window`; zeros when the window has no device context.
TEXTMETRICA UI_FONT_METRICS(HWND window, HFONT font);

// The font dialog, started from FONTHDL. On OK sets FONTNAME (at most 32 characters) and FONTSIZE
// (rounded points) and returns non-zero; 0 when cancelled.
int UI_FONTDLG(HWND owner);

}  // namespace sextant
