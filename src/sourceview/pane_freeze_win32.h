// Painting the source panes once per change: a pane is frozen while its formats, selection and view
// change, then only what changed on screen is painted again. Window thread.
#pragma once

#include <windows.h>

#include <cstdint>

namespace sextant {

// While it lives, pane H is not painted (each format change, selection or scroll of a painted pane
// paints it at once under Wine, about 10 ms each). Then the pane is painted again where it changed:
// all of it when its view moved, else what it asked to paint and the rows of the characters given to
// PANE_DIRTY. Nested freezes of one pane count as one; a hidden pane
// is left as it is.
class PaneFreeze {
public:
    explicit PaneFreeze(HWND H);
    ~PaneFreeze();
    PaneFreeze(const PaneFreeze&) = delete;
    PaneFreeze& operator=(const PaneFreeze&) = delete;

private:
    HWND pane_ = nullptr;
};
// Characters cp .. end-1 of frozen pane H look different (format or selection): their rows are
// painted again when the pane thaws. Nothing for a pane that is not frozen (it paints itself).
void PANE_DIRTY(HWND H, int32_t cp, int32_t end);
// The first visible line of pane H. NOTE(2026-12-22): EM_GETFIRSTVISIBLELINE walks the text from its
// start under Wine (about 4 ms at line 25,000); the line is kept with the scroll position it was found
// at, which Rich Edit gives at once, and asked again only when that position changed.
int32_t PANE_FIRSTLINE(HWND H);
// What is kept of pane H's view is dropped (its text, font or window changed).
void PANE_VIEW_FORGET(HWND H);
// The height of a row of pane H in pixels (that of its font).
int32_t PANE_ROWHEIGHT(HWND H);
// Called for a WM_PAINT of pane H: true when H is frozen, its paint then put off until it thaws.
bool PANE_PUT_OFF_PAINT(HWND H);
// True when H is shown (frozen or not).
bool PANE_SHOWN(HWND H);
// Hides pane H.
void PANE_HIDE(HWND H);

}  // namespace sextant
