// Procedure call tracking over a test memory and a tree-keeping view: instances created at entries
// and removed at returns (recursion, threads interleaved), their running variables' ranges, the
// tree items and labels, the calling line of a return address, the stack walk and the rebuilding
// of a thread's instances from it, lookups, and the following of procedures.
#include "engine/proc_tracking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "core/log_sink.h"
#include "core/messages.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/proc_tracking_walk.h"
#include "engine/threads.h"
#include "host/map_memory.h"
#include "host/tree_sink.h"
#include "inspect/running_vars.h"
#include "inspect/value_format.h"

namespace sextant {
namespace {

constexpr uint32_t CODE = 0x401000;
constexpr uint32_t STACK = 0x20000;
constexpr uint32_t T0 = 100, T1 = 200;  // thread ids
enum : int32_t { MAIN = 1, FACT = 2, NOVARS = 3, OTHER = 4, SECOND = 5 };

class CheckSink : public TreeSink {
public:
    std::vector<std::pair<TVHANDLE, int>> checks;
    void tree_set_check(Tree, TVHANDLE item, int state) override { checks.push_back({item, state}); }
};

class Answers : public MessageSink {
public:
    int answer = SX_IDOK;
    std::vector<std::string> captions;
    int show(const std::string& caption, const std::string&, unsigned) override {
        captions.push_back(caption);
        return answer;
    }
};

class ProcTracking : public ::testing::Test {
protected:
    MapMemory memory;
    CheckSink view;
    Answers answers;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        VAR_RESET();
        DISPATCH_RESET();
        FLAGVERBOSE = 0;
        memory.map(STACK - 0x1000, 0x2000);
        DBGMEM_SET(&memory);
        VIEW_SET_SINK(&view);
        UI_SET_MESSAGE_SINK(&answers);
        // Procedures, each with its lines and locals (main 2, FACT 1, NOVARS none, OTHER 1, SECOND 0).
        const std::pair<const char*, int> procs[] = {
            {"main", 2}, {"FACT", 1}, {"NOVARS", 0}, {"OTHER", 1}, {"SECOND", 0}};
        uint32_t vr = VLOCFIRST;
        for (int32_t p = 1; p <= 5; ++p) {
            TPROC& pr = PROC[p];
            pr.NM = procs[p - 1].first;
            pr.DB = CODE + 0x100 * uint32_t(p - 1);
            pr.FN = pr.DB + 0x40;
            pr.ED = pr.FN + 0x10;
            pr.RV = 1;
            pr.ST = 1;
            pr.NU = 10 * p;
            pr.VR = vr;
            for (int v = 0; v < procs[p - 1].second; ++v) {
                VRB[vr] = TVRB{};
                VRB[vr].NM = "L" + std::to_string(v);
                VRB[vr].TYP = 1;
                VRB[vr].MEM = MEM_LOCAL;
                VRB[vr].ADR = -4 * (v + 1);
                ++vr;
            }
            for (uint32_t k = 0; k < 3; ++k) {
                int32_t i = ++LINENB;
                RLINE[i].AD = pr.DB + 0x20 * k;
                RLINE[i].NU = pr.NU + int32_t(k);
                RLINE[i].PX = uint16_t(p);
                RLINE[i].SV = 0x55;
                memory.put_value<uint8_t>(RLINE[i].AD, BREAKBYTE);
            }
        }
        PROC[6].VR = vr;
        VRBLOC = int32_t(vr) - 1;
        PROCNB = 5;
        PROCFN = PROC[5].FN + 1;
        THREADNB = 1;
        THREAD[0].ID = T0;
        THREAD[0].HD = 7;
        THREAD[1].ID = T1;
        THREAD[1].HD = 8;
    }
    void TearDown() override {
        DBGMEM_SET(nullptr);
        VIEW_SET_SINK(nullptr);
        UI_SET_MESSAGE_SINK(nullptr);
    }

