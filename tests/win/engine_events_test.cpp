// The event loop against real debuggees: exceptions reported and answered yes and no, a crash,
// a debug string, a second thread reaching a line, sixty threads, libraries with and without
// debug information loaded, unloaded and loaded again at another base, a process that ends in
// the middle of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "win/engine_harness.h"

namespace sextant::test {
namespace {

using Names = std::vector<std::string>;

int32_t NextStop(EngineHarness& h, int timeout_ms = STOP_TIMEOUT_MS) {
    int32_t i = h.wait_stop(timeout_ms);
    return i >= 1 ? RLINE[i].NU : 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// An exception of the debuggee: reported, answered yes, it stops on its line with its stop reason;
// then what each program does when it goes on.
struct ExceptionCase {
    const char* exe;
    int32_t line;  // the line reported and stopped on
    int32_t stopcode;
    const char* report;  // how the report begins
    void (*then)(EngineHarness& h);
};

void PrintTo(const ExceptionCase& c, std::ostream* os) { *os << c.exe; }

// Resumed without changes: raised again at the same line. No: passed back to the program, which
// does not handle it; its second chance is reported once more, then the process ends.
void RaisedAgainThenEnds(EngineHarness& h) {
    RUN_STEP();
    ASSERT_TRUE(h.messages.wait_for("EXCEPTION", 2));
    ASSERT_TRUE(h.wait_end());
    auto reports = h.messages.with("EXCEPTION");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].text, reports[0].text);
    for (const auto& r : reports) EXPECT_TRUE(Contains(r.text, "Line  : ")) << r.text;
    EXPECT_EQ(RUNTYPE, RTEND);
    EXPECT_EQ(PRUN, 0);
    EXPECT_EQ(h.messages.with(" ").size(), 1u);
}

void DivideByZero(EngineHarness& h) {
    EXPECT_EQ(h.procr_names(), (Names{"main", "RATIO"}));
    const std::string text = h.messages.with("EXCEPTION").at(0).text;
    EXPECT_TRUE(Contains(text, "Possible error on this line but not SURE\r\r")) << text;
    EXPECT_TRUE(Contains(text, "Proc  : RATIO\r")) << text;
    EXPECT_TRUE(Contains(text, "File  : ") && Contains(text, "engine_divzero.bas\r")) << text;
    EXPECT_TRUE(Contains(text, "\r\rTry To continue ? (if yes change values and/or use [M]odify execution)"));
    RaisedAgainThenEnds(h);
}

// The user moves on past the faulting line and the program ends normally.
void NullWrite(EngineHarness& h) {
    int32_t src = h.source_index("engine_nullptr.bas");
    EXE_MOD(5, src);  // End Sub
    EXPECT_EQ(h.current_nu(), 6);
    RUN_RUN();
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(h.messages.with("EXCEPTION").size(), 1u);
}

// A call to address zero faults outside the program's code: it is reported for the calling line,
// each time it is raised.
void CallToZero(EngineHarness& h) {
    RaisedAgainThenEnds(h);
    for (const auto& r : h.messages.with("EXCEPTION"))
        EXPECT_TRUE(Contains(r.text, "Line  : 7 (selected and put in red)")) << r.text;
}

const ExceptionCase EXCEPTION_CASES[] = {
    {"engine_divzero.exe", 8, STOP_EXCEPTION, "EXCEPTION_INTEGER_DIVIDE_BY_ZERO\r\n",
     DivideByZero},  // q = a \ b
    {"engine_nullptr.exe", 5, STOP_ACCESS,
     "EXCEPTION_ACCESS_VIOLATION\r\nTRYING TO WRITE AT ADR (dec/hex) : 0 / 0\r\n", NullWrite},  // *p = v
    {"engine_crash.exe", 7, STOP_ACCESS, "EXCEPTION_ACCESS_VIOLATION\r\n", CallToZero},
};

class EngineExceptions : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(EngineExceptions, ReportedForItsLineThenStoppedThereWithItsReason) {
    const ExceptionCase& c = GetParam();
    EngineHarness h;
    ASSERT_TRUE(h.start(c.exe));
    ASSERT_NE(NextStop(h), 0);
    h.messages.answer("EXCEPTION", SX_IDYES);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), c.line);
    EXPECT_EQ(STOPCODE, c.stopcode);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    auto reports = h.messages.with("EXCEPTION");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text.rfind(c.report, 0), 0u) << reports[0].text;
    EXPECT_TRUE(
        Contains(reports[0].text, "Line  : " + std::to_string(c.line) + " (selected and put in red)\r"))
        << reports[0].text;
    EXPECT_EQ(reports[0].flags & 0xF, SX_MB_YESNO);
    // The line is marked in its pane, and the thread waits at its start with every byte in place.
    EXPECT_EQ(h.view.exception_lines(), std::vector<int32_t>{h.current()});
    EXPECT_EQ(h.current_eip(), RLINE[h.current()].AD);
    EXPECT_EQ(h.bytes_check(), "");
    c.then(h);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EngineExceptions, ::testing::ValuesIn(EXCEPTION_CASES),
                         [](const ::testing::TestParamInfo<ExceptionCase>& info) {
                             const std::string exe = info.param.exe;
                             return exe.substr(0, exe.find('.'));
                         });

