// Layout and font state of the main window: the layout chosen, what fits in the source pane, the
// source font and the pane background. Written on the window thread (layout commands, resizing,
// settings); DSPTYP, DSPSIZE and DSPWIDTH are also read by the debug thread when it shows a line.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace sextant {

// Layouts: 0 normal, 1 sources enlarged, 2 trees enlarged, 3 notes box below the panes, 4 memory
// dump enlarged. The mini window adds DSPTYP_MINI on entry and takes it off on leaving.
constexpr int32_t DSPTYP_NORMAL = 0;
constexpr int32_t DSPTYP_SOURCE = 1;
constexpr int32_t DSPTYP_TREES = 2;
constexpr int32_t DSPTYP_NOTES = 3;
constexpr int32_t DSPTYP_MEMORY = 4;
constexpr int32_t DSPTYP_MINI = 100;

extern std::atomic<int32_t> DSPTYP;
extern std::atomic<int32_t> DSPSIZE;   // text lines that fit in the source pane
extern std::atomic<int32_t> DSPWIDTH;  // its width in characters, less 4

// Face of the source and tree fonts as the user set it; where it is not installed the fonts are made
// of a fixed-pitch face (UI_FONT_FACE) and FONTNAME keeps the setting.
extern std::string FONTNAME;
extern int32_t FONTSIZE;      // their size in points
extern uint32_t CLRRICHEDIT;  // background of the source panes (red + 256 green + 65536 blue)

}  // namespace sextant