    void enter(int32_t t, int32_t p, uint32_t sk, int32_t from_line = 1) {
        THREADCUR = t;
        PROCSV = uint32_t(p);
        PROCSK = sk;
        THREAD[t].OD = from_line;
        PROC_NEW();
        consistent();
    }
    void return_to(int32_t t, int32_t p) {
        THREADCUR = t;
        PROCSV = uint32_t(p);
        PROC_END();
        consistent();
    }
    // The instances as (procedure, thread id), in table order.
    std::vector<std::pair<std::string, uint32_t>> table() {
        std::vector<std::pair<std::string, uint32_t>> out;
        for (int32_t k = 1; k <= PROCRNB; ++k) out.push_back({PROC[PROCR[k].IDX].NM, PROCR[k].THID});
        return out;
    }
    // Each instance's running variables are its procedure's locals; main's range starts at 1;
    // the end marker follows the last.
    void consistent() {
        ASSERT_EQ(PROCR[PROCRNB + 1].VR, VRRNB + 1);
        for (int32_t k = 1; k <= PROCRNB; ++k) {
            uint32_t p = PROCR[k].IDX;
            int32_t count = int32_t(PROC[p + 1].VR - PROC[p].VR);
            if (PROC[p].NM == "main") continue;
            EXPECT_EQ(PROCR[k + 1].VR - PROCR[k].VR, count) << "entry " << k;
        }
    }
};

using Table = std::vector<std::pair<std::string, uint32_t>>;

TEST_F(ProcTracking, EachReturnOfARecursionRemovesTheNewestInstanceOnly) {
    enter(0, MAIN, STACK + 0x800);
    enter(0, FACT, STACK + 0x700, 2);
    enter(0, FACT, STACK + 0x600, 5);
    enter(0, FACT, STACK + 0x500, 5);
    EXPECT_EQ(table(), (Table{{"main", T0}, {"FACT", T0}, {"FACT", T0}, {"FACT", T0}}));
    EXPECT_EQ(PROCR[1].VR, 1);
    EXPECT_EQ(PROCR[1].CL, -1);
    EXPECT_EQ(PROCR[3].CL, 5);
    return_to(0, FACT);
    EXPECT_EQ(PROCRNB, 3);
    EXPECT_EQ(PROCR[3].SK, STACK + 0x600u);
    return_to(0, FACT);
    EXPECT_EQ(PROCRNB, 2);
    EXPECT_EQ(PROCR[2].SK, STACK + 0x700u);
    return_to(0, MAIN);
    EXPECT_EQ(table(), (Table{{"main", T0}}));
    // A return with nothing of the thread in the table changes nothing.
    return_to(1, SECOND);
    EXPECT_EQ(PROCRNB, 1);
}

// The log of a run with the procedure trace on, then off: the lines logged after the date line.
std::string TracedRun(uint8_t trace, const std::function<void()>& run) {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("sextant_proc_trace_" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(log);
    LOG_FILE_SET(log.string());
    FLAGLOG = 2;
    FLAGTRACE = trace;
    run();
    FLAGTRACE = 0;
    FLAGLOG = 0;
    DBG_PRT(LOG_CLOSE_ALL);
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::filesystem::remove(log);
    const std::string all = text.str();
    const size_t first = all.find("\r\n");
    return first == std::string::npos ? all : all.substr(first + 2);
}

TEST_F(ProcTracking, TracedProceduresLogTheirEntriesAndReturns) {
    auto calls = [this] {
        enter(0, MAIN, STACK + 0x800);
        enter(0, FACT, STACK + 0x700, 2);
        return_to(0, MAIN);
    };
    EXPECT_EQ(TracedRun(TRACE_PROCS, calls), "NEW proc 1 main\r\nNEW proc 2 FACT\r\nRETURN to proc main\r\n");
    TearDown();
    SetUp();
    EXPECT_EQ(TracedRun(0, calls), "");
}

TEST_F(ProcTracking, ThreadsInterleavedKeepTheirOwnInstancesTogetherInTheTree) {
    enter(0, MAIN, STACK + 0x800);
    enter(1, SECOND, STACK + 0x400);
    enter(0, OTHER, STACK + 0x700);
    enter(1, FACT, STACK + 0x300);
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}, {"OTHER", T0}, {"FACT", T1}}));
    EXPECT_EQ(view.root_texts(Tree::VAR),
              (std::vector<std::string>{"ThID=100 main:Integer", "OTHER:Integer", "ThID=200 SECOND:Integer",
                                        "FACT:Integer"}));
    // Each thread's chain in the thread tree: each instance the first child of the one before.
    EXPECT_EQ(view.lines(Tree::THD),
              (std::vector<std::string>{"threadID=100  : OTHER", "    Proc : main", "        Proc : OTHER",
                                        "threadID=200  : FACT", "    Proc : SECOND", "        Proc : FACT"}));
    return_to(1, SECOND);
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}, {"OTHER", T0}}));
    return_to(0, MAIN);
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}}));
    EXPECT_EQ(view.lines(Tree::THD),
              (std::vector<std::string>{"threadID=100  : main", "    Proc : main", "threadID=200  : SECOND",
                                        "    Proc : SECOND"}));
    // The next call of thread 0 goes after its newest remaining instance, not after the item
    // of the one that returned.
    enter(0, NOVARS, STACK + 0x700);
    EXPECT_EQ(view.root_texts(Tree::VAR), (std::vector<std::string>{"ThID=100 main:Integer", "NOVARS:Integer",
                                                                    "ThID=200 SECOND:Integer"}));
    EXPECT_EQ(PROCR[PROCRNB].VR, PROCR[PROCRNB + 1].VR);  // no variables: an empty range
}

