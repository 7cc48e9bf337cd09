// Splitting a command line into its words as Windows does. Portable; any thread.
#include "engine/cmdline_words.h"

namespace sextant {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// One word from `k`, which is not a blank; `k` ends on the blank after it or at the end.
CMDLINE_WORD ReadWord(const std::string& line, size_t& k) {
    CMDLINE_WORD word;
    word.BEGIN = k;
    const size_t n = line.size();
    int quotes = 0;  // 1 inside a quoted part
    size_t backslashes = 0;
    while (k < n) {
        const char c = line[k];
        if (c == '\\') {
            ++backslashes;
            ++k;
            continue;
        }
        if (c == '"') {
            word.TEXT.append(backslashes / 2, '\\');
            const bool escaped = backslashes % 2 == 1;
            backslashes = 0;
            if (escaped) {
                word.TEXT += '"';
                ++k;
            }
            // A run of quotes: the counter starts from the state before it.
            while (k < n && line[k] == '"') {
                if (++quotes == 3) {
                    word.TEXT += '"';
                    quotes = 0;
                }
                ++k;
            }
            if (quotes == 2) quotes = 0;
            continue;
        }
        word.TEXT.append(backslashes, '\\');
        backslashes = 0;
        if (Blank(c) && quotes == 0) break;
        word.TEXT += c;
        ++k;
    }
    word.TEXT.append(backslashes, '\\');
    word.END = k;
    return word;
}

}  // namespace

std::vector<CMDLINE_WORD> CMDLINE_SPLIT(const std::string& line) {
    std::vector<CMDLINE_WORD> words;
    size_t k = 0;
    for (;;) {
        while (k < line.size() && Blank(line[k])) ++k;
        if (k >= line.size()) break;
        words.push_back(ReadWord(line, k));
    }
    return words;
}

std::string CMDLINE_REST(const std::string& line, const std::vector<CMDLINE_WORD>& words, size_t first) {
    if (first >= words.size()) return {};
    const size_t begin = words[first].BEGIN;
    return line.substr(begin, words.back().END - begin);
}

}  // namespace sextant
