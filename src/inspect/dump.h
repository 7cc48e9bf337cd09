// The memory dump's state and its texts: the display type and base, the columns of each type, the
// lines of 16 bytes read through the stop's cache, the copy range and its text, the address of a
// cell and the bytes an edited cell writes. Portable; window thread, while the debuggee is stopped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sextant {

constexpr int32_t DUMPNONE = -99;  // no copy range; COPYCOL for a range of whole lines
constexpr int32_t DUMPHEX = 50;    // DUMPDEC for hexadecimal
constexpr uint32_t DUMPLINEBYTES = 16;

extern uint32_t DUMPADR;          // address of the first cell; 0 before any dump
extern int32_t LVTYP;             // display type: 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12 or 16
extern int32_t DUMPDEC;           // 0 decimal, DUMPHEX hexadecimal
extern int32_t LVNBCOL;           // value columns: 16 / the display type's size
extern int32_t DUMPLIG;           // lines shown, set by the main window's layout
extern int32_t COPYBEG, COPYEND;  // lines (0-based) of the copy range; DUMPNONE when none
extern int32_t COPYCOL;           // DUMPNONE: whole lines; else the single cell's column (1..LVNBCOL)

// The value columns of a display type and their width in pixels.
struct TDUMPCOLS {
    int32_t COUNT = 4;
    int32_t WIDTH = 90;
};
TDUMPCOLS DUMP_COLUMNS(int32_t lvtyp);
// The heading of value column `col` (1..count): "+" and the two-digit offset of its first byte.
std::string DUMP_HEADING(int32_t col, int32_t count);
// Bytes in one cell, and the address of the cell at `line` (0-based) and `col` (1..LVNBCOL).
uint32_t DUMP_CELLSIZE();
uint32_t DUMP_CELLADR(int32_t line, int32_t col);

// One line of the dump. A cell whose bytes cannot be read is empty, and so is its character.
struct TDUMPLINE {
    uint32_t AD = 0;
    std::vector<std::string> CELLS;  // LVNBCOL texts
    std::string ASCII;               // 16 characters, "." for codes below 32
    bool BADFORMAT = false;          // the display type cannot be shown in this base
};
// The line at `address` from `readable` of its 16 bytes (the others unreadable).
TDUMPLINE DUMP_LINE(uint32_t address, const uint8_t* bytes, size_t readable);
// DUMPLIG lines from DUMPADR, read through the stop's cache.
std::vector<TDUMPLINE> DUMP_LINES();
// Shown after a fill that met a type it cannot show in hexadecimal.
extern const char* const DUMP_FORMAT_CAPTION;  // "Error format"
extern const char* const DUMP_FORMAT_TEXT;

// The text "Copy to CB" puts on the clipboard for the copy range, from the lines shown.
std::string DUMP_COPYTEXT(const std::vector<TDUMPLINE>& lines);
// The first and last byte addresses of the copy range, as the dump dialog's labels show them.
uint32_t DUMP_COPYFIRST();
uint32_t DUMP_COPYLAST();

// The bytes an edited cell of display type `lvtyp` writes for the answer `text`; false (nothing to
// write) for a Boolean other than 0 or 1.
bool DUMP_CELLBYTES(int32_t lvtyp, const std::string& text, std::vector<uint8_t>& out);

// The display type a dump of a value of type `ty` and pointer level `pt` starts with, and whether
// its address is a String descriptor whose characters are dumped instead.
int32_t DUMP_TYPEOF(int32_t ty, int32_t pt, bool enumeration, bool& string_descriptor);

// A new debuggee: no dump, no copy range.
void DUMP_RESET();

}  // namespace sextant
