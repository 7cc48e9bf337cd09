// The numbers users type for values and the range each value type accepts: the numeric value of a
// text as the language's Val reads it, and the range with the title shown when a value lies
// outside it. Portable; window thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sextant {

// The number at the start of `text` (blanks first, then a sign and digits with decimals and an
// exponent, or &H, &O, &B digits); 0 when it starts with none.
double VAL_NUMBER(const std::string& text);
// The two's-complement bits of a typed number, saturated where it lies beyond 64 bits (a cast of
// such a double is undefined); 0 for a NaN.
uint64_t VAL_BITS(double value);

struct TVALRANGE {
    double MIN = 0, MAX = 0;
    std::string TITLE;  // shown when a value is refused
};
// The range of type `type`: 1 Integer, 2 Byte, 3 Ubyte, 5 Short, 6 Ushort, 7 and 8 32-bit unsigned,
// 9 Longint, 10 Ulongint (compared in double precision), 16 Boolean (0 or 1); none for any other.
std::optional<TVALRANGE> VALUE_RANGE(int32_t type);
// The title to show when `text` is refused for `type`; "" when it is accepted.
std::string VALUE_REFUSAL(const std::string& text, int32_t type);

}  // namespace sextant
