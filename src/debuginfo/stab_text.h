// Small, bounds-safe text helpers shared by the stab string readers and the name translation:
// the numeric reading of the compiler's texts and searches that never read past a string.
// Debug thread (pure functions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sextant {

// The longest text a stab string or one of its rewrites may grow to: the loader's record buffer.
constexpr size_t STAB_TEXT_MAX = 60000;

namespace stabtext {

// The searches run many times on every symbol string, mostly a few characters long: plain loops
// cost less there than calls into the C library (whose searches under Wine are byte loops too).

// s[pos, pos + what.size()) == what, for a range that lies inside s.
inline bool equal_inside(std::string_view s, size_t pos, std::string_view what) {
    for (size_t k = 0; k < what.size(); ++k)
        if (s[pos + k] != what[k]) return false;
    return true;
}
inline bool same_at(std::string_view s, size_t pos, std::string_view what) {
    return pos <= s.size() && s.size() - pos >= what.size() && equal_inside(s, pos, what);
}
inline bool has(std::string_view s, std::string_view what) {
    if (what.size() > s.size()) return false;
    for (size_t i = 0; i <= s.size() - what.size(); ++i)
        if (equal_inside(s, i, what)) return true;
    return false;
}
inline bool starts(std::string_view s, std::string_view what) { return same_at(s, 0, what); }
inline bool ends(std::string_view s, std::string_view what) {
    return s.size() >= what.size() && same_at(s, s.size() - what.size(), what);
}
// The first `c` in s from `from` on, or npos.
inline size_t find_char(std::string_view s, char c, size_t from = 0) {
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] == c) return i;
    return std::string_view::npos;
}
// s[pos, pos + len) clipped to the string: never throws, never reads outside.
inline std::string mid(const std::string& s, size_t pos, size_t len = std::string::npos) {
    return pos >= s.size() ? std::string() : s.substr(pos, len);
}
inline char at(const std::string& s, size_t pos) { return pos < s.size() ? s[pos] : '\0'; }

// The leading decimal number of s[pos, pos + len): blanks skipped, optional sign, digits up to the
// first other character; 0 when there is none. Values beyond 32 bits saturate.
int32_t val(const std::string& s, size_t pos = 0, size_t len = std::string::npos);

}  // namespace stabtext
}  // namespace sextant
