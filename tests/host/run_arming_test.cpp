// The lines a run leaves armed: for a run, a step over and a step out, which lines keep the
// breakpoint byte and which get their saved byte back, the runs that keep every line armed, and
// every armable line armed again when the selection ends.
#include "engine/run_arming.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/proc_tracking.h"
#include "engine/threads.h"
#include "host/map_memory.h"

namespace sextant {
namespace {

constexpr uint32_t CODE = 0x401000;
constexpr uint32_t THREAD_ID = 36;

// main calls OUTER, which calls INNER; OTHER is followed but not running; HIDDEN is not followed.
// Each procedure's lines: its entry, two body lines, its end line.
enum Proc : uint16_t { MAIN = 1, OUTER, INNER, OTHER, HIDDEN };
enum Part { ENTRY, BODY1, BODY2, END };

class RunArming : public ::testing::Test {
protected:
    MapMemory memory;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        DISPATCH_RESET();
        DBGMEM_SET(&memory);
        ARMEVERY = false;
        for (uint32_t a = CODE; a < CODE + 0x600; ++a) memory.bytes[a] = 0x90;
        PROCNB = HIDDEN;
        for (uint16_t p = MAIN; p <= HIDDEN; ++p) {
            TPROC& proc = PROC[p];
            proc.NM = "P" + std::to_string(p);
            proc.DB = Address(p, ENTRY);
            proc.FN = Address(p, END);
            proc.ST = p == HIDDEN ? 2 : 1;
            proc.NU = 1;
            for (int part = ENTRY; part <= END; ++part) {
                int32_t i = ++LINENB;
                RLINE[i].AD = Address(p, part);
                RLINE[i].NU = 10 * p + part;
                RLINE[i].PX = p;
                RLINE[i].SV = part == ENTRY ? 0x55 : 0x8B;
                memory.bytes[RLINE[i].AD] = p == HIDDEN ? RLINE[i].SV : BREAKBYTE;
            }
        }
        THREADNB = 0;
        THREAD[0].ID = THREAD_ID;
        THREAD[0].SV = Line(INNER, BODY1);
        PROCRNB = 3;
        PROCR[1].IDX = MAIN;
        PROCR[2].IDX = OUTER;
        PROCR[3].IDX = INNER;
        for (int k = 1; k <= 3; ++k) PROCR[k].THID = THREAD_ID;
        PROCSV = INNER;
        PROCSK = 0x12FF00;
        // A breakpoint in the procedure that is not running.
        BRKNB = 1;
        BRKOL[1].AD = Address(OTHER, BODY2);
        BRKOL[1].TYP = BRKPERM;
        RUNTYPE = RTRUN;
    }
    void TearDown() override {
        DBGMEM_SET(nullptr);
        DISPATCH_RESET();
        RUNTYPE = RTOFF;
    }

    static uint32_t Address(uint16_t p, int part) { return CODE + 0x100 * (p - 1) + 0x10 * part; }
    static int32_t Line(uint16_t p, int part) { return (p - 1) * 4 + part + 1; }

