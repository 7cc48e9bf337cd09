// Keyword highlighting without the panes: the scan of one line of FreeBASIC source for its keywords,
// strings and comments, the scan of a whole source, and the store of the keywords of executable lines
// (HGLTDATA) that the current-line repaint reads back. Runs on the window thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sextant {

constexpr int32_t HGLTLISTMAX = 100;   // entries kept per list and line; further ones are dropped
constexpr int32_t HGLTLINELEN = 769;   // characters of a line that are scanned
constexpr int32_t HGLTMAXINI = 20000;  // upper index of HGLTDATA after a reset
constexpr int32_t HGLTGROW = 5000;     // HGLTDATA grows by this many entries ...
constexpr int32_t HGLTMARGIN = 500;    // ... when fewer than this remain free
constexpr int32_t CLRPROCHEAD = 255;   // pure red: the keyword opening a procedure or a visibility section

// The keyword list: a blank, then each keyword in lower case followed by one blank.
extern const std::string_view KEYW;
// True when `word`, in lower case, is one of the keywords.
bool HGLT_ISKEYWORD(std::string_view word);

// One occurrence in a line: 1-based position of its first character and its length in characters.
struct TMODIF {
    int32_t LG = 0;
    int32_t PS = 0;
};

// What the scan of one line found. The lists are 0-based; a list holds at most HGLTLISTMAX entries.
struct THGLTLINE {
    std::array<TMODIF, HGLTLISTMAX> MODIF{};  // keywords
    std::array<TMODIF, HGLTLISTMAX> COMMT{};  // comments: "'", "rem" (the text after the word), "/' '/"
    std::array<TMODIF, HGLTLISTMAX> QUOTE{};  // strings, quotes included
    int32_t CPTK = 0, CPTM = 0, CPTQ = 0;     // entries in use
    int32_t PROCBEGIN = 0;                    // 1: MODIF[0] opens a procedure or a visibility section
};

// Scans one line. `FLAGCOMMENT` is the depth of block comments open at the start of the line (0 none,
// comments nest as the compiler reads them) and is left at their depth at its end. Positions count one
// character per byte; a trailing CR, LF and blanks are not part of the line.
void HGLT_SCANLINE(std::string_view text, int32_t& FLAGCOMMENT, THGLTLINE& out);
// The same for the UTF-16 text of a pane, positions counted in UTF-16 units as the pane counts them.
void HGLT_SCANLINE(std::wstring_view text, int32_t& FLAGCOMMENT, THGLTLINE& out);

enum class HGLTKIND : uint8_t {
    KEYWORD,   // coloured CLRKEYWORD
    PROCHEAD,  // the first keyword of a line opening a procedure or visibility section: CLRPROCHEAD
    STRING,    // skipped: left in the normal colour
    COMMENT,   // skipped: left in the normal colour
};

struct THGLTRANGE {
    int32_t PS = 0;  // 1-based first character in the line
    int32_t LG = 0;  // characters
    HGLTKIND KIND = HGLTKIND::KEYWORD;
};

// The ranges of one scanned line, in line order; they never overlap.
void HGLT_RANGES(const THGLTLINE& line, std::vector<THGLTRANGE>& out);

// The ranges of every line of one source.
struct THGLTSOURCE {
    std::vector<THGLTRANGE> RANGES;  // all lines, line after line
    std::vector<int32_t> FIRST;      // line m (0-based) owns RANGES[FIRST[m] .. FIRST[m + 1])
    int32_t FLAGCOMMENT = 0;         // block comments still open after the last line
    int32_t lines() const { return FIRST.empty() ? 0 : static_cast<int32_t>(FIRST.size()) - 1; }
};

// Scans the lines of source SRC from its first line (a source starts outside any comment) and stores
// the keywords of its executable lines in HGLTDATA (HGLT_DATA); returns the ranges to colour.
THGLTSOURCE HGLT_SOURCE(int32_t SRC, const std::vector<std::string_view>& lines);
// Splits a text into its lines (CR LF, LF or CR end a line), as a pane numbers them.
std::vector<std::string_view> HGLT_SPLITLINES(std::string_view text);

// The stored keywords of the executable lines.
extern int32_t HGLTFLAG;              // -1 highlighting on, 0 off
extern std::vector<TMODIF> HGLTDATA;  // entries 1..HGLTPT in use
extern int32_t HGLTPT;                // last used entry, 0 = empty
extern int32_t HGLTMAX;               // upper index of HGLTDATA

// The reset made when a debuggee is started or attached: an empty store of HGLTMAXINI + 1 entries.
void HGLT_RESET();
// Stores the CPTK keywords of line NLINE (1-based) of source SRC for each RLINE entry with that line:
// all those entries share one copy (HP, HN). Lines with no RLINE entry store nothing.
void HGLT_DATA(int32_t NLINE, int32_t SRC, const std::array<TMODIF, HGLTLISTMAX>& DATAS, int32_t CPTK);
// The stored keywords of RLINE[i]; empty when the entry has none or its range is not in the store.
std::vector<TMODIF> HGLT_LINEDATA(int32_t i);

}  // namespace sextant
