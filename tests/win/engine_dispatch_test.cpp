// The run modes against real debuggees under the engine: single steps through a loop and a
// call, step over (also over a recursive call), step out, top and bottom, run to a line, fast
// run, halt, automatic stepping, moving the execution point, release, the process ending.
// After each stop: the current line, PROCR, STOPCODE, RUNTYPE and the breakpoint bytes.
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "win/engine_harness.h"

namespace sextant::test {
namespace {

using Names = std::vector<std::string>;

// The stop's source line number, 0 when no stop came.
int32_t NextStop(EngineHarness& h, int timeout_ms = STOP_TIMEOUT_MS) {
    int32_t i = h.wait_stop(timeout_ms);
    return i >= 1 ? RLINE[i].NU : 0;
}

// Starts demo.exe and waits for the first line of main (line 19: Dim i).
void StartDemo(EngineHarness& h) {
    ASSERT_TRUE(h.start("demo.exe"));
    ASSERT_EQ(NextStop(h), 19);
    EXPECT_EQ(h.procr_names(), Names{"main"});
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(h.bytes_check(), "");
}

int32_t DemoSource(const EngineHarness& h) { return h.source_index("demo.bas"); }

TEST(EngineSteps, SingleStepsThroughTheLoopAndIntoTheCall) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    struct Expect {
        int32_t nu;
        Names procs;
    };
    const Expect steps[] = {
        {20, {"main"}},           {22, {"main"}},           {23, {"main"}},
        {24, {"main"}},           {10, {"main", "SQUARE"}}, {11, {"main", "SQUARE"}},
        {12, {"main", "SQUARE"}}, {13, {"main", "SQUARE"}}, {25, {"main"}},
        {24, {"main"}},           {10, {"main", "SQUARE"}},
    };
    for (const Expect& e : steps) {
        RUN_STEP();
        ASSERT_EQ(NextStop(h), e.nu);
        EXPECT_EQ(h.procr_names(), e.procs) << "at line " << e.nu;
        EXPECT_EQ(RUNTYPE, RTSTEP);
        EXPECT_EQ(STOPCODE, STOP_STEP);
        EXPECT_EQ(h.bytes_check(), "") << "at line " << e.nu;
    }
    // The instance of SQUARE knows its calling line and lies below main's frame.
    ASSERT_EQ(PROCRNB, 2);
    EXPECT_EQ(RLINE[PROCR[2].CL].NU, 24);
    EXPECT_EQ(PROCR[1].CL, -1);
    EXPECT_LT(PROCR[2].SK, PROCR[1].SK);
    EXPECT_EQ(PROCR[2].THID, THREAD[0].ID);
}

TEST(EngineSteps, StepOverTheCallStopsOnTheNextLineOfTheSameInstance) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    for (int k = 0; k < 4; ++k) {
        RUN_STEP();
        ASSERT_NE(NextStop(h), 0);
    }
    ASSERT_EQ(h.current_nu(), 24);
    RUN_OVER();
    ASSERT_EQ(NextStop(h), 25);
    EXPECT_EQ(h.procr_names(), Names{"main"});
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(PROCIN, 0u);
    EXPECT_EQ(h.bytes_check(), "");
    // Over a line without a call it is a single step.
    RUN_OVER();
    EXPECT_EQ(NextStop(h), 24);
}

TEST(EngineSteps, StepOverOnTheEndLineStopsInTheCaller) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    RUN_TOP();
    ASSERT_EQ(NextStop(h), 10);
    RUN_BOTTOM();
    ASSERT_EQ(NextStop(h), 13);
    RUN_OVER();
    EXPECT_EQ(NextStop(h), 25);
    EXPECT_EQ(h.procr_names(), Names{"main"});
}

TEST(EngineSteps, StepOutTopAndBottom) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    // Top of the next called procedure: its first line after the entry.
    RUN_TOP();
    ASSERT_EQ(NextStop(h), 10);
    EXPECT_EQ(h.procr_names(), (Names{"main", "SQUARE"}));
    EXPECT_EQ(PROCTOP, 0u);
    // Step out: the first line after its end line, in the caller.
    RUN_OUT();
    ASSERT_EQ(NextStop(h), 25);
    EXPECT_EQ(h.procr_names(), Names{"main"});
    EXPECT_EQ(PROCAD, 0u);
    // Without a caller, step out is a single step.
    RUN_OUT();
    ASSERT_EQ(NextStop(h), 24);
    // Bottom of the current procedure, then on its end line bottom is a single step.
    RUN_TOP();
    ASSERT_EQ(NextStop(h), 10);
    RUN_BOTTOM();
    ASSERT_EQ(NextStop(h), 13);
    EXPECT_EQ(PROCBOT, 0u);
    RUN_BOTTOM();
    EXPECT_EQ(NextStop(h), 25);
    EXPECT_EQ(h.bytes_check(), "");
}

