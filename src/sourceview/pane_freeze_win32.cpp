// Frozen source panes and what is painted when they thaw (see pane_freeze_win32.h). Window thread.
#include "sourceview/pane_freeze_win32.h"

#include <richedit.h>

#include <algorithm>
#include <climits>
#include <map>

#include "sourceview/source_panes_win32.h"
#include "ui/gdi_handles_win32.h"
#include "ui/ui_fonts_win32.h"

namespace sextant {

namespace {

// Where a pane is scrolled to: its first visible line, and the scroll position, whose vertical part
// Rich Edit scales down to 16 bits in a long text (so the line is compared as well).
struct PaneView {
    int32_t first = 0;
    POINT scroll{};
    bool operator==(const PaneView& o) const {
        return first == o.first && scroll.x == o.scroll.x && scroll.y == o.scroll.y;
    }
};

std::map<HWND, PaneView> known;  // the first line of each read-only pane, at its scroll position

PaneView ViewOf(HWND H) {
    PaneView v;
    SendMessageA(H, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&v.scroll));
    // Text typed into a writable pane moves lines without scrolling.
    if ((GetWindowLongA(H, GWL_STYLE) & ES_READONLY) == 0) {
        v.first = static_cast<int32_t>(SendMessageA(H, EM_GETFIRSTVISIBLELINE, 0, 0));
        return v;
    }
    auto at = known.find(H);
    if (at != known.end() && at->second.scroll.x == v.scroll.x && at->second.scroll.y == v.scroll.y)
        return at->second;
    v.first = static_cast<int32_t>(SendMessageA(H, EM_GETFIRSTVISIBLELINE, 0, 0));
    known[H] = v;
    return v;
}

std::map<HWND, int32_t> heights;  // row heights measured

struct Frozen {
    int depth = 0;
    PaneView view;  // when it was frozen
    // What the pane asked to paint while frozen (it paints at once after each change under Wine).
    GdiObject<HRGN> waiting;
    int32_t from = INT32_MAX, to = -1;  // characters changed while frozen
};
std::map<HWND, Frozen> frozen;

// Pane line of character cp (the last line holding a start at or before it).
int32_t LineOf(const TPANETEXT& text, int32_t cp) {
    const auto at = std::upper_bound(text.LS.begin(), text.LS.end(), cp);
    return std::max(static_cast<int32_t>(at - text.LS.begin()) - 1, 0);
}

// The rows of the lines holding characters from .. to-1 that are on screen, full width, with a row
// more on each side for a view scrolled by part of a row.
void InvalidateRows(HWND H, int32_t from, int32_t to) {
    const TPANETEXT* text = PANE_TEXT(PANE_INDEX(H));
    const int32_t height = PANE_ROWHEIGHT(H);
    if (!text || !text->VALID || text->lines() == 0 || height <= 0) {
        InvalidateRect(H, nullptr, FALSE);
        return;
    }
    RECT client{}, area{};
    GetClientRect(H, &client);
    SendMessageA(H, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const int32_t top = PANE_FIRSTLINE(H);
    const int32_t first = LineOf(*text, from) - top - 1;
    const int32_t last = LineOf(*text, std::max(to - 1, from)) - top + 1;
    RECT rows{client.left, std::max<LONG>(area.top + first * height, client.top), client.right,
              std::min<LONG>(area.top + (last + 1) * height, client.bottom)};
    if (rows.bottom > rows.top) InvalidateRect(H, &rows, FALSE);
}

}  // namespace

// NOTE(2026-12-22): redraw is not switched off (WM_SETREDRAW hides and shows the window, after which
// Wine paints its frame and more than what changed); the paints the pane asks for are put off instead.
PaneFreeze::PaneFreeze(HWND H) {
    if (!H) return;
    auto at = frozen.find(H);
    if (at != frozen.end()) {
        ++at->second.depth;
        pane_ = H;
        return;
    }
    if (!IsWindowVisible(H)) return;
    Frozen f;
    f.depth = 1;
    f.view = ViewOf(H);
    frozen.emplace(H, std::move(f));
    pane_ = H;
}

PaneFreeze::~PaneFreeze() {
    if (!pane_) return;
    auto at = frozen.find(pane_);
    if (at == frozen.end() || --at->second.depth > 0) return;
    Frozen f = std::move(at->second);
    frozen.erase(at);
    // What was put off moved with the view when the pane scrolled.
    if (!(ViewOf(pane_) == f.view)) {
        InvalidateRect(pane_, nullptr, FALSE);
        return;
    }
    if (f.waiting) InvalidateRgn(pane_, f.waiting.get(), FALSE);
    if (f.to >= f.from) InvalidateRows(pane_, f.from, f.to);
}

bool PANE_PUT_OFF_PAINT(HWND H) {
    auto at = frozen.find(H);
    if (at == frozen.end()) return false;
    GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    if (!region) return false;
    GetUpdateRgn(H, region.get(), FALSE);
    Frozen& f = at->second;
    if (!f.waiting) f.waiting.reset(CreateRectRgn(0, 0, 0, 0));
    if (f.waiting) CombineRgn(f.waiting.get(), f.waiting.get(), region.get(), RGN_OR);
    ValidateRgn(H, region.get());
    return true;
}

void PANE_DIRTY(HWND H, int32_t cp, int32_t end) {
    auto at = frozen.find(H);
    if (at == frozen.end()) return;
    at->second.from = std::min(at->second.from, std::min(cp, end));
    at->second.to = std::max(at->second.to, std::max(cp, end));
}

int32_t PANE_FIRSTLINE(HWND H) { return H ? ViewOf(H).first : 0; }

void PANE_VIEW_FORGET(HWND H) {
    known.erase(H);
    heights.erase(H);
}

int32_t PANE_ROWHEIGHT(HWND H) {
    if (!H) return 0;
    auto at = heights.find(H);
    if (at != heights.end()) return at->second;
    // NOTE(2026-12-22): Wine's rows are a little lower than the font's height: the distance between
    // the first two lines is measured (near the start of the text, where finding them costs nothing).
    int32_t height = 0;
    const auto second = static_cast<int32_t>(SendMessageA(H, EM_LINEINDEX, 1, 0));
    if (second > 0) {
        POINTL a{}, b{};
        SendMessageA(H, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&a), 0);
        SendMessageA(H, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&b), second);
        height = b.y - a.y;
    }
    if (height <= 0) {
        // Measured again once the pane holds two lines.
        return UI_FONT_METRICS(H, reinterpret_cast<HFONT>(SendMessageA(H, WM_GETFONT, 0, 0))).tmHeight;
    }
    heights[H] = height;
    return height;
}

bool PANE_SHOWN(HWND H) { return H && IsWindowVisible(H); }

void PANE_HIDE(HWND H) {
    if (H) ShowWindow(H, SW_HIDE);
}

}  // namespace sextant
