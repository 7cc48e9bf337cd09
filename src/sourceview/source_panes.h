// The state of the source view (the pane shown, the current line and its colours) and the portable
// rules of the panes: the text of a pane as the pane holds it with its line starts and the keyword
// formatting each line carries, the scroll that keeps the current line near the top, the colours of
// breakpoint lines and the lines where no breakpoint can be set. Window thread; the debug thread only
// reads the current-line globals.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sourceview/keyword_scan.h"

namespace sextant {

extern std::atomic<int32_t> SHWTAB;    // source index of the pane shown
extern std::atomic<int32_t> CURTAB;    // source index of the pane holding the current line
extern std::atomic<int32_t> CURLIG;    // line number (1-based) of the current line, 0 before a stop
extern std::atomic<int32_t> RLINEOLD;  // RLINE index of the current line
extern std::string DBGSRC;             // path of the source in the pane shown
extern int32_t DSPOFS;                 // lines kept above the current line when it is scrolled to: 2 or 4

// Colours (red + 256 green + 65536 blue).
extern uint32_t CLRCURLINE;                    // current line
extern uint32_t CLRPERBRK;                     // permanent breakpoint
extern uint32_t CLRTMPBRK;                     // temporary breakpoint
extern uint32_t CLRKEYWORD;                    // highlighted keywords
constexpr uint32_t CLRBRKDISABLED = 11579568;  // grey 176, 176, 176: a disabled breakpoint
constexpr uint32_t CLRNOACCESS = 40960;        // green 0, 160, 0: no breakpoint can be set here

// Styles of a line's colouring (SEL_LINE).
constexpr int32_t STYLE_NONE = 0;
constexpr int32_t STYLE_AUTO = 1;           // normal text colour, keywords back
constexpr int32_t STYLE_BOLDUNDERLINE = 2;  // bold and underlined in the colour
constexpr int32_t STYLE_PLAIN = 3;          // plain text in the colour

// What the source view needs of one user breakpoint BRKOL[r]: its line number, source and type
// (1 permanent, 2 temporary, other values disabled).
struct TBRKLINE {
    int32_t NLINE = 0;
    int32_t ISRC = 0;
    int32_t TYP = 0;
};
uint32_t BRK_TYPCOLOR(int32_t TYP);

// The colours of a new current line: the old line carries a breakpoint (old_colour is its colour),
// and the new line's colour (CLRCURLINE, or CLRCURLINE xor the colour of a breakpoint on it). The
// last breakpoint that matches a line wins.
struct TLINECOLORS {
    bool old_has_brk = false;
    uint32_t old_colour = 0;
    uint32_t new_colour = 0;
};
TLINECOLORS DSP_LINECOLORS(const std::vector<TBRKLINE>& brks, int32_t old_line, int32_t old_src,
                           int32_t new_line, int32_t new_src);
// The colour DSP_COLOR gives breakpoint r: on the current line, CLRCURLINE xor its colour for types 1
// and 2 (a disabled one stays grey).
uint32_t DSP_BRKCOLOR(const TBRKLINE& b, int32_t cur_line, int32_t cur_src);

// The lines to scroll (0 = none) so that pane line L ends up `ofs` lines below the top of a pane
// showing `size` of `count` lines whose first visible line is `first`; the last page is never passed.
int32_t SEL_SCROLLBY(int32_t L, int32_t first, int32_t count, int32_t size, int32_t ofs);

// "Current line [" + number + "]:" + the line's text as selected (at most 99 characters) without the
// spaces and tabs at its start.
std::u16string CURLINE_LABEL(int32_t number, std::u16string_view selected);

// DSP_NOACCESS: for each pane line index 0..count-1 of source `src`, true when a line of RLINE carries
// it and does not start a procedure (a procedure's entry line counts as having no code).
std::vector<bool> NOACCESS_EXECUTABLE(int32_t src, int32_t count);

// The formatting one line of a pane carries.
enum class LINEFMT : uint8_t {
    PLAIN,     // normal colour everywhere (or never touched)
    KEYWORDS,  // its keywords coloured in the colours of now
    STALE,     // its keywords coloured in colours or a font that changed since
    MARKED,    // the whole line coloured by the source view (current line, breakpoint, no access)
};

// One formatting step on a pane: characters CP .. CP+LG-1.
enum class FMTKIND : uint8_t { AUTO, KEYWORD, PROCHEAD };
struct TFORMATOP {
    int32_t CP = 0;
    int32_t LG = 0;
    FMTKIND KIND = FMTKIND::AUTO;
};

// The text of one source pane as the pane holds it: every line break a single CR (a CR LF, a lone LF
// and a lone CR each end one line), nothing after a zero character. The pane's character positions
// are those of TEXT, so the line starts are known without asking the pane.
struct TPANETEXT {
    std::u16string TEXT;
    std::vector<int32_t> LS;     // position of each line's first character; a text ending in a break
                                 // has an empty last line, as the pane counts it
    THGLTSOURCE HGLT;            // the keyword ranges of its lines (empty before a scan)
    std::vector<LINEFMT> STATE;  // per line
    bool VALID = true;           // false once the pane's text may have been edited

    int32_t lines() const { return static_cast<int32_t>(LS.size()); }
    // Characters of line m without its break; 0 outside the text.
    int32_t length(int32_t m) const;
    std::u16string_view line(int32_t m) const;
};

TPANETEXT PANETEXT_MAKE(std::u16string_view units);
// Scans every line once for its keywords (HGLT_SOURCE: the keywords of the executable lines of
// source SRC are stored in HGLTDATA); with `recolour`, lines whose keywords were coloured become
// STALE (the colour or the font changed).
void PANETEXT_SCAN(TPANETEXT& text, int32_t SRC, bool recolour = true);
// The steps that bring line m to what the highlighting asks (on: keywords in colour, off: plain) and
// the line's new state; a MARKED line is left alone. Appends to `ops`.
void PANETEXT_PLAN(TPANETEXT& text, int32_t m, bool on, std::vector<TFORMATOP>& ops);
// The keyword steps of line m, for a line whose mark was just removed (its state becomes KEYWORDS).
void PANETEXT_KEYWORDS(TPANETEXT& text, int32_t m, std::vector<TFORMATOP>& ops);
// Line m got (MARKED) or lost (PLAIN) a whole-line colouring.
void PANETEXT_SETSTATE(TPANETEXT& text, int32_t m, LINEFMT state);
// Every KEYWORDS line becomes STALE (the colour or the font changed).
void PANETEXT_STALE(TPANETEXT& text);

}  // namespace sextant
