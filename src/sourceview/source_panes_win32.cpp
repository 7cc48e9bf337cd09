// The source panes and their texts, the source tabs, the pane shown, the current line and the
// breakpoint lines. Window thread.
#include "sourceview/source_panes_win32.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <array>
#include <memory>

#include "core/log_sink.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/threads.h"
#include "engine/wide_text_win32.h"
#include "inspect/running_vars.h"
#include "inspect/var_tree_win32.h"
#include "inspect/watches.h"
#include "sourceview/marks_win32.h"
#include "sourceview/source_load.h"
#include "sourceview/source_panes_format_win32.h"
#include "ui/command_ids.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/ui_richedit_win32.h"

namespace sextant {

int32_t FLAGUPDATE = 1;
bool PANE_STREAMING = false;
SOURCEVIEW_CALLS SOURCEVIEW_HOOKS;

namespace {

std::array<std::unique_ptr<TPANETEXT>, RICHEDIT_COUNT> texts;

constexpr DWORD PROGRESS_EVERY_MS = 250;

constexpr int32_t STREAM_LINES = 1000;

// One piece of a pane's text: units pos .. size-1 of data, of `total` in all.
struct StreamSource {
    const char16_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    const std::string* progress = nullptr;
    DWORD shown = 0;  // tick of the last progress shown
    size_t total = 0;
};

void ShowProgress(StreamSource& s) {
    if (!s.progress || s.progress->empty() || !DBGSTATUS || s.total == 0) return;
    const DWORD now = GetTickCount();
    if (now - s.shown < PROGRESS_EVERY_MS) return;
    s.shown = now;
    const std::string text = "Loading " + *s.progress + " " + std::to_string(s.pos * 100 / s.total) + "%";
    SendMessageW(DBGSTATUS, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(TEXT_WIDE(text).c_str()));
    UpdateWindow(DBGSTATUS);
}

DWORD CALLBACK StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* given) {
    auto* s = reinterpret_cast<StreamSource*>(cookie);
    const size_t n = std::min(static_cast<size_t>(std::max<LONG>(bytes, 0)) / 2, s->size - s->pos);
    std::copy_n(reinterpret_cast<const BYTE*>(s->data + s->pos), n * 2, buffer);
    s->pos += n;
    *given = static_cast<LONG>(n * 2);
    ShowProgress(*s);
    return 0;
}

// The line's characters as they are selected: the whole line, at most DSPWIDTH of them.
int32_t SelectedLength(const TPANETEXT* text, HWND H, int32_t start, int32_t L) {
    const int32_t len =
        text ? text->length(L) : static_cast<int32_t>(SendMessageA(H, EM_LINELENGTH, start, 0));
    return DSPWIDTH > 0 ? std::min(len, static_cast<int32_t>(DSPWIDTH)) : len;
}

std::u16string SelectedText(HWND H, int32_t start, int32_t length) {
    if (TPANETEXT* text = PANE_TEXT(PANE_INDEX(H)); text && text->VALID)
        return std::u16string(
            std::u16string_view(text->TEXT).substr(static_cast<size_t>(start), static_cast<size_t>(length)));
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    TEXTRANGEW range{{start, start + length}, buffer.data()};
    const LRESULT n = SendMessageW(H, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()),
                          static_cast<size_t>(std::max<LRESULT>(n, 0)));
}

std::vector<TBRKLINE> Breakpoints() {
    return SOURCEVIEW_HOOKS.breakpoints ? SOURCEVIEW_HOOKS.breakpoints() : std::vector<TBRKLINE>{};
}

// Line L as it is without a mark: its keywords added to `ops` when highlighting is on, else
// recorded as plain.
void UnmarkedFormats(TPANETEXT& text, int32_t L, std::vector<TFORMATOP>& ops) {
    if (HGLTFLAG != 0)
        PANETEXT_KEYWORDS(text, L, ops);
    else
        PANETEXT_SETSTATE(text, L, LINEFMT::PLAIN);
}

