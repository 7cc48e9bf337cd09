// The just-in-time command lines: Sextant's own, filled in by the system the way it fills the two
// fields, splits back into the program's path whole and its arguments, whatever its folder holds;
// the dialog's choices for the cases that matter; the lines of the attach list.
#include <gtest/gtest.h>

#include "engine/cmdline_words.h"
#include "engine/jit.h"

namespace sextant {
namespace {

// What the system starts: the "%ld" fields filled printf-style ("%%" gives "%").
std::string Filled(const std::string& command, long pid, long event) {
    std::string out;
    int field = 0;
    for (size_t i = 0; i < command.size(); ++i) {
        if (command.compare(i, 3, "%ld") == 0) {
            out += std::to_string(field++ == 0 ? pid : event);
            i += 2;
        } else if (command.compare(i, 2, "%%") == 0) {
            out += '%';
            ++i;
        } else {
            out += command[i];
        }
    }
    return out;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (const CMDLINE_WORD& w : CMDLINE_SPLIT(line)) words.push_back(w.TEXT);
    return words;
}

TEST(Jit, SextantsOwnCommandKeepsItsPathWholeWhateverTheFolderHolds) {
    for (const std::string folder : {"C:\\Sextant", "C:\\Program Files\\Sextant 1.07",
                                     "D:\\tools & co\\50%d %ld", "C:\\a -p 1 -e 2 -g"}) {
        const std::string command = JIT_OWN(folder);
        EXPECT_EQ(
            Words(Filled(command, 1234, 56)),
            (std::vector<std::string>{JIT_LOWER(folder) + "\\sextant.exe", "-p", "1234", "-e", "56", "-g"}))
            << command;
    }
    EXPECT_EQ(JIT_OWN("C:\\Dbg\\Sextant"), "\"c:\\dbg\\sextant\\sextant.exe\" -p %ld -e %ld -g");
}

TEST(Jit, TheDialogOffersWhatChangesTheRegistration) {
    const std::string own = JIT_OWN("C:\\Sextant");
    const struct {
        const char* what;
        std::string current, previous;
        bool restore_default, restore_previous, replace;
    } cases[] = {
        {"nothing registered", "", "", true, false, true},
        {"another debugger", "winedbg --auto %ld %ld", "", true, false, true},
        {"the default in capitals", "DRWTSN32 -p %ld -e %ld -g", "", false, false, true},
        {"Sextant, replacing another", own, "winedbg --auto %ld %ld", true, true, false},
        {"Sextant, replacing the default", own, "drwtsn32 -p %ld -e %ld -g", true, false, false},
        {"Sextant in capitals", "\"C:\\SEXTANT\\SEXTANT.EXE\" -p %ld -e %ld -g", "", true, false, false},
        {"the previous one registered again", "winedbg --auto %ld %ld", "winedbg --auto %ld %ld", true, true,
         true},
    };
    for (const auto& c : cases) {
        const TJITCHOICES got = JIT_CHOICES(c.current, c.previous, own);
        EXPECT_EQ(got.DEFAULT, c.restore_default) << c.what;
        EXPECT_EQ(got.PREVIOUS, c.restore_previous) << c.what;
        EXPECT_EQ(got.REPLACE, c.replace) << c.what;
    }
}

TEST(Jit, AttachListLinesCutLongNamesAndLongIds) {
    EXPECT_EQ(ATTACH_LINE("demo.exe", 36), "demo.exe              36     ");
    EXPECT_EQ(ATTACH_LINE("a_very_long_program_name.exe", 1234567), "a_very_long_program_  12345  ");
}

}  // namespace
}  // namespace sextant
