// The stabs loader on the gcc back end's records as gcc 12 writes them: a build folder without a
// drive, void defined where first used, a NOP at each C label, and the end-of-procedure rules.
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "host/loader_support.h"

namespace sextant {
namespace {

using namespace testing;

constexpr uint32_t TEXT = SYN_BASE + SYN_TEXT;

class StabsGcc : public LoaderTest {};

TEST_F(StabsGcc, Gcc12RecordsKeepEveryProcedureAndLine) {
    StabImageSpec spec;
    for (uint32_t nop : {0x08u, 0x18u}) spec.code[nop] = 0x90;  // the labels of End Sub
    const StabRecord gcc_mark{0x3C, 0, 0, 0, "gcc2_compiled."};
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