// The old current line of pane H, still selected, loses its mark: the automatic colour on the
// selection, then each keyword selected and coloured again. NOTE(2026-12-22): each position given to
// Wine's Rich Edit is found by walking its text from the start (about 2 ms per end at line 25,000, twice
// that through the text object model); the line selected already costs none. The selection is left on
// the line (the new current line is selected next). False when the selection is not that line.
bool UnmarkSelected(HWND H, TPANETEXT& text, int32_t L) {
    if (L < 0 || L >= text.lines()) return false;
    const int32_t start = text.LS[static_cast<size_t>(L)];
    const int32_t length = SelectedLength(&text, H, start, L);
    CHARRANGE sel{};
    SendMessageA(H, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    if (length <= 0 || sel.cpMin != start || sel.cpMax != start + length) return false;
    UI_SETCOLOR(H, UI_RANGE_SELECTION, 0, UI_COLOR_AUTO);
    PANE_DIRTY(H, start, start + length);
    std::vector<TFORMATOP> ops;
    UnmarkedFormats(text, L, ops);
    for (const TFORMATOP& op : ops) FORMAT_SELECTING(H, op);
    return true;
}

void StopRefresh() {
    const int8_t mode = RUNTYPE;
    if (mode == RTAUTO) {
        WATCH_REFRESH();
        return;
    }
    if (mode != RTSTEP) return;
    if (FLAGUPDATE == 1) {
        VAR_SH();
        if (SOURCEVIEW_HOOKS.dump_refresh) SOURCEVIEW_HOOKS.dump_refresh();
    } else {
        WATCH_REFRESH();
    }
    VIEW().but_enable();
    HWND tree = TVIEWCUR;
    if (tree && tree == TVIEWPRC) PROC_SH();
    if (tree && tree == TVIEWTHD) THREAD_TEXT(-1);
    FOCUS_FOLLOW();
    if (SOURCEVIEW_HOOKS.stop_boxes) SOURCEVIEW_HOOKS.stop_boxes();
}

}  // namespace

// Pane texts.

TPANETEXT* PANE_TEXT(int32_t index) {
    if (index < 0 || index >= RICHEDIT_COUNT) return nullptr;
    return texts[static_cast<size_t>(index)].get();
}

int32_t PANE_INDEX(HWND H) {
    if (!H) return -1;
    for (int32_t i = 0; i < RICHEDIT_COUNT; ++i)
        if (RICHEDIT_FIND(i) == H) return i;
    return -1;
}

void PANE_SETTEXT(int32_t index, TPANETEXT text, const std::string& progress, int64_t limit) {
    HWND H = RICHEDIT_FIND(index);
    // A pane that holds a text is replaced by a new one: emptying it costs far more under Wine.
    H = H && GetWindowTextLengthW(H) > 0 ? RICHEDIT_RENEW(index) : RICHEDIT_PANE(index);
    if (!H) return;
    limit = std::max<int64_t>(limit, static_cast<int64_t>(text.TEXT.size()) + TEXTLIMITMARGIN);
    SendMessageA(H, EM_EXLIMITTEXT, 0, static_cast<LPARAM>(std::min<int64_t>(limit, INT32_MAX)));
    // A read-only pane needs no undo, and each format change would add to it.
    SendMessageA(H, EM_SETUNDOLIMIT, 0, 0);
    // NOTE(2026-12-22): Wine's Rich Edit takes a text streamed in one piece in time growing faster
    // than its length (20,000 lines of a program: 17 s); streamed in pieces of a thousand lines, each
    // added at the end, it takes 2 s.
    StreamSource source{text.TEXT.data(), 0, 0, &progress, GetTickCount(), text.TEXT.size()};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, StreamOut};
    PANE_STREAMING = true;
    for (int32_t first = 0; first < text.lines(); first += STREAM_LINES) {
        const int32_t next = first + STREAM_LINES;
        source.pos = static_cast<size_t>(text.LS[static_cast<size_t>(first)]);
        source.size =
            next < text.lines() ? static_cast<size_t>(text.LS[static_cast<size_t>(next)]) : text.TEXT.size();
        CHARRANGE end{text.LS[static_cast<size_t>(first)], text.LS[static_cast<size_t>(first)]};
        SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
        // NOTE(2026-12-22): the first piece replaces the whole text, which also makes the pane's
        // default line height that of its font: with every piece added at the selection, Wine
        // scrolls by lines of another height.
        const WPARAM at_selection = first == 0 ? 0 : SFF_SELECTION;
        SendMessageA(H, EM_STREAMIN, SF_TEXT | SF_UNICODE | at_selection, reinterpret_cast<LPARAM>(&stream));
    }
    PANE_STREAMING = false;
    CHARRANGE top{0, 0};
    SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&top));
    POINT origin{0, 0};
    SendMessageA(H, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&origin));
    // NOTE(2026-12-22): Wine's Rich Edit does not paint text given before the message loop ran.
    InvalidateRect(H, nullptr, TRUE);
    FORMAT_FORGET(H);
    PANE_ADOPT(index, std::move(text));
}

