// Strings and characters of the debuggee, read through the stop cache: a descriptor claiming any
// length or a text without its 0 costs at most the bounded reads below. Window thread.
#include "inspect/string_show.h"

#include <algorithm>
#include <cstring>

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/memory_cache.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"

namespace sextant {

namespace {

// Resolves a selected variable to its text and pages through long texts with a window of at most
// 81 characters. CHAR_OPEN measures the text and sets the first range, CHAR_MOVE shifts that range
// around a position, and CHAR_TEXT or CHAR_WTEXT reads from its start. Positions count from 1, and
// the address is worked out again at each read, so a string whose descriptor has changed is
// followed to its new place.
constexpr int32_t TYPE_UBYTE = 3;
constexpr int32_t TYPE_USHORT = 6;
constexpr int32_t SHOWN = 81;     // characters of the character window
constexpr uint32_t BLOCK = 1000;  // bytes counted per read

// Assembles the value lowest byte first: bytes 78 56 34 12 give 0x12345678.
uint32_t read_u32(uint32_t address) {
    uint8_t b[4] = {};
    MEMCACHE_READ(address, b, 4);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// Where the characters of position `first` (1-based) lie.
uint32_t text_address(const TCHARBOX& box, int32_t first) {
    const uint32_t skip = static_cast<uint32_t>(std::max(first, 1) - 1);
    // AD is the descriptor here, and its first word points at the characters.
    if (box.TY == TYPE_STRING) return read_u32(box.AD) + skip;
    // Two bytes per character: position 42 lies 82 bytes after the start.
    if (box.TY == TYPE_USHORT) return box.AD + 2 * skip;
    return box.AD + skip;
}

}  // namespace

bool STRING_TYPE(int32_t t) {
    return t == TYPE_ZSTRING || t == TYPE_STRING || t == TYPE_FSTRING || t == TYPE_USHORT;
}

bool STRING_SH_TARGET(TSTRINGSHOW& out) {
    if (!STRING_TYPE(VARFIND.TY)) {
        UI_MESSAGE("Show string error", "Select only a string variable");
        return false;
    }
    uint32_t address = VARFIND.AD;
    // One read per pointer level, so PT 2 takes both. A TYPE_STRING then needs one more, from its
    // descriptor to the characters.
    if (VARFIND.PT != 0) address = read_u32(address);
    if (VARFIND.PT == 2) address = read_u32(address);
    if (VARFIND.TY == TYPE_USHORT) {
        out = {5, "WString (ushort) : ", 250, address};
    } else {
        if (VARFIND.TY == TYPE_STRING) address = read_u32(address);
        out = {4, "String : ", 260, address};
    }
    return true;
}

std::string STRING_SH_TITLE(const TSTRINGSHOW& s) {
    return s.PREFIX + VARFIND.NM + "       (To change value use dump)";
}

// Takes the length from the descriptor for TYPE_STRING and otherwise counts up to the terminating
// zero, block by block.
int32_t CHAR_LENGTH(uint32_t address, int32_t type) {
    if (type == TYPE_STRING) {
        // A descriptor claiming a negative length is broken: it holds nothing to show.
        return std::max(static_cast<int32_t>(read_u32(address + 4)), 0);
    }
    const uint32_t unit = type == TYPE_USHORT ? 2 : 1;
    int32_t count = 0;
    uint8_t block[BLOCK];
    // The 64-bit address ends the loop at the top of the 32-bit space instead of wrapping to 0.
    for (uint64_t at = address; count < CHAR_COUNTMAX && at + BLOCK <= 0x100000000ull; at += BLOCK) {
        // An unreadable block ends the text at the blocks counted so far.
        if (!MEMCACHE_READ(static_cast<uint32_t>(at), block, BLOCK)) return count;
        // BLOCK is even, so a two-byte character is never split between blocks. A zero pair at
        // byte 10 of the second block gives 500 + 5 = 505 characters.
        for (uint32_t k = 0; k + unit <= BLOCK; k += unit) {
            if (block[k] == 0 && (unit == 1 || block[k + 1] == 0))
                return count + static_cast<int32_t>(k / unit);
        }
        count += static_cast<int32_t>(BLOCK / unit);
    }
    return std::min(count, CHAR_COUNTMAX);
}

TCHARBOX CHAR_OPEN(uint32_t address, int32_t type) {
    TCHARBOX box;
    box.AD = address;
    box.TY = type;
    box.STRGLG = CHAR_LENGTH(address, type);
    box.X1 = 1;
    // An empty text gets the range 1 to 0, which holds nothing.
    box.X2 = std::min(box.STRGLG, SHOWN);
    box.PSCHAR = 1;
    return box;
}

// Centres the range on the position and pushes it back at the end: with 200 characters, position
// 100 shows 60 to 140, and position 190 shows 120 to 200. A text of 80 characters or fewer keeps
// the range from CHAR_OPEN, and an empty one puts the position at 0.
void CHAR_MOVE(TCHARBOX& box, int64_t position) {
    if (position > box.STRGLG)
        position = box.STRGLG;
    else if (position < 1)
        position = 1;
    box.PSCHAR = static_cast<int32_t>(position);
    if (box.STRGLG > SHOWN - 1) {
        // In 64 bits: a descriptor may claim a length near the top of the 32-bit range.
        int64_t x1 = position - 40 >= 1 ? position - 40 : 1;
        int64_t x2 = x1 + SHOWN - 1;
        if (x2 > box.STRGLG) {
            x2 = box.STRGLG;
            x1 = int64_t{box.STRGLG} - (SHOWN - 1);
        }
        box.X1 = static_cast<int32_t>(x1);
        box.X2 = static_cast<int32_t>(x2);
    }
}

std::string CHAR_TEXT(const TCHARBOX& box) {
    char buffer[SHOWN + 1] = {};
    MEMCACHE_READ(text_address(box, box.X1), buffer, SHOWN);
    // The text stops at the first zero, or after 81 characters if there is none.
    return std::string(buffer, strnlen(buffer, SHOWN));
}

std::u16string CHAR_WTEXT(const TCHARBOX& box) {
    uint8_t buffer[2 * SHOWN + 2] = {};
    MEMCACHE_READ(text_address(box, box.X1), buffer, 2 * SHOWN);
    std::u16string text;
    for (int32_t k = 0; k < SHOWN; ++k) {
        const auto unit = static_cast<char16_t>(buffer[2 * k] | buffer[2 * k + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// Changes the type in the record the row refers to, a positive VR in VRB and a negative one in
// CUDT, so other rows with the same VR change too. A zstring always becomes ubyte, but a ubyte
// becomes zstring only if it is an array.
bool ZSTRINGBYTE_SWITCH(int32_t r) {
    const int32_t row = r < 0 ? -r : r;
    // A row outside the running variables is refused without a message.
    if (row < 1 || row > VRRNB) return false;
    const int32_t vr = VRR[row].VR;
    int32_t* type = nullptr;
    int32_t arr = 0;
    if (vr > 0 && vr <= VRBMAX) {
        type = &VRB[vr].TYP;
        arr = VRB[vr].ARR;
    } else if (vr < 0 && vr >= -CUDTMAX) {
        type = &CUDT[-vr].TYP;
        arr = CUDT[-vr].ARR;
    }
    if (type != nullptr && *type == TYPE_ZSTRING) {
        *type = TYPE_UBYTE;
        return true;
    }
    if (type != nullptr && *type == TYPE_UBYTE && arr != ARR_NONE) {
        *type = TYPE_ZSTRING;
        return true;
    }
    UI_MESSAGE("Change ubyte <> zstring error", "Select only a ubyte array or zstring variable");
    return false;
}

}  // namespace sextant
