// The portable line dispatch: lines found by address across modules that do not ascend
// together, the line holding an address, the line under the cursor, the breakpoint bytes written
// in bulk (which lines, how many memory calls, unreadable ranges) and the run-to-cursor target.
#include "engine/line_dispatch.h"

#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "engine/breakpoints.h"
#include "engine/engine_state.h"
#include "engine/threads.h"
#include "host/map_memory.h"

namespace sextant {
namespace {

constexpr uint32_t EXE = 0x401000;
constexpr uint32_t DLL = 0x300000;  // a library loaded below the program

class LineDispatch : public ::testing::Test {
protected:
    MapMemory memory;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        DISPATCH_RESET();
        DBGMEM_SET(&memory);
        PROCNB = 3;
        PROC[1] = proc("main", EXE, EXE + 0x40);
        PROC[2] = proc("SUB1", EXE + 0x100, EXE + 0x140);
        PROC[3] = proc("LIBSUB", DLL, DLL + 0x40);
    }
    void TearDown() override { DBGMEM_SET(nullptr); }

    static TPROC proc(const char* name, uint32_t db, uint32_t fn) {
        TPROC p;
        p.NM = name;
        p.DB = db;
        p.FN = fn;
        p.ST = 1;
        p.NU = 1;
        return p;
    }
    // Appends a line; its code byte is `code`, and the debuggee holds the breakpoint byte.
    int32_t line(uint32_t address, int32_t number, uint16_t px, uint16_t sx = 0, uint8_t code = 0x8B) {
        int32_t i = ++LINENB;
        RLINE[i] = TLINE{};
        RLINE[i].AD = address;
        RLINE[i].NU = number;
        RLINE[i].PX = px;
        RLINE[i].SX = sx;
        RLINE[i].SV = code;
        memory.put_value<uint8_t>(address, BREAKBYTE);
        return i;
    }
    uint8_t at(uint32_t address) { return memory.bytes.at(address); }
};

TEST_F(LineDispatch, FindsLinesOfModulesThatDoNotAscendTogether) {
    int32_t a = line(EXE, 1, 1), b = line(EXE + 0x10, 2, 1), c = line(EXE + 0x20, 3, 1);
    int32_t d = line(EXE + 0x100, 10, 2), e = line(EXE + 0x120, 11, 2);
    int32_t f = line(DLL, 20, 3, 1), g = line(DLL + 8, 21, 3, 1);
    DLLNB = 1;
    DLLDATA[1].LNB = f;
    DLLDATA[1].LNN = g;
    DLLDATA[1].HDL = 1;
    for (int32_t i : {a, b, c, d, e, f, g}) {
        EXPECT_EQ(LINE_FIND(RLINE[i].AD, 0), i);
        EXPECT_EQ(LINE_FIND(RLINE[i].AD, i), i);      // the guess itself
        EXPECT_EQ(LINE_FIND(RLINE[i].AD, i - 1), i);  // a wrong guess
    }
    EXPECT_EQ(LINE_FIND(EXE + 0x11, b + 1), 0);  // inside a line: no line starts there
    EXPECT_EQ(LINE_FIND(0x7BC00000, 0), 0);
    EXPECT_EQ(LINE_FIND(EXE, 99999), a);  // a guess beyond the table is ignored
    LINENB = 0;
    EXPECT_EQ(LINE_FIND(EXE, 1), 0);
}

TEST_F(LineDispatch, FindsALineOutOfOrderByTheScan) {
    line(EXE + 0x20, 1, 1);
    int32_t low = line(EXE, 2, 1);  // a module placed before the previous one
    line(EXE + 0x30, 3, 1);
    EXPECT_EQ(LINE_FIND(EXE, 0), low);
}

TEST_F(LineDispatch, TheLineHoldingAnAddress) {
    int32_t a = line(EXE, 1, 1), b = line(EXE + 0x10, 2, 1), c = line(EXE + 0x20, 3, 1);
    // A line of an earlier debuggee left after the last one bounds nothing.
    RLINE[c + 1].AD = EXE + 0x1000;
    EXPECT_EQ(LINE_CONTAINING(EXE), a);
    EXPECT_EQ(LINE_CONTAINING(EXE + 0xF), a);
    EXPECT_EQ(LINE_CONTAINING(EXE + 0x10), b);
    EXPECT_EQ(LINE_CONTAINING(EXE + 0x1F), b);
    EXPECT_EQ(LINE_CONTAINING(EXE + 0x20), 0);  // in the last line: no upper bound
    EXPECT_EQ(LINE_CONTAINING(EXE - 1), 0);
    EXPECT_EQ(LINE_CONTAINING(0), 0);
}

TEST_F(LineDispatch, TheLineUnderTheCursorAndTheCurrentLine) {
    line(EXE, 5, 1, 0);
    int32_t second = line(EXE + 0x10, 7, 1, 0);
    int32_t other = line(EXE + 0x100, 7, 2, 1);
    line(EXE + 0x110, 7, 2, 1);  // the same source line recorded twice: the first counts
    EXPECT_EQ(LINE_UNDER_CURSOR(6, 0), second);
    EXPECT_EQ(LINE_UNDER_CURSOR(6, 1), other);
    EXPECT_EQ(LINE_UNDER_CURSOR(5, 0), 0);
    EXPECT_EQ(LINE_UNDER_CURSOR(6, 2), 0);
    EXPECT_TRUE(PROC_ENTRY_AT(EXE + 0x100));
    EXPECT_FALSE(PROC_ENTRY_AT(EXE + 0x110));

    THREADNB = 0;
    THREADCUR = 0;
    THREAD[0].SV = other + 1;
    EXPECT_TRUE(LINE_IS_CURRENT(other));  // same source line, other record
    EXPECT_FALSE(LINE_IS_CURRENT(second));
    THREAD[0].SV = -1;
    EXPECT_FALSE(LINE_IS_CURRENT(other));
}

TEST_F(LineDispatch, BulkWritesShareOneReadAndOneWritePerNeighbourhood) {
    memory.map(EXE, 0x200);
    memory.map(DLL, 0x100);
    std::vector<int32_t> lines;
    for (uint32_t k = 0; k < 8; ++k) lines.push_back(line(EXE + 0x10 * k, 1 + k, 1, 0, uint8_t(0x50 + k)));
    lines.push_back(line(DLL + 0x10, 30, 3, 1, 0x55));
    memory.put_value<uint8_t>(EXE + 0x05, 0x90);  // code between lines comes back as it was
    memory.reads = memory.writes = 0;
    LINES_RESTORE_ALL();
    EXPECT_EQ(memory.reads, 1);  // the program's neighbourhood; the library's lone line needs none
    EXPECT_EQ(memory.writes, 2);
    for (int32_t i : lines) EXPECT_EQ(at(RLINE[i].AD), RLINE[i].SV);
    EXPECT_EQ(at(EXE + 0x05), 0x90);

    memory.reads = memory.writes = 0;
    LINES_ARM_ALL();
    EXPECT_EQ(memory.writes, 2);
    for (int32_t i : lines) EXPECT_EQ(at(RLINE[i].AD), BREAKBYTE);
    EXPECT_EQ(at(EXE + 0x05), 0x90);
}

TEST_F(LineDispatch, ArmingLeavesOutWhatIsNotFollowedDisarmedOrUnloaded) {
    memory.map(EXE, 0x200);
    memory.map(DLL, 0x100);
    int32_t followed = line(EXE, 1, 1);
    int32_t unfollowed = line(EXE + 0x100, 10, 2);
    int32_t library = line(DLL, 20, 3, 1);
    PROC[2].ST = 2;
    DLLNB = 1;
    DLLDATA[1].LNB = DLLDATA[1].LNN = library;
    DLLDATA[1].HDL = 0;  // unloaded
    LINES_RESTORE_ALL();
    EXPECT_EQ(at(RLINE[followed].AD), RLINE[followed].SV);
    EXPECT_EQ(at(RLINE[unfollowed].AD), RLINE[unfollowed].SV);
    EXPECT_EQ(at(RLINE[library].AD), BREAKBYTE);  // its addresses may hold another module
    LINES_ARM_ALL();
    EXPECT_EQ(at(RLINE[followed].AD), BREAKBYTE);
    EXPECT_EQ(at(RLINE[unfollowed].AD), RLINE[unfollowed].SV);
    PROC[2].ST = 1;
    PROC[2].NU = -1;  // compiler-generated: disarmed by the loader
    LINES_ARM_ALL();
    EXPECT_EQ(at(RLINE[unfollowed].AD), RLINE[unfollowed].SV);
    EXPECT_FALSE(LINE_ARMABLE(unfollowed));
    EXPECT_FALSE(LINE_ARMABLE(library));
    EXPECT_TRUE(LINE_ARMABLE(followed));
    EXPECT_FALSE(LINE_ARMABLE(0));
    EXPECT_FALSE(LINE_ARMABLE(LINENB + 1));
}

TEST_F(LineDispatch, AnUnreadableRangeIsWrittenLineByLine) {
    // Only the line bytes themselves exist: the neighbourhood read fails.
    int32_t a = line(EXE, 1, 1, 0, 0x11), b = line(EXE + 0x10, 2, 1, 0, 0x22);
    memory.reads = memory.writes = 0;
    LINES_RESTORE_ALL();
    EXPECT_EQ(at(RLINE[a].AD), 0x11);
    EXPECT_EQ(at(RLINE[b].AD), 0x22);
    EXPECT_EQ(memory.writes, 2);
    EXPECT_FALSE(memory.bytes.count(EXE + 1));  // nothing written between the lines
}

TEST_F(LineDispatch, ALibraryLoadedAgainGetsItsSavedBytesFromTheNewImage) {
    memory.map(DLL, 0x100);
    int32_t a = line(DLL, 20, 3, 1, 0x00), b = line(DLL + 0x20, 21, 3, 1, 0x00);
    // The new image: plain code, no breakpoint byte.
    memory.put_value<uint8_t>(DLL, 0x55);
    memory.put_value<uint8_t>(DLL + 0x20, 0x8B);
    memory.reads = memory.writes = 0;
    LINES_REARM(a, b);
    EXPECT_EQ(memory.reads, 1);
    EXPECT_EQ(memory.writes, 1);
    EXPECT_EQ(RLINE[a].SV, 0x55);
    EXPECT_EQ(RLINE[b].SV, 0x8B);
    EXPECT_EQ(at(DLL), BREAKBYTE);
    EXPECT_EQ(at(DLL + 0x20), BREAKBYTE);
    // A procedure not followed gets its saved bytes read but not the breakpoint byte.
    PROC[3].ST = 2;
    memory.put_value<uint8_t>(DLL, 0x55);
    memory.put_value<uint8_t>(DLL + 0x20, 0x8B);
    LINES_REARM(a, b);
    EXPECT_EQ(at(DLL), 0x55);
    EXPECT_EQ(RLINE[b].SV, 0x8B);
}

TEST_F(LineDispatch, TheRunToCursorTargetStopsOnceWithItsReason) {
    STOPCODE = STOP_STEP;
    EXPECT_EQ(BRK_TEST(EXE), 0);  // none set
    BRK_TARGET(EXE + 0x10);
    EXPECT_EQ(BRK_TEST(EXE), 0);
    EXPECT_EQ(STOPCODE, STOP_STEP);
    EXPECT_EQ(BRK_TEST(EXE + 0x10), -1);
    EXPECT_EQ(STOPCODE, STOP_CURSOR);
    EXPECT_EQ(BRK_TARGET_AD(), 0u);
    EXPECT_EQ(BRK_TEST(EXE + 0x10), 0);
}

}  // namespace
}  // namespace sextant