TEST(EngineSteps, StepOverARecursiveCallSkipsTheDeeperInstances) {
    EngineHarness h;
    ASSERT_TRUE(h.start("procs.exe"));
    ASSERT_EQ(NextStop(h), 100);
    int32_t src = h.source_index("procs.bas");
    RUN_CURSOR(110, src);  // f = Fact(5)
    ASSERT_EQ(NextStop(h), 111);
    EXPECT_EQ(STOPCODE, STOP_CURSOR);
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 53);  // in Fact(5)
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 54);  // Return n * Fact(n - 1)
    uint32_t frame = PROCR[PROCRNB].SK;
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 53);  // in Fact(4)
    EXPECT_EQ(h.procr_names(), (Names{"main", "FACT", "FACT"}));
    EXPECT_LT(PROCR[3].SK, frame);
    EXPECT_EQ(RLINE[PROCR[3].CL].NU, 54);
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 54);
    // Over the recursive call of Fact(4): no stop in Fact(3) .. Fact(1).
    size_t before = h.view.stop_count();
    RUN_OVER();
    ASSERT_EQ(NextStop(h), 55);
    EXPECT_EQ(h.view.stop_count(), before + 1);
    EXPECT_EQ(h.procr_names(), (Names{"main", "FACT", "FACT"}));
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 55);  // back in Fact(5), on its end line
    EXPECT_EQ(h.procr_names(), (Names{"main", "FACT"}));
    EXPECT_EQ(PROCR[2].SK, frame);
    RUN_STEP();
    EXPECT_EQ(NextStop(h), 112);
    EXPECT_EQ(h.procr_names(), Names{"main"});
    EXPECT_EQ(h.bytes_check(), "");
}

TEST(EngineRunTo, RunToACursorLineAndItsRefusals) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    int32_t src = DemoSource(h);
    RUN_CURSOR(20, src);  // a blank line
    EXPECT_EQ(h.messages.with("Break point Not possible").size(), 1u);
    RUN_CURSOR(8, src);  // the entry line of Square
    EXPECT_EQ(h.messages.with("Break point Not possible").size(), 2u);
    h.messages.answer("Run to cursor", SX_IDNO);
    RUN_CURSOR(18, src);  // the current line, declined
    EXPECT_EQ(h.messages.with("Run to cursor").size(), 1u);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(BRK_TARGET_AD(), 0u);

    RUN_CURSOR(25, src);  // ShowTotal(message)
    ASSERT_EQ(NextStop(h), 26);
    EXPECT_EQ(STOPCODE, STOP_CURSOR);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(BRK_TARGET_AD(), 0u);
    EXPECT_EQ(h.procr_names(), Names{"main"});
    EXPECT_EQ(h.read_int(h.global_address("TOTAL")), 55);
    EXPECT_EQ(h.bytes_check(), "");
}

TEST(EngineRunTo, FastRunRebuildsTheRunningProceduresFromTheStack) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    int32_t src = DemoSource(h);
    FASTRUN(18, src);
    EXPECT_EQ(h.messages.with("Fast run Not possible").back().text, "Same line");
    FASTRUN(8, src);
    EXPECT_EQ(h.messages.with("Fast run Not possible").back().text, "Inaccessible line (not executable)");
    FASTRUN(5, src);
    EXPECT_EQ(h.messages.with("Fast run Not possible").size(), 3u);
    EXPECT_EQ(RUNTYPE, RTSTEP);

    FASTRUN(10, src);  // result = n * n, inside Square
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(STOPCODE, STOP_CURSOR);
    EXPECT_EQ(h.procr_names(), (Names{"main", "SQUARE"}));
    EXPECT_EQ(RLINE[PROCR[2].CL].NU, 24);
    EXPECT_GT(PROCR[1].SK, PROCR[2].SK);
    EXPECT_GE(FASTTIMER, 0.0);
    EXPECT_LT(FASTTIMER, 60.0);
    EXPECT_EQ(h.bytes_check(), "");
    // Tracking goes on from the rebuilt table.
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 12);
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 13);
    RUN_STEP();
    EXPECT_EQ(NextStop(h), 25);
    EXPECT_EQ(h.procr_names(), Names{"main"});
}