void PANE_ADOPT(int32_t index, TPANETEXT text) {
    if (index < 0 || index >= RICHEDIT_COUNT) return;
    HGLT_FORGET(index);
    texts[static_cast<size_t>(index)] = std::make_unique<TPANETEXT>(std::move(text));
    FORMAT_WATCH(index);
}

void PANE_CLEAR(int32_t index) {
    if (index < 0 || index >= RICHEDIT_COUNT) return;
    texts[static_cast<size_t>(index)].reset();
    HGLT_FORGET(index);
    HWND H = RICHEDIT_FIND(index);
    if (H && GetWindowTextLengthW(H) > 0) RICHEDIT_RENEW(index);
}

// Source tabs: the tab's item data is its source index.

void SOURCE_TAB_ADD(int32_t source, const std::string& label) {
    if (!HTAB1) return;
    // Tabs stay in source order: the new one goes before the first tab of a later source.
    const int32_t count = static_cast<int32_t>(SendMessageA(HTAB1, TCM_GETITEMCOUNT, 0, 0));
    int32_t at = count;
    for (int32_t t = 0; t < count; ++t) {
        if (SOURCE_OF_TAB(t) > source) {
            at = t;
            break;
        }
    }
    std::wstring text = TEXT_WIDE(label);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.iImage = -1;
    item.pszText = text.data();
    item.lParam = source;
    SendMessageW(HTAB1, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
}

int32_t SOURCE_OF_TAB(int32_t tab) {
    if (!HTAB1 || tab < 0) return -1;
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    if (!SendMessageA(HTAB1, TCM_GETITEMA, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item)))
        return -1;
    return static_cast<int32_t>(item.lParam);
}

int32_t TAB_OF_SOURCE(int32_t source) {
    if (!HTAB1) return -1;
    const int32_t count = static_cast<int32_t>(SendMessageA(HTAB1, TCM_GETITEMCOUNT, 0, 0));
    for (int32_t t = 0; t < count; ++t)
        if (SOURCE_OF_TAB(t) == source) return t;
    return -1;
}

void SOURCE_TAB_REMOVE(int32_t source) {
    const int32_t tab = TAB_OF_SOURCE(source);
    if (tab >= 0) SendMessageA(HTAB1, TCM_DELETEITEM, static_cast<WPARAM>(tab), 0);
}

void SOURCE_TABS_CLEAR() {
    if (HTAB1) SendMessageA(HTAB1, TCM_DELETEALLITEMS, 0, 0);
}

// The pane shown and the current line.

void EXRICHEDIT(int32_t NTAB) {
    if (NTAB < 0 || NTAB >= RICHEDIT_COUNT) return;
    PANE_HIDE(RICHEDITCUR);
    HWND pane = RICHEDIT_PANE(NTAB);
    RICHEDITCUR = pane;
    const int32_t layout = DSPTYP;
    if (pane && (layout == DSPTYP_NORMAL || layout == DSPTYP_SOURCE || layout == DSPTYP_NOTES))
        ShowWindow(pane, SW_SHOW);
    if (HTAB1) SendMessageA(HTAB1, TCM_SETCURSEL, static_cast<WPARAM>(TAB_OF_SOURCE(NTAB)), 0);
    DBGSRC = NTAB <= SRCMAX ? SOURCE[static_cast<size_t>(NTAB)] : std::string();
    if (SOURCEVIEW_HOOKS.menu_text) SOURCEVIEW_HOOKS.menu_text(CMD_QUICKEDIT, "Quick edit " + DBGSRC);
    SHWTAB = NTAB;
    if (pane) SetFocus(pane);
}

