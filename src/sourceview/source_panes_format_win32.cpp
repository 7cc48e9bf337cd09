// Character formats on the source panes, and the colouring of each pane's lines just before they are
// painted. Window thread.
//
// NOTE(2026-12-22): under Wine 8 every EM_EXSETSEL scrolls the caret into view, even with the
// selection hidden, and a format change costs about 0.3 ms plus the walk to its position (about 1.5 ms
// at line 50,000). The keyword colours therefore go through the text object model (ITextRange), which
// changes neither the selection nor the view; the marks of whole lines go through the selection and
// EM_SETCHARFORMAT as the colour helper sets them, since the model's underline does not give the
// underline effect there.
#include "sourceview/source_panes_format_win32.h"

#include <commctrl.h>
#include <richedit.h>
#include <richole.h>
#include <tom.h>

#include <algorithm>
#include <array>

#include "sourceview/source_panes_win32.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/ui_richedit_win32.h"

namespace sextant {

namespace {

const GUID IID_TEXTDOCUMENT = {0x8cc497c0, 0xa1df, 0x11ce, {0x80, 0x98, 0x00, 0xaa, 0x00, 0x47, 0xbe, 0x5d}};

// A COM interface pointer released when it goes.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    explicit ComRef(T* p) : p_(p) {}
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ComRef(ComRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ComRef& operator=(ComRef&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    ~ComRef() { reset(); }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* get() const { return p_; }
    T** put() {
        reset();
        return &p_;
    }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

struct PaneDocument {
    HWND pane = nullptr;
    ComRef<ITextDocument> doc;
    bool tried = false;
    // The pane's font as the text object model describes it, taken at the start of the text: the
    // fonts of the steps are copied from it. NOTE(2026-12-22): Wine finds each property of a range's
    // font by walking the text from its start, so a copy taken far down the text costs tens of ms.
    ComRef<ITextFont> base;
};
std::array<PaneDocument, RICHEDIT_COUNT> documents;

ITextDocument* DocumentOf(HWND H) {
    const int32_t index = PANE_INDEX(H);
    if (index < 0) return nullptr;
    PaneDocument& d = documents[static_cast<size_t>(index)];
    if (d.pane != H) {
        d = PaneDocument{};
        d.pane = H;
    }
    if (!d.tried) {
        d.tried = true;
        ComRef<IRichEditOle> ole;
        if (SendMessageA(H, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(ole.put())) && ole)
            ole->QueryInterface(IID_TEXTDOCUMENT, reinterpret_cast<void**>(d.doc.put()));
    }
    return d.doc.get();
}

uint32_t ColourOf(FMTKIND kind) {
    if (kind == FMTKIND::KEYWORD) return CLRKEYWORD;
    if (kind == FMTKIND::PROCHEAD) return CLRPROCHEAD;
    return 0;
}

// The steps through the selection, for a pane without the text object model.
void OpsBySelection(HWND H, const std::vector<TFORMATOP>& ops) {
    for (const TFORMATOP& op : ops)
        FORMAT_RANGE(H, op.CP, op.LG, ColourOf(op.KIND), op.KIND == FMTKIND::AUTO ? STYLE_AUTO : STYLE_PLAIN);
}

// A font copied from the text at the first step, so that face and size stay the pane's; colour, bold,
// italic and underline as the colour helper sets them for a plain style.
ComRef<ITextFont> PlainFont(ITextFont* base, long colour) {
    ComRef<ITextFont> font;
    if (base->GetDuplicate(font.put()) != S_OK || !font) return {};
    font->SetForeColor(colour);
    font->SetBold(tomFalse);
    font->SetItalic(tomFalse);
    font->SetUnderline(tomNone);
    return font;
}

// Each step in the font of its kind (`colours` gives each kind's colour, tomAutoColor for AUTO).
bool OpsByModel(HWND H, ITextDocument* doc, const std::vector<TFORMATOP>& ops,
                const std::array<long, 3>& colours) {
    ComRef<ITextRange> range;
    if (doc->Range(0, 0, range.put()) != S_OK || !range) return false;
    PaneDocument& d = documents[static_cast<size_t>(PANE_INDEX(H))];
    if (!d.base) {
        ComRef<ITextFont> live;
        if (range->GetFont(live.put()) != S_OK || !live || live->GetDuplicate(d.base.put()) != S_OK ||
            !d.base)
            return false;
    }
    std::array<ComRef<ITextFont>, 3> fonts;
    for (size_t k = 0; k < fonts.size(); ++k) {
        fonts[k] = PlainFont(d.base.get(), colours[k]);
        if (!fonts[k]) return false;
    }
    for (const TFORMATOP& op : ops) {
        if (op.LG <= 0) continue;
        range->SetRange(op.CP, op.CP + op.LG);
        range->SetFont(fonts[static_cast<size_t>(op.KIND)].get());
        PANE_DIRTY(H, op.CP, op.CP + op.LG);
    }
    return true;
}

// Pane H back at its first visible line `first` and its horizontal scroll `x`, after a selection
// moved it. NOTE(2026-12-22): EM_GETSCROLLPOS gives, in a text more than 65,535 pixels high, a
// vertical position scaled down to 16 bits while EM_SETSCROLLPOS takes pixels: putting back what was
// read would move a long text far up. Lines are exact.
void RestoreView(HWND H, int32_t first, LONG x) {
    const auto now = PANE_FIRSTLINE(H);
    if (now != first) SendMessageA(H, EM_LINESCROLL, 0, first - now);
    POINT scroll{};
    SendMessageA(H, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    if (scroll.x != x) SendMessageA(H, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::max<LONG>(x, 0)), 0);
}

bool ChangesText(UINT message, WPARAM wparam) {
    switch (message) {
        case EM_SETREADONLY:
            return wparam == 0;
        case WM_SETTEXT:
        case EM_SETTEXTEX:
        case EM_REPLACESEL:
        case WM_PASTE:
            return true;
        case EM_STREAMIN:
            return !PANE_STREAMING;
        default:
            return false;
    }
}

// Lines are coloured just before the pane paints them, whatever brought them into view.
LRESULT CALLBACK PaneSubclass(HWND H, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    if (message == WM_PAINT) {
        if (PANE_PUT_OFF_PAINT(H)) return 0;
        static bool inside = false;
        if (!inside) {
            inside = true;
            FORMAT_VISIBLE(static_cast<int32_t>(data));
            inside = false;
        }
    } else if (ChangesText(message, wparam)) {
        // Made writable (quick edit) or given a text by another part (the log file): the text kept
        // for the pane stops describing it.
        if (TPANETEXT* text = PANE_TEXT(static_cast<int32_t>(data))) text->VALID = false;
        PANE_VIEW_FORGET(H);
    } else if (message == WM_SETFONT) {
        FORMAT_FORGET(H);
    } else if (message == WM_NCDESTROY) {
        PANE_VIEW_FORGET(H);
        RemoveWindowSubclass(H, PaneSubclass, 0);
    }
    return DefSubclassProc(H, message, wparam, lparam);
}

}  // namespace

bool FORMAT_RANGE(HWND H, int32_t cp, int32_t lg, uint32_t C, int32_t S) {
    if (!H || lg <= 0) return true;
    // The selection and the view are put back as they were, without painting the way there.
    PaneFreeze freeze(H);
    CHARRANGE old{};
    SendMessageA(H, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&old));
    // A line selected already (the current line, mostly) is coloured where it is.
    const bool elsewhere = old.cpMin != cp || old.cpMax != cp + lg;
    const auto first = PANE_FIRSTLINE(H);
    POINT scroll{};
    SendMessageA(H, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    CHARRANGE target{cp, cp + lg};
    if (elsewhere) SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&target));
    const int kind = S == STYLE_AUTO            ? UI_COLOR_AUTO
                     : S == STYLE_BOLDUNDERLINE ? UI_COLOR_BOLDUNDERLINE
                                                : UI_COLOR_PLAIN;
    const bool done = UI_SETCOLOR(H, UI_RANGE_SELECTION, C, kind) != 0;
    PANE_DIRTY(H, cp, cp + lg);
    if (elsewhere) {
        SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&old));
        RestoreView(H, first, scroll.x);
    }
    return done;
}

