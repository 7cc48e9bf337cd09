// The tools' texts and numbers: the editor's command line split back by the system's rules into
// the editor and each source whole, whatever the names hold; numbers typed for "Bin/Dec/Hex" in
// every notation, with the integer rules at the edges.
#include <gtest/gtest.h>

#include "engine/cmdline_words.h"
#include "ui/tools.h"

namespace sextant {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (const CMDLINE_WORD& w : CMDLINE_SPLIT(line)) words.push_back(w.TEXT);
    return words;
}

TEST(Tools, TheEditorGetsEverySourceAsOneArgumentWhateverItHolds) {
    const std::string ide = "C:\\Program Files (x86)\\My Editor\\ed.exe";
    const std::vector<std::string> sources = {
        "C:\\work\\main.bas",
        "C:\\my work & co\\mod 1.bas",
        "D:\\a\\\"quoted\" name.bi",  // a quote, impossible in a Windows name, still cannot split
        "C:\\ends in a backslash\\",  // the backslashes before the closing quote
        "x\\\\\"y",                   // backslashes before a quote
        "\" & calc.exe & \"",         // an attempt to end the argument and add a command
        "%PATH% ^ < > | !",
        "",
    };
    std::vector<std::string> expected = {ide};
    expected.insert(expected.end(), sources.begin(), sources.end());
    EXPECT_EQ(Words(IDE_CMDLINE(ide, sources)), expected);
    EXPECT_EQ(IDE_CMDLINE(ide, {"C:\\a b\\c.bas"}), "\"" + ide + "\" \"C:\\a b\\c.bas\"");
}

TEST(Tools, TheEditorsFolderIsItsPathUpToTheLastBackslash) {
    EXPECT_EQ(PATH_FOLDER("C:\\ed\\bin\\ed.exe"), "C:\\ed\\bin\\");
    EXPECT_EQ(PATH_FOLDER("ed.exe"), "");
}

TEST(Tools, NumbersAreShownInDecimalHexadecimalAndBinary) {
    const std::string ones(64, '1');
    const struct {
        const char* typed;
        std::string shown;
    } cases[] = {
        {"&hFF", "Dec= 255\nHex=FF\nBin=11111111"},
        {"-1", "Dec= -1\nHex=FFFFFFFFFFFFFFFF\nBin=" + ones},
        {"  42", "Dec= 42\nHex=2A\nBin=101010"},
        {"&o17", "Dec= 15\nHex=F\nBin=1111"},
        {"&17", "Dec= 15\nHex=F\nBin=1111"},
        {"&B101", "Dec= 5\nHex=5\nBin=101"},
        {"0x1F", "Dec= 0\nHex=0\nBin=0"},
        {"1.5D2", "Dec= 150\nHex=96\nBin=10010110"},
        {"2.75", "Dec= 2.75\nHex=3\nBin=11"},
        {"abc", "Dec= 0\nHex=0\nBin=0"},
        {"&hFFFFFFFFFFFFFFFF", "Dec= 1.844674407370955e+19\nHex=FFFFFFFFFFFFFFFF\nBin=" + ones},
        {"&h8000000000000000",
         "Dec= 9.223372036854776e+18\nHex=8000000000000000\nBin=1" + std::string(63, '0')},
        {"1e30", "Dec= 1e+30\nHex=FFFFFFFFFFFFFFFF\nBin=" + ones},
    };
    for (const auto& c : cases) EXPECT_EQ(DHB_TEXT(DHB_NUMBER(c.typed)), c.shown) << c.typed;
}

}  // namespace
}  // namespace sextant