TEST_F(ProcTracking, LabelsAndResultTypes) {
    enter(0, MAIN, STACK + 0x800);
    FLAGVERBOSE = 1;
    EXPECT_EQ(PROC_LABEL(1), "ThID=100 main:Integer [" + std::to_string(PROC[MAIN].DB) + "]");
    FLAGVERBOSE = 0;
    const std::pair<int32_t, const char*> cases[] = {{0, "Integer"}, {2, "** Integer"}, {200, ""},
                                                     {201, "* Sub"}, {220, ""},         {222, "** Function"},
                                                     {-3, "Integer"}};
    for (const auto& [pt, text] : cases) {
        PROC[FACT].PT = pt;
        std::string expected = text;
        if (pt == 200) {
            expected = std::string(200, '*') + " Integer";
        } else if (pt == 220) {
            expected = std::string(20, '*') + " Sub";
        }
        EXPECT_EQ(PROC_RETVAL(FACT), expected) << pt;
    }
    PROC[FACT].PT = 0;
    PROC[FACT].RV = TYPEMAX + 5;  // a broken record: no type beyond the table
    EXPECT_EQ(PROC_RETVAL(FACT), "Unknown");
    EXPECT_EQ(PROC_RETVAL(0), "");
    EXPECT_EQ(PROC_RETVAL(PROCMAX + 1), "");
}

TEST_F(ProcTracking, LookupsIgnoreLibraryGlobalsEntries) {
    enter(0, MAIN, STACK + 0x800);
    // A globals entry whose slot still holds the thread id of an instance that was there.
    int32_t g = ++PROCRNB;
    PROCR[g + 1].VR = PROCR[g].VR;
    PROCR[g].IDX = 0;
    PROCR[g].THID = T1;
    EXPECT_EQ(PROC_FIND(T1, 1), 0);
    EXPECT_EQ(PROC_FIND(T1, 2), 0);
    EXPECT_EQ(PROC_FIND(T0, 2), 1);
    EXPECT_EQ(PROC_VERIF(MAIN), -1);
    EXPECT_EQ(PROC_VERIF(FACT), 0);
}

TEST_F(ProcTracking, TheCallingLineOfAReturnAddress) {
    // Lines of main at DB, DB+0x20, DB+0x40 (indexes 1..3).
    EXPECT_EQ(LINE_CALL(PROC[MAIN].DB + 0x25), 2);
    EXPECT_EQ(LINE_CALL(PROC[MAIN].DB + 0x20), 1);  // below, not at
    EXPECT_EQ(LINE_CALL(PROC[MAIN].DB), 0);
    EXPECT_EQ(LINE_CALL(0xF0000000), LINENB);
}