TEST(EngineRunTo, FastRunStopsEarlyAtABreakpointAndKeepsItsTarget) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    int32_t src = DemoSource(h);
    int32_t breakpoint = h.line(11, "demo.bas"), target = h.line(27, "demo.bas");
    BRK_SET_ON(1, breakpoint);
    FASTRUN(26, src);
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    EXPECT_EQ(BRK_TARGET_AD(), RLINE[target].AD);
    EXPECT_EQ(h.procr_names(), (Names{"main", "SQUARE"}));
    EXPECT_EQ(h.bytes_check(), "");
    // Run: the breakpoint again at the next turn, then (the breakpoint gone) the target.
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 11);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    BRK_DEL_ALL();
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 27);
    EXPECT_EQ(STOPCODE, STOP_CURSOR);
    EXPECT_EQ(BRK_TARGET_AD(), 0u);
    EXPECT_EQ(h.procr_names(), Names{"main"});
}

TEST(EngineRunTo, HaltStopsARunAndAFastRun) {
    EngineHarness h;
    ASSERT_TRUE(h.start("dispatch_loop.exe"));
    ASSERT_EQ(NextStop(h), 12);
    uint32_t counter = h.global_address("COUNTER");
    ASSERT_NE(counter, 0u);
    RUN_RUN();
    EXPECT_TRUE(h.view.wait_stop(h.view.stop_count(), 300) == 0);
    int32_t turns = h.read_int(counter);
    EXPECT_GT(turns, 0);
    RUN_HALT();
    int32_t nu = NextStop(h);
    ASSERT_NE(nu, 0);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(STOPCODE, STOP_HALT);
    Names expected = nu == 9 || nu == 10 ? Names{"main", "TICK"} : Names{"main"};
    EXPECT_EQ(h.procr_names(), expected) << "stopped at " << nu;
    EXPECT_EQ(h.bytes_check(), "");

    int32_t src = h.source_index("dispatch_loop.bas");
    FASTRUN(15, src);  // Print counter: never reached
    Sleep(300);
    int32_t fast_turns = h.read_int(counter);
    EXPECT_GT(fast_turns, turns);
    EXPECT_EQ(RUNTYPE, RTFRUN);
    RUN_HALT();
    nu = NextStop(h);
    ASSERT_NE(nu, 0);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(STOPCODE, STOP_HALT);
    expected = nu == 9 || nu == 10 ? Names{"main", "TICK"} : Names{"main"};
    EXPECT_EQ(h.procr_names(), expected) << "stopped at " << nu;
    EXPECT_EQ(h.bytes_check(), "");
}

TEST(EngineRunTo, AutomaticSteppingShowsEveryLineUntilHalted) {
    EngineHarness h;
    ASSERT_TRUE(h.start("dispatch_loop.exe"));
    ASSERT_EQ(NextStop(h), 12);
    AUTOSTEP = 10;
    size_t seen = h.view.stop_count();
    RUN_AUTO();
    // Each line of a turn in order: 13, 14, (entry of Tick not shown) 9, 10, 15.
    const int32_t turn[] = {13, 14, 9, 10, 15, 13, 14};
    for (int32_t nu : turn) ASSERT_EQ(NextStop(h), nu);
    RUN_HALT();
    // A line shown just before the halt still goes on once; the next line stops for good.
    int32_t after_halt = 0;
    while (NextStop(h, 1000) != 0) ++after_halt;
    EXPECT_GE(after_halt, 1);
    EXPECT_LE(after_halt, 2);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(STOPCODE, STOP_HALT);
    EXPECT_GE(h.view.stop_count(), seen + 8);
    EXPECT_EQ(h.bytes_check(), "");
}

TEST(EngineExecution, MovingTheExecutionPointAndItsRefusals) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    int32_t src = DemoSource(h);
    for (int k = 0; k < 4; ++k) {
        RUN_STEP();
        ASSERT_NE(NextStop(h), 0);
    }
    ASSERT_EQ(h.current_nu(), 24);
    EXE_MOD(20, src);  // blank
    EXPECT_EQ(h.messages.with("Execution on cursor").back().text, "Inaccessible line (not executable)");
    EXE_MOD(10, src);  // inside Square
    EXPECT_EQ(h.messages.with("Execution on cursor").back().text, "Only inside current proc !!!");
    EXE_MOD(0, src);  // main's own entry line
    EXPECT_EQ(h.messages.with("Execution on cursor").back().text, "Only inside current proc !!!");
    h.messages.answer("Execution on cursor", SX_IDNO);
    EXE_MOD(23, src);  // the current line, declined
    EXPECT_EQ(h.messages.with("Execution on cursor").back().text, "Same line, continue ?");
    EXPECT_EQ(h.current_nu(), 24);

    EXE_MOD(25, src);  // ShowTotal(message): the loop is left
    EXPECT_EQ(h.current_nu(), 26);
    EXPECT_EQ(h.current_eip(), RLINE[h.current()].AD);
    EXPECT_EQ(h.bytes_check(), "");
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 16);
    EXPECT_EQ(h.procr_names(), (Names{"main", "SHOWTOTAL"}));
    EXPECT_LT(h.read_int(h.global_address("TOTAL")), 55);
}

