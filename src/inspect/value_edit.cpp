// The value editor's rules. Window thread.
#include "inspect/value_edit.h"

#include <cstdlib>
#include <cstring>

#include "inspect/value_format.h"
#include "inspect/value_ranges.h"

namespace sextant {

namespace {

// Turns a variable's tree line into the number an edit field opens with, and typed text into the
// bytes to be written. Most types go through VAL_NUMBER and are then cut to their width, while the
// 64-bit integers are parsed from the text directly.
constexpr size_t VALUETEXTMAX = 25;

// `size` must not exceed 8, the bytes of `raw`. Higher bytes are dropped: 300 in one byte gives
// 44.
std::vector<uint8_t> Low(uint64_t raw, size_t size) {
    std::vector<uint8_t> bytes(size);
    std::memcpy(bytes.data(), &raw, size);  // little-endian, as the debuggee holds it
    return bytes;
}

}  // namespace

std::string EDIT_FIELDTEXT(const std::string& line, bool boolean) {
    const size_t eq = line.find('=');
    std::string text = eq == std::string::npos ? std::string() : line.substr(eq + 1, VALUETEXTMAX);
    if (boolean) text = text == "False" ? "0" : "1";
    return FLOAT_TEXT(VAL_NUMBER(text), 16);
}

std::vector<uint8_t> EDIT_BYTES(int32_t type, const std::string& text) {
    switch (type) {
        case 2:
        case 16:
        case 3:
            return Low(VAL_BITS(VAL_NUMBER(text)), 1);
        case 5:
        case 6:
            return Low(VAL_BITS(VAL_NUMBER(text)), 2);
        case 9:
            // A double holds integers exactly only up to 2^53, so 9007199254740993 would come out
            // as 9007199254740992 on that way.
            return Low(static_cast<uint64_t>(std::strtoll(text.c_str(), nullptr, 10)), 8);
        case 10:
            return Low(std::strtoull(text.c_str(), nullptr, 10), 8);
        case 11: {
            const float f = static_cast<float>(VAL_NUMBER(text));
            std::vector<uint8_t> bytes(4);
            std::memcpy(bytes.data(), &f, 4);
            return bytes;
        }
        case 12: {
            const double d = VAL_NUMBER(text);
            std::vector<uint8_t> bytes(8);
            std::memcpy(bytes.data(), &d, 8);
            return bytes;
        }
        default:
            return Low(VAL_BITS(VAL_NUMBER(text)), 4);
    }
}

int32_t EDIT_LEVELS(int32_t pt) {
    // The higher limit is tested first: 223 is level 3 of a function pointer, where the other test
    // would give 23.
    if (pt > 220) return pt - 220;
    if (pt > 200) return pt - 200;
    return pt;
}

}  // namespace sextant