TEST_F(ProcTracking, TheStackWalkFollowsTheFramesAndEndsOnABrokenChain) {
    uint32_t f1 = STACK + 0x100, f2 = STACK + 0x200, f3 = STACK + 0x300;
    uint32_t in_fact = PROC[FACT].DB + 0x21, in_other = PROC[OTHER].DB + 0x25, in_main = PROC[MAIN].DB + 0x25;
    memory.put_value<uint32_t>(f1, f2);
    memory.put_value<uint32_t>(f1 + 4, in_other);
    memory.put_value<uint32_t>(f2, f3);
    memory.put_value<uint32_t>(f2 + 4, in_main);
    memory.put_value<uint32_t>(f3, STACK + 0x400);
    memory.put_value<uint32_t>(f3 + 4, 0x7BC01234);  // the runtime that called main
    auto frames = PROC_STACKWALK(in_fact, f1 - 8, f1, memory);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].proc, FACT);
    EXPECT_EQ(frames[0].frame, f1);
    EXPECT_EQ(frames[0].line, LINE_CALL(in_other));
    EXPECT_EQ(frames[1].proc, OTHER);
    EXPECT_EQ(frames[2].proc, MAIN);
    // A chain that goes down instead of up, or into memory that cannot be read, ends the walk.
    memory.put_value<uint32_t>(f2, f1);
    EXPECT_EQ(PROC_STACKWALK(in_fact, f1 - 8, f1, memory).size(), 2u);
    memory.put_value<uint32_t>(f2, 0x90000000);
    EXPECT_EQ(PROC_STACKWALK(in_fact, f1 - 8, f1, memory).size(), 3u);  // the third frame is unreadable
    EXPECT_TRUE(PROC_STACKWALK(0x7BC00000, f1, f1, memory).empty());
    // Stopped on an entry: the frame is still to be built, the return address on top of the stack.
    uint32_t esp = STACK + 0x80;
    memory.put_value<uint32_t>(esp, in_main);
    frames = PROC_STACKWALK(PROC[OTHER].DB, esp, f3, memory);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].proc, OTHER);
    EXPECT_EQ(frames[0].frame, esp - 4);
    EXPECT_EQ(frames[1].frame, f3);
}

TEST_F(ProcTracking, RebuildingFromTheStackKeepsWhatMatchesAndAddsTheRest) {
    enter(0, MAIN, STACK + 0x800);
    enter(0, OTHER, STACK + 0x700);  // returned during the fast run
    enter(1, SECOND, STACK + 0x400);
    std::vector<WALKFRAME> walk = {
        {STACK + 0x500, FACT, 3}, {STACK + 0x600, NOVARS, 2}, {STACK + 0x800, MAIN, 0}};
    // A procedure not followed is left out of the rebuilt chain.
    PROC[NOVARS].ST = 2;
    ASSERT_TRUE(PROC_NEWFAST_THREAD(0, walk));
    consistent();
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}, {"FACT", T0}}));
    EXPECT_EQ(PROCR[3].SK, STACK + 0x500u);
    EXPECT_EQ(PROCR[3].CL, 3);
    // Followed again: the chain no longer matches above main, and is built again from there.
    PROC[NOVARS].ST = 1;
    ASSERT_TRUE(PROC_NEWFAST_THREAD(0, walk));
    consistent();
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}, {"NOVARS", T0}, {"FACT", T0}}));
    EXPECT_EQ(PROCR[3].SK, STACK + 0x600u);
    EXPECT_EQ(PROCR[3].CL, 2);
    EXPECT_EQ(PROCR[4].CL, 3);
    // A thread with nothing on its stack loses its instances.
    ASSERT_TRUE(PROC_NEWFAST_THREAD(1, {}));
    EXPECT_EQ(table(), (Table{{"main", T0}, {"NOVARS", T0}, {"FACT", T0}}));
}

TEST_F(ProcTracking, RepairAfterARunPutsInAndTakesOutWhatItDidNotSee) {
    enter(0, MAIN, STACK + 0x800);
    enter(0, OTHER, STACK + 0x700, 1);  // returned unseen
    enter(1, SECOND, STACK + 0x400);
    const TVHANDLE main_item = PROCR[1].TV;
    // FACT entered unseen under main, from main's second line; OTHER gone.
    std::vector<WALKFRAME> walk = {{STACK + 0x600, FACT, 2}, {STACK + 0x800, MAIN, 0}};
    EXPECT_TRUE(PROC_REPAIR_THREAD(0, walk));
    consistent();
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}, {"FACT", T0}}));
    EXPECT_EQ(PROCR[1].TV, main_item);  // kept, not made again
    EXPECT_EQ(PROCR[1].CL, -1);
    EXPECT_EQ(PROCR[3].SK, STACK + 0x600u);
    EXPECT_EQ(PROCR[3].CL, 2);
    // Made as an entry makes it: its thread-tree child reads as an entry's does.
    bool entry_label = false;
    for (const auto& [item, i] : view.items) entry_label |= i.text == "Proc : FACT";
    EXPECT_TRUE(entry_label);
    // The same walk again changes nothing; a calling line taken at a run's entry is corrected.
    PROCR[3].CL = 7;
    EXPECT_FALSE(PROC_REPAIR_THREAD(0, walk));
    EXPECT_EQ(PROCR[3].CL, 2);
    // A thread stopped outside the program's code shows nothing to judge by: its chain stays.
    EXPECT_FALSE(PROC_REPAIR_THREAD(1, {}));
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}, {"FACT", T0}}));
    // A walk that ends at a frame outside the program (a procedure called back by the runtime)
    // reaches only the frames below it: the instances above stay.
    std::vector<WALKFRAME> callback = {{STACK + 0x300, NOVARS, 0}};
    EXPECT_TRUE(PROC_REPAIR_THREAD(0, callback));
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}, {"FACT", T0}, {"NOVARS", T0}}));
}

