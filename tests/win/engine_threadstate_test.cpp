// The engine under a debuggee whose threads keep running while one of them is stopped: a line
// stays armed for the other threads while one thread runs it, and the tables stay consistent while
// the test, acting as the window thread under the engine's lock, steps, runs, halts, moves the
// execution point and refreshes the trees. The real engine on real fixtures, under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "debuginfo/tables.h"
#include "core/debuggee_memory.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "inspect/running_vars.h"
#include "win/engine_harness.h"

namespace sextant::test {
namespace {

// Whether the debugger holds thread k suspended (it trapped and was not resumed since).
bool Suspended(int32_t k) {
    HANDLE h = reinterpret_cast<HANDLE>(THREAD[k].HD);
    DWORD previous = SuspendThread(h);
    if (previous == static_cast<DWORD>(-1)) return false;
    ResumeThread(h);
    return previous > 0;
}

// Waits until the view has shown more than `seen` lines, or `ms` passed.
bool StopAfter(EngineHarness& h, size_t seen, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (h.view.stop_count() <= seen) {
        if (h.ended() || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The threads the debugger holds stopped at a line, in table order.
std::vector<int32_t> StoppedThreads() {
    std::vector<int32_t> stopped;
    for (int32_t k = 0; k <= THREADNB; ++k)
        if (THREAD[k].SV >= 1 && Suspended(k)) stopped.push_back(k);
    return stopped;
}

// Runs the debuggee to its end: every stopped thread is resumed in its turn.
bool RunToEnd(EngineHarness& h) {
    for (int round = 0; round < 300 && !h.ended(); ++round) {
        {
            EngineHold hold;
            for (int32_t k : StoppedThreads()) {
                THREAD_CHANGE(k);
                RUN_RUN();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return h.wait_end();
}

TEST(EngineThreadState, ASecondThreadReachingTheLineTheFirstIsRunningStopsThere) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_sameline.exe"));
    h.messages.always("New Thread", SX_IDYES);
    ASSERT_NE(h.wait_stop(), 0);
    const int32_t meeting = h.line(18);  // SignalObjectAndWait(r->mine, r->other, 30000, 0)
    ASSERT_GT(meeting, 0);
    // Thread 1 runs line 18 and waits inside it until thread 2 has run it too; thread 2 gets to
    // the line only once thread 1 is inside it. The stopped threads are stepped in turn until
    // thread 2 stops on line 18 (or has passed it unseen).
    bool met = false, passed = false;
    size_t seen = h.view.stop_count();
    for (int turn = 0; turn < 300 && !met && !passed && !h.ended(); ++turn) {
        {
            EngineHold hold;
            if (THREADNB >= 2 && THREAD[2].SV == meeting && Suspended(2)) {
                met = true;
                EXPECT_EQ(THREAD[1].SV, meeting);  // the first thread is still inside the line
                uint8_t byte = 0;
                ASSERT_TRUE(DEBUGGEE_READ(RLINE[meeting].AD, &byte, 1));
                EXPECT_EQ(byte, BREAKBYTE);
                break;
            }
            passed = THREADNB >= 2 && THREAD[2].SV >= 1 && RLINE[THREAD[2].SV].NU > 18;
            std::vector<int32_t> stopped = StoppedThreads();
            if (!stopped.empty()) {
                THREAD_CHANGE(stopped[static_cast<size_t>(turn) % stopped.size()]);
                RUN_STEP();
            }
        }
        StopAfter(h, seen, 500);
        seen = h.view.stop_count();
    }
    EXPECT_TRUE(met) << "the second thread passed line 18 unseen";
    ASSERT_TRUE(RunToEnd(h));
    EXPECT_EQ(h.messages.with("EXCEPTION").size(), 0u);
}

// What must hold between two events: every listed thread is a distinct live entry, every running
// procedure belongs to a listed thread, every armable line holds the breakpoint byte (but the
// line of a thread inside its one-instruction step) and no other line does. Empty when it holds.
std::string TablesCheck() {
    std::string wrong;
    std::set<uint32_t> ids;
    if (THREADNB < 0 || THREADNB > THREADMAX) return "THREADNB out of range";
    for (int32_t k = 0; k <= THREADNB; ++k) {
        if (THREAD[k].HD == 0 || !ids.insert(THREAD[k].ID).second)
            wrong += "thread entry " + std::to_string(k) + " empty or twice; ";
        DWORD code = 0;
        if (Suspended(k) &&
            (!GetExitCodeThread(reinterpret_cast<HANDLE>(THREAD[k].HD), &code) || code != STILL_ACTIVE))
            wrong += "stopped thread " + std::to_string(k) + " has ended; ";
    }
    for (int32_t k = THREADNB + 1; k <= THREADMAX; ++k)
        if (THREAD[k].ID != 0) wrong += "entry beyond THREADNB in use; ";
    if (!THREAD_VALID(THREADCUR))
        wrong += "THREADCUR names no thread; ";
    else if (THREAD[THREADCUR].HD != THREADHS.load())
        wrong += "THREADHS is not the current thread's; ";
    for (int32_t k = 1; k <= PROCRNB; ++k)
        if (PROCR[k].IDX != 0 && THREAD_INDEX(PROCR[k].THID) < 0)
            wrong += "procedure instance " + std::to_string(k) + " of no listed thread; ";
    std::set<int32_t> stepping;
    for (int32_t k = 0; k <= THREADNB; ++k)
        if (THREAD[k].RA) stepping.insert(THREAD[k].SV);
    for (int32_t i = 1; i <= LINENB; ++i) {
        uint8_t byte = 0;
        if (!DEBUGGEE_READ(RLINE[i].AD, &byte, 1)) continue;  // an unloaded library's line
        bool own_step = false;
        for (int32_t s : stepping) own_step |= s >= 1 && RLINE[s].AD == RLINE[i].AD;
        if (own_step) continue;
        if (LINE_ARMABLE(i) && byte != BREAKBYTE)
            wrong += "line " + std::to_string(RLINE[i].NU) + " not armed; ";
        if (!LINE_ARMABLE(i) && byte == BREAKBYTE && RLINE[i].SV != BREAKBYTE)
            wrong += "line " + std::to_string(RLINE[i].NU) + " armed though it is not followed; ";
    }
    return wrong;
}

// One command of the window thread on a stopped thread k, chosen by the turn.
void Command(EngineHarness& h, int turn, int32_t k) {
    THREAD_CHANGE(k);
    switch (turn % 6) {
        case 0:
        case 1:
            RUN_STEP();
            break;
        case 2:
            VAR_SH();
            THREAD_TEXT(-1);
            RUN_STEP();
            break;
        case 3: {
            // The execution point moved inside the worker's loop, onto its counting line.
            int32_t sv = THREAD[k].SV;
            int32_t target = h.line(19);
            uint32_t p = RLINE[sv].PX;
            if (sv >= 1 && target > 0 && RLINE[target].PX == p && sv != target)
                EXE_MOD(RLINE[target].NU - 1, RLINE[target].SX);
            RUN_STEP();
            break;
        }
        case 4:
            RUN_RUN();
            break;
        default:
            RUN_RUN();
            RUN_HALT();
            break;
    }
}

int StressSeconds() {
    const char* text = std::getenv("SEXTANT_STRESS_SECONDS");
    int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 20;
}

TEST(EngineThreadState, TablesStayWholeWhileThreadsRunAndTheWindowThreadCommands) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_stress.exe"));
    h.messages.always("New Thread", SX_IDYES);
    h.messages.always("Execution on cursor", SX_IDYES);
    ASSERT_NE(h.wait_stop(), 0);
    const uint32_t quit = h.global_address("QUIT");
    const uint32_t turns_done = h.global_address("TURNS");
    ASSERT_NE(quit, 0u);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(StressSeconds());
    int turn = 0, commands = 0;
    size_t seen = h.view.stop_count();
    while (std::chrono::steady_clock::now() < end && !h.ended()) {
        {
            EngineHold hold;
            std::string wrong = TablesCheck();
            ASSERT_EQ(wrong, "") << "after " << commands << " commands";
            // A thread stopped at a line, taken in turn.
            std::vector<int32_t> stopped = StoppedThreads();
            if (!stopped.empty()) {
                Command(h, turn, stopped[static_cast<size_t>(turn) % stopped.size()]);
                ++commands;
            }
            ++turn;
        }
        StopAfter(h, seen, 200);
        seen = h.view.stop_count();
    }
    // The run went through what it is about: turns of the workers, further threads started and
    // ended, the library loaded (its record stays after its unload).
    const int32_t turns = h.read_int(turns_done);
    const int32_t briefs = h.read_int(h.global_address("BRIEFS"));
    std::printf("stress: %d commands, %d turns, %d further threads\n", commands, turns, briefs);
    EXPECT_GT(commands, 20);
    EXPECT_GT(turns, 4);
    EXPECT_GT(briefs, 4);
    EXPECT_GE(DLLNB, 1);
    // The workers told to stop, every line's byte put back and every stopped thread resumed: the
    // debuggee runs to its end.
    {
        EngineHold hold;
        ASSERT_EQ(TablesCheck(), "");
        int32_t one = 1;
        ASSERT_TRUE(DEBUGGEE_WRITE(quit, &one, sizeof one));
        LINES_RESTORE_ALL();
        RUNTYPE = RTFREE;
    }
    for (int round = 0; round < 100 && !h.ended(); ++round) {
        {
            EngineHold hold;
            for (int32_t k = 0; k <= THREADNB; ++k)
                if (Suspended(k)) {
                    THREAD_CHANGE(k);
                    THREAD_RSM();
                }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(h.messages.with("EXCEPTION").size(), 0u);
    // Its own end, exit code 0: the box says no more than that.
    std::string ending;
    for (const ScriptedMessages::Shown& b : h.messages.with(" ")) ending += b.text;
    EXPECT_EQ(ending, "END OF DEBUGGED PROCESS");
}

}  // namespace
}  // namespace sextant::test
