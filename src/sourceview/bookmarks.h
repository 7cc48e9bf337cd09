// Bookmarks, notes, the find box's word and the focus lines: the rules that need no window (the
// bookmark table, the next bookmark, the word at the caret, a note's stamp, the focus box's text).
// Window thread.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace sextant {

// One bookmark: its 1-based line and its source; NTAB -1 is a free slot.
struct TBMK {
    int32_t NLINE = 0;
    int32_t NTAB = -1;
};

constexpr int32_t BMKMAX = 10;                // slots 1..10
constexpr int32_t BMK_NONE_NEXT = 999999999;  // the candidate of "next" before any bookmark is seen
extern std::array<TBMK, BMKMAX + 1> BMK;
extern int32_t BMKCPT;

// Every slot freed.
void BMK_RESET();

// What toggling a bookmark on a line did: removed or added the one of `slot`, or found no free slot.
struct BMK_TOGGLED {
    enum Kind { REMOVED, ADDED, FULL } kind = FULL;
    int32_t slot = 0;
};
// Toggles the bookmark on line L (1-based) of source ntab; an added one takes the highest free slot.
BMK_TOGGLED BMK_TOGGLE(int32_t L, int32_t ntab);
// The line of the nearest bookmark of source ntab after (next) or before line L; 0 when there is none.
int32_t BMK_NEAREST(int32_t L, int32_t ntab, bool next);
// The bookmark list's entry: "BMK --> " file "[" line "] " and the line's text trimmed.
std::string BMK_LABEL(const std::string& file, int32_t L, const std::string& text);

constexpr size_t WTEXT_LINEMAX = 150;  // the caret's line is read up to this length
constexpr size_t WTEXT_SELMAX = 199;   // a selection is taken up to this length
// The run of word characters (letters, digits, "." and "_") around the caret at `caret` in `line`.
std::string WTEXT_WORD(const std::string& line, int32_t caret);

constexpr size_t NOTE_MAX = 1000;
// A note: a line break, "[mm-dd-yyyy hh:mm:ss] " and the text, cut to NOTE_MAX characters.
std::string NOTE_TEXT(const std::string& text, const std::tm& when);

constexpr size_t FOCUS_LINEMAX = 769;
// The focus box's text around line index L of a text whose last line index is `last`: from three
// lines before to ten after, line L framed by rows of dashes. `line(i)` gives line i's text.
std::string FOCUS_TEXT(int32_t L, int32_t last, const std::function<std::string(int32_t)>& line);

}  // namespace sextant
