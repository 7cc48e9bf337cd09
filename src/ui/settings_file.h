// The settings file sextant.ini: reading its lines into the settings, the recent executables with
// their arguments, watches and breakpoints, and the shortcut keys, and writing them back as text.
// Portable: the file itself, its moves and the window are the window layer's. Window thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sextant {

constexpr size_t INI_LINEMAX = 8192;       // a longer line is not taken
constexpr size_t INI_FILEMAX = 4u << 20;   // bytes of the file read at most
constexpr int32_t INI_WNDMINWIDTH = 700;   // the main window is never made narrower
constexpr int32_t INI_WNDMINHEIGHT = 500;  // nor lower
constexpr int32_t INI_FONTSIZEMIN = 4;     // font sizes taken, in points
constexpr int32_t INI_FONTSIZEMAX = 96;
constexpr size_t INI_FONTNAMEMAX = 32;

struct TINIRECT {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TINIRECT& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
// The virtual screen: its left and top edges, width and height.
struct TINISCREEN {
    int32_t x = 0, y = 0, w = 1024, h = 768;
};

// The saved window rectangle made usable on this screen: an edge outside the screen goes to the
// screen's edge, the size is at least 700 x 500 and at most the screen's (when that is larger).
TINIRECT INI_WND_CLAMP(TINIRECT r, const TINISCREEN& screen);

// What the reader asks of the system.
struct TINIENV {
    std::function<bool(const std::string&)> file_exists;
    TINISCREEN screen;
    std::string path;        // the file, as named in messages
    bool truncated = false;  // only the first INI_FILEMAX bytes were read
};

// What the window layer does once the lines are read.
struct TINIAPPLY {
    bool font = false;        // FONTNAME or FONTSIZE read: FONT_CHANGE
    bool tooltip = false;     // FLAGTOOLTIP read: the tooltip window on or off
    bool ide = false;         // IDEEXE taken: the "Launch IDE" item names it
    bool background = false;  // CLRRICHEDIT read: every pane's background
    bool window = false;      // WND read: the main window placed at `wnd`
    TINIRECT wnd;
    bool restart = false;            // EXENAME taken from the recent list: the restart tooltip names it
    std::vector<int32_t> shortcuts;  // SHCUT entries changed, whose menu labels are rewritten
};

// Reads the text of a settings file into the settings. A compiler or editor that names no file is
// reported in its own message; every other line that could not be taken is listed in one message and
// its setting keeps the value it had. Unknown keys are ignored.
TINIAPPLY INI_LOAD(std::string_view text, const TINIENV& env);

// The text of the settings file for the settings as they are, the main window at `window`; lines end
// in CR LF.
std::string INI_TEXT(const TINIRECT& window);

}  // namespace sextant