void SEL_LINE(int32_t L, uint32_t C, int32_t S, HWND H, int32_t DSP) {
    if (L < 0 || !H) return;
    TPANETEXT* text = PANE_TEXT(PANE_INDEX(H));
    if (text && !text->VALID) text = nullptr;
    const int32_t count = text ? text->lines() : static_cast<int32_t>(SendMessageA(H, EM_GETLINECOUNT, 0, 0));
    if (L >= count) return;
    const int32_t start =
        text ? text->LS[static_cast<size_t>(L)] : static_cast<int32_t>(SendMessageA(H, EM_LINEINDEX, L, 0));
    if (start < 0) return;
    const int32_t length = SelectedLength(text, H, start, L);

    if (DSP != 0) {
        // The view is moved first, so that the selection is already in view (a selection out of view
        // scrolls the pane by itself); all of it is painted once.
        PaneFreeze freeze(H);
        const auto first = PANE_FIRSTLINE(H);
        if (const int32_t by = SEL_SCROLLBY(L, first, count, DSPSIZE, DSPOFS))
            SendMessageA(H, EM_LINESCROLL, 0, by);
        CHARRANGE range{start, start + length}, before{};
        SendMessageA(H, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&before));
        SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        PANE_DIRTY(H, before.cpMin, before.cpMax);
        PANE_DIRTY(H, range.cpMin, range.cpMax);
        SetFocus(H);
        if (S != STYLE_NONE) {
            const int kind = S == STYLE_AUTO            ? UI_COLOR_AUTO
                             : S == STYLE_BOLDUNDERLINE ? UI_COLOR_BOLDUNDERLINE
                                                        : UI_COLOR_PLAIN;
            UI_SETCOLOR(H, UI_RANGE_SELECTION, C, kind);
        }
    } else if (S == STYLE_AUTO && text) {
        // The mark goes and the keywords come back in one pass of the text object model, which
        // moves neither the selection nor the view.
        std::vector<TFORMATOP> ops{{start, length, FMTKIND::AUTO}};
        UnmarkedFormats(*text, L, ops);
        FORMAT_OPS(H, ops);
        return;
    } else if (S != STYLE_NONE) {
        FORMAT_RANGE(H, start, length, C, S);
    }
    if (S == STYLE_NONE || !text) return;
    if (S != STYLE_AUTO) {
        PANETEXT_SETSTATE(*text, L, LINEFMT::MARKED);
        return;
    }
    // The automatic colour took the keyword colours of the line away: they come back.
    if (HGLTFLAG != 0) {
        std::vector<TFORMATOP> ops;
        PANETEXT_KEYWORDS(*text, L, ops);
        FORMAT_OPS(H, ops);
    } else {
        PANETEXT_SETSTATE(*text, L, LINEFMT::PLAIN);
    }
}

