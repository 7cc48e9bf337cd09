// The words of a command line, split as Windows splits a program's arguments (the rules of
// CommandLineToArgvW): blanks separate words outside double quotes, backslashes are literal
// unless they stand before a quote. Portable; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sextant {

struct CMDLINE_WORD {
    std::string TEXT;  // the word once quotes and escaping backslashes are taken out
    size_t BEGIN = 0;  // its first byte in the line
    size_t END = 0;    // one past its last byte: the blank that ended it, or the end of the line
};

// Splits the arguments of a command line (not a line that starts with the program's own name,
// whose first word follows other rules: see START_ARGUMENTS). The line is UTF-8 or any other
// encoding in which blanks, quotes and backslashes are never part of a longer character.
//  - 2n backslashes before a quote give n backslashes, the quote opens or closes a quoted part;
//  - 2n+1 backslashes before a quote give n backslashes and a literal quote;
//  - in a run of quotes every third one is literal, and a run that leaves two counted ends the
//    quoted part: inside quotes "" gives a literal quote and closes them.
std::vector<CMDLINE_WORD> CMDLINE_SPLIT(const std::string& line);

// The text of the line from the word `first` to the end, as it was written (quotes, escapes and
// the blanks between words kept), so that the program given it splits it to the same words.
// Blanks after the last word go, unless they are inside its open quotes. Empty when there is no
// such word.
std::string CMDLINE_REST(const std::string& line, const std::vector<CMDLINE_WORD>& words, size_t first);

}  // namespace sextant
