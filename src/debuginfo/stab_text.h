// Small, bounds-safe text helpers shared by the stab string readers and the name translation:
// the numeric reading of the compiler's texts and searches that never read past a string.
// Debug thread (pure functions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sextant {

// The longest text a stab string or one of its rewrites may grow to: the loader's record buffer.
constexpr size_t STAB_TEXT_MAX = 60000;

namespace stabtext {

inline bool has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }
inline bool starts(const std::string& s, const char* what) { return s.rfind(what, 0) == 0; }
inline bool ends(const std::string& s, const char* what) {
    const std::string w(what);
    return s.size() >= w.size() && s.compare(s.size() - w.size(), w.size(), w) == 0;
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