TEST(EngineEvents, ADebugStringIsShownAndTheRunGoesOn) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_dbgstr.exe"));
    ASSERT_NE(NextStop(h), 0);
    RUN_RUN();
    ASSERT_TRUE(h.wait_end());
    auto strings = h.messages.with("debug string");
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].text, "hello from the debuggee");
    EXPECT_EQ(h.messages.with(" ").size(), 1u);
}

TEST(EngineEvents, AProcessEndingInTheMiddleOfAStep) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_exitproc.exe"));
    ASSERT_EQ(NextStop(h), 10);
    RUN_STEP();
    ASSERT_EQ(NextStop(h), 11);  // Finish(3)
    RUN_OVER();
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(RUNTYPE, RTEND);
    EXPECT_EQ(PRUN, 0);
    EXPECT_EQ(h.messages.with(" ").size(), 1u);
}

// Steps over ThreadCreate: the new thread reaches its first line while the main thread
// reaches its next one; both stop, in either order. Returns the stops' source lines.
std::vector<int32_t> StepOverThreadCreate(EngineHarness& h) {
    EXPECT_EQ(NextStop(h), 10);
    RUN_STEP();
    EXPECT_EQ(NextStop(h), 12);  // t = ThreadCreate(@Second, 0)
    RUN_STEP();
    std::vector<int32_t> stops{NextStop(h), NextStop(h)};
    std::sort(stops.begin(), stops.end());
    return stops;
}

TEST(EngineThreads, ASecondThreadReachingALineStopsAndAsksToKeepIt) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_thread2.exe"));
    h.messages.always("New Thread", SX_IDYES);
    ASSERT_EQ(StepOverThreadCreate(h), (std::vector<int32_t>{7, 13}));
    EXPECT_EQ(STOPCODE, STOP_NEWTHREAD);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    ASSERT_EQ(THREADNB, 1);
    EXPECT_EQ(THREAD[1].SV, h.line(7));   // done = done + 1, in the second thread
    EXPECT_EQ(THREAD[0].SV, h.line(13));  // ThreadWait(t)
    EXPECT_EQ(THREADSEL, THREADCUR);
    auto asked = h.messages.with("New Thread");
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Previous thread " + std::to_string(THREAD[0].ID) + " changed by " +
                                 std::to_string(THREAD[1].ID) + "\n\r Keep new one ?");
    EXPECT_EQ(h.procr_names(), (Names{"main", "SECOND"}));
    int32_t second = PROC_FIND(THREAD[1].ID, 1);
    ASSERT_NE(second, 0);
    EXPECT_EQ(PROCR[second].CL, -1);
    EXPECT_EQ(RLINE[THREAD[1].ST].NU, 12);  // created by t = ThreadCreate(...)
    EXPECT_EQ(h.bytes_check(), "");

    // The second thread made current and run: it ends, the first one is current again.
    THREAD_CHANGE(1);
    std::string id = std::to_string(THREAD[1].ID);
    id.resize(std::max<size_t>(id.size(), 4), ' ');
    bool labelled = false;
    for (const std::string& t : h.view.texts(Tree::THD))
        labelled |= t == "threadID=" + id + " : SECOND (next execution)";
    EXPECT_TRUE(labelled) << ::testing::PrintToString(h.view.texts(Tree::THD));
    RUN_RUN();
    EXPECT_EQ(NextStop(h), 13);
    EXPECT_EQ(THREADNB, 0);
    EXPECT_EQ(THREADCUR, 0);
    EXPECT_EQ(THREADHS, THREAD[0].HD);
    EXPECT_EQ(RUNTYPE, RTSTEP);
    EXPECT_EQ(h.procr_names(), Names{"main"});
    RUN_RUN();
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(h.messages.with("EXCEPTION").size(), 0u);
}

