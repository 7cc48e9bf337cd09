// Failures told plainly under Wine: the exit code of a program that ends before its first line
// or on an exception, in hexadecimal with its name; a program whose only debug records are DWARF
// told so, and one without any told to compile with -g.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "engine/line_dispatch_win32.h"
#include "win/fixture_paths.h"
#include "win/start_test_sinks.h"

namespace sextant::test {
namespace {

// A folder of the temporary folder holding a copy of one fixture program, nothing else.
std::string Alone(const std::string& fixture) {
    std::string folder = TEMP_PATH("alone");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string file = folder + "\\" + fixture;
    EXPECT_TRUE(CopyFileA(FIXTURE_PATH(fixture).c_str(), file.c_str(), FALSE));
    return file;
}

class StartFailures : public StartTest {
protected:
    // The text of the end-of-process box once the debuggee has ended.
    std::string EndText() {
        EXPECT_TRUE(WAIT_UNTIL([] { return PRUN == 0 && RUNTYPE == RTEND; }));
        EXPECT_TRUE(DEBUG_THREAD_END(WAIT_MS));
        std::string last = "no end-of-process box";
        for (const ShownBox& b : boxes.all())
            if (b.text.rfind("END OF DEBUGGED PROCESS", 0) == 0) last = b.text;
        return last;
    }
};

TEST_F(StartFailures, AnExceptionPassedBackToTheProgramEndsItWithItsNamedCode) {
    boxes.answer("EXCEPTION", SX_IDNO);
    ASSERT_TRUE(StartAndStop(FIXTURE_PATH("engine_nullptr.exe")));
    RUN_RUN();
    ASSERT_TRUE(boxes.wait_for("EXCEPTION"));
    EXPECT_EQ(EndText(), "END OF DEBUGGED PROCESS\nexit code 0xC0000005 (access violation)");
}

TEST_F(StartFailures, AProgramWhoseLibraryIsMissingEndsBeforeItsFirstLine) {
    TREAT_FILE(Alone("dllimport.exe"));
    EXPECT_EQ(EndText(), "END OF DEBUGGED PROCESS\nexit code 0xC0000135 (DLL not found)");
    EXPECT_EQ(view.stops(), 0u);
}

TEST_F(StartFailures, AnOrdinaryEndAfterLinesIsNotExplained) {
    ASSERT_TRUE(StartAndStop(FIXTURE_PATH("engine_exitproc.exe")));
    RUN_RUN();
    EXPECT_EQ(EndText(), "END OF DEBUGGED PROCESS");  // End 3, after its lines
}

TEST_F(StartFailures, DwarfOnlyIsToldApartFromNoDebugInformation) {
    // Its C file is gcc12.c: the DWARF holds no unit named like the program.
    TREAT_FILE(FIXTURE_PATH("gcc12_dwarf.exe"));
    std::string end = EndText();
    std::vector<ShownBox> told = boxes.with("NO information for Debugging");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text,
              "The DWARF debug information holds no compilation unit named gcc12_dwarf.c\nThe program's own "
              "module is the one named like the program");
    // No line of it reached: its end says how it ended.
    EXPECT_EQ(end, "END OF DEBUGGED PROCESS\nexit code 0x00000000");

    // The compiler stand-in has no debug records of its own, only the C runtime's DWARF.
    TREAT_FILE(FIXTURE_PATH("fbc.exe"));
    EndText();
    told = boxes.with("NO information for Debugging");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].text.rfind("Compile again with option -g", 0), 0u) << told[1].text;
}

}  // namespace
}  // namespace sextant::test
