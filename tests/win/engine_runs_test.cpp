// Runs, steps over and out with every line armed and with only the lines a run can stop at: each
// scenario runs twice on a real fixture, and at every stop both show the same line and stop
// reason, the same running procedures per thread, the same variable tree and the same bytes in
// the debuggee's code, with the breakpoint byte on every armable line; the second way handles
// fewer debug events. A halt, whose stop depends on timing, is checked for consistency instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/debuggee_win32.h"
#include "engine/engine_lock.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/run_arming.h"
#include "engine/threads.h"
#include "engine/vars_link.h"
#include "win/engine_harness.h"

namespace sextant::test {
namespace {

// What one stop shows.
struct Snapshot {
    int32_t line = 0;  // source line number
    int32_t stopcode = 0;
    std::vector<std::string> chains;  // "thread index: name from calling line", in PROCR order
    std::vector<std::string> tree;    // the variable tree, instance by instance, indented
    std::vector<uint8_t> code;        // every line's byte
    std::string bytes;                // what bytes_check finds wrong

    bool operator==(const Snapshot& o) const {
        return line == o.line && stopcode == o.stopcode && chains == o.chains && tree == o.tree &&
               code == o.code && bytes == o.bytes;
    }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    out << "line " << s.line << " stopcode " << s.stopcode << "\n";
    for (const std::string& c : s.chains) out << "  chain " << c << "\n";
    for (const std::string& t : s.tree) out << "  tree " << t << "\n";
    return out << "  bytes: " << (s.bytes.empty() ? "ok" : s.bytes) << "\n";
}

// Thread ids differ from run to run: a label names the thread by its table index.
std::string ByThreadIndex(const std::string& text) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("ThID=([0-9]+)"))) return text;
    int32_t k = THREAD_INDEX(static_cast<uint32_t>(std::stoul(m[1].str())));
    return m.prefix().str() + "ThID=T" + std::to_string(k) + m.suffix().str();
}

void Render(const std::map<TVHANDLE, TreeItem>& items, TVHANDLE item, int depth,
            std::vector<std::string>& out) {
    auto it = items.find(item);
    if (it == items.end()) return;
    out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + ByThreadIndex(it->second.text));
    for (const auto& [handle, child] : items)
        if (child.parent == item && child.tree == Tree::VAR) Render(items, handle, depth + 1, out);
}

// The stop as the user sees it, the variables refreshed as the automatic update does.
Snapshot Take(EngineHarness& h, int32_t i) {
    EngineHold hold;
    VARS_LINK().var_sh();
    Snapshot s;
    s.line = RLINE[i].NU;
    s.stopcode = STOPCODE;
    for (int32_t k = 1; k <= PROCRNB; ++k) {
        const TPROCR& r = PROCR[k];
        if (r.IDX == 0) continue;
        int32_t cl = r.CL >= 1 && r.CL <= LINENB ? RLINE[r.CL].NU : r.CL;
        s.chains.push_back(std::to_string(THREAD_INDEX(r.THID)) + ": " + PROC[r.IDX].NM + " from " +
                           std::to_string(cl));
    }
    const std::map<TVHANDLE, TreeItem> items = h.view.items();
    for (int32_t k = 0; k <= PROCRNB; ++k) Render(items, PROCR[k].TV, 0, s.tree);
    for (int32_t j = 1; j <= LINENB; ++j) {
        uint8_t byte = 0;
        DEBUGGEE_READ(RLINE[j].AD, &byte, 1);
        s.code.push_back(byte);
    }
    s.bytes = h.bytes_check();
    return s;
}

enum class Then { GO_ON, STOP, END };

struct Action {
    std::string what;
    std::function<void(EngineHarness&)> command;
    Then then;
};

