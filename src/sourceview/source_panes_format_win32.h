// Character formats on the source panes without moving their selection or their view: through the
// pane's text object model, a range at a time, falling back on the selection when the pane has no
// such model. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "sourceview/pane_freeze_win32.h"
#include "sourceview/source_panes.h"

namespace sextant {

// Characters cp .. cp+lg-1 of pane H in colour C and style S (STYLE_AUTO, STYLE_BOLDUNDERLINE,
// STYLE_PLAIN). False when the pane refused (reported once as "Set color format").
bool FORMAT_RANGE(HWND H, int32_t cp, int32_t lg, uint32_t C, int32_t S);
// The highlighting steps of a plan on pane H: KEYWORD in CLRKEYWORD, PROCHEAD in CLRPROCHEAD, AUTO in
// the automatic colour, all plain.
void FORMAT_OPS(HWND H, const std::vector<TFORMATOP>& ops);
// Ranges (first character, characters) of pane H in colour C, plain, through the same means.
void FORMAT_PLAIN(HWND H, const std::vector<std::pair<int32_t, int32_t>>& ranges, uint32_t C);
// Brings the lines of pane `index` that are on screen to what the highlighting asks.
void FORMAT_VISIBLE(int32_t index);
// One step through the selection, which is left on its characters: no freeze, no view put back.
void FORMAT_SELECTING(HWND H, const TFORMATOP& op);
// FORMAT_VISIBLE for a caller that selects a line next: the lines wholly on screen are coloured
// through the selection (under Wine twice as fast as through the text object model), the others
// through the model. True when the selection was moved (it is left anywhere).
bool FORMAT_VISIBLE_SELECTING(int32_t index);
// Watches pane `index` so that its lines are coloured before they are painted.
void FORMAT_WATCH(int32_t index);
// Pane lines first..last (0-based) visible now in H (last < first when none).
void VISIBLE_LINES(HWND H, int32_t& first, int32_t& last);
// True while the source view itself streams a text into a pane.
extern bool PANE_STREAMING;
// The pane's character formatting interface is dropped (its pane is emptied).
void FORMAT_FORGET(HWND H);

}  // namespace sextant
