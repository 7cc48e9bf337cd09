// The Win32 runner of objdump.exe: the real tool's listing read through the pipe to its end, a
// tool that is missing, and one that never ends, stopped at the time limit. Test thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debuginfo/objdump_tool_win32.h"
#include "win/fixture_paths.h"

namespace sextant::test {
namespace {

TEST(ObjdumpTool, TheRealListingIsReadToItsEnd) {
    ObjdumpWin32 runner(FIXTURE_PATH("objdump.exe"));
    ASSERT_TRUE(runner.available());
    std::vector<std::string> lines;
    const ObjdumpRun run = runner.run("--dwarf=decodedline", FIXTURE_PATH("gccflow_dwarf.exe"),
                                      [&](std::string_view s) { lines.emplace_back(s); });
    EXPECT_EQ(run.status, ObjdumpStatus::DONE);
    EXPECT_EQ(run.exit_code, 0u);
    ASSERT_GT(lines.size(), 300u);
    size_t rows = 0;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find('\r'), std::string::npos);
        if (l.rfind("gccflow.bas ", 0) == 0) ++rows;
    }
    EXPECT_EQ(rows, 74u) << "every row of the program's line table, the last one included";
    EXPECT_EQ(lines.back().find("0x"), std::string::npos) << "the listing ends after its last table";
}

TEST(ObjdumpTool, AMissingToolIsNotStarted) {
    ObjdumpWin32 runner(TEMP_PATH("nowhere\\objdump.exe"));
    EXPECT_FALSE(runner.available());
    bool called = false;
    const ObjdumpRun run = runner.run("--dwarf=info", FIXTURE_PATH("gccflow_dwarf.exe"),
                                      [&](std::string_view) { called = true; });
    EXPECT_EQ(run.status, ObjdumpStatus::NO_TOOL);
    EXPECT_FALSE(called);
}

// A program that sleeps for minutes in objdump's place: the run ends at its time limit, the
// child is ended, and nothing waits on the pipe.
TEST(ObjdumpTool, AToolThatNeverEndsIsStoppedAtTheTimeLimit) {
    const std::string tool = TEMP_PATH("objdump.exe");
    ASSERT_TRUE(CopyFileA(FIXTURE_PATH("nolines.exe").c_str(), tool.c_str(), FALSE));
    ObjdumpWin32 runner(tool, 2);
    const ObjdumpRun run =
        runner.run("--dwarf=info", FIXTURE_PATH("gccflow_dwarf.exe"), [](std::string_view) {});
    EXPECT_EQ(run.status, ObjdumpStatus::TIMED_OUT);
    EXPECT_EQ(run.seconds, 2u);
    // Ended: the copy can go.
    EXPECT_TRUE(DeleteFileA(tool.c_str())) << GetLastError();
}

}  // namespace
}  // namespace sextant::test
