// User breakpoints in a running demo.exe under the real engine: each kind stops, passes or goes
// as it should, counters and their reset, enabling and disabling, and the breakpoints saved at
// the end of a run coming back at the next run of the same program.
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/breakpoints_set_win32.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch_win32.h"
#include "engine/start_recent.h"
#include "win/engine_harness.h"

namespace sextant::test {
namespace {

int32_t NextStop(EngineHarness& h) {
    int32_t i = h.wait_stop();
    return i >= 1 ? RLINE[i].NU : 0;
}

// demo.exe at the first line of main; its source index.
int32_t StartDemo(EngineHarness& h) {
    EXPECT_TRUE(h.start("demo.exe"));
    EXPECT_EQ(NextStop(h), 19);
    return h.source_index("demo.bas");
}

int32_t Total(EngineHarness& h) { return h.read_int(h.global_address("TOTAL")); }

// In demo.bas, line 24 (total = total + Square(i)) runs once per turn of the five, and line 11
// (result = n * n, in Square) once per call.
TEST(EngineBreakpoints, TemporaryStopsOncePermanentAtEveryTurnDisabledNever) {
    EngineHarness h;
    const int32_t src = StartDemo(h);
    ASSERT_GE(src, 0);
    BRK_SET(2, 23, src);
    BRK_SET(1, 10, src);
    ASSERT_EQ(BRKNB, 2);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 24);
    EXPECT_EQ(STOPCODE, STOP_TEMPOBREAK);
    EXPECT_EQ(BRKNB, 1) << "the temporary breakpoint went when it stopped";
    EXPECT_EQ(h.view.marks().back(), "24:0");
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    EXPECT_EQ(Total(h), 0);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 11) << "line 24 passed without its breakpoint";
    EXPECT_EQ(Total(h), 1);
    EXPECT_EQ(h.bytes_check(), "");
    BRK_SET(4, 10, src);  // disabled
    RUN_RUN();
    EXPECT_TRUE(h.wait_end());
    EXPECT_EQ(h.view.stop_count(), 4u);
}

TEST(EngineBreakpoints, ACounterLetsThreeHitsPassThenStopsUntilItIsReset) {
    EngineHarness h;
    const int32_t src = StartDemo(h);
    h.view.input_answers({"3"});
    BRK_SET(3, 10, src);
    ASSERT_EQ(BRKNB, 1);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(Total(h), 1 + 4 + 9) << "the fourth call stops";
    EXPECT_EQ(BRKOL[1].COUNTER, 0u);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(Total(h), 1 + 4 + 9 + 16) << "and every later one";
    BRK_SET(8, 10, src);
    EXPECT_EQ(BRKOL[1].COUNTER, 3u);
    RUN_RUN();
    EXPECT_TRUE(h.wait_end()) << "the reset counter lets the last call pass";
}

TEST(EngineBreakpoints, DisabledOnesLetARunToTheCursorPass) {
    EngineHarness h;
    const int32_t src = StartDemo(h);
    BRK_SET(1, 10, src);
    BRK_SET(4, 10, src);
    BRK_SET(2, 11, src);  // temporary on line 12
    BRK_SET(4, 11, src);  // disabled
    RUN_CURSOR(25, src);  // ShowTotal(message): every call passes on the way
    ASSERT_EQ(NextStop(h), 26);
    EXPECT_EQ(STOPCODE, STOP_CURSOR);
    EXPECT_EQ(BRKNB, 2);
    EXPECT_EQ(h.messages.with("Break point Not possible").size(), 0u);
}

TEST(EngineBreakpoints, EnabledAgainItStopsAFastRunBeforeItsTarget) {
    EngineHarness h;
    const int32_t src = StartDemo(h);
    BRK_SET(1, 10, src);
    BRK_SET(4, 10, src);
    BRK_SET(4, 10, src);  // enabled again
    FASTRUN(26, src);
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    EXPECT_EQ(BRK_TARGET_AD(), RLINE[h.line(27, "demo.bas")].AD);
    EXPECT_EQ(h.bytes_check(), "");
}

