// The lookups behind the thread tree and call backtracking, on tables laid out by hand: the thread
// a label names (ids of any length), a thread's instances by depth, callers and callees among
// interleaved threads, what the backtracking window shows, the chain's texts, the lines of a thread
// with their refusals, and the addresses of an instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messages.h"
#include "debuginfo/tables.h"
#include "engine/backtrack.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"

namespace sextant {
namespace {

constexpr uint32_t T0 = 100, T1 = 123456;  // thread ids; the second has six digits
enum : int32_t { MAIN = 1, A = 2, B = 3, C = 4 };

class Boxes : public MessageSink {
public:
    std::vector<std::string> shown;
    int show(const std::string& caption, const std::string& text, unsigned) override {
        shown.push_back(caption + ": " + text);
        return SX_IDOK;
    }
};

class ThreadCommands : public ::testing::Test {
protected:
    Boxes boxes;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        PROCR_RESET();
        THREADS_RESET();
        UI_SET_MESSAGE_SINK(&boxes);
        SOURCE[0] = "Z:\\work\\prog\\prog.bas";
        SOURCE[1] = "Z:\\work\\prog\\part.bi";
        const char* names[] = {"main", "A", "B", "C"};
        for (int32_t p = MAIN; p <= C; ++p) {
            PROC[p].NM = names[p - 1];
            PROC[p].DB = 0x401000 + 0x100 * uint32_t(p);
            PROC[p].FN = PROC[p].DB + 0x40;
            PROC[p].SR = p == C ? 1 : 0;
            PROC[p].NU = 10 * p;
            // One line per procedure, its number the procedure's first + 1.
            RLINE[p].AD = PROC[p].DB + 4;
            RLINE[p].NU = PROC[p].NU + 1;
            RLINE[p].PX = uint16_t(p);
            RLINE[p].SX = PROC[p].SR;
        }
        PROCNB = C;
        LINENB = C;
        THREADNB = 1;
        THREAD[0].ID = T0;
        THREAD[1].ID = T1;
        // main, B, C of thread 0 and A, C of thread 1, interleaved as they were entered.
        const struct {
            int32_t proc;
            uint32_t thread;
            int32_t cl;
        } entries[] = {{MAIN, T0, -1}, {A, T1, -1}, {B, T0, MAIN}, {C, T1, A}, {C, T0, B}};
        for (const auto& e : entries) {
            TPROCR& r = PROCR[++PROCRNB];
            r.IDX = uint32_t(e.proc);
            r.THID = e.thread;
            r.CL = e.cl;
            r.SK = 0x20000 - 0x100 * uint32_t(PROCRNB);
        }
    }
    void TearDown() override { UI_SET_MESSAGE_SINK(nullptr); }
};

TEST_F(ThreadCommands, ALabelNamesItsThreadWhateverTheLengthOfTheId) {
    const struct {
        const char* label;
        uint32_t id;
    } cases[] = {
        {"threadID=100  : main (next execution)", 100},
        {"threadID=123456 : A", 123456},
        {"threadID=7    : ", 7},
        {"threadID=", 0},
        {"threadID=99999999999 : too long", 0},
        {"Proc : main", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(THREAD_LABEL_ID(c.label), c.id) << c.label;
    // The labels the tree really gets lead back to their threads; an id no thread has, to thread 0.
    for (int32_t k : {0, 1}) EXPECT_EQ(THREAD_SELECT(THREAD_LABEL_ID(THREAD_LABEL(k))), k) << THREAD_LABEL(k);
    EXPECT_EQ(THREAD_LABEL(1).substr(0, 18), "threadID=123456 : ");
    EXPECT_EQ(THREAD_SELECT(55), 0);
}

TEST_F(ThreadCommands, CallersAndCalleesStayWithinTheirThread) {
    EXPECT_EQ(BCKTRK_CHAIN(T0), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(BCKTRK_CHAIN(T1), (std::vector<int32_t>{2, 4}));
    const struct {
        int32_t k, caller, callee;
    } cases[] = {{1, 0, 3}, {3, 1, 5}, {5, 3, 0}, {2, 0, 4}, {4, 2, 0}, {0, 0, 0}, {6, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PROC_CALLER(c.k), c.caller) << c.k;
        EXPECT_EQ(PROC_CALLEE(c.k), c.callee) << c.k;
    }
    const struct {
        uint32_t id;
        int32_t depth, instance;
    } depths[] = {{T0, 1, 1}, {T0, 3, 5}, {T1, 2, 4}, {T1, 3, 0}, {999, 1, 0}};
    for (const auto& d : depths)
        EXPECT_EQ(THREAD_INSTANCE(d.id, d.depth), d.instance) << d.id << "/" << d.depth;
}

TEST_F(ThreadCommands, BacktrackingShowsTheCallingLineOrTheFirstLineAtTheTop) {
    // The innermost C of thread 0: called from B's line, which is shown.
    TBCKTRKVIEW v = BCKTRK_PROC(5, TBCKTRK{}, 3);
    EXPECT_EQ(v.callers.BCW, 3);
    EXPECT_EQ(v.callers.FRW, 0);
    EXPECT_EQ(v.source, 0);
    EXPECT_EQ(v.number, PROC[B].NU + 1);
    // Flag 1 finds the caller only: the callee given is kept.
    v = BCKTRK_PROC(3, TBCKTRK{0, 5}, 1);
    EXPECT_EQ(v.callers.BCW, 1);
    EXPECT_EQ(v.callers.FRW, 5);
    // main has no caller: its own first line.
    v = BCKTRK_PROC(1, TBCKTRK{}, 3);
    EXPECT_EQ(v.callers.BCW, 0);
    EXPECT_EQ(v.callers.FRW, 3);
    EXPECT_EQ(v.number, PROC[MAIN].NU);
    EXPECT_EQ(BCKTRK_LABEL(4), "C      [part.bi]");
    EXPECT_EQ(BCKTRK_LABEL(0), "");
}

TEST_F(ThreadCommands, ChainTexts) {
    const struct {
        int32_t number;
        const char* text;
    } numbers[] = {{9, "____9"}, {41, "___41"}, {12345, "12345"}, {123456, "123456"}};
    for (const auto& n : numbers) EXPECT_EQ(BCKTRK_LINENO(n.number), n.text);
    EXPECT_EQ(BCKTRK_TRIM(" \t  Inner(10) "), "Inner(10) ");
    EXPECT_EQ(BCKTRK_TRIM(" \t "), "");
    EXPECT_EQ(BCKTRK_FILE(1), "part.bi");
    EXPECT_EQ(BCKTRK_FILE(7000), "");
}

TEST_F(ThreadCommands, TheLinesOfAThreadAndTheirRefusals) {
    THREAD[0].SV = 1;
    THREAD[1].SV = 4;
    THREAD[1].ST = 3;
    EXPECT_EQ(THREAD_EXECLINE(1, 1), 4);
    EXPECT_EQ(THREAD_EXECLINE(2, 1), 3);
    EXPECT_EQ(THREAD_EXECLINE(2, 0), 0);
    THREAD[1].ST = 0;  // found by a stack walk
    EXPECT_EQ(THREAD_EXECLINE(2, 1), 0);
    THREAD[1].SV = -1;  // not at a line yet
    EXPECT_EQ(THREAD_EXECLINE(1, 1), 0);
    EXPECT_EQ(THREAD_EXECLINE(1, 5), 0);
    EXPECT_EQ(boxes.shown,
              (std::vector<std::string>{"Threadcreate line: Main so no such line !!",
                                        "Threadcreate line: Impossible to locate in case of fast run !!"}));
}

TEST_F(ThreadCommands, TheAddressesOfAnInstance) {
    PROCR[4].SK = 0x0012FF40;
    EXPECT_EQ(PROC_ADDRESSES_CAPTION(4), "Proc : C");
    EXPECT_EQ(PROC_ADDRESSES_TEXT(4),
              "Start address =4199424/&h401400\n"
              "End   address =4199488/&h401440\n"
              "Stack address =1244992/&h12FF40");
    EXPECT_EQ(PROC_ADDRESSES_TEXT(9), "");
    THREAD[1].EXC = 1;
    EXPECT_EQ(THREAD_EXC_COUNT(), 1);
}

}  // namespace
}  // namespace sextant
