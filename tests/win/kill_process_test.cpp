// The end of debugging under Wine: the kill declined (nothing touched) and accepted at several
// moments (right after the start, stopped, running), a new start while a debuggee runs, and the
// release after which the program runs to its end with no breakpoint byte left.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>

#include "debuginfo/tables.h"
#include "engine/debuggee_win32.h"
#include "engine/line_dispatch_win32.h"
#include "engine/start_recent.h"
#include "engine/threads.h"
#include "win/fixture_paths.h"
#include "win/start_test_sinks.h"

namespace sextant::test {
namespace {

const char* const KILL_CAPTION = "Kill current running Program ?";

std::string KillText(const std::string& reason) {
    return reason +
           "\n\nUSE CARREFULLY SYSTEM CAN BECOME UNSTABLE, LOSS OF DATA, MEMORY LEAK\nTry to close your "
           "program first";
}

// The state a kill leaves: the process gone with the kill's exit code, PRUN 0, RUNTYPE RTEND, the
// debug thread ended.
void ExpectKilled(HANDLE watch) {
    EXPECT_EQ(WaitForSingleObject(watch, WAIT_MS), WAIT_OBJECT_0) << "the process still runs";
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(watch, &code));
    EXPECT_EQ(code, DEBUGGEE_KILL_CODE);
    EXPECT_EQ(PRUN.load(), 0);
    EXPECT_EQ(RUNTYPE.load(), RTEND);
    EXPECT_TRUE(DEBUG_THREAD_END(0)) << "the debug thread still runs";
}

// A thread's suspend count, read without resuming it.
ULONG SuspendCount(HANDLE thread) {
    using Query = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
    constexpr int THREAD_SUSPEND_COUNT = 35;
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    ULONG count = 99;
    if (query == nullptr || query(thread, THREAD_SUSPEND_COUNT, &count, sizeof count, nullptr) != 0)
        return 99;
    return count;
}

class KillTest : public StartTest {
protected:
    // Starts the loop (for minutes with an argument, as from Sextant's command line) and waits
    // for its first stop; keeps a handle of our own on it.
    void StartLoop(const std::string& args) {
        size_t stops = view.stops();
        TREAT_FILE_FROM("", LoopLine(args));
        ASSERT_TRUE(view.wait_stop(stops + 1));
        watch.reset(OPEN_WATCH(DBGPROCID));
        ASSERT_TRUE(watch.valid());
    }
    // A handle of our own on the thread that stopped, suspended by Sextant.
    OwnedHandle StoppedThread() {
        OwnedHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, THREAD[THREADCUR].ID));
        EXPECT_TRUE(thread.valid());
        EXPECT_EQ(SuspendCount(thread.get()), 1u) << "the stopped thread is suspended once";
        return thread;
    }
    static std::string LoopLine(const std::string& args) {
        return "\"" + FIXTURE_PATH("engine_loop.exe") + "\" " + args;
    }
    OwnedHandle watch;
};

TEST_F(KillTest, DeclinedLeavesTheDebuggeeUntouched) {
    StartLoop("long");
    int32_t lines = LINENB;
    boxes.answer(KILL_CAPTION, SX_IDNO);
    EXPECT_EQ(KILL_PROCESS(KILL_REASON_COMMAND), 0);
    std::vector<ShownBox> asked = boxes.with(KILL_CAPTION);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, KillText("Terminate immediatly no saved data, other option Release"));
    EXPECT_EQ(asked[0].flags & SX_MB_ICONWARNING, SX_MB_ICONWARNING);
    EXPECT_EQ(WaitForSingleObject(watch.get(), 200), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(PRUN.load(), -1);
    EXPECT_EQ(FLAGKILL.load(), 0);
    EXPECT_EQ(LINENB, lines);

    // Still debugged: one step stops again.
    size_t stops = view.stops();
    RUN_STEP();
    EXPECT_TRUE(view.wait_stop(stops + 1));

    boxes.answer(KILL_CAPTION, SX_IDYES);
    EXPECT_EQ(KILL_PROCESS(KILL_REASON_COMMAND), -1);
    ExpectKilled(watch.get());
}

// The moments a kill is accepted at.
enum class KillMoment { RIGHT_AFTER_START, STOPPED, RUNNING };

void PrintTo(KillMoment m, std::ostream* os) {
    *os << (m == KillMoment::RIGHT_AFTER_START ? "right after the start"
            : m == KillMoment::STOPPED         ? "stopped"
                                               : "running");
}

class KillAccepted : public KillTest, public ::testing::WithParamInterface<KillMoment> {
protected:
    void Reach(KillMoment m) {
        if (m == KillMoment::RIGHT_AFTER_START) {
            TREAT_FILE_FROM("", LoopLine("long"));
            ASSERT_TRUE(WAIT_UNTIL([] { return PRUN != 0; }));
            watch.reset(OPEN_WATCH(DBGPROCID));
            ASSERT_TRUE(watch.valid());
            return;
        }
        StartLoop("long");
        if (HasFatalFailure()) return;
        if (m == KillMoment::RUNNING) {
            RUN_RUN();
            Sleep(300);
            EXPECT_EQ(RUNTYPE.load(), RTRUN);
        }
    }
};

