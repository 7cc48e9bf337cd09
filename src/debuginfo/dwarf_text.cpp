// Taking apart the lines of objdump's --dwarf=info listing. The layout is binutils': a tag line
// " <depth><offset>: Abbrev Number: n (DW_TAG_x)", attribute lines "  <offset>   DW_AT_x : value".
// Portable; any thread.
#include "debuginfo/dwarf_text.h"

#include <limits>

namespace sextant {

namespace {

// The carriage return counts as a blank, so a value from a line ended by "\r\n" still compares and
// parses without it.
constexpr std::string_view BLANKS = " \t\r";

std::string_view trim(std::string_view s) {
    const size_t a = s.find_first_not_of(BLANKS);
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(BLANKS);
    return s.substr(a, b - a + 1);
}

// The -1 for a character that is no hex digit is what ends the loop in read_hex.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hexadecimal digits from `s[at]`; false when there are none. Values beyond 32 bits are refused:
// every address of a 32-bit image fits.
bool read_hex(std::string_view s, size_t at, uint32_t& out, size_t* end = nullptr) {
    uint64_t v = 0;
    size_t k = at;
    for (; k < s.size() && hex_digit(s[k]) >= 0; ++k) {
        v = v * 16 + static_cast<uint64_t>(hex_digit(s[k]));
        // Tested after each digit, so v is below 2^32 before the next multiplication and the
        // 64-bit sum cannot wrap. "100000000" is refused at its ninth digit, while leading zeros
        // do no harm.
        if (v > std::numeric_limits<uint32_t>::max()) return false;
    }
    if (k == at) return false;
    out = static_cast<uint32_t>(v);
    if (end) *end = k;
    return true;
}

bool read_decimal(std::string_view s, size_t at, int64_t& out) {
    bool negative = false;
    if (at < s.size() && (s[at] == '-' || s[at] == '+')) negative = s[at++] == '-';
    int64_t v = 0;
    size_t k = at;
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) {
        // The bound leaves room for any next digit: v may be at most 922337203685477579, and ten
        // times that plus 9 still fits. The few values just under the 64-bit limit are refused
        // too, and negating the result cannot overflow.
        if (v > (std::numeric_limits<int64_t>::max() - 9) / 10) return false;
        v = v * 10 + (s[k] - '0');
    }
    // A lone sign or an empty rest is no number. Text after the digits is ignored, so "29\t(C11)"
    // gives 29.
    if (k == at) return false;
    out = negative ? -v : v;
    return true;
}

}  // namespace

// The tag is a view into `line`, so it lives only as long as the caller's buffer. After a false
// return `out` may already hold a new offset.
bool DW_TAG_LINE(std::string_view line, DwTagLine& out) {
    const size_t open = line.find_first_not_of(' ');
    if (open == std::string_view::npos || line[open] != '<') return false;
    int64_t depth = 0;
    // Real nesting is a few levels: a deeper one is no tag line of a listing Sextant reads.
    if (!read_decimal(line, open + 1, depth) || depth < 0 || depth > DW_DEPTH_MAX) return false;
    // An attribute line also starts with "<", but its offset is followed by blanks; the "><"
    // between depth and offset tells the two apart.
    const size_t second = line.find("><", open);
    if (second == std::string_view::npos) return false;
    size_t end = 0;
    // The offset is hexadecimal although it has no "0x": "<2629>" is 9769.
    if (!read_hex(line, second + 2, out.offset, &end) || line.compare(end, 3, ">: ") != 0) return false;
    out.depth = static_cast<int32_t>(depth);
    // Cleared first, so that a reused `out` does not keep the previous entry's tag on an
    // end-of-children mark.
    out.tag = {};
    const size_t tag = line.find("(DW_TAG_", end);
    if (tag != std::string_view::npos) {
        const size_t close = line.find(')', tag);
        out.tag = line.substr(tag + 1, (close == std::string_view::npos ? line.size() : close) - tag - 1);
    }
    return true;
}

