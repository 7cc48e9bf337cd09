// How the end of a debuggee is told: exit codes in hexadecimal with their names, and when the
// end-of-process message gives the code at all.
#include <gtest/gtest.h>

#include "engine/exit_codes.h"

namespace sextant {
namespace {

TEST(ExitCodes, CodesAreHexadecimalWithTheStatusName) {
    EXPECT_EQ(EXIT_CODE_TEXT(0xC0000005), "exit code 0xC0000005 (access violation)");
    EXPECT_EQ(EXIT_CODE_TEXT(3221225477u), "exit code 0xC0000005 (access violation)");
    EXPECT_EQ(EXIT_CODE_TEXT(0xC0000094), "exit code 0xC0000094 (integer division by zero)");
    EXPECT_EQ(EXIT_CODE_TEXT(0xC0000135), "exit code 0xC0000135 (DLL not found)");
    EXPECT_EQ(EXIT_CODE_TEXT(0xC00000FD), "exit code 0xC00000FD (stack overflow)");
    // Codes a program chose itself have no name.
    EXPECT_EQ(EXIT_CODE_TEXT(3), "exit code 0x00000003");
    EXPECT_EQ(EXIT_CODE_TEXT(0xFFFFFFFF), "exit code 0xFFFFFFFF");
    EXPECT_EQ(EXIT_CODE_NAME(0), "");
}

TEST(ExitCodes, TheEndTellsTheCodeOnlyWhenItSaysWhatTheUserDidNotSee) {
    const std::string end = "END OF DEBUGGED PROCESS";
    // An ordinary end after lines were shown.
    EXPECT_EQ(END_OF_PROCESS_TEXT(0, true, false, false), end);
    EXPECT_EQ(END_OF_PROCESS_TEXT(3, true, false, false), end);
    // Before any line: whatever the code.
    EXPECT_EQ(END_OF_PROCESS_TEXT(0, false, false, false), end + "\nexit code 0x00000000");
    EXPECT_EQ(END_OF_PROCESS_TEXT(0xC0000135, false, false, false),
              end + "\nexit code 0xC0000135 (DLL not found)");
    // On an exception passed back to the program, or a failure status.
    EXPECT_EQ(END_OF_PROCESS_TEXT(0xC0000005, true, true, false),
              end + "\nexit code 0xC0000005 (access violation)");
    EXPECT_EQ(END_OF_PROCESS_TEXT(0xC0000409, true, false, false),
              end + "\nexit code 0xC0000409 (stack buffer overrun)");
    EXPECT_EQ(END_OF_PROCESS_TEXT(0xE06D7363, true, true, false), end + "\nexit code 0xE06D7363");
    // Killed by Sextant: its own code is no news.
    EXPECT_EQ(END_OF_PROCESS_TEXT(999, false, false, true), end);
    EXPECT_EQ(END_OF_PROCESS_TEXT(999, true, true, true), end);
}

}  // namespace
}  // namespace sextant