// Whenever the kill is accepted, the process ends with the kill's code and the next program
// starts and stops as the first did. A stopped thread ends with its process, still suspended:
// resuming a thread of a process that has ended crashes Wine's server once the debug thread has
// gone.
TEST_P(KillAccepted, EndsTheProcessThenReadyForTheNextProgram) {
    ASSERT_NO_FATAL_FAILURE(Reach(GetParam()));
    OwnedHandle stopped;
    if (GetParam() == KillMoment::STOPPED) stopped = StoppedThread();
    boxes.answer(KILL_CAPTION, SX_IDYES);
    EXPECT_EQ(KILL_PROCESS(KILL_REASON_COMMAND), -1);
    ExpectKilled(watch.get());
    if (stopped.valid()) {
        EXPECT_EQ(SuspendCount(stopped.get()), 1u) << "the killed program's thread was resumed";
    }
    bool ended = false;
    for (const ShownBox& b : boxes.all()) ended = ended || b.text == "END OF DEBUGGED PROCESS";
    EXPECT_TRUE(ended);

    ASSERT_TRUE(StartAndStop(FIXTURE_PATH("demo.exe")));
    EXPECT_EQ(PRUN.load(), -1);
    EXPECT_EQ(FLAGKILL.load(), 0);
    EXPECT_EQ(SAVEXE[0], FIXTURE_PATH("demo.exe"));
    EXPECT_EQ(SAVEXE[1], FIXTURE_PATH("engine_loop.exe"));
}

INSTANTIATE_TEST_SUITE_P(Moments, KillAccepted,
                         ::testing::Values(KillMoment::RIGHT_AFTER_START, KillMoment::STOPPED,
                                           KillMoment::RUNNING),
                         [](const ::testing::TestParamInfo<KillMoment>& info) {
                             switch (info.param) {
                                 case KillMoment::RIGHT_AFTER_START:
                                     return std::string("RightAfterTheStart");
                                 case KillMoment::STOPPED:
                                     return std::string("WhileStopped");
                                 case KillMoment::RUNNING:
                                     return std::string("WhileRunning");
                             }
                             return std::string("Unknown");
                         });

// A process that ends under a stop (here killed from outside, as when another of its threads
// ends the program): a command that comes after the end leaves the stopped thread alone.
TEST_F(KillTest, ACommandAfterTheProcessEndedUnderTheStopResumesNothing) {
    StartLoop("long");
    OwnedHandle stopped = StoppedThread();
    OwnedHandle killer(OpenProcess(PROCESS_TERMINATE, FALSE, DBGPROCID));
    ASSERT_TRUE(killer.valid());
    ASSERT_TRUE(TerminateProcess(killer.get(), 7));
    ASSERT_TRUE(WAIT_UNTIL([] { return PRUN == 0; }));
    ASSERT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    RUN_STEP();
    EXPECT_EQ(SuspendCount(stopped.get()), 1u) << "the ended program's thread was resumed";
}

TEST_F(KillTest, NewStartWhileADebuggeeRunsAsksFirst) {
    StartLoop("long");
    std::string running = EXENAME;
    int32_t lines = LINENB;
    boxes.answer(KILL_CAPTION, SX_IDNO);
    TREAT_FILE(FIXTURE_PATH("demo.exe"));
    std::vector<ShownBox> asked = boxes.with(KILL_CAPTION);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, KillText("Trying to launch but debuggee still running"));
    EXPECT_EQ(EXENAME, running);
    EXPECT_EQ(LINENB, lines) << "nothing loaded";
    EXPECT_EQ(PRUN.load(), -1);
    EXPECT_EQ(WaitForSingleObject(watch.get(), 200), static_cast<DWORD>(WAIT_TIMEOUT));

    boxes.answer(KILL_CAPTION, SX_IDYES);
    size_t stops = view.stops();
    TREAT_FILE(FIXTURE_PATH("demo.exe"));
    EXPECT_EQ(WaitForSingleObject(watch.get(), WAIT_MS), WAIT_OBJECT_0);
    ASSERT_TRUE(view.wait_stop(stops + 1));
    EXPECT_EQ(EXENAME, FIXTURE_PATH("demo.exe"));
}

TEST_F(KillTest, ReleaseWritesEveryByteBackAndTheProgramRunsToItsEnd) {
    StartLoop("");
    boxes.answer("FREE", SX_IDYES);
    RUN_RELEASE();
    EXPECT_EQ(RUNTYPE.load(), RTFREE);
    // Read through our own handle: the debuggee may end (and Sextant close its handle) meanwhile.
    ASSERT_GT(LINENB, 0);
    for (int32_t i = 1; i <= LINENB; ++i) {
        uint8_t byte = 0;
        ASSERT_TRUE(DEBUGGEE_READ(RLINE[i].AD, &byte, 1, watch.get()).ok)
            << "line " << i << " (program ended?)";
        EXPECT_NE(byte, 0xCC) << "line " << RLINE[i].NU;
        EXPECT_EQ(byte, RLINE[i].SV) << "line " << RLINE[i].NU;
    }
    size_t stops = view.stops();
    EXPECT_EQ(WaitForSingleObject(watch.get(), WAIT_MS), WAIT_OBJECT_0) << "the released program did not end";
    DWORD code = 99;
    GetExitCodeProcess(watch.get(), &code);
    EXPECT_EQ(code, 0u);
    ASSERT_TRUE(WAIT_UNTIL([] { return PRUN == 0; }));
    EXPECT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    EXPECT_EQ(RUNTYPE.load(), RTEND);
    EXPECT_EQ(view.stops(), stops) << "a released program stops nowhere";
}

}  // namespace
}  // namespace sextant::test