bool DW_ATTR_LINE(std::string_view line, DwAttrLine& out) {
    const size_t open = line.find_first_not_of(' ');
    if (open == std::string_view::npos || line[open] != '<') return false;
    const size_t close = line.find('>', open);
    if (close == std::string_view::npos || line.compare(close, 2, "><") == 0) return false;
    const size_t name = line.find_first_not_of(' ', close + 1);
    if (name == std::string_view::npos || line.compare(name, 6, "DW_AT_") != 0) return false;
    // The first colon after the name splits the line; later ones, as in "(indirect string, offset:
    // 0x1f): main", stay in the value.
    const size_t colon = line.find(':', name);
    if (colon == std::string_view::npos) return false;
    out.name = trim(line.substr(name, colon - name));
    out.value = trim(line.substr(colon + 1));
    return true;
}

std::string_view DW_NAME_VALUE(std::string_view value) {
    if (value.substr(0, 1) != "(") return value;
    const size_t cut = value.find("): ");
    // Only the first "): " is cut at, so a name containing the same characters further on stays
    // whole.
    return cut == std::string_view::npos ? value : trim(value.substr(cut + 3));
}

bool DW_REF_VALUE(std::string_view value, uint32_t& out) {
    if (value.compare(0, 3, "<0x") != 0) return false;
    return read_hex(value, 3, out);
}

bool DW_ADDRESS_VALUE(std::string_view value, uint32_t& out) {
    if (value.compare(0, 2, "0x") == 0) return read_hex(value, 2, out);
    int64_t n = 0;
    // Decimal text is held to the same 32-bit range as the hexadecimal form: 4294967295 passes,
    // 4294967296 does not.
    if (!read_decimal(value, 0, n) || n < 0 || n > std::numeric_limits<uint32_t>::max()) return false;
    out = static_cast<uint32_t>(n);
    return true;
}

bool DW_NUMBER_VALUE(std::string_view value, int64_t& out) {
    if (value.compare(0, 2, "0x") == 0) {
        uint32_t v = 0;
        if (!read_hex(value, 2, v)) return false;
        // Hexadecimal is taken as unsigned: "0xffffffff" gives 4294967295, not -1.
        out = v;
        return true;
    }
    return read_decimal(value, 0, out);
}

bool DW_LOCATION_VALUE(std::string_view value, DwLocation& out) {
    const size_t op = value.find("(DW_OP_");
    if (op == std::string_view::npos) return false;
    // "(DW_OP_fbreg: -16)", "(DW_OP_breg5 (ebp): -16)": a register's name may stand between the
    // operation and its colon; "(DW_OP_call_frame_cfa)" has no operand.
    size_t end = op + 1;
    while (end < value.size() && value[end] != ' ' && value[end] != ':' && value[end] != ')') ++end;
    out.op = value.substr(op + 1, end - op - 1);
    out.value = 0;
    const size_t close = value.find(')', end);
    const size_t colon = value.find(':', end);
    // An operation without an operand succeeds with the value 0 set above.
    if (colon == std::string_view::npos) return true;
    // Tells a register's parenthesis from the operation's own. In "(DW_OP_breg5 (ebp): -16)" the
    // first ")" precedes the colon, but a "(" opens before it, so the colon still belongs to this
    // operation and -16 is read.
    const size_t inner = value.find('(', end);
    // A colon past the operation's own closing parenthesis belongs to a further operation.
    if (close != std::string_view::npos && close < colon &&
        (inner == std::string_view::npos || inner > close))
        return true;
    const size_t number = value.find_first_not_of(' ', colon + 1);
    if (number == std::string_view::npos) return false;
    // The address carries no "0x", so read as decimal "404010" would silently give a wrong number
    // instead of 0x404010.
    if (out.op == "DW_OP_addr") {
        uint32_t v = 0;
        if (!read_hex(value, number, v)) return false;
        out.value = v;
        return true;
    }
    return read_decimal(value, number, out.value);
}

}  // namespace sextant
