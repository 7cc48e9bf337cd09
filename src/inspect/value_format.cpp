// Value formatting: every value is read through the stop cache and shown in its type's format;
// what cannot be read shows as 0 or an empty text, as the zero-filled buffers give.
// Window thread (and the debug thread for break on value), while the debuggee is stopped.
#include "inspect/value_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/memory_cache.h"
#include "inspect/fbarray.h"

namespace sextant {

namespace {

// Turns variables of the debuggee into the text of their tree lines. VAR_SH1_LINE builds a line
// from the name, the indexes and element address from VAR_ARRAY, the storage part from VAR_KIND
// and the type and value from VAR_SH2, or from VAR_BITFIELD for a bit-field. The array step comes
// first because it stores the element's address in the line record, which the later parts read.
// VAR_SH2 also reads the variables that drive an index, so one variable's value can choose the
// element shown on another line. Separate helpers list enumerations and give a decimal value in
// hexadecimal, binary, characters, bytes or words.
constexpr int32_t TYPE_SINGLE = 11;
constexpr int32_t TYPE_DOUBLE = 12;
constexpr int32_t FBMAXDIMENSIONS = FBARRAY::MAXDIMENSIONS;

// A type index the tables can hold; anything else reads as "Unknown".
int32_t checked_type(int32_t t) { return t >= 0 && t <= TYPESTORABLE ? t : TYPE_UNKNOWN; }

// The pointer code as an 8-bit level, the width the type readers store.
unsigned pointer_level(int32_t pt) { return static_cast<uint8_t>(pt); }

// Expects a type that has been through checked_type, since `t` is not tested against the end of
// UDT.
bool is_enum(int32_t t) { return t >= TYPE_FIRSTUSER && UDT[t].EN != 0; }

uint64_t read_unsigned(uint32_t address, size_t size) {
    uint8_t bytes[8] = {};
    MEMCACHE_READ(address, bytes, size);
    uint64_t value = 0;
    // Goes from the highest byte down, as the debuggee stores the lowest first: bytes 2C 01 become
    // 0x012C, 300. `size` may be 8 at most.
    for (size_t i = size; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

uint32_t read_u32(uint32_t address) { return static_cast<uint32_t>(read_unsigned(address, 4)); }

// Two's complement of the given width, without relying on implementation-defined conversions.
int64_t as_signed(uint64_t value, unsigned bits) {
    const uint64_t sign = uint64_t{1} << (bits - 1);
    const uint64_t mask = bits == 64 ? ~uint64_t{0} : (sign << 1) - 1;
    value &= mask;
    if ((value & sign) == 0) return static_cast<int64_t>(value);
    // For 0xFE in 8 bits the inverted bits are 1, which gives -1 - 1 = -2. Subtracting the 1 last
    // keeps the lowest value in range as well: 0x80 gives -127 - 1 = -128, and the 64-bit minimum
    // works the same way.
    return -static_cast<int64_t>((~value & mask)) - 1;
}

// "%.7g" / "%.16g" in the C locale, whatever locale the program runs in. Infinities and NaN are
// spelt as the BASIC runtime prints them.
std::string float_text(double value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    char buffer[64];
    // At the precisions of 7 and 16 digits the text takes far less than 64 characters, so the
    // error code is not looked at.
    const auto done =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, done.ptr);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string predefined_value(int32_t t, uint32_t address) {
    switch (t) {
        case 1:
        case 7:
            return std::to_string(as_signed(read_unsigned(address, 4), 32));
        case 2:
            return std::to_string(as_signed(read_unsigned(address, 1), 8));
        case 3:
            return std::to_string(read_unsigned(address, 1));
        case 5:
            return std::to_string(as_signed(read_unsigned(address, 2), 16));
        case 6:
            return std::to_string(read_unsigned(address, 2));
        case 8:
            return std::to_string(read_unsigned(address, 4));
        case 9:
            return std::to_string(as_signed(read_unsigned(address, 8), 64));
        case 10:
            return std::to_string(read_unsigned(address, 8));
        case TYPE_SINGLE: {
            // The bits are read as an integer and copied, because a numeric conversion would
            // change them and a pointer cast would break the aliasing rules.
            const uint32_t bits = read_u32(address);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return float_text(value, 7);
        }
        case TYPE_DOUBLE: {
            const uint64_t bits = read_unsigned(address, 8);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return float_text(value, 16);
        }
        case TYPE_ZSTRING:
        case TYPE_FSTRING:
            return VAR_ZSTRING(address, STRINGSHOWN);
        case TYPE_STRING: {
            // The first four bytes of a String's descriptor are the address of its characters; 0
            // there means an empty string.
            const uint32_t data = read_u32(address);
            return data == 0 ? std::string() : VAR_ZSTRING(data, STRINGSHOWN);
        }
        case TYPE_BOOLEAN:
            return read_unsigned(address, 1) != 0 ? "True" : "False";
        default:
            return std::string();  // fb_Object and 17 show nothing
    }
}

std::string type_part(int32_t t, unsigned level) {
    // Gives only the closing ">", as the opening "<" comes from VAR_KIND. Level 2 writes "**" and
    // the type's name, 202 writes "** Sub>" and 221 "* Function>", so the code tells both the
    // depth and what is pointed to.
    if (level == 0) return UDT[t].NM + ">";
    if (level <= 200) return std::string(level, '*') + " " + UDT[t].NM + ">";
    if (level <= 220) return std::string(level - 200, '*') + " Sub>";
    return std::string(level - 220, '*') + " Function>";
}

}  // namespace

std::string FLOAT_TEXT(double value, int precision) { return float_text(value, precision); }

std::string VAR_SH2(int32_t t, uint32_t address, int32_t pt, const std::string& prefix) {
    t = checked_type(t);
    const unsigned level = pointer_level(pt);
    std::string text = type_part(t, level);
    // In verbose mode the size and address follow the type; a pointer counts as 4 bytes whatever
    // it points to.
    if (FLAGVERBOSE != 0) {
        if (level != 0) {
            text += "[sz4 / " + prefix + std::to_string(address) + "]";
        } else {
            text += "[sz " + std::to_string(UDT[t].LG) + " / " + prefix + std::to_string(address) + "]";
        }
    }
    if (address == 0) return text + " No valid value";
    // Pointers are handled before the type is looked at, since `t` is the type pointed to and its
    // reader would take the address for a value.
    if (level != 0) {
        const uint32_t value = read_u32(address);
        return text + "=" + (level > 200 ? PROC_NAME(value) : std::to_string(value));
    }
    if (t >= 1 && t <= TYPE_LASTPREDEF) return text + "=" + predefined_value(t, address);
    if (is_enum(t)) {
        // Read as signed, so that a negative item such as -1 shows as -1 and can be found by
        // ENUM_FIND, which compares signed values.
        const int32_t value = static_cast<int32_t>(as_signed(read_u32(address), 32));
        return text + "=" + std::to_string(value) + " >> " + ENUM_FIND(t, value);
    }
    return text;  // a record type: its fields have lines of their own
}

std::string ENUM_FIND(int32_t t, int32_t value) {
    if (checked_type(t) == t) {
        // Both ends are limited to the indexes CUDT can hold. If two items have the same value,
        // the first one stored gives the name.
        const int32_t last = std::min(UDT[t].UB, CUDTMAX);
        for (int32_t j = std::max(UDT[t].LB, 1); j <= last; ++j) {
            if (CUDT[j].VAL() == value) return CUDT[j].NM;
        }
    }
    return "Unknown Enum value";
}

std::string PROC_NAME(uint32_t address) {
    std::string text = std::to_string(address);
    const int32_t last = std::min(PROCNB, PROCMAX);
    for (int32_t p = 1; p <= last; ++p) {
        // Matches only the address stored for the procedure; an address inside its code stays a
        // bare number.
        if (PROC[p].DB == address) return text + " >> " + PROC[p].NM;
    }
    return text;
}

std::vector<ENUM_ROW> ENUM_SHOW_ROWS() {
    std::vector<ENUM_ROW> rows;
    const int32_t last = std::min(UDTMAX, TYPESTORABLE);
    for (int32_t i = 1; i <= last; ++i) {
        // Only an entry whose EN is its own index starts a block here. Each block ends with an
        // empty row as a separator.
        if (UDT[i].EN != i) continue;
        std::string name = UDT[i].NM;
        const int32_t ub = std::min(UDT[i].UB, CUDTMAX);
        for (int32_t j = std::max(UDT[i].LB, 1); j <= ub; ++j) {
            rows.push_back({name, CUDT[j].NM, std::to_string(CUDT[j].VAL())});
            // Leaves the enumeration's name on its first row only. A name still present after the
            // loop therefore means that no item was found.
            name.clear();
        }
        if (!name.empty()) rows.push_back({name, "", ""});  // no item stored
        rows.push_back({});
    }
    return rows;
}

// Strings are read in small chunks, so a large cap costs nothing unless the text is that long.
std::string VAR_ZSTRING(uint32_t address, uint32_t cap) {
    std::string text;
    uint8_t chunk[256];
    // Kept in 64 bits, so that a string reaching the top of the address space ends the loop
    // instead of wrapping to address 0.
    uint64_t at = address;
    while (text.size() < cap && at <= UINT32_MAX) {
        // The last chunk is cut to what the cap still allows: a cap of 300 reads 256 and then 44
        // bytes.
        const size_t want = std::min<size_t>(sizeof chunk, cap - text.size());
        const size_t got = MEMCACHE_READ_PREFIX(static_cast<uint32_t>(at), chunk, want);
        const void* zero = std::memchr(chunk, 0, got);
        const size_t take = zero ? static_cast<const uint8_t*>(zero) - chunk : got;
        text.append(reinterpret_cast<const char*>(chunk), take);
        // Fewer bytes than wanted means either a 0 or memory that could not be read; both end the
        // text, and what came before is kept.
        if (take < want) break;
        at += take;
    }
    return text;
}

std::u16string VAR_WSTRING(uint32_t address, uint32_t cap) {
    std::u16string text;
    uint8_t chunk[256];
    uint64_t at = address;
    while (text.size() < cap && at <= UINT32_MAX) {
        // `cap` counts 16-bit units while the reads count bytes, hence the factor 2.
        const size_t want = 2 * std::min<size_t>(sizeof chunk / 2, cap - text.size());
        // Drops half a unit at the end of a short read: 7 bytes count as 6, so chunk[i + 1] is a
        // byte that was really read.
        const size_t got = MEMCACHE_READ_PREFIX(static_cast<uint32_t>(at), chunk, want) / 2 * 2;
        size_t i = 0;
        for (; i < got; i += 2) {
            const char16_t unit = static_cast<char16_t>(chunk[i] | chunk[i + 1] << 8);
            if (unit == 0) break;
            text.push_back(unit);
        }
        // `i` stays below `want` both after a 0 and after a short read, so one test covers the two
        // ends.
        if (i < want) break;
        at += want;
    }
    return text;
}

// ---- Additional representations.

namespace {

// The value's width in bits for the types that have additional representations, else 0.
unsigned add_width(int32_t t) {
    switch (t) {
        case 2:
        case 3:
            return 8;
        case 5:
        case 6:
            return 16;
        case 1:
        case 7:
        case 8:
            return 32;
        case 9:
        case 10:
            return 64;
        default:
            return 0;
    }
}

// A decimal integer at the start of `text` (blanks, a sign, digits), wrapped to 64 bits.
bool parse_decimal(const std::string& text, uint64_t& value) {
    size_t i = text.find_first_not_of(' ');
    // Reading stops at the first character that is no digit, so text after the number is ignored.
    // A blank text or a lone sign is refused.
    if (i == std::string::npos) return false;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    const size_t first = i;
    value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    if (i == first) return false;
    // Unsigned negation gives the two's complement: "-1" becomes 64 one bits, which VAR_ADD then
    // cuts to the type's width, FF for a byte.
    if (negative) value = ~value + 1;
    return true;
}

std::string digits(uint64_t value, unsigned radix_bits, unsigned width) {
    static const char HEX[] = "0123456789ABCDEF";
    const uint64_t mask = (uint64_t{1} << radix_bits) - 1;
    std::string text;
    // The loop runs at least once, so 0 gives "0" and not an empty text. `radix_bits` is 4 for
    // hexadecimal and 1 for binary: the value 10 in binary with width 8 gives "1010", filled up to
    // "00001010".
    do {
        text.insert(text.begin(), HEX[value & mask]);
        value >>= radix_bits;
    } while (value != 0);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

unsigned hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// The groups of `size` hexadecimal digits from the left, each as a number.
std::vector<unsigned> hex_groups(const std::string& hex, size_t size) {
    std::vector<unsigned> groups;
    for (size_t i = 0; i < hex.size(); i += size) {
        unsigned value = 0;
        // The last group may be shorter: "ABC" in pairs gives 171 and 12. A character that is no
        // hexadecimal digit counts as 0.
        for (size_t k = i; k < std::min(hex.size(), i + size); ++k) value = value * 16 + hex_digit(hex[k]);
        groups.push_back(value);
    }
    return groups;
}

std::string joined(const std::vector<unsigned>& values) {
    std::string text;
    for (unsigned v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

}  // namespace

std::string VAL_STRING(const std::string& hex) {
    std::string text;
    // Codes below 32 would act as control characters in the text, so a "." stands for them:
    // "41420A" gives "AB.".
    for (unsigned code : hex_groups(hex, 2)) text.push_back(code < 32 ? '.' : static_cast<char>(code));
    return text;
}

std::string VAL_BYTE(const std::string& hex) { return joined(hex_groups(hex, 2)); }

std::string VAL_WORD(const std::string& hex) { return joined(hex_groups(hex, 4)); }

// The 32- and 64-bit hexadecimal and binary texts have no leading zeros; the byte and word splits
// start from all the type's digits, so that each group is one whole byte or word of the value.
std::string VAR_ADD(const std::string& text, int32_t t, int mode) {
    const unsigned width = add_width(t);
    uint64_t value = 0;
    if (width == 0 || !parse_decimal(text, value)) return std::string();
    // Cuts the sign extension of a negative number: "-2" as a Short becomes FFFE, so mode 4 gives
    // "255,254", highest byte first. The test is needed because shifting by 64 is undefined.
    if (width < 64) value &= (uint64_t{1} << width) - 1;
    const bool small = width <= 16;
    const std::string full = digits(value, 4, width / 4);
    switch (mode) {
        case 1:
            return small ? full : digits(value, 4, 0);
        case 2:
            return digits(value, 1, small ? width : 0);
        case 3:
            return VAL_STRING(full);
        // A single byte has nothing to split, so the result is empty, as it is for words in a
        // value of 16 bits or less.
        case 4:
            return width > 8 ? VAL_BYTE(full) : std::string();
        case 5:
            return width > 16 ? VAL_WORD(full) : std::string();
        default:
            return std::string();
    }
}

// ---- Parts of a variable-tree line.

namespace {

// The value of an index variable, as the line of that variable reads (after its "="), rounded to
// the nearest integer as the BASIC assignment does; a text that is no number gives 0.
int64_t track_value(const VAR_TRACK& track) {
    // Goes through the formatted line, so that an Integer, a Double or a numeric string can all
    // serve as an index.
    const std::string text = VAR_SH2(track.TYP, track.MEMADR, 0, "");
    const size_t equal = text.find('=');
    double value = 0;
    if (equal != std::string::npos) {
        const char* first = text.c_str() + equal + 1;
        // std::from_chars accepts no leading "+". On text that is no number it leaves `value` at
        // 0.
        if (*first == '+') ++first;
        std::from_chars(first, text.c_str() + text.size(), value);
    }
    if (std::isnan(value)) return 0;
    // The limits keep the conversion to 64 bits defined for huge values and infinities. In the
    // default rounding mode ties go to the even number, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(std::max(-1e18, std::min(1e18, value))));
}

int32_t clamp32(int64_t value) {
    // Pins to the nearer end instead of wrapping: 3000000000 becomes 2147483647 and not a negative
    // index.
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

int32_t element_length(int32_t t, int32_t pt) {
    // Pointers take 4 bytes in the debuggee, whatever the length of the type they point to.
    if (pointer_level(pt) != 0) return 4;
    return std::max(UDT[checked_type(t)].LG, 0);
}

struct Bounds {
    int32_t LB = 0;
    int32_t UB = 0;
};

// Row-major position of the selected element, in the debuggee's 32-bit arithmetic: absurd bounds
// give an absurd address, which then reads as unreadable memory, never an overflow here.
uint32_t element_offset(const Bounds* bounds, const int32_t* index, int dims, int32_t length) {
    uint64_t n = 0, m = 1;
    // The last dimension varies fastest, so it is taken first. For bounds 0-2 and 1-4, indexes 1
    // and 3 and length 4: n is 2 and m is 4, then n becomes 2 + 1 * 4 = 6, and the offset is 24.
    for (int d = dims - 1; d >= 0; --d) {
        n += static_cast<uint64_t>(int64_t{index[d]} - bounds[d].LB) * m;
        m *= static_cast<uint64_t>(int64_t{bounds[d].UB} - bounds[d].LB + 1);
    }
    return static_cast<uint32_t>(n * static_cast<uint64_t>(length));
}

std::string bound_text(const Bounds& b, int32_t index) {
    return std::to_string(b.LB) + "-" + std::to_string(b.UB) + ":" + std::to_string(index) + " ";
}

const VAR_TRACK* tracked(const VAR_TRACKS* tracks, int d) {
    // A null result means that no variable drives this dimension, and the index kept in the line's
    // record is used.
    if (tracks == nullptr || d >= static_cast<int>(tracks->size()) || (*tracks)[d].MEMADR == 0)
        return nullptr;
    return &(*tracks)[d];
}

VAR_ARRAYPART fixed_array(const TARR& a, uint32_t ini, int32_t t, int32_t pt, VAR_INDEXES& ix,
                          const VAR_TRACKS* tracks) {
    // The limit is the number of bounds TARR stores, which must not exceed the 6 places of
    // `bounds` and `index`.
    const int dims = static_cast<int>(std::min<uint32_t>(a.DM, a.NLU.size()));
    Bounds bounds[6];
    int32_t index[6] = {};
    bool empty = false;
    VAR_ARRAYPART part;
    part.TEXT = "[ ";
    for (int d = 0; d < dims; ++d) {
        bounds[d] = {a.NLU[d].LB, a.NLU[d].UB};
        index[d] = bounds[d].LB;  // a dimension without a selectable index stays at its lower bound
        if (d < static_cast<int>(ix.size())) {
            if (const VAR_TRACK* track = tracked(tracks, d)) {
                const int64_t x = track_value(*track);
                // Compared in 64 bits before narrowing, then written back to the line's record so
                // that it holds the index really shown: 12 in bounds 0-9 becomes 9.
                ix[d] = x > bounds[d].UB ? bounds[d].UB : x < bounds[d].LB ? bounds[d].LB : clamp32(x);
            }
            index[d] = ix[d];
        }
        // One dimension without elements leaves the whole array without any, so no element address
        // is computed below.
        empty = empty || bounds[d].UB < bounds[d].LB;
        part.TEXT += bound_text(bounds[d], index[d]);
    }
    part.TEXT += "]";
    if (ini != 0 && !empty) part.AD = ini + element_offset(bounds, index, dims, element_length(t, pt));
    // The fields of a record have lines of their own, whose addresses depend on the element chosen
    // here.
    part.PROPAGATE = checked_type(t) > TYPE_LASTPREDEF;
    return part;
}

VAR_ARRAYPART dynamic_array(uint32_t ini, uint32_t ad, int32_t t, int32_t pt, VAR_INDEXES& ix,
                            const VAR_TRACKS* tracks) {
    VAR_ARRAYPART part;
    // `ini` is the address of the descriptor. Without one nothing is read, and the array counts as
    // not defined.
    const uint32_t ptr = ini != 0 ? read_u32(ini + FBARRAY::OFS_PTR) : 0;
    if (ptr == 0) {
        part.TEXT = "[ Dyn array not defined]";
        // `ad` is the address the line had before. If there was one, the storage has gone and that
        // change must be passed on; if it was 0 already, nothing has changed.
        part.PROPAGATE = ad != 0;
        return part;
    }
    const uint32_t count = read_u32(ini + FBARRAY::OFS_DIMENSIONS);
    // Must be tested before the count is used: `table`, `bounds` and `index` have room for
    // FBMAXDIMENSIONS entries, and a descriptor not yet filled can hold any number.
    if (count == 0 || count > FBMAXDIMENSIONS) {
        part.TEXT = "[ Dyn array bad descriptor]";
        part.PROPAGATE = ad != 0;
        return part;
    }
    const int dims = static_cast<int>(count);
    uint8_t table[FBMAXDIMENSIONS * FBARRAY::DIMSIZE] = {};
    // One read fetches the bounds of all the dimensions in use.
    MEMCACHE_READ(ini + FBARRAY::OFS_DIMTB, table, dims * FBARRAY::DIMSIZE);
    Bounds bounds[FBMAXDIMENSIONS];
    int32_t index[FBMAXDIMENSIONS] = {};
    bool empty = false;
    part.TEXT = "[ Dyn ";
    for (int d = 0; d < dims; ++d) {
        int32_t lbound, ubound;
        std::memcpy(&lbound, table + d * FBARRAY::DIMSIZE + FBARRAY_DIM::OFS_LBOUND, 4);
        std::memcpy(&ubound, table + d * FBARRAY::DIMSIZE + FBARRAY_DIM::OFS_UBOUND, 4);
        bounds[d] = {lbound, ubound};
        index[d] = lbound;
        if (d < static_cast<int>(ix.size())) {
            if (const VAR_TRACK* track = tracked(tracks, d)) ix[d] = clamp32(track_value(*track));
            if (ad == 0 || ix[d] < lbound) ix[d] = lbound;  // a new storage starts at its first element
            // After the array has shrunk, an old index falls back to the new end: 8 in bounds 1-5
            // becomes 5. In an empty dimension this leaves the index below the lower bound, but
            // then no address is computed.
            if (ix[d] > ubound) ix[d] = ubound;
            index[d] = ix[d];
        }
        empty = empty || ubound < lbound;
        part.TEXT += bound_text(bounds[d], index[d]);
    }
    part.TEXT += "]";
    if (!empty) part.AD = ptr + element_offset(bounds, index, dims, element_length(t, pt));
    // The second part covers an array that had an element before and is now empty, whatever its
    // type.
    part.PROPAGATE = checked_type(t) > TYPE_LASTPREDEF || (ad != 0 && part.AD == 0);
    return part;
}

}  // namespace

VAR_ARRAYPART VAR_ARRAY(int32_t arr, uint32_t ini, uint32_t ad, int32_t t, int32_t pt, VAR_INDEXES& ix,
                        const VAR_TRACKS* tracks) {
    // ARR_DYNAMIC is a marker and not an index into ARR, so it is tested before the table's range.
    if (arr == ARR_DYNAMIC) return dynamic_array(ini, ad, t, pt, ix, tracks);
    if (arr >= 1 && arr <= ARRMAX) return fixed_array(ARR[arr], ini, t, pt, ix, tracks);
    VAR_ARRAYPART part;  // not an array: the value itself
    part.AD = ad;
    return part;
}

VAR_KINDPART VAR_KIND(const TVRB& v, uint32_t ini) {
    VAR_KINDPART part;
    // PREFIX appears only in verbose mode, inside the bracket that VAR_SH2 writes, while TEXT is
    // part of every line. The offset goes into PREFIX for locals and parameters; the other kinds
    // leave it out.
    const std::string offset = std::to_string(v.ADR) + " / ";
    switch (v.MEM) {
        case MEM_LOCAL:
            part = {"<", offset};
            break;
        case MEM_SHARED:
            part = {"<Shared / ", ""};
            break;
        case MEM_STATIC:
            part = {"<Static / ", ""};
            break;
        case MEM_BYREF:
            part = {"<Byref param / ", v.ARR == ARR_DYNAMIC ? "" : offset};
            break;
        case MEM_BYVAL:
            part = {"<Byval param / ", offset};
            break;
        case MEM_COMMON:
            part = {"<Common / ", ""};
            break;
        default:
            part = {"<", ""};
            break;
    }
    if (v.ARR == ARR_DYNAMIC) part.PREFIX += std::to_string(ini + 4) + " >> ";
    return part;
}

VAR_KINDPART VAR_KIND(const TCUDT& c, uint32_t ini) {
    VAR_KINDPART part;
    part.PREFIX = std::to_string(c.OFS) + " / ";
    if (c.TYP == TYPE_BITFIELD) return part;  // the bit-field text carries its own "<"
    part.TEXT = "<";
    if (c.ARR == ARR_DYNAMIC) part.PREFIX += std::to_string(ini) + " >> ";
    return part;
}

// All the bytes the field spans are read, so a field across a byte boundary shows all its bits.
std::string VAR_BITFIELD(const TCUDT& c, uint32_t address, const std::string& prefix) {
    std::string text = "<BITFIELD>";
    if (FLAGVERBOSE != 0) text += "[sz 1 / " + prefix + std::to_string(address) + "]";
    if (address == 0) return text + " No valid value";
    // With OFB 13 and LG 6 the field starts one byte further on at bit 5, and (5 + 6 + 7) / 8 = 2
    // bytes are read. The worst case, shift 7 with 64 bits, takes 9 bytes, the size of the buffer.
    const uint32_t first = address + c.OFB / 8;
    const unsigned shift = c.OFB % 8;
    const unsigned width = std::min<uint32_t>(c.LG, 64);
    uint8_t bytes[9] = {};
    MEMCACHE_READ(first, bytes, (shift + width + 7) / 8);
    uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        const unsigned bit = shift + i;
        // Collects the field from its lowest bit up, so the result needs no shift or mask
        // afterwards.
        value |= uint64_t{(bytes[bit / 8] >> (bit % 8)) & 1u} << i;
    }
    return text + "=" + std::to_string(value);
}

std::string VAR_SH1_LINE(VAR_LINEIN& r, bool& propagate) {
    propagate = false;
    // The sign of VR chooses the table: positive is a variable, negative a record's field under
    // the opposite number. 0 or a number outside the tables gives an empty line.
    const TVRB* v = r.VR > 0 && r.VR <= VRBMAX ? &VRB[r.VR] : nullptr;
    const TCUDT* c = r.VR < 0 && r.VR >= -CUDTMAX ? &CUDT[-r.VR] : nullptr;
    if (v == nullptr && c == nullptr) return std::string();
    const int32_t t = v ? v->TYP : c->TYP;
    const int32_t pt = v ? v->PT : c->PT;
    const int32_t arr = v ? v->ARR : c->ARR;
    std::string text = (v ? v->NM : c->NM) + " ";
    if (arr != ARR_NONE) {
        VAR_ARRAYPART part = VAR_ARRAY(arr, r.INI, r.AD, t, pt, r.IX, r.TRACKS);
        text += part.TEXT;
        // Stored before the value is read, so that VAR_SH2 or VAR_BITFIELD shows the chosen
        // element. VAR_ARRAY may have corrected the indexes in r.IX as well.
        r.AD = part.AD;
        propagate = part.PROPAGATE;
    }
    const VAR_KINDPART kind = v ? VAR_KIND(*v, r.INI) : VAR_KIND(*c, r.INI);
    if (c != nullptr && t == TYPE_BITFIELD) return text + VAR_BITFIELD(*c, r.AD, kind.PREFIX);
    // For element 3 of a shared array A whose type is named Integer this gives "A [ 0-9:3 ]<Shared
    // / Integer>=5" outside verbose mode.
    text += kind.TEXT + VAR_SH2(t, r.AD, pt, kind.PREFIX);
    // A field of a type above the predefined ones sets the flag even when it is no array; a plain
    // variable of such a type does not.
    if (c != nullptr && checked_type(t) > TYPE_LASTPREDEF) propagate = true;
    return text;
}

}  // namespace sextant