void DSP_CHANGE(int32_t INDEX) {
    if (INDEX < 1 || INDEX > std::min(LINENB, LINEMAX)) return;
    const TLINE& line = RLINE[static_cast<size_t>(INDEX)];
    const int32_t NTAB = line.SX;
    const int32_t old = CURLIG;
    CURLIG = line.NU;
    const TLINECOLORS colours = DSP_LINECOLORS(Breakpoints(), old, CURTAB, CURLIG, NTAB);

    {
        // Each pane is painted once, where it changed: the old line restored, the new one marked and
        // scrolled to, and what came into view coloured.
        HWND previous = RICHEDIT_FIND(CURTAB);
        PaneFreeze freeze_previous(previous);
        TPANETEXT* text = PANE_TEXT(CURTAB);
        // Within the pane shown, the selection moves to the new line next: the old line is restored
        // through it.
        const bool here = CURTAB == NTAB && SHWTAB == NTAB && text && text->VALID;
        if (old > 0) {
            if (colours.old_has_brk)
                SEL_LINE(old - 1, colours.old_colour, STYLE_BOLDUNDERLINE, previous, 0);
            else if (!here || !UnmarkSelected(previous, *text, old - 1))
                SEL_LINE(old - 1, 0, STYLE_AUTO, previous, 0);
        }
        if (SHWTAB != NTAB) EXRICHEDIT(NTAB);
        CURTAB = SHWTAB.load();
        PaneFreeze freeze(RICHEDITCUR);
        SEL_LINE(CURLIG - 1, colours.new_colour, STYLE_BOLDUNDERLINE, RICHEDITCUR, -1);
        // What came into view is coloured, then the new line is selected again.
        CHARRANGE marked{};
        SendMessageA(RICHEDITCUR, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&marked));
        if (FORMAT_VISIBLE_SELECTING(SHWTAB))
            SendMessageA(RICHEDITCUR, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&marked));
    }
    HWND pane = RICHEDITCUR;
    RLINEOLD = INDEX;

    std::u16string selected;
    if (pane) {
        CHARRANGE range{};
        SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        selected = SelectedText(pane, range.cpMin, std::min<int32_t>(range.cpMax - range.cpMin, 99));
    }
    const std::u16string label = CURLINE_LABEL(CURLIG, selected);
    if (HCURLINE) SetWindowTextW(HCURLINE, reinterpret_cast<const wchar_t*>(label.c_str()));
    if (FLAGTRACE & TRACE_LINES) {
        std::string narrow;
        for (char16_t c : label) narrow.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        DBG_PRT(narrow);
    }
    StopRefresh();
}

void DSP_COLOR() {
    const int32_t cur = CURLIG, tab = CURTAB;
    SEL_LINE(cur - 1, CLRCURLINE, STYLE_BOLDUNDERLINE, RICHEDIT_FIND(tab), 0);
    for (const TBRKLINE& b : Breakpoints())
        SEL_LINE(b.NLINE - 1, DSP_BRKCOLOR(b, cur, tab), STYLE_BOLDUNDERLINE, RICHEDIT_FIND(b.ISRC), 0);
}

void BRK_MARK(int32_t isrc, int32_t nline, int32_t typ) {
    HWND H = RICHEDIT_FIND(isrc);
    if (!H || nline < 1) return;
    const int32_t cur = CURLIG, tab = CURTAB;
    if (typ != 0)
        SEL_LINE(nline - 1, DSP_BRKCOLOR({nline, isrc, typ}, cur, tab), STYLE_BOLDUNDERLINE, H, 0);
    else if (nline == cur && isrc == tab)
        SEL_LINE(nline - 1, CLRCURLINE, STYLE_BOLDUNDERLINE, H, 0);
    else
        SEL_LINE(nline - 1, 0, STYLE_AUTO, H, 0);
    CHARRANGE range{};
    SendMessageA(H, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    const auto line = SendMessageA(H, EM_EXLINEFROMCHAR, 0, range.cpMin);
    const auto start = static_cast<LONG>(SendMessageA(H, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    CHARRANGE caret{start, start};
    SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
}

void SOURCES_RESET(bool keep_panes) {
    if (keep_panes) {
        // Only the current line's mark goes: the pane keeps its text and its keyword colours.
        if (CURLIG > 0) SEL_LINE(CURLIG - 1, 0, STYLE_AUTO, RICHEDIT_FIND(CURTAB), 0);
    } else {
        // Pane 0 becomes the pane shown, with "Your source" in it; every other pane is emptied and
        // hidden.
        SOURCE_TABS_CLEAR();
        for (int32_t i = 1; i < RICHEDIT_COUNT; ++i) {
            if (HWND H = RICHEDIT_FIND(i)) {
                ShowWindow(H, SW_HIDE);
                PANE_CLEAR(i);
            }
        }
        PANE_SETTEXT(0, PANETEXT_MAKE(u"Your source"));
        HWND first = RICHEDIT_FIND(0);
        RICHEDITCUR = first;
        if (first) {
            const int32_t layout = DSPTYP;
            if (layout == DSPTYP_NORMAL || layout == DSPTYP_SOURCE || layout == DSPTYP_NOTES)
                ShowWindow(first, SW_SHOW);
        }
        SHWTAB = 0;
    }
    CURLIG = 0;
    CURTAB = 0;
}

}  // namespace sextant
