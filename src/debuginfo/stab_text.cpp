// Numeric reading of the compiler's texts. Debug thread (pure functions).
#include "debuginfo/stab_text.h"

#include <algorithm>
#include <limits>

namespace sextant::stabtext {

// Reads digits into a 64-bit value and applies the sign and the 32-bit limits at the end, so
// "-2147483648" comes out exactly.
int32_t val(const std::string& s, size_t pos, size_t len) {
    const size_t end = len == std::string::npos || len > s.size() ? s.size() : std::min(s.size(), pos + len);
    size_t i = pos;
    while (i < end && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < end && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t value = 0;
    for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Once out of range, the value is pinned at 2^32. Further digits lift it above the limit
        // and it is pinned again, so no digit string can overflow the 64 bits.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) value = int64_t(1) << 32;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

}  // namespace sextant::stabtext