TEST(EngineBreakpoints, SavedAtTheEndAndBackAtTheNextRunOfTheSameProgram) {
    std::array<std::string, BRKEXESLOTS> saved;
    {
        EngineHarness h;
        const int32_t src = StartDemo(h);
        h.view.input_answers({"2"});
        BRK_SET(3, 10, src);  // line 11, counter 2
        BRK_SET(1, 23, src);  // line 24, then disabled
        BRK_SET(4, 23, src);
        RUN_RUN();
        ASSERT_EQ(NextStop(h), 11);
        EXPECT_EQ(Total(h), 1 + 4);
        BRK_SET(4, 10, src);  // disabled, the program runs to its end
        RUN_RUN();
        ASSERT_TRUE(h.wait_end());
        saved = BRKEXE[0];
    }
    EXPECT_EQ(saved[1], "demo.bas,11,2,3");
    EXPECT_EQ(saved[2], "demo.bas,24,0,3");
    EXPECT_EQ(saved[3], "");

    EngineHarness h;
    BRKEXE[0] = saved;
    BRKEXE[0][3] = "demo.bas,21,0,1";   // a blank line now: dropped
    BRKEXE[0][4] = "helper.bas,3,0,2";  // a source this program does not load: waits
    const int32_t src = StartDemo(h);
    ASSERT_EQ(BRKNB, 2);
    EXPECT_EQ(h.view.manage_titles(), std::vector<std::string>{"Restart debuggee, managing breakpoints"});
    EXPECT_EQ(BRKOL[1].NLINE, 11u);
    EXPECT_EQ(BRKOL[1].TYP, 3) << "a disabled permanent breakpoint";
    EXPECT_EQ(BRKOL[1].COUNTER, 2u);
    EXPECT_EQ(BRKOL[2].TYP, 3);
    EXPECT_EQ(BRKEXE[0][3], "");
    EXPECT_EQ(BRKEXE[0][4], "helper.bas,3,0,2");
    BRK_SET(4, 10, src);  // enabled
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(Total(h), 1 + 4) << "the counter came back with its value";
    BRK_SET(1, 10, src);  // cleared
    RUN_RUN();
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(BRKEXE[0][1], "demo.bas,24,0,3");
    EXPECT_EQ(BRKEXE[0][2], "helper.bas,3,0,2");
    EXPECT_EQ(BRKEXE[0][3], "");
}

// dllhost.exe loads fixdll.dll, calls AddNumbers (line 8 of fixdll.bas), unloads it, loads it
// again and calls it again.
TEST(EngineBreakpoints, ALibrarysBreakpointWaitsWhileItIsUnloadedAndComesBackWithIt) {
    EngineHarness h;
    ASSERT_TRUE(h.start("dllhost.exe"));
    ASSERT_EQ(NextStop(h), 4);
    const int32_t host = h.source_index("dllhost.bas");
    RUN_CURSOR(9, host);  // after the first load
    ASSERT_EQ(NextStop(h), 10);
    const int32_t lib = h.source_index("fixdll.bas");
    ASSERT_GE(lib, 0);
    BRK_SET(1, 7, lib);
    ASSERT_EQ(BRKNB, 1);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 8);
    RUN_CURSOR(16, host);  // past the unload, before the second load
    ASSERT_EQ(NextStop(h), 17);
    EXPECT_EQ(BRKNB, 0);
    EXPECT_EQ(BRKEXE[0][10], "fixdll.bas,8,0,1");
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 8) << "the breakpoint came back with the library";
    EXPECT_EQ(RLINE[h.current()].SX, lib);
    EXPECT_EQ(BRKNB, 1);
    EXPECT_EQ(BRKEXE[0][10], "");
    EXPECT_EQ(h.view.manage_titles(), std::vector<std::string>{"Restart debuggee, managing breakpoints"});
    RUN_RUN();
    EXPECT_TRUE(h.wait_end());
}

TEST(EngineBreakpoints, AnotherProgramDoesNotTakeThem) {
    EngineHarness h;
    BRKEXE[0][1] = "demo.bas,11,0,1";
    ASSERT_TRUE(h.start("dispatch_loop.exe"));
    ASSERT_NE(NextStop(h), 0);
    EXPECT_EQ(BRKNB, 0);
    EXPECT_TRUE(h.view.manage_titles().empty());
    EXPECT_EQ(BRKEXE[0][1], "demo.bas,11,0,1");
}

}  // namespace
}  // namespace sextant::test
