// Bookmarks, notes, the find box's word and the focus lines: the rules that need no window.
// Window thread.
#include "sourceview/bookmarks.h"

#include <algorithm>
#include <cstdio>

namespace sextant {

std::array<TBMK, BMKMAX + 1> BMK;
int32_t BMKCPT = 0;

void BMK_RESET() {
    BMK.fill(TBMK{});
    BMKCPT = 0;
}

BMK_TOGGLED BMK_TOGGLE(int32_t L, int32_t ntab) {
    int32_t free = 0;
    for (int32_t i = 1; i <= BMKMAX; ++i) {
        if (BMK[i].NTAB == ntab && BMK[i].NLINE == L) {
            BMK[i].NTAB = -1;
            --BMKCPT;
            return {BMK_TOGGLED::REMOVED, i};
        }
        if (BMK[i].NTAB == -1) free = i;
    }
    if (free == 0) return {BMK_TOGGLED::FULL, 0};
    BMK[free] = {L, ntab};
    ++BMKCPT;
    return {BMK_TOGGLED::ADDED, free};
}

int32_t BMK_NEAREST(int32_t L, int32_t ntab, bool next) {
    int32_t candidate = next ? BMK_NONE_NEXT : 0;
    for (int32_t i = 1; i <= BMKMAX; ++i) {
        if (BMK[i].NTAB != ntab) continue;
        const int32_t n = BMK[i].NLINE;
        if (next ? (L < n && n < candidate) : (candidate < n && n < L)) candidate = n;
    }
    return candidate == BMK_NONE_NEXT ? 0 : candidate;
}

namespace {

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

}  // namespace

std::string BMK_LABEL(const std::string& file, int32_t L, const std::string& text) {
    return "BMK --> " + file + "[" + std::to_string(L) + "] " + Trimmed(text.substr(0, 100));
}

std::string WTEXT_WORD(const std::string& line, int32_t caret) {
    const auto size = static_cast<int32_t>(line.size());
    caret = std::clamp(caret, 0, size);
    int32_t first = caret, last = caret;
    while (first > 0 && IsWordChar(line[static_cast<size_t>(first - 1)])) --first;
    while (last < size && IsWordChar(line[static_cast<size_t>(last)])) ++last;
    return line.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
}

std::string NOTE_TEXT(const std::string& text, const std::tm& when) {
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "[%02d-%02d-%04d %02d:%02d:%02d] ", when.tm_mon + 1, when.tm_mday,
                  when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
    return ("\r\n" + std::string(stamp) + text).substr(0, NOTE_MAX);
}

std::string FOCUS_TEXT(int32_t L, int32_t last, const std::function<std::string(int32_t)>& line) {
    static const std::string frame = std::string(40, '-') + "\r\n";
    std::string text;
    for (int32_t i = std::max(L - 3, 0); i <= std::min(L + 10, last); ++i) {
        std::string row = line(i).substr(0, FOCUS_LINEMAX);
        // A pane's line comes with its own break; the box puts one break after every line.
        while (!row.empty() && (row.back() == '\r' || row.back() == '\n')) row.pop_back();
        if (i == L) text += frame;
        text += row + "\r\n";
        if (i == L) text += frame;
    }
    return text;
}

}  // namespace sextant
