// Keyword highlighting applied to the source panes: each line is scanned once, what is on screen is
// coloured at once, the rest in idle time (below what is shown, then above it, then the other panes)
// and, through the panes' painting, whenever it comes into view first. Window thread.
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <array>

#include "debuginfo/tables.h"
#include "sourceview/source_panes_format_win32.h"
#include "sourceview/source_panes_win32.h"
#include "ui/main_window_win32.h"

namespace sextant {

bool HGLT_IDLE = true;

namespace {

constexpr UINT IDLE_PERIOD_MS = 10;
constexpr DWORD IDLE_SLICE_MS = 12;  // work per tick, so that input is still handled at once
constexpr size_t OPS_PER_BATCH = 200;

// The lines of one pane still to check: from `down` to its end, then from `up` to its start.
struct Pending {
    bool active = false;
    int32_t down = 0;
    int32_t up = -1;
};
std::array<Pending, RICHEDIT_COUNT> pending{};
UINT_PTR idle_timer = 0;

void CALLBACK IdleTick(HWND, UINT, UINT_PTR, DWORD);

void StartIdle() {
    if (!HGLT_IDLE || idle_timer) return;
    idle_timer = SetTimer(nullptr, 0, IDLE_PERIOD_MS, IdleTick);
}

void StopIdle() {
    if (idle_timer) KillTimer(nullptr, idle_timer);
    idle_timer = 0;
}

// Pane `index` is to be brought to the setting, starting where it is scrolled to now.
void Schedule(int32_t index) {
    TPANETEXT* text = PANE_TEXT(index);
    HWND H = RICHEDIT_FIND(index);
    if (!text || !H) return;
    const auto first = PANE_FIRSTLINE(H);
    pending[static_cast<size_t>(index)] = Pending{true, std::max(first, 0), std::max(first, 0) - 1};
}

int32_t NextPane() {
    const int32_t shown = SHWTAB;
    if (shown >= 0 && shown < RICHEDIT_COUNT && pending[static_cast<size_t>(shown)].active) return shown;
    for (int32_t i = 0; i < RICHEDIT_COUNT; ++i)
        if (pending[static_cast<size_t>(i)].active) return i;
    return -1;
}

// Checks lines of the next pending pane until `until` (a tick count), or to the end when 0.
// False when nothing is pending any more.
bool Work(DWORD until) {
    const int32_t index = NextPane();
    if (index < 0) return false;
    Pending& p = pending[static_cast<size_t>(index)];
    TPANETEXT* text = PANE_TEXT(index);
    HWND H = RICHEDIT_FIND(index);
    if (!text || !text->VALID || !H) {
        p.active = false;
        return true;
    }
    const bool on = HGLTFLAG != 0;
    std::vector<TFORMATOP> ops;
    while (p.active) {
        if (p.down < text->lines()) {
            PANETEXT_PLAN(*text, p.down++, on, ops);
        } else if (p.up >= 0) {
            PANETEXT_PLAN(*text, p.up--, on, ops);
        } else {
            p.active = false;
        }
        if (ops.size() >= OPS_PER_BATCH) {
            FORMAT_OPS(H, ops);
            ops.clear();
            if (until && static_cast<LONG>(GetTickCount() - until) >= 0) break;
        }
    }
    FORMAT_OPS(H, ops);
    return true;
}

void CALLBACK IdleTick(HWND, UINT, UINT_PTR, DWORD) {
    const DWORD until = GetTickCount() + IDLE_SLICE_MS;
    while (static_cast<LONG>(GetTickCount() - until) < 0) {
        if (!Work(until)) {
            StopIdle();
            return;
        }
    }
}

// A pane whose text is not the one kept for it (edited, or never loaded here) gets a text read back
// from the pane, its formats cleared first since nothing is known of them.
TPANETEXT* TextOf(int32_t index) {
    TPANETEXT* text = PANE_TEXT(index);
    if (text && text->VALID) return text;
    HWND H = RICHEDIT_FIND(index);
    if (!H) return nullptr;
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    const auto n =
        static_cast<int32_t>(SendMessageW(H, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    if (n <= 0) return nullptr;
    std::u16string units(static_cast<size_t>(n) + 1, u'\0');
    GETTEXTEX get{static_cast<DWORD>((n + 1) * sizeof(char16_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    SendMessageW(H, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(units.data()));
    TPANETEXT fresh = PANETEXT_MAKE(units);
    const bool writable = (GetWindowLongA(H, GWL_STYLE) & ES_READONLY) == 0;
    FORMAT_OPS(H, {TFORMATOP{0, static_cast<int32_t>(fresh.TEXT.size()), FMTKIND::AUTO}});
    // The text is kept without giving it to the pane again (that would lose an edit in progress).
    PANE_ADOPT(index, std::move(fresh));
    text = PANE_TEXT(index);
    if (text && writable) text->VALID = false;
    return text && text->VALID ? text : nullptr;
}

}  // namespace

void HGLT_LINES(int32_t VBEG, int32_t VEND) {
    for (int32_t s = std::max(VBEG, 0); s <= std::min(VEND, RICHEDIT_COUNT - 1); ++s) {
        TPANETEXT* text = TextOf(s);
        if (!text) continue;
        PANETEXT_SCAN(*text, s);
        Schedule(s);
        FORMAT_VISIBLE(s);
    }
    StartIdle();
}

void HGLT_ALL() {
    if (HGLTFLAG == -1) {
        HGLTPT = 0;
        HGLT_LINES(0, SOURCENB);
    } else {
        for (int32_t s = 0; s <= std::min(SOURCENB, RICHEDIT_COUNT - 1); ++s) {
            if (!TextOf(s)) continue;
            Schedule(s);
            FORMAT_VISIBLE(s);
        }
        StartIdle();
    }
    DSP_COLOR();
}

int64_t HGLT_PENDING() {
    int64_t n = 0;
    for (int32_t i = 0; i < RICHEDIT_COUNT; ++i) {
        const Pending& p = pending[static_cast<size_t>(i)];
        const TPANETEXT* text = PANE_TEXT(i);
        if (!p.active || !text) continue;
        n += std::max(text->lines() - p.down, 0) + std::max(p.up + 1, 0);
    }
    return n;
}

void HGLT_FINISH() {
    while (Work(0)) {
    }
    StopIdle();
}

void HGLT_FORGET(int32_t index) {
    if (index >= 0 && index < RICHEDIT_COUNT) pending[static_cast<size_t>(index)] = Pending{};
}

}  // namespace sextant