TEST(EngineThreads, DecliningTheNewThreadKeepsTheFormerOneCurrent) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_thread2.exe"));
    h.messages.always("New Thread", SX_IDNO);
    ASSERT_EQ(StepOverThreadCreate(h), (std::vector<int32_t>{7, 13}));
    EXPECT_EQ(THREADCUR, 0);
    EXPECT_EQ(THREADSEL, 0);
    EXPECT_EQ(THREADHS, THREAD[0].HD);
    EXPECT_EQ(THREAD[1].SV, h.line(7));  // waiting at its line, suspended
    EXPECT_EQ(h.messages.with("New Thread").size(), 1u);
}

TEST(EngineThreads, SixtyThreadsOverflowTheTableAndTheEngineGoesOn) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_threads60.exe"));
    ASSERT_NE(NextStop(h), 0);
    // Released: the threads run without stopping; the table fills up on the way.
    h.messages.answer("FREE", SX_IDYES);
    RUN_RELEASE();
    ASSERT_TRUE(h.wait_end());
    auto full = h.messages.with("New thread");
    ASSERT_EQ(full.size(), 10u);
    EXPECT_EQ(full[0].text,
              "Number of threads (51) exceeded , change the THREADMAX value.\n\nCLOSING SEXTANT, SORRY");
    EXPECT_EQ(full[0].flags, SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
    EXPECT_EQ(h.view.close_calls(), 10);
    EXPECT_EQ(RUNTYPE, RTEND);
}

TEST(EngineThreads, ThreadsBeyondTheTableRunThroughArmedLines) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_threads60.exe"));
    ASSERT_NE(NextStop(h), 0);
    uint32_t started = h.global_address("STARTED");
    ASSERT_NE(started, 0u);
    h.messages.always("New Thread", SX_IDYES);
    // Run mode: each recorded thread stops at its first line and is left there; whenever the
    // stops settle, the main thread is made current and resumed, so that it creates all sixty.
    // The ten beyond the table pass their armed lines with the lines' own bytes.
    RUN_RUN();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (h.read_int(started) < 10 && std::chrono::steady_clock::now() < until) {
        if (NextStop(h, 50) != 0) continue;
        THREAD_CHANGE(0);
        RUN_RUN();
    }
    EXPECT_GE(h.read_int(started), 10);
    EXPECT_EQ(THREADNB, THREADMAX);
    // One message for each thread beyond the table: the program's sixty workers and its main thread
    // leave ten; a thread Wine starts in the process on its own (seen once under load) takes a slot
    // and moves one more worker out.
    const size_t beyond = h.messages.with("New thread").size();
    EXPECT_GE(beyond, 10u);
    EXPECT_LE(beyond, 12u);
    EXPECT_EQ(h.messages.with("EXCEPTION").size(), 0u);
    // The recorded workers wait at one of their lines (the first, unless one was resumed while
    // the main thread was made current), the first one's breakpoint byte in place.
    int32_t sleeper = h.proc("SLEEPER");
    for (int32_t k = 1; k <= THREADNB; ++k) {
        int32_t sv = THREAD[k].SV;
        EXPECT_TRUE(sv >= 1 && sv <= LINENB && RLINE[sv].PX == sleeper) << "thread " << k;
    }
    uint8_t byte = 0;
    DEBUGGEE_READ(RLINE[h.line(7)].AD, &byte, 1);  // started = started + 1
    EXPECT_EQ(byte, BREAKBYTE);
    EXPECT_NE(PRUN, 0);
    ASSERT_TRUE(h.kill());
}

TEST(EngineLibraries, ALibraryWithoutDebugInformationIsNotKept) {
    EngineHarness h;
    ASSERT_TRUE(h.start("engine_loaddll.exe"));
    ASSERT_NE(NextStop(h), 0);
    int32_t lines = LINENB;
    RUN_RUN();
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(DLLNB, 0);
    EXPECT_EQ(LINENB, lines);
    EXPECT_EQ(h.messages.with(" ").size(), 1u);
}

