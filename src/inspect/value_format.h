// The text of a value in the debuggee in the format of its type: the type-and-value text, the parts
// of a variable-tree line (array part, storage kind, bit field), enumeration names and listing, and
// the additional hexadecimal, binary and character representations of the watches.
// Window thread (and the debug thread for break on value), while the debuggee is stopped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"  // FLAGVERBOSE, the verbose lines

namespace sextant {

// At most this many characters of a string are shown in a line.
constexpr uint32_t STRINGSHOWN = 70;

// The type-and-value text of a value of type `t` with pointer code `pt` at `address` (0 = no valid
// address), e.g. "Integer>=5" or "** Integer>=4202496". `prefix` goes into the verbose part only.
std::string VAR_SH2(int32_t t, uint32_t address, int32_t pt, const std::string& prefix);

// A Single (precision 7) or Double (16) as the variable lines show it: "%.7g" / "%.16g" in the C
// locale, infinities and NaN as the runtime prints them.
std::string FLOAT_TEXT(double value, int precision);

// The name of the first item of enumeration `t` whose value is `value`, else "Unknown Enum value".
std::string ENUM_FIND(int32_t t, int32_t value);

// The address in decimal, and " >> " and the procedure's name when a procedure starts there.
std::string PROC_NAME(uint32_t address);

// One row of the enumeration listing: name of the enumeration (on its first row only), item, value.
struct ENUM_ROW {
    std::string NAME;
    std::string ITEM;
    std::string VALUE;
};
// The rows ENUM_SHOW puts into its list view: every first occurrence of an enumeration with all its
// items, then one empty row.
std::vector<ENUM_ROW> ENUM_SHOW_ROWS();

// Additional representation of the decimal `text` of a value of type `t`: mode 1 hexadecimal,
// 2 binary, 3 characters, 4 byte values, 5 16-bit values; empty when the type has none.
std::string VAR_ADD(const std::string& text, int32_t t, int mode);
std::string VAL_STRING(const std::string& hex);
std::string VAL_BYTE(const std::string& hex);
std::string VAL_WORD(const std::string& hex);

// The bytes at `address` up to the first zero byte, at most `cap`; what cannot be read ends it.
std::string VAR_ZSTRING(uint32_t address, uint32_t cap);
// The 16-bit units at `address` up to the first zero unit, at most `cap` units.
std::u16string VAR_WSTRING(uint32_t address, uint32_t cap);

// ---- Parts of a variable-tree line (the line is name, blank, array part, kind, type and value).

// An array index variable bound to one dimension: its type and address, 0 = dimension not tracked.
struct VAR_TRACK {
    uint8_t TYP = 0;
    uint32_t MEMADR = 0;
};
using VAR_TRACKS = std::array<VAR_TRACK, 5>;
using VAR_INDEXES = std::array<int32_t, 5>;

// The array part of a line and the element it selects.
struct VAR_ARRAYPART {
    std::string TEXT;        // "[ 0-10:3 ]", "[ Dyn 1-5:2 ]", "[ Dyn array not defined]"
    uint32_t AD = 0;         // address of the selected element; 0 = no element
    bool PROPAGATE = false;  // the element's field records need their addresses recomputed
};

// `arr` is the array link of the description (-1 dynamic, n = ARR[n]); `ini` the first element of
// a fixed array or the descriptor's address of a dynamic one; `ad` the element shown until now;
// `ix` the selected indexes, updated; `tracks` the index variables when the array is tracked.
VAR_ARRAYPART VAR_ARRAY(int32_t arr, uint32_t ini, uint32_t ad, int32_t t, int32_t pt, VAR_INDEXES& ix,
                        const VAR_TRACKS* tracks);

// The storage kind of a line and the verbose prefix handed to VAR_SH2.
struct VAR_KINDPART {
    std::string TEXT;    // "<", "<Shared / ", "<Byval param / ", ...
    std::string PREFIX;  // "-12 / ", ...
};
VAR_KINDPART VAR_KIND(const TVRB& v, uint32_t ini);
VAR_KINDPART VAR_KIND(const TCUDT& c, uint32_t ini);

// The line of a bit field after its name: "<BITFIELD>=5", the bits of the field at `address`.
std::string VAR_BITFIELD(const TCUDT& c, uint32_t address, const std::string& prefix);

// What a variable-tree line needs of its running variable; VAR_SH1 passes its record's fields.
struct VAR_LINEIN {
    int32_t VR = 0;                      // > 0: VRB index; < 0: minus the CUDT index of the field
    uint32_t AD = 0;                     // updated: the address of the value shown
    uint32_t INI = 0;                    // as the record's INI
    VAR_INDEXES IX{};                    // updated: the array's selected indexes
    const VAR_TRACKS* TRACKS = nullptr;  // the index variables when the record is the tracked array
};
// The whole line of the record; `propagate` tells that its field records need UPDATE_ADDRESS.
std::string VAR_SH1_LINE(VAR_LINEIN& r, bool& propagate);

}  // namespace sextant
