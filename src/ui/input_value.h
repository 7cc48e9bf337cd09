// What the input box accepts: the numeric value of an answer as the language's Val gives it, and the
// range of each value type with the title shown when an answer lies outside it. Portable; window
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sextant {

// The number at the start of `text` (blanks first, then a sign and digits with decimals and an
// exponent, or &H, &O, &B digits); 0 when it starts with none.
double INPUT_NUMBER(const std::string& text);

struct TINPUTRANGE {
    double MIN = 0, MAX = 0;
    std::string TITLE;  // the input box's title when an answer is refused
};
// The range of type `type` (1 integer, 2 byte, 3 unsigned byte, 5 short, 6 unsigned short, 7 and 8
// 32-bit unsigned); none for any other type.
std::optional<TINPUTRANGE> INPUT_RANGE(int32_t type);
// The title to show when `text` is refused for `type`; "" when it is accepted.
std::string INPUT_REFUSAL(const std::string& text, int32_t type);

}  // namespace sextant
