// Splitting a command line into words as Windows does: blanks, quotes, backslashes, and the
// place of each word in the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cmdline_words.h"

namespace sextant {
namespace {

std::vector<std::string> Texts(const std::string& line) {
    std::vector<std::string> out;
    for (const CMDLINE_WORD& w : CMDLINE_SPLIT(line)) out.push_back(w.TEXT);
    return out;
}

using Words = std::vector<std::string>;

TEST(CmdlineWords, QuotesBlanksAndBackslashes) {
    struct Case {
        std::string line;
        Words words;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"one two\tthree", {"one", "two", "three"}},
        {"\"a b c\" d e", {"a b c", "d", "e"}},
        // Backslashes are literal except before a quote.
        {"C:\\dir\\ x\\\\y", {"C:\\dir\\", "x\\\\y"}},
        {"\"ab\\\"c\" \"\\\\\" d", {"ab\"c", "\\", "d"}},
        {"a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},
        {"a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},
        {"a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}},
        // A quoted path ending in a backslash needs it doubled, else the quote is literal.
        {"\"C:\\my dir\\\\\" x", {"C:\\my dir\\", "x"}},
        {"\"C:\\my dir\\\" x", {"C:\\my dir\" x"}},
        // Empty quotes make an empty word; an open quote runs to the end of the line.
        {"\"\" x", {"", "x"}},
        {"a \"b c", {"a", "b c"}},
        // Quotes inside quotes: "" gives one quote and closes the quoted part.
        {"\"a\"\"b c\" d", {"a\"b", "c d"}},
        {"\"\"\"a\"\"\" b", {"\"a\"", "b"}},
        // Bytes beyond ASCII (UTF-8 here) are kept as they are.
        {"\"C:\\\xCE\xA6\xE5\x90\x8D\\p.exe\" \xC3\xA9", {"C:\\\xCE\xA6\xE5\x90\x8D\\p.exe", "\xC3\xA9"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(c.line), c.words) << c.line;
}

TEST(CmdlineWords, EachWordKnowsWhereItStandsAndTheRestIsKeptAsWritten) {
    const std::string line = "  \"C:\\my progs\\p.exe\"  -x \"a b\"\\\"c  ";
    std::vector<CMDLINE_WORD> words = CMDLINE_SPLIT(line);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].TEXT, "C:\\my progs\\p.exe");
    EXPECT_EQ(line.substr(words[0].BEGIN, words[0].END - words[0].BEGIN), "\"C:\\my progs\\p.exe\"");
    EXPECT_EQ(words[2].TEXT, "a b\"c");
    EXPECT_EQ(CMDLINE_REST(line, words, 1), "-x \"a b\"\\\"c");
    EXPECT_EQ(CMDLINE_REST(line, words, 2), "\"a b\"\\\"c");
    EXPECT_EQ(CMDLINE_REST(line, words, 3), "");
    // Split again, the rest gives the same words: what the debuggee's runtime will see.
    std::vector<CMDLINE_WORD> again = CMDLINE_SPLIT(CMDLINE_REST(line, words, 1));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].TEXT, "-x");
    EXPECT_EQ(again[1].TEXT, "a b\"c");
}

}  // namespace
}  // namespace sextant
