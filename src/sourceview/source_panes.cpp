// The source view's state and its portable rules: breakpoint line colours, the current-line scroll
// and label, the lines without code, and the pane text with the formatting of each line.
// Window thread.
#include "sourceview/source_panes.h"

#include <algorithm>
#include <unordered_set>

#include "debuginfo/tables.h"

namespace sextant {

// Holds the source view's shared state and works out, without touching a window, what the panes
// should look like. Raw units become a pane text with line starts, a scan attaches keyword ranges
// to it, and planning turns those ranges into format operations for the caller to apply. A state
// kept for each line records what its formatting is taken to be, so repeated planning adds no
// needless work. The other functions compute breakpoint colours, scroll distances, the
// current-line label and the lines holding code.
std::atomic<int32_t> SHWTAB{0};
std::atomic<int32_t> CURTAB{0};
std::atomic<int32_t> CURLIG{0};
std::atomic<int32_t> RLINEOLD{0};
std::string DBGSRC;
int32_t DSPOFS = 4;

uint32_t CLRCURLINE = 16711680;
uint32_t CLRPERBRK = 255;
uint32_t CLRTMPBRK = 303355;
uint32_t CLRKEYWORD = 16744512;

uint32_t BRK_TYPCOLOR(int32_t TYP) {
    if (TYP == 1) return CLRPERBRK;
    if (TYP == 2) return CLRTMPBRK;
    return CLRBRKDISABLED;
}

// Finds the colours for a move of the current line: what the line being left goes back to, and
// what the new one gets. When several breakpoints match a line, the last in the list decides.
TLINECOLORS DSP_LINECOLORS(const std::vector<TBRKLINE>& brks, int32_t old_line, int32_t old_src,
                           int32_t new_line, int32_t new_src) {
    TLINECOLORS c;
    c.new_colour = CLRCURLINE;
    for (const TBRKLINE& b : brks) {
        if (b.NLINE == old_line && b.ISRC == old_src) {
            c.old_has_brk = true;
            c.old_colour = BRK_TYPCOLOR(b.TYP);
        }
        // The exclusive or gives a colour differing from both of its parts while neither is zero:
        // with the initial values, 16711680 ^ 255 = 16711935 for type 1.
        if (b.NLINE == new_line && b.ISRC == new_src) c.new_colour = CLRCURLINE ^ BRK_TYPCOLOR(b.TYP);
    }
    return c;
}

uint32_t DSP_BRKCOLOR(const TBRKLINE& b, int32_t cur_line, int32_t cur_src) {
    const uint32_t colour = BRK_TYPCOLOR(b.TYP);
    // A breakpoint of another type keeps its plain colour even on the current line.
    if (b.NLINE == cur_line && b.ISRC == cur_src && (b.TYP == 1 || b.TYP == 2)) return CLRCURLINE ^ colour;
    return colour;
}

// Returns how many lines to scroll so that line L is shown with ofs lines of margin, negative for
// upwards. L and first count from 0, while n and top count from 1. Nothing moves when the text
// fits in the pane or L is already inside the margins.
int32_t SEL_SCROLLBY(int32_t L, int32_t first, int32_t count, int32_t size, int32_t ofs) {
    if (L < 0 || count <= size) return 0;
    const int32_t n = L + 1;
    const int32_t top = first + 1;
    if (n >= top + ofs && n < top + size - ofs) return 0;
    if (count - size + 1 < n - ofs) return count - size - top + 1;
    // Puts L just below the upper margin: with the same pane and L 29, the result is 30 - 4 - 1 =
    // 25, leaving four lines above it.
    return n - ofs - top;
}

std::u16string CURLINE_LABEL(int32_t number, std::u16string_view selected) {
    // The cut to 99 units comes before the leading blanks are dropped, so an indented line gives a
    // shorter label.
    selected = selected.substr(0, std::min<size_t>(selected.size(), 99));
    size_t b = 0;
    while (b < selected.size() && (selected[b] == u' ' || selected[b] == u'\t')) ++b;
    std::u16string label;
    for (char c : "Current line [" + std::to_string(number) + "]:") label.push_back(static_cast<char16_t>(c));
    label.append(selected.substr(b));
    return label;
}

std::vector<bool> NOACCESS_EXECUTABLE(int32_t src, int32_t count) {
    std::vector<bool> flags(static_cast<size_t>(std::max(count, 0)), false);
    std::unordered_set<uint32_t> entries;
    for (int32_t p = 1; p <= std::min(PROCNB, PROCMAX); ++p) entries.insert(PROC[static_cast<size_t>(p)].DB);
    for (int32_t i = 1; i <= std::min(LINENB, LINEMAX); ++i) {
        const TLINE& l = RLINE[static_cast<size_t>(i)];
        if (l.SX != src || entries.count(l.AD)) continue;
        if (l.NU >= 1 && l.NU <= count) flags[static_cast<size_t>(l.NU - 1)] = true;
    }
    return flags;
}

// The pane text.

int32_t TPANETEXT::length(int32_t m) const {
    if (m < 0 || m >= lines()) return 0;
    // The next line's start minus one leaves out the single CR that ends this line; the last line
    // has no CR and runs to the end of the text.
    const int32_t end =
        m + 1 < lines() ? LS[static_cast<size_t>(m + 1)] - 1 : static_cast<int32_t>(TEXT.size());
    return end - LS[static_cast<size_t>(m)];
}

std::u16string_view TPANETEXT::line(int32_t m) const {
    if (m < 0 || m >= lines()) return {};
    return std::u16string_view(TEXT).substr(static_cast<size_t>(LS[static_cast<size_t>(m)]),
                                            static_cast<size_t>(length(m)));
}

// Stores each line break as one CR, whether it came as CR LF, CR or LF, so that offsets match the
// pane's character positions. "a", CR, LF, "b" becomes three units with line starts 0 and 2. A
// break at the very end adds an empty last line, and empty input still gives one line.
TPANETEXT PANETEXT_MAKE(std::u16string_view units) {
    TPANETEXT t;
    const size_t end = std::min(units.find(u'\0'), units.size());
    t.TEXT.reserve(end);
    t.LS.push_back(0);
    for (size_t p = 0; p < end; ++p) {
        const char16_t c = units[p];
        if (c != u'\r' && c != u'\n') {
            t.TEXT.push_back(c);
            continue;
        }
        if (c == u'\r' && p + 1 < end && units[p + 1] == u'\n') ++p;
        t.TEXT.push_back(u'\r');
        t.LS.push_back(static_cast<int32_t>(t.TEXT.size()));
    }
    // One state per line start: the planning functions index STATE by line after checking only the
    // line count.
    t.STATE.assign(t.LS.size(), LINEFMT::PLAIN);
    return t;
}

void PANETEXT_SCAN(TPANETEXT& text, int32_t SRC, bool recolour) {
    // The scan reads bytes: each character of the pane becomes one byte, so that positions in the
    // line are the pane's; characters outside ASCII only ever belong to words.
    std::string shadow(text.TEXT.size(), '\0');
    for (size_t p = 0; p < text.TEXT.size(); ++p) {
        const char16_t c = text.TEXT[p];
        shadow[p] = c < 0x80 && c != 0 ? static_cast<char>(c) : static_cast<char>(0x80);
    }
    // One view per pane line, so that the scan numbers lines exactly as the pane does.
    std::vector<std::string_view> lines;
    lines.reserve(text.LS.size());
    for (int32_t m = 0; m < text.lines(); ++m)
        lines.emplace_back(shadow.data() + text.LS[static_cast<size_t>(m)],
                           static_cast<size_t>(text.length(m)));
    text.HGLT = HGLT_SOURCE(SRC, lines);
    // Runs after the new ranges are stored, because marking lines stale looks them up. Without
    // recolour the line states stay as they were.
    if (recolour) PANETEXT_STALE(text);
}

namespace {

void keyword_ops(const TPANETEXT& text, int32_t m, std::vector<TFORMATOP>& ops) {
    // FIRST needs an entry after line m to close its ranges; before a scan it has none, and the
    // line then yields no operations.
    if (m + 1 >= static_cast<int32_t>(text.HGLT.FIRST.size())) return;
    const int32_t base = text.LS[static_cast<size_t>(m)];
    const int32_t len = text.length(m);
    for (int32_t k = text.HGLT.FIRST[static_cast<size_t>(m)]; k < text.HGLT.FIRST[static_cast<size_t>(m + 1)];
         ++k) {
        const THGLTRANGE& r = text.HGLT.RANGES[static_cast<size_t>(k)];
        if (r.KIND != HGLTKIND::KEYWORD && r.KIND != HGLTKIND::PROCHEAD) continue;
        const int32_t ps = r.PS - 1;
        if (ps < 0 || ps >= len) continue;
        // Clips a range to its line so that formatting never spills into the next: in a line of 10
        // characters, PS 8 and LG 5 give offset 7 and length 3.
        const int32_t lg = std::min(r.LG, len - ps);
        ops.push_back({base + ps, lg, r.KIND == HGLTKIND::PROCHEAD ? FMTKIND::PROCHEAD : FMTKIND::KEYWORD});
    }
}

bool has_keywords(const TPANETEXT& text, int32_t m) {
    std::vector<TFORMATOP> ops;
    keyword_ops(text, m, ops);
    return !ops.empty();
}

}  // namespace

// Appends the operations that bring line m to highlighted or plain, and records the new state at
// once, so the caller has to apply them in order. A marked line is left alone.
void PANETEXT_PLAN(TPANETEXT& text, int32_t m, bool on, std::vector<TFORMATOP>& ops) {
    if (m < 0 || m >= text.lines()) return;
    LINEFMT& state = text.STATE[static_cast<size_t>(m)];
    if (state == LINEFMT::MARKED) return;
    const bool coloured = state == LINEFMT::KEYWORDS || state == LINEFMT::STALE;
    if (on) {
        if (state == LINEFMT::KEYWORDS) return;
        if (state == LINEFMT::STALE && text.length(m) > 0)
            ops.push_back({text.LS[static_cast<size_t>(m)], text.length(m), FMTKIND::AUTO});
        // Counted after the reset to AUTO was added, so that only keyword operations decide
        // between KEYWORDS and PLAIN.
        const size_t before = ops.size();
        keyword_ops(text, m, ops);
        // A line without keywords looks the same either way.
        state = ops.size() > before ? LINEFMT::KEYWORDS : LINEFMT::PLAIN;
        return;
    }
    if (coloured && text.length(m) > 0)
        ops.push_back({text.LS[static_cast<size_t>(m)], text.length(m), FMTKIND::AUTO});
    state = LINEFMT::PLAIN;
}

// Adds the keyword operations whatever the line's state, even MARKED, with no reset before them.
void PANETEXT_KEYWORDS(TPANETEXT& text, int32_t m, std::vector<TFORMATOP>& ops) {
    if (m < 0 || m >= text.lines()) return;
    keyword_ops(text, m, ops);
    text.STATE[static_cast<size_t>(m)] = LINEFMT::KEYWORDS;
}

void PANETEXT_SETSTATE(TPANETEXT& text, int32_t m, LINEFMT state) {
    if (m < 0 || m >= text.lines()) return;
    text.STATE[static_cast<size_t>(m)] = state;
}

// Makes coloured lines due for a new pass, in which planning resets them before colouring. Marked
// and plain lines keep their state.
void PANETEXT_STALE(TPANETEXT& text) {
    for (int32_t m = 0; m < text.lines(); ++m) {
        LINEFMT& s = text.STATE[static_cast<size_t>(m)];
        // A line without keywords looks the same in any colour.
        if (s == LINEFMT::KEYWORDS) s = has_keywords(text, m) ? LINEFMT::STALE : LINEFMT::PLAIN;
    }
}

}  // namespace sextant
