// The stabs loader on the gcc back end's records as gcc 12 writes them: a build folder without a
// drive, void defined where first used, a NOP at each C label, the end-of-procedure rules, and
// line numbers that go up and down (function headers numbered by continuation, loops).
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "host/loader_support.h"

namespace sextant {
namespace {

using namespace testing;

constexpr uint32_t TEXT = SYN_BASE + SYN_TEXT;

const StabRecord GCC_MARK{0x3C, 0, 0, 0, "gcc2_compiled."};

struct EntryWant {
    uint32_t off;  // from the start of the code
    int32_t nu;
    uint16_t px;
};

class StabsGcc : public LoaderTest {
protected:
    // The line entries in order, and the breakpoint byte at their addresses and nowhere else.
    void expect_entries(ImageMemory& image, const std::vector<uint8_t>& code,
                        const std::vector<EntryWant>& want) {
        ASSERT_EQ(LINENB, static_cast<int32_t>(want.size()));
        std::vector<bool> armed(code.size(), false);
        for (size_t i = 0; i < want.size(); ++i) {
            const TLINE& l = RLINE[i + 1];
            EXPECT_EQ(l.AD, TEXT + want[i].off) << "line entry " << i + 1;
            EXPECT_EQ(l.NU, want[i].nu) << "line entry " << i + 1;
            EXPECT_EQ(l.PX, want[i].px) << "line entry " << i + 1;
            EXPECT_EQ(l.SV, code[want[i].off]) << "line entry " << i + 1;
            armed[want[i].off] = true;
        }
        for (uint32_t off = 0; off < code.size(); ++off)
            EXPECT_EQ(byte_at(image, TEXT + off), armed[off] ? 0xCC : code[off]) << std::hex << off;
    }
};

TEST_F(StabsGcc, Gcc12RecordsKeepEveryProcedureAndLine) {
    StabImageSpec spec;
    for (uint32_t nop : {0x08u, 0x18u}) spec.code[nop] = 0x90;  // the labels of End Sub
    const StabRecord& gcc_mark = GCC_MARK;
    spec.records = {
        so("/work/prog/"),
        so("prog.c"),
        gcc_mark,
        // void is defined in the first procedure that returns it.
        fun("SUB1@0:F(0,3)=(0,3)", 10, 0x00),
        {0x84, 0, 0, TEXT, "sub/inc.bi"},
        sline(10, 0),
        sline(11, 4),
        sline(13, 8),
        lbrac(0),
        rbrac(0x0C),
        fun_end(0x0C),
        fun("SUB2@0:F(0,3)", 20, 0x10),
        sline(20, 0),
        sline(21, 4),
        sline(23, 8),
        fun_end(0x0C),
        fun("F1@0:F(0,1)", 30, 0x20),
        sline(30, 0),
        sline(31, 4),
        sline(32, 8),
        sline(33, 0xC),
        fun_end(0x10),
        // A function with a single line keeps it.
        fun("ONE@0:F(0,1)", 39, 0x30),
        sline(40, 0),
        fun_end(0x08),
        fun("main:F(0,1)", 50, 0x40),
        sline(50, 0),
        sline(51, 4),
        sline(52, 8),
        fun_end(0x0C),
        so_end(),
        // In another unit (0,3) is not void.
        so("/work/prog/"),
        so("other.c"),
        gcc_mark,
        fun("G@0:F(0,3)", 60, 0x50),
        sline(60, 0),
        sline(61, 4),
        sline(62, 8),
        fun_end(0x0C),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    EXPECT_TRUE(messages.shown.empty());

    ASSERT_EQ(SOURCENB, 2);
    EXPECT_EQ(SOURCE[0], "/work/prog/prog.bas") << "the build folder has no drive";
    EXPECT_EQ(SOURCE[1], "/work/prog/sub/inc.bi");
    EXPECT_EQ(SOURCE[2], "/work/prog/other.bas");
    for (int s = 0; s <= 2; ++s) EXPECT_EQ(SRCCOMP[s], 1) << s;

    ASSERT_EQ(PROCNB, 6);
    struct ProcWant {
        const char* nm;
        int32_t rv;
        uint32_t fn;
        uint16_t sr;
    };
    const ProcWant procs[] = {{"SUB1", TYPE_VOID, TEXT + 0x08, 1}, {"SUB2", TYPE_VOID, TEXT + 0x18, 1},
                              {"F1", 1, TEXT + 0x2C, 1},           {"ONE", 1, TEXT + 0x38, 1},
                              {"main", 1, TEXT + 0x4C, 1},         {"G", 1, TEXT + 0x58, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(PROC[i + 1].NM, procs[i].nm);
        EXPECT_EQ(PROC[i + 1].RV, procs[i].rv) << procs[i].nm;
        EXPECT_EQ(PROC[i + 1].FN, procs[i].fn) << procs[i].nm;
        EXPECT_EQ(PROC[i + 1].SR, procs[i].sr) << procs[i].nm;
    }
    struct LineWant {
        uint32_t ad;
        int32_t nu;
        uint16_t px;
    };
    const std::vector<LineWant> lines = {
        {TEXT + 0x00, 10, 1}, {TEXT + 0x04, 11, 1}, {TEXT + 0x08, 12, 1},  // the End Sub line at its NOP
        {TEXT + 0x10, 20, 2}, {TEXT + 0x14, 21, 2}, {TEXT + 0x18, 22, 2},
        {TEXT + 0x20, 30, 3}, {TEXT + 0x24, 31, 3}, {TEXT + 0x2C, 32, 3},  // the brace's address
        {TEXT + 0x30, 40, 4}, {TEXT + 0x40, 50, 5}, {TEXT + 0x44, 51, 5},  // main's brace is dropped
        {TEXT + 0x50, 60, 6}, {TEXT + 0x58, 61, 6},
    };
    ASSERT_EQ(LINENB, static_cast<int32_t>(lines.size()));
    std::vector<bool> armed(spec.code.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TLINE& l = RLINE[i + 1];
        EXPECT_EQ(l.AD, lines[i].ad) << "line entry " << i + 1;
        EXPECT_EQ(l.NU, lines[i].nu) << "line entry " << i + 1;
        EXPECT_EQ(l.PX, lines[i].px) << "line entry " << i + 1;
        EXPECT_EQ(l.SV, spec.code[l.AD - TEXT]) << "line entry " << i + 1;
        armed[l.AD - TEXT] = true;
    }
    EXPECT_EQ(RLINE[1].SX, 1);
    for (uint32_t off = 0; off < spec.code.size(); ++off)
        EXPECT_EQ(byte_at(*image, TEXT + off), armed[off] ? 0xCC : spec.code[off]) << std::hex << off;
}

TEST_F(StabsGcc, HeaderNumbersGiveWayToTheFirstStatementsAndLoopBodiesKeepTheirLines) {
    StabImageSpec spec;
    for (uint32_t nop : {0x10u, 0x24u, 0x44u}) spec.code[nop] = 0x90;
    spec.records = {
        so("/work/prog/"),
        so("prog.c"),
        GCC_MARK,
        // The first procedure's header is numbered in the C file, until the first #line.
        fun("ADDUP@0:F(0,3)=(0,3)", 25, 0x00),
        sline(26, 0),
        sline(28, 4),
        {0x84, 0, 0, TEXT + 8, "prog.bas"},
        sline(3, 0x08),
        // For at 4, the Next (6) landing NOP before the body (5), then Next's own code.
        sline(4, 0x0C),
        sline(6, 0x10),
        sline(5, 0x14),
        sline(5, 0x18),
        sline(6, 0x1C),
        sline(6, 0x20),
        sline(8, 0x24),  // the brace, after End Sub's label
        fun_end(0x28),
        // main's header continues past the brace (8): 10, its brace 11, the start-up code.
        fun("main:F(0,1)", 10, 0x30),
        sline(11, 0),
        sline(11, 4),
        sline(13, 8),
        sline(14, 0xC),
        sline(9, 0x10),   // the first module-level statement
        sline(10, 0x14),  // header numbers the module-level code really has
        sline(11, 0x18),
        sline(11, 0x1C),
        sline(12, 0x20),
        fun_end(0x24),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    EXPECT_TRUE(messages.shown.empty());
    expect_entries(*image, spec.code,
                   {{0x00, 3, 1},
                    {0x08, 3, 1},
                    {0x0C, 4, 1},
                    {0x14, 5, 1},
                    {0x1C, 6, 1},
                    {0x24, 7, 1},  // End Sub
                    {0x30, 9, 2},
                    {0x40, 9, 2},
                    {0x44, 10, 2},
                    {0x48, 11, 2}});
    EXPECT_EQ(PROC[1].NU, 3) << "the first real line, not the C file's";
    EXPECT_EQ(PROC[2].NU, 9) << "the first real line, not the header's continued number";
    EXPECT_EQ(PROC[1].FN, TEXT + 0x24);
}

TEST_F(StabsGcc, AHeaderWithItsOwnNumberKeepsEveryLine) {
    // A #line before the header: the numbers never go below the entry's, and a body laid out
    // after a higher number is still a body.
    StabImageSpec spec;
    for (uint32_t nop : {0x08u, 0x14u}) spec.code[nop] = 0x90;
    spec.records = {
        so("/work/prog/"),
        so("prog.c"),
        GCC_MARK,
        {0x84, 0, 0, TEXT, "prog.bas"},
        fun("S@0:F(0,3)=(0,3)", 20, 0x00),
        sline(20, 0),
        sline(21, 4),
        sline(23, 8),  // Next's landing NOP
        sline(22, 0xC),
        sline(23, 0x10),
        sline(25, 0x14),  // the brace: End Sub is 24
        fun_end(0x18),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    expect_entries(*image, spec.code,
                   {{0x00, 20, 1}, {0x04, 21, 1}, {0x0C, 22, 1}, {0x10, 23, 1}, {0x14, 24, 1}});
    EXPECT_EQ(PROC[1].NU, 20);
}

TEST_F(StabsGcc, ALineThatComesBackAfterAnotherGetsAnotherEntry) {
    // Case 2 at 12: the jump out of the case before, a landing NOP, then its own test. The jump
    // and the test are entries of line 12; the NOP where Case 1's test lands is not.
    StabImageSpec spec;
    spec.code[0x0C] = 0x90;
    spec.records = {
        so("/work/prog/"),
        so("prog.c"),
        GCC_MARK,
        {0x84, 0, 0, TEXT, "prog.bas"},
        fun("C@0:F(0,1)", 9, 0x00),
        sline(9, 0),
        sline(10, 4),    // Case 1
        sline(11, 8),    // its body
        sline(12, 0xA),  // the jump to End Select
        sline(10, 0xC),  // where Case 1's test lands
        sline(12, 0xD),  // Case 2's test
        sline(12, 0x10),
        sline(13, 0x14),
        sline(14, 0x18),  // End Function
        sline(15, 0x1C),  // the brace
        fun_end(0x20),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    expect_entries(*image, spec.code,
                   {{0x00, 9, 1},
                    {0x04, 10, 1},
                    {0x08, 11, 1},
                    {0x0A, 12, 1},
                    {0x0D, 12, 1},
                    {0x14, 13, 1},
                    {0x1C, 14, 1}});
}

TEST_F(StabsGcc, TheAssemblerBackEndStillSkipsNopLines) {
    // The same NOP in a module of the assembler back end carries no line.
    StabImageSpec spec;
    spec.code[0x08] = 0x90;
    spec.records = {so("Z:\\p\\"), so("m.bas"), fun("S:F7", 10, 0), sline(10, 0), sline(11, 4),
                    sline(12, 8),  rbrac(8),    fun_end(0x0C),      so_end()};
    auto image = stab_image(spec);
    load(*image);
    ASSERT_EQ(LINENB, 2);
    EXPECT_EQ(RLINE[2].NU, 11);
    EXPECT_EQ(byte_at(*image, TEXT + 8), 0x90);
}

}  // namespace
}  // namespace sextant