TEST(EngineLibraries, LoadedUnloadedAndLoadedAgainAtAnotherBase) {
    EngineHarness h;
    ASSERT_TRUE(h.start("dllhost.exe"));
    ASSERT_EQ(NextStop(h), 4);
    int32_t host = h.source_index("dllhost.bas");
    EXPECT_EQ(DLLNB, 0);
    RUN_CURSOR(9, host);  // add = DyLibSymbol(lib, "ADDNUMBERS")
    ASSERT_EQ(NextStop(h), 10);
    ASSERT_EQ(DLLNB, 1);
    TDLL first = DLLDATA[1];
    EXPECT_NE(first.HDL, 0u);
    EXPECT_NE(first.FNM.find("fixdll.dll"), std::string::npos) << first.FNM;
    ASSERT_GE(first.LNN, first.LNB);
    for (int32_t i = first.LNB; i <= first.LNN; ++i)
        EXPECT_EQ(RLINE[i].SX, h.source_index("fixdll.bas")) << "line " << RLINE[i].NU;
    EXPECT_EQ(h.bytes_check(), "");
    EXPECT_EQ(h.globals_entries(), std::vector<uint32_t>{first.BSE});
    uint32_t calls_address = static_cast<uint32_t>(VRB[first.GBLB].ADR);
    int32_t add = h.proc("ADDNUMBERS");
    TPROC add_first = PROC[add];
    std::vector<TLINE> lines(RLINE.begin() + first.LNB, RLINE.begin() + first.LNN + 1);

    int32_t body = h.line(8, "fixdll.bas");  // calls = calls + 1, in AddNumbers
    BRK_SET_ON(1, body);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 8);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    // The library's module-level code ran at its load and returned without passing an end line.
    EXPECT_EQ(h.procr_names(), (Names{"main", "ADDNUMBERS"}));
    BRK_DEL_ALL();

    RUN_CURSOR(16, host);  // the second lib = DyLibLoad(...), after DyLibFree
    ASSERT_EQ(NextStop(h), 17);
    EXPECT_EQ(DLLDATA[1].HDL, 0u);
    EXPECT_TRUE(h.globals_entries().empty());
    // The library's base is taken meanwhile: the second load must move it.
    void* blocked = VirtualAllocEx(DBGHAND.get(), reinterpret_cast<void*>(uintptr_t(first.BSE)), 0x1000,
                                   MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(blocked, nullptr);
    RUN_STEP();
    int32_t nu = NextStop(h);
    ASSERT_NE(nu, 0);
    // The module-level code of the library runs at its load: step on until the host's next line.
    while (nu != 0 && RLINE[h.current()].SX != host) {
        RUN_STEP();
        nu = NextStop(h);
    }
    ASSERT_EQ(nu, 18);
    ASSERT_EQ(DLLNB, 1);
    const TDLL& again = DLLDATA[1];
    EXPECT_NE(again.HDL, 0u);
    ASSERT_NE(again.BSE, first.BSE);
    uint32_t delta = again.BSE - first.BSE;
    EXPECT_EQ(again.LNB, first.LNB);
    EXPECT_EQ(again.LNN, first.LNN);
    for (int32_t i = first.LNB; i <= first.LNN; ++i) {
        EXPECT_EQ(RLINE[i].AD, lines[i - first.LNB].AD + delta);
        EXPECT_EQ(RLINE[i].SV, lines[i - first.LNB].SV);
    }
    EXPECT_EQ(h.bytes_check(), "");
    EXPECT_EQ(h.globals_entries(), std::vector<uint32_t>{again.BSE});
    EXPECT_EQ(PROC[add].DB, add_first.DB + delta);
    EXPECT_EQ(PROC[add].FN, add_first.FN + delta);
    EXPECT_GT(PROCFN, PROC[add].FN);
    // The library's global moved with it; its module-level code set it again at the load.
    ASSERT_EQ(again.GBLN, 1);
    EXPECT_EQ(static_cast<uint32_t>(VRB[again.GBLB].ADR), calls_address + delta);
    EXPECT_EQ(h.read_int(static_cast<uint32_t>(VRB[again.GBLB].ADR)), 100);

    BRK_SET_ON(1, body);
    RUN_RUN();
    ASSERT_EQ(NextStop(h), 8);
    EXPECT_EQ(h.procr_names(), (Names{"main", "ADDNUMBERS"}));
    BRK_DEL_ALL();
    RUN_RUN();
    ASSERT_TRUE(h.wait_end());
    EXPECT_EQ(h.messages.with("EXCEPTION").size(), 0u);
}

}  // namespace
}  // namespace sextant::test