void FORMAT_OPS(HWND H, const std::vector<TFORMATOP>& ops) {
    if (!H || ops.empty()) return;
    PaneFreeze freeze(H);
    ITextDocument* doc = DocumentOf(H);
    const std::array<long, 3> colours{tomAutoColor, static_cast<long>(CLRKEYWORD),
                                      static_cast<long>(CLRPROCHEAD)};
    if (!doc || !OpsByModel(H, doc, ops, colours)) OpsBySelection(H, ops);
}

void FORMAT_PLAIN(HWND H, const std::vector<std::pair<int32_t, int32_t>>& ranges, uint32_t C) {
    if (!H || ranges.empty()) return;
    PaneFreeze freeze(H);
    std::vector<TFORMATOP> ops;
    ops.reserve(ranges.size());
    for (const auto& [cp, lg] : ranges) ops.push_back({cp, lg, FMTKIND::KEYWORD});
    ITextDocument* doc = DocumentOf(H);
    const auto colour = static_cast<long>(C);
    if (doc && OpsByModel(H, doc, ops, {colour, colour, colour})) return;
    for (const auto& [cp, lg] : ranges) FORMAT_RANGE(H, cp, lg, C, STYLE_PLAIN);
}

void VISIBLE_LINES(HWND H, int32_t& first, int32_t& last) {
    first = PANE_FIRSTLINE(H);
    RECT area{};
    SendMessageA(H, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const int32_t height = PANE_ROWHEIGHT(H);
    const int32_t rows = height > 0 ? (area.bottom - area.top) / height : static_cast<int32_t>(DSPSIZE);
    // A partly shown line at the bottom, and rows a little lower than the font's height.
    last = first + std::max(rows, 1) + 2;
}

namespace {

// What the lines in view of pane `index` still need, with the pane and its first line in view;
// null when the pane is not shown or has no text.
TPANETEXT* PlanVisible(int32_t index, HWND& H, int32_t& first, std::vector<TFORMATOP>& ops) {
    TPANETEXT* text = PANE_TEXT(index);
    H = RICHEDIT_FIND(index);
    if (!text || !text->VALID || !PANE_SHOWN(H)) return nullptr;
    int32_t last = -1;
    VISIBLE_LINES(H, first, last);
    const bool on = HGLTFLAG != 0;
    for (int32_t m = std::max(first, 0); m <= std::min(last, text->lines() - 1); ++m)
        PANETEXT_PLAN(*text, m, on, ops);
    return text;
}

}  // namespace

void FORMAT_VISIBLE(int32_t index) {
    HWND H = nullptr;
    int32_t first = 0;
    std::vector<TFORMATOP> ops;
    if (PlanVisible(index, H, first, ops)) FORMAT_OPS(H, ops);
}

void FORMAT_SELECTING(HWND H, const TFORMATOP& op) {
    CHARRANGE range{op.CP, op.CP + op.LG};
    SendMessageA(H, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    UI_SETCOLOR(H, UI_RANGE_SELECTION, ColourOf(op.KIND),
                op.KIND == FMTKIND::AUTO ? UI_COLOR_AUTO : UI_COLOR_PLAIN);
    PANE_DIRTY(H, op.CP, op.CP + op.LG);
}

bool FORMAT_VISIBLE_SELECTING(int32_t index) {
    HWND H = nullptr;
    int32_t first = 0;
    std::vector<TFORMATOP> ops;
    TPANETEXT* text = PlanVisible(index, H, first, ops);
    if (!text || ops.empty()) return false;
    // A selection on a line not wholly shown would scroll the pane: those lines (below the whole
    // rows) go through the model.
    RECT area{};
    SendMessageA(H, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const int32_t height = PANE_ROWHEIGHT(H);
    const int32_t whole = height > 0 ? first + (area.bottom - area.top) / height : first;
    const int32_t below = whole < text->lines() ? text->LS[static_cast<size_t>(whole)] : INT32_MAX;
    std::vector<TFORMATOP> rest;
    bool moved = false;
    for (const TFORMATOP& op : ops) {
        if (op.LG <= 0) continue;
        if (op.CP + op.LG >= below) {
            rest.push_back(op);
            continue;
        }
        FORMAT_SELECTING(H, op);
        moved = true;
    }
    FORMAT_OPS(H, rest);
    return moved;
}

void FORMAT_WATCH(int32_t index) {
    HWND H = RICHEDIT_FIND(index);
    if (!H) return;
    DWORD_PTR data = 0;
    if (GetWindowSubclass(H, PaneSubclass, 0, &data)) return;
    SetWindowSubclass(H, PaneSubclass, 0, static_cast<DWORD_PTR>(index));
}

void FORMAT_FORGET(HWND H) {
    PANE_VIEW_FORGET(H);
    const int32_t index = PANE_INDEX(H);
    if (index >= 0) documents[static_cast<size_t>(index)] = PaneDocument{};
}

}  // namespace sextant