TEST(EngineExecution, MovingToTheEndLineEndsTheInstanceAtTheNextLine) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    int32_t src = DemoSource(h);
    RUN_TOP();
    ASSERT_EQ(NextStop(h), 10);
    EXE_MOD(12, src);  // End Function
    EXPECT_EQ(h.current_nu(), 13);
    RUN_STEP();
    EXPECT_EQ(NextStop(h), 25);
    EXPECT_EQ(h.procr_names(), Names{"main"});
}

TEST(EngineEnd, TheProcessEndingByItself) {
    EngineHarness h;
    ASSERT_NO_FATAL_FAILURE(StartDemo(h));
    RUN_RUN();
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(PRUN, 0);
    EXPECT_EQ(RUNTYPE, RTEND);
    auto ended = h.messages.with(" ");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].text, "END OF DEBUGGED PROCESS");
}

TEST(EngineEnd, ReleaseRemovesEveryBreakpointByteAndHaltBringsThemBack) {
    EngineHarness h;
    ASSERT_TRUE(h.start("dispatch_loop.exe"));
    ASSERT_EQ(NextStop(h), 12);
    RUN_RELEASE();  // declined
    EXPECT_EQ(RUNTYPE, RTSTEP);
    h.messages.answer("FREE", SX_IDYES);
    RUN_RELEASE();
    EXPECT_EQ(RUNTYPE, RTFREE);
    uint32_t counter = h.global_address("COUNTER");
    Sleep(200);
    int32_t a = h.read_int(counter);
    Sleep(100);
    EXPECT_GT(h.read_int(counter), a);
    EXPECT_EQ(h.bytes_check(true), "");
    EXPECT_EQ(h.view.stop_count(), 1u);
    RUN_HALT();
    // The halt arms every line and runs on to the next one, which the running program may reach
    // before this reads the state: it is then already the step of that stop. A halt that did not
    // arm the lines would never stop the program (checked next).
    const int8_t halted = RUNTYPE;
    EXPECT_TRUE(halted == RTFRUN || halted == RTSTEP) << int(halted);
    int32_t nu = NextStop(h);
    ASSERT_NE(nu, 0);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(STOPCODE, STOP_HALT);
    Names expected = nu == 9 || nu == 10 ? Names{"main", "TICK"} : Names{"main"};
    EXPECT_EQ(h.procr_names(), expected);
    EXPECT_EQ(h.bytes_check(), "");
}

TEST(EngineEnd, KillingTheDebuggeeInAnyRunModeEndsTheDebugThread) {
    struct Mode {
        const char* name;
        void (*enter)(EngineHarness&);
    };
    const Mode modes[] = {
        {"stopped", [](EngineHarness&) {}},
        {"running", [](EngineHarness&) { RUN_RUN(); }},
        {"fast run", [](EngineHarness& h) { FASTRUN(15, h.source_index("dispatch_loop.bas")); }},
        {"automatic", [](EngineHarness&) { RUN_AUTO(); }},
        {"released",
         [](EngineHarness& h) {
             h.messages.answer("FREE", SX_IDYES);
             RUN_RELEASE();
         }},
    };
    for (const Mode& m : modes) {
        EngineHarness h;
        ASSERT_TRUE(h.start("dispatch_loop.exe"));
        ASSERT_EQ(NextStop(h), 12);
        AUTOSTEP = 50;
        m.enter(h);
        Sleep(100);
        ASSERT_TRUE(h.kill()) << m.name;
        EXPECT_EQ(PRUN, 0) << m.name;
        EXPECT_EQ(RUNTYPE, RTEND) << m.name;
        EXPECT_EQ(h.messages.with(" ").size(), 1u) << m.name;
        EXPECT_EQ(h.messages.with("EXCEPTION").size(), 0u) << m.name;
    }
}

}  // namespace
}  // namespace sextant::test