    // The lines (by number) that hold the breakpoint byte now.
    std::set<int32_t> Armed() {
        std::set<int32_t> armed;
        for (int32_t i = 1; i <= LINENB; ++i)
            if (memory.bytes.at(RLINE[i].AD) == BREAKBYTE) armed.insert(RLINE[i].NU);
        return armed;
    }
    std::set<int32_t> EveryArmable() {
        std::set<int32_t> armed;
        for (int32_t i = 1; i <= LINENB; ++i)
            if (LINE_ARMABLE(i)) armed.insert(RLINE[i].NU);
        return armed;
    }
};

struct Case {
    const char* name;
    uint32_t procin, procad, proctop, procbot;
    std::set<int32_t> armed;  // the line numbers that keep their byte
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RunArmingCases : public RunArming, public ::testing::WithParamInterface<Case> {};

// Line numbers: procedure p's entry 10p, body 10p+1 and 10p+2, end 10p+3.
const Case CASES[] = {
    // Every followed procedure's entry line, and the breakpoint (returns: by the stack pointer).
    {"Run", 0, 0, 0, 0, {10, 20, 30, 40, 42}},
    {"TopOfTheNextProcedure", 0, 0, ~0u, 0, {10, 20, 30, 40, 42}},
    // The same and the end line of the procedure whose bottom is awaited.
    {"BottomOfThisProcedure", 0, 0, 0, INNER, {10, 20, 30, 33, 40, 42}},
    // Every line of the procedures of the thread's chain, and the breakpoint.
    {"StepOver", 0x12FF00, 0, 0, 0, {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, 42}},
    // The entry and end line of the procedure stepped out of, and the breakpoint.
    {"StepOut", 0, INNER, 0, 0, {30, 33, 42}},
};

TEST_P(RunArmingCases, OnlyTheLinesThatCanEndOrShapeTheRunKeepTheirByte) {
    const Case& c = GetParam();
    PROCIN = c.procin;
    PROCAD = c.procad;
    PROCTOP = c.proctop;
    PROCBOT = c.procbot;
    RUN_ARM_SELECT();
    EXPECT_EQ(RUN_RETURNS_BY_STACK(), c.procin == 0 && c.procad == 0);
    EXPECT_TRUE(RUN_ARM_SELECTIVE());
    EXPECT_EQ(Armed(), c.armed);
    for (int32_t i = 1; i <= LINENB; ++i) {
        EXPECT_EQ(LINE_REARMS(i), c.armed.count(RLINE[i].NU) != 0) << "line " << RLINE[i].NU;
        // Only the breakpoint's line is armed again right behind a thread leaving it.
        EXPECT_EQ(LINE_REARMS_AT_ONCE(i), RLINE[i].NU == 42) << "line " << RLINE[i].NU;
    }
    EXPECT_EQ(RUN_UNSEEN_TAKE(), THREAD_ID);
    EXPECT_EQ(RUN_UNSEEN_TAKE(), 0u);
    // The selection ends: every armable line has its byte again, the others keep theirs.
    RUN_ARM_EVERY();
    EXPECT_FALSE(RUN_ARM_SELECTIVE());
    EXPECT_EQ(Armed(), EveryArmable());
    for (int part = ENTRY; part <= END; ++part)
        EXPECT_EQ(memory.bytes.at(Address(HIDDEN, part)), RLINE[Line(HIDDEN, part)].SV);
    for (int32_t i = 1; i <= LINENB; ++i) EXPECT_TRUE(LINE_REARMS(i));
}

INSTANTIATE_TEST_SUITE_P(Modes, RunArmingCases, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RunArming, TwoRecordsAtOneAddressKeepTheByteOneOfThemNeeds) {
    // A body line of OTHER recorded again at the address of its entry line, which a run needs.
    int32_t twin = ++LINENB;
    RLINE[twin] = RLINE[Line(OTHER, BODY1)];
    RLINE[twin].AD = Address(OTHER, ENTRY);
    RLINE[twin].NU = 99;
    RUN_ARM_SELECT();
    EXPECT_EQ(memory.bytes.at(Address(OTHER, ENTRY)), BREAKBYTE);
    EXPECT_TRUE(LINE_REARMS(twin));
}

// Runs that must see every line, and modes that are not runs, leave every line armed.
TEST_F(RunArming, EveryLineStaysArmedWhenTheRunNeedsIt) {
    const std::set<int32_t> all = EveryArmable();
    struct Keep {
        const char* why;
        bool needs_every_line;  // said by the predicate itself, not by the mode
        std::function<void()> set, undo;
    };
    const Keep keeps[] = {
        {"the switch", true, [] { ARMEVERY = true; }, [] { ARMEVERY = false; }},
        {"a second thread", true, [] { THREADNB = 1; }, [] { THREADNB = 0; }},
        {"another thread than the last handled", true, [] { THREADPRV = 1; }, [] { THREADPRV = 0; }},
        {"a single step", false, [] { RUNTYPE = RTSTEP; }, [] { RUNTYPE = RTRUN; }},
        {"a step over from the end line", false,
         [] {
             PROCIN = 0x12FF00;
             THREAD[0].SV = Line(INNER, END);
         },
         [] {
             PROCIN = 0;
             THREAD[0].SV = Line(INNER, BODY1);
         }},
    };
    for (const Keep& k : keeps) {
        k.set();
        EXPECT_EQ(RUN_NEEDS_EVERY_LINE(), k.needs_every_line) << k.why;
        RUN_ARM_SELECT();
        EXPECT_FALSE(RUN_ARM_SELECTIVE()) << k.why;
        EXPECT_EQ(Armed(), all) << k.why;
        EXPECT_EQ(RUN_UNSEEN_TAKE(), 0u) << k.why;
        k.undo();
    }
    EXPECT_FALSE(RUN_NEEDS_EVERY_LINE());
}

}  // namespace
}  // namespace sextant