// The commands of the scenarios, each under the engine's lock as the window's commands are.
Action Do(const std::string& what, void (*command)(), Then then = Then::STOP) {
    return {what, [command](EngineHarness&) { command(); }, then};
}
// A breakpoint of kind `code` on line `nu` (a counter given for code 3).
Action Brk(int32_t code, int32_t nu, const std::string& counter = "") {
    return {"breakpoint " + std::to_string(code) + " on " + std::to_string(nu),
            [=](EngineHarness& h) {
                if (!counter.empty()) h.view.input_answers({counter});
                BRK_SET_ON(code, h.line(nu));
                EXPECT_NE(BRK_FIND(static_cast<uint32_t>(nu), RLINE[h.line(nu)].SX), 0) << "none on " << nu;
            },
            Then::GO_ON};
}
Action Cursor(int32_t nu) {
    return {"run to " + std::to_string(nu),
            [=](EngineHarness& h) { RUN_CURSOR(nu - 1, RLINE[h.line(nu)].SX); }, Then::STOP};
}
Action DeleteAll() {
    return {"delete the breakpoints", [](EngineHarness&) { BRK_DEL_ALL(); }, Then::GO_ON};
}

struct Scenario {
    const char* name;
    const char* fixture;
    int32_t first_line;
    std::vector<Action> actions;
};

struct Outcome {
    std::vector<Snapshot> stops;
    uint64_t events = 0;
};

// One run of the scenario, every line armed or not.
Outcome Play(const Scenario& sc, bool every_line) {
    ARMEVERY = every_line;
    Outcome out;
    const uint64_t events_before = DEBUG_EVENTS_DONE;
    EngineHarness h;
    h.messages.always("New Thread", SX_IDYES);
    EXPECT_TRUE(h.start(sc.fixture));
    int32_t first = h.wait_stop();
    EXPECT_NE(first, 0);
    if (first == 0) return out;
    EXPECT_EQ(RLINE[first].NU, sc.first_line);
    for (const Action& a : sc.actions) {
        {
            EngineHold hold;
            a.command(h);
        }
        if (a.then == Then::STOP) {
            int32_t i = h.wait_stop();
            EXPECT_NE(i, 0) << "no stop after " << a.what << [&] {
                std::string boxes;
                for (const auto& b : h.messages.shown()) boxes += "\n" + b.caption + ": " + b.text;
                return boxes;
            }();
            if (i == 0) break;
            out.stops.push_back(Take(h, i));
            EXPECT_EQ(out.stops.back().bytes, "") << "after " << a.what;
        } else if (a.then == Then::END) {
            EXPECT_TRUE(h.wait_end()) << "no end after " << a.what;
        }
    }
    out.events = DEBUG_EVENTS_DONE - events_before;
    ARMEVERY = false;
    return out;
}

Action Run(Then then = Then::STOP) { return Do("run", RUN_RUN, then); }
Action Over() { return Do("step over", RUN_OVER); }
Action Out() { return Do("step out", RUN_OUT); }
Action Top() { return Do("top of the next procedure", RUN_TOP); }
Action Bottom() { return Do("bottom of this procedure", RUN_BOTTOM); }

