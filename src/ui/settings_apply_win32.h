// Settings applied to the windows at once: the source and tree font, the panes' background and the
// tooltips switched on or off. Window thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// Applies a font: an empty name keeps FONTNAME, a size of 0 keeps FONTSIZE. Both fonts are made
// again (upright), the trees get FONTHDL and the panes FONTBOLD, keywords are coloured again when
// highlighting is on, and the lines that fit in a pane are counted again.
void FONT_CHANGE(const std::string& name, int32_t size);
// CLRRICHEDIT as the background of every source pane.
void PANES_BACKGROUND();
// The shared tooltip window active or not, as FLAGTOOLTIP says.
void TOOLTIPS_ACTIVATE();

}  // namespace sextant
