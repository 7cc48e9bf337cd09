// The numbers and ranges of typed values. Portable; window thread.
#include "inspect/value_ranges.h"

#include <cstdlib>

namespace sextant {

namespace {

// Turns text typed by the user into a double, checks it against the limits of a type and converts
// it to 64 bits. VALUE_REFUSAL gets the limits from VALUE_RANGE, reads the text through VAL_NUMBER
// and hands back the limits' title when the number falls outside them. VAL_NUMBER passes prefixed
// text to Radix, which stops at the first character that is no digit of its base. No state is kept
// between calls.
double Radix(const std::string& text, size_t at, int radix) {
    double value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix) break;
        value = value * radix + digit;
    }
    return value;
}

}  // namespace

double VAL_NUMBER(const std::string& text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    // A lone & has no base letter after it; it skips this block and fails the first-character test
    // below, giving 0.
    if (text[at] == '&' && at + 1 < text.size()) {
        switch (text[at + 1]) {
            case 'h':
            case 'H':
                return Radix(text, at + 2, 16);
            case 'o':
            case 'O':
                return Radix(text, at + 2, 8);
            case 'b':
            case 'B':
                return Radix(text, at + 2, 2);
            default:
                return 0;
        }
    }
    // Only a plain decimal number: strtod alone would also take "inf", "nan" and "0x" forms.
    const char c = text[at];
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) return 0;
    if ((c == '-' || c == '+') &&
        (at + 1 >= text.size() || !(text[at + 1] == '.' || (text[at + 1] >= '0' && text[at + 1] <= '9'))))
        return 0;
    // The scan takes a sign only right after an exponent letter, so "1e-3" is passed on whole
    // while "5-3" is cut to "5".
    size_t end = at + 1;
    while (end < text.size() &&
           ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == 'e' ||
            text[end] == 'E' ||
            ((text[end] == '-' || text[end] == '+') && (text[end - 1] == 'e' || text[end - 1] == 'E'))))
        ++end;
    return std::strtod(text.substr(at, end - at).c_str(), nullptr);
}

std::optional<TVALRANGE> VALUE_RANGE(int32_t type) {
    switch (type) {
        case 1:
            return TVALRANGE{-2147483648.0, 2147483647.0, "min -2147483648,max +2147483647"};
        case 2:
            return TVALRANGE{-128, 127, "min -128,max 127"};
        case 3:
            return TVALRANGE{0, 255, "min 0,max 255"};
        case 5:
            return TVALRANGE{-32768, 32767, "min -32768,max 32767"};
        case 6:
            return TVALRANGE{0, 65535, "min 0,max 65535"};
        case 7:
        case 8:
            return TVALRANGE{0, 4294967295.0, "min 0,max 4294967295"};
        case 9:
            return TVALRANGE{-9223372036854775808.0, 9223372036854775807.0,
                             "min -9223372036854775808,max 9223372036854775807"};
        case 10:
            return TVALRANGE{0, 18446744073709551615.0, "min 0,max 18446744073709551615"};
        case 16:
            return TVALRANGE{0, 1, "Authorized value only 0 or 1"};
        default:
            return std::nullopt;
    }
}

std::string VALUE_REFUSAL(const std::string& text, int32_t type) {
    const std::optional<TVALRANGE> range = VALUE_RANGE(type);
    if (!range) return "";
    const double value = VAL_NUMBER(text);
    return value < range->MIN || value > range->MAX ? range->TITLE : "";
}

uint64_t VAL_BITS(double value) {
    // NaN is the one value unequal to itself; it must leave here, or it would fail the comparisons
    // below and reach the cast.
    if (!(value == value)) return 0;
    if (value >= 18446744073709551615.0) return ~uint64_t(0);
    // From 2 to the 63rd on, the value no longer fits a signed integer but still fits an unsigned
    // one.
    if (value >= 9223372036854775807.0) return static_cast<uint64_t>(value);
    if (value <= -9223372036854775808.0) return uint64_t(1) << 63;
    // Going through the signed type keeps negative numbers defined: -1 becomes 64 one bits.
    // Fractions are cut, so 2.9 gives 2.
    return static_cast<uint64_t>(static_cast<int64_t>(value));
}

}  // namespace sextant