TEST_F(ProcTracking, AStackPointerAboveAFrameMeansItsInstanceReturned) {
    enter(0, MAIN, STACK + 0x800);
    enter(0, FACT, STACK + 0x700);
    enter(0, FACT, STACK + 0x600);
    enter(1, SECOND, STACK + 0x400);
    // Inside the newest FACT: nothing returned.
    EXPECT_FALSE(PROC_POP_RETURNED(0, STACK + 0x5F0));
    // Back in the first FACT: the newest instance's frame lies below the stack pointer.
    EXPECT_TRUE(PROC_POP_RETURNED(0, STACK + 0x640));
    consistent();
    EXPECT_EQ(table(), (Table{{"main", T0}, {"FACT", T0}, {"SECOND", T1}}));
    // Above every frame: the thread's first instance stays, the other thread's are not touched.
    EXPECT_TRUE(PROC_POP_RETURNED(0, STACK + 0x900));
    EXPECT_EQ(table(), (Table{{"main", T0}, {"SECOND", T1}}));
    EXPECT_FALSE(PROC_POP_RETURNED(0, STACK + 0x900));
}

TEST_F(ProcTracking, FollowingAProcedureArmsOrDisarmsItsLinesOnly) {
    PROC[OTHER].TV = 555;
    PROC_ACTIV(555, 2);
    EXPECT_EQ(PROC[OTHER].ST, 2);
    for (int32_t i = 1; i <= LINENB; ++i)
        EXPECT_EQ(memory.bytes.at(RLINE[i].AD), RLINE[i].PX == OTHER ? 0x55 : BREAKBYTE) << i;
    answers.answer = SX_IDOK;
    PROC_ACTIV(555, 1);
    EXPECT_EQ(PROC[OTHER].ST, 1);
    for (int32_t i = 1; i <= LINENB; ++i) EXPECT_EQ(memory.bytes.at(RLINE[i].AD), BREAKBYTE);
    EXPECT_EQ(answers.captions.back(), "Reactivate Proc OTHER");
    // Cancelled, the check box goes back.
    PROC_ACTIV(555, 2);
    answers.answer = SX_IDCANCEL;
    PROC_ACTIV(555, 1);
    EXPECT_EQ(PROC[OTHER].ST, 2);
    EXPECT_EQ(view.checks.back(), (std::pair<TVHANDLE, int>{555, 2}));
    // A running procedure cannot stop being followed.
    PROC[MAIN].TV = 556;
    enter(0, MAIN, STACK + 0x800);
    PROC_ACTIV(556, 2);
    EXPECT_EQ(PROC[MAIN].ST, 1);
    EXPECT_EQ(answers.captions.back(), "Proc main is running");
    EXPECT_EQ(view.checks.back(), (std::pair<TVHANDLE, int>{556, 1}));
    PROC_FLW(2);
    for (int32_t i = 1; i <= LINENB; ++i) EXPECT_EQ(memory.bytes.at(RLINE[i].AD), 0x55);
    PROC_FLW(1);
    for (int32_t i = 1; i <= LINENB; ++i) EXPECT_EQ(memory.bytes.at(RLINE[i].AD), BREAKBYTE);
    for (int32_t p = 1; p <= PROCNB; ++p) EXPECT_EQ(PROC[p].ST, 1);
}

}  // namespace
}  // namespace sextant
