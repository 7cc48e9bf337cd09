// Strings and characters of the debuggee: where the whole-string window starts, the length and the
// 81 characters around a position that the character window shows, and the switch of a byte
// array to text and back. Every read is bounded and goes through the stop cache. Window thread.
#pragma once

#include <cstdint>
#include <string>

namespace sextant {

// The list window of a whole string: kind 4 (bytes) or 5 (16-bit units), its title prefix and
// height, and where the characters start.
struct TSTRINGSHOW {
    uint8_t KIND = 0;
    std::string PREFIX;
    int HEIGHT = 0;
    uint32_t ADR = 0;
};
// From VARFIND; false after the message when it is not a string type.
bool STRING_SH_TARGET(TSTRINGSHOW& out);
// The list window's title for VARFIND.
std::string STRING_SH_TITLE(const TSTRINGSHOW& s);

// True for the types whose text can be shown: Zstring, String, Fstring and Ushort (wide).
bool STRING_TYPE(int32_t t);

// The character window's state.
struct TCHARBOX {
    uint32_t AD = 0;     // VARFIND.AD
    int32_t TY = 0;      // VARFIND.TY
    int32_t PSCHAR = 1;  // selected position, 1-based, in characters
    int32_t STRGLG = 0;  // the string's length in characters
    int32_t X1 = 1;      // first and last position shown
    int32_t X2 = 0;
};
// Longer texts are counted no further: only a string without its terminating 0 reaches this.
constexpr int32_t CHAR_COUNTMAX = 16 * 1024 * 1024;
// The length, by type: the descriptor's for a String, else counted up to the first 0 in blocks of
// 1000 bytes; a block that cannot be read ends the count.
int32_t CHAR_LENGTH(uint32_t address, int32_t type);
// The box at opening: length, X1 = 1, X2 = min(length, 81), position 1.
TCHARBOX CHAR_OPEN(uint32_t address, int32_t type);
// A new position asked for: clamped to 1..STRGLG, the 81 characters shown moved around it.
void CHAR_MOVE(TCHARBOX& box, int64_t position);
// The characters shown from X1 (81 of them), up to the first 0; wide strings as UTF-16.
std::string CHAR_TEXT(const TCHARBOX& box);
std::u16string CHAR_WTEXT(const TCHARBOX& box);

// "Change (u)byte<>zstring type" on the running record `r` (VAR_FIND's value): true when the
// description changed; false after the message otherwise.
bool ZSTRINGBYTE_SWITCH(int32_t r);

}  // namespace sextant