const Scenario SCENARIOS[] = {
    // brk_loop: 12 limit = 3000, 13 Do While, 14 Tick(1), 15 Loop; Tick 8 entry, 9 body, 10 end.
    {"LoopCallingASub",
     "brk_loop.exe",
     12,
     {Brk(3, 14, "4"), Run(), Run(), DeleteAll(), Brk(1, 9), Run(), Over(), Over(), Run(), Out(), Brk(2, 9),
      Run(), Cursor(13), Top(), Bottom(), Over()}},
    // procs: Fact 52 entry, 53 If n <= 1 (a disabled breakpoint), 54 Return n * Fact(n - 1),
    // 55 end; main 111 f = Fact(5);
    // Tally (called twice, 119 and 120) 94 before = sum.
    {"RecursiveFunction",
     "procs.exe",
     100,
     {Brk(1, 53), Brk(4, 53), Brk(3, 54, "2"), Run(), Over(), DeleteAll(), Over(), Out(), Out(), Out(), Out(),
      Over(), Brk(2, 94), Run(), Out(), Brk(1, 94), Top(), Over(), Run(Then::END)}},
    // demo: 24 total = total + Square(i) in a loop; Square 10 Dim, 11 result = n * n, 13 end.
    {"StepOverACallHoldingABreakpoint",
     "demo.exe",
     19,
     {Cursor(24), Brk(1, 11), Over(), Out(), Over(), Over(), DeleteAll(), Bottom(), Over(), Over(),
      Run(Then::END)}},
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

class EngineRuns : public ::testing::TestWithParam<Scenario> {};

TEST_P(EngineRuns, SameStopsEveryLineArmedOrOnlyWhatTheRunNeeds) {
    const Scenario& sc = GetParam();
    Outcome every = Play(sc, true);
    Outcome needed = Play(sc, false);
    ASSERT_EQ(every.stops.size(), needed.stops.size());
    for (size_t k = 0; k < every.stops.size(); ++k)
        EXPECT_EQ(every.stops[k], needed.stops[k]) << "stop " << k + 1;
    EXPECT_LT(needed.events, every.events);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EngineRuns, ::testing::ValuesIn(SCENARIOS),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

// A thread created during a run reaches the breakpoint in its procedure: it stops there with the
// reason "New thread" (the first thread may stop before it on the line after the creating one,
// when it gets there first: the threads' order is the system's). Both ways, the new thread knows
// the line that created it, each thread has its chain, and every armable line holds the
// breakpoint byte.
TEST(EngineRunsThreads, ABreakpointInAProcedureEnteredByAThreadCreatedDuringTheRun) {
    std::vector<Snapshot> seen;
    for (bool every_line : {true, false}) {
        ARMEVERY = every_line;
        EngineHarness h;
        h.messages.always("New Thread", SX_IDYES);
        ASSERT_TRUE(h.start("engine_thread2.exe"));
        ASSERT_NE(h.wait_stop(), 0);  // 10 Dim t
        {
            EngineHold hold;
            BRK_SET_ON(1, h.line(7));  // done = done + 1, in Second
            RUN_RUN();                 // 12 ThreadCreate(@Second, 0), 13 ThreadWait(t)
        }
        int32_t i = h.wait_stop();
        if (i != 0 && RLINE[i].NU == 13) i = h.wait_stop();
        ASSERT_NE(i, 0);
        Snapshot s = Take(h, i);
        EXPECT_EQ(s.line, 7);
        EXPECT_EQ(s.stopcode, 8);
        EXPECT_EQ(s.bytes, "");
        EngineHold hold;
        ASSERT_EQ(THREADNB, 1);
        EXPECT_EQ(RLINE[THREAD[1].ST].NU, 12) << (every_line ? "every line" : "only what is needed");
        EXPECT_EQ(s.chains, (std::vector<std::string>{"0: main from -1", "1: SECOND from -1"}));
        seen.push_back(s);
    }
    ARMEVERY = false;
    EXPECT_EQ(seen[0].tree, seen[1].tree);
}

// The stop after a halt depends on where the loop was: whichever line it is, the chain matches
// it and every armable line holds the breakpoint byte, both ways.
TEST(EngineRunsHalt, AHaltInALongLoopStopsOnALineWithItsChainAndEveryLineArmed) {
    for (bool every_line : {true, false}) {
        ARMEVERY = every_line;
        EngineHarness h;
        ASSERT_TRUE(h.start("dispatch_loop.exe"));
        ASSERT_NE(h.wait_stop(), 0);
        {
            EngineHold hold;
            RUN_RUN();
        }
        Sleep(300);
        {
            EngineHold hold;
            RUN_HALT();
        }
        int32_t i = h.wait_stop();
        ASSERT_NE(i, 0);
        Snapshot s = Take(h, i);
        EXPECT_EQ(s.bytes, "");
        EXPECT_EQ(STOPCODE, 6);
        // dispatch_loop: 13 Do While, 14 Tick(1), 15 Loop; Tick's body 9, its end 10.
        bool in_tick = s.line == 9 || s.line == 10;
        EXPECT_TRUE(in_tick || s.line == 13 || s.line == 14 || s.line == 15) << s;
        std::vector<std::string> chain{"0: main from -1"};
        if (in_tick) chain.push_back("0: TICK from 14");
        EXPECT_EQ(s.chains, chain) << (every_line ? "every line" : "only what is needed");
        // And it goes on from there: a breakpoint in the sub stops in it.
        {
            EngineHold hold;
            BRK_SET_ON(1, h.line(9));
            RUN_RUN();
        }
        i = h.wait_stop();
        ASSERT_NE(i, 0);
        s = Take(h, i);
        EXPECT_EQ(s.line, 9);
        EXPECT_EQ(s.chains, (std::vector<std::string>{"0: main from -1", "0: TICK from 14"}));
        EXPECT_EQ(s.bytes, "");
    }
    ARMEVERY = false;
}

}  // namespace
}  // namespace sextant::test
