// The stabs loader on small synthetic images: the record loop, procedures and lines with their
// breakpoint bytes, module pairs and included sources, the follow-up steps, and the bulk use of
// the debuggee's memory.
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "host/loader_support.h"

namespace sextant {
namespace {

using namespace testing;

constexpr uint32_t TEXT = SYN_BASE + SYN_TEXT;

struct LineWant {
    uint32_t ad;
    int32_t nu;
    uint16_t px;
};

class StabsLoader : public LoaderTest {
protected:
    // Every line recorded holds the breakpoint byte, its SV is the original code byte, and every
    // other byte of the code section is as it was.
    void expect_armed_exactly_the_lines(ImageMemory& image, const std::vector<uint8_t>& code,
                                        const std::vector<uint32_t>& unarmed_lines = {}) {
        std::vector<bool> armed(code.size(), false);
        for (int32_t i = 1; i <= LINENB; ++i) {
            const uint32_t off = RLINE[i].AD - TEXT;
            ASSERT_LT(off, code.size());
            EXPECT_EQ(RLINE[i].SV, code[off]) << "line " << i;
            if (std::find(unarmed_lines.begin(), unarmed_lines.end(), RLINE[i].AD) == unarmed_lines.end())
                armed[off] = true;
        }
        for (size_t off = 0; off < code.size(); ++off)
            EXPECT_EQ(byte_at(image, TEXT + static_cast<uint32_t>(off)), armed[off] ? 0xCC : code[off])
                << "offset " << std::hex << off;
    }
    void expect_lines(const std::vector<LineWant>& want) {
        ASSERT_EQ(LINENB, static_cast<int32_t>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(RLINE[i + 1].AD, want[i].ad) << "line entry " << i + 1;
            EXPECT_EQ(RLINE[i + 1].NU, want[i].nu) << "line entry " << i + 1;
            EXPECT_EQ(RLINE[i + 1].PX, want[i].px) << "line entry " << i + 1;
        }
    }
};

TEST_F(StabsLoader, FillsTheTablesAndArmsEveryLine) {
    StabImageSpec spec;
    spec.records = {
        so("Z:\\Prog\\"),
        so("Main.bas"),
        fun("SQUARE:F1", 9, 0x10),
        sym(0xA0, "N:p1", 8),
        sline(9, 0),
        sline(10, 5),
        sline(11, 9),
        sline(13, 0x20),
        sym(0x80, "RESULT:1", static_cast<uint32_t>(-8)),
        lbrac(5),
        rbrac(0x20),
        fun_end(0x28),
        fun("SHOWTOTAL:F7", 15, 0x40),
        sline(15, 0),
        sline(16, 4),
        sline(17, 0xC),
        lbrac(4),
        rbrac(0xC),
        fun_end(0x12),
        sym(0x28, "TOTAL:S1", SYN_BASE + 0x2000),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(view.calls, full_follow_up(0));
    ASSERT_EQ(PROCNB, 2);
    struct ProcWant {
        const char* nm;
        uint32_t db, fn, ed;
        int32_t nu;
        uint32_t vr;
        int32_t rv;
    };
    const ProcWant procs[] = {{"SQUARE", TEXT + 0x10, TEXT + 0x30, TEXT + 0x38, 9, 3001, 1},
                              {"SHOWTOTAL", TEXT + 0x40, TEXT + 0x4C, TEXT + 0x52, 15, 3003, 7}};
    for (int i = 0; i < 2; ++i) {
        const TPROC& p = PROC[i + 1];
        EXPECT_EQ(p.NM, procs[i].nm);
        EXPECT_EQ(p.DB, procs[i].db) << p.NM;
        EXPECT_EQ(p.FN, procs[i].fn) << p.NM;
        EXPECT_EQ(p.ED, procs[i].ed) << p.NM;
        EXPECT_EQ(p.NU, procs[i].nu) << p.NM;
        EXPECT_EQ(p.VR, procs[i].vr) << p.NM;
        EXPECT_EQ(p.RV, procs[i].rv) << p.NM;
        EXPECT_EQ(p.SR, 0) << p.NM;
        EXPECT_EQ(p.ST, 1) << p.NM;
        EXPECT_EQ(p.PT, 0) << p.NM;
    }
    EXPECT_EQ(PROC[3].VR, 3003u) << "the sub has no variables";
    expect_lines({{TEXT + 0x10, 9, 1},
                  {TEXT + 0x15, 10, 1},
                  {TEXT + 0x19, 11, 1},
                  {TEXT + 0x30, 13, 1},
                  {TEXT + 0x40, 15, 2},
                  {TEXT + 0x44, 16, 2},
                  {TEXT + 0x4C, 17, 2}});
    for (int32_t i = 1; i <= LINENB; ++i) {
        EXPECT_EQ(RLINE[i].SX, 0);
        EXPECT_EQ(RLINE[i].HN, 0);
    }
    expect_armed_exactly_the_lines(*image, spec.code);

    ASSERT_EQ(VRBLOC, 3002);
    EXPECT_EQ(VRB[3001].NM, "N");
    EXPECT_EQ(VRB[3001].MEM, MEM_BYVAL);
    EXPECT_EQ(VRB[3002].NM, "RESULT");
    EXPECT_EQ(VRB[3002].ADR, -8);
    ASSERT_EQ(VRBGBL, 1);
    EXPECT_EQ(VRB[1].NM, "TOTAL");
    EXPECT_EQ(VRB[1].MEM, MEM_SHARED);
    EXPECT_EQ(VRB[1].ADR, static_cast<int32_t>(SYN_BASE + 0x2000));

    ASSERT_EQ(SOURCENB, 0);
    EXPECT_EQ(SOURCE[0], "z:\\prog\\Main.bas") << "the folder in lower case, the file name as written";
    EXPECT_EQ(SRCCOMP[0], 0);
    EXPECT_EQ(PROCFN, TEXT + 0x4C + 1);
    EXPECT_EQ(PRCBEG, 3);
    EXPECT_EQ(LOCBEG, 3003);
    EXPECT_EQ(VRBBEG, 2);
    EXPECT_EQ(LINENBPREV, 0);
    EXPECT_EQ(VRBGBLPREV, 0);
}

TEST_F(StabsLoader, LineArmingEdgeCases) {
    StabImageSpec spec;
    spec.code[0x14] = 0x90;  // a NOP at the start of a line
    spec.records = {
        so("Z:\\p\\"),
        so("m.bas"),
        // Two records at one address: one entry, the later number, the code byte saved.
        fun("TWOATONE:F7", 20, 0x00),
        sline(20, 0),
        sline(21, 4),
        sline(22, 4),
        sline(23, 8),
        fun_end(0x0C),
        // A NOP line, a line 0, and numbers that do not increase.
        fun("NOPS:F7", 30, 0x10),
        sline(30, 0),
        sline(31, 4),
        sline(0, 6),
        sline(33, 8),
        sline(32, 0xA),
        sline(33, 0xC),
        fun_end(0x10),
        // The entry line does not count as the highest line: the same number may follow.
        fun("ENTRY:F7", 40, 0x20),
        sline(40, 0),
        sline(40, 4),
        sline(41, 8),
        fun_end(0x0C),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    EXPECT_TRUE(messages.shown.empty());
    expect_lines({{TEXT + 0x00, 20, 1},
                  {TEXT + 0x04, 22, 1},
                  {TEXT + 0x08, 23, 1},
                  {TEXT + 0x10, 30, 2},
                  {TEXT + 0x18, 33, 2},
                  {TEXT + 0x20, 40, 3},
                  {TEXT + 0x24, 40, 3},
                  {TEXT + 0x28, 41, 3}});
    expect_armed_exactly_the_lines(*image, spec.code);
    EXPECT_EQ(byte_at(*image, TEXT + 0x14), 0x90) << "no breakpoint on a NOP line";
}

TEST_F(StabsLoader, MainMarkAndProceduresThatAreNotRegistered) {
    StabImageSpec prog;
    prog.records = {
        so("Z:\\p\\"),
        so("m.bas"),
        // The compiler's helper procedures are not registered: nothing of theirs is recorded.
        fun("_.LT_0001:F7", 3, 0x00),
        sline(3, 0),
        sline(4, 4),
        fun_end(0x08),
        // The main mark and its absolute line record, ignored until main itself starts.
        {0x2A, 0, 0, 0, "main"},
        sline(1, TEXT + 0x10),
        fun("main:F1", 1, 0x10),
        sline(1, 0),
        sline(5, 4),
        rbrac(4),
        fun_end(0x08),
        so_end(),
    };
    auto image = stab_image(prog);
    load(*image);
    ASSERT_EQ(PROCNB, 1);
    EXPECT_EQ(PROC[1].NM, "main");
    EXPECT_EQ(FLAGMAIN, 0);
    expect_lines({{TEXT + 0x10, 1, 1}, {TEXT + 0x14, 5, 1}});
    EXPECT_EQ(DBGMAIN, 0);

    // A DLL with a main of its own: it is not registered, its lines are not armed.
    StabImageSpec dll;
    dll.base = 0x10000000;
    dll.records = {so("Z:\\d\\"),
                   so("d.bas"),
                   fun("main:F1", 1, 0x00),
                   sline(1, 0),
                   sline(2, 4),
                   fun_end(0x8),
                   fun("DLLPROC:F7", 7, 0x10),
                   sline(7, 0),
                   sline(8, 4),
                   fun_end(0x8),
                   so_end()};
    for (StabRecord& r : dll.records)
        if (r.type == 0x24 && !r.text.empty()) r.value += dll.base - SYN_BASE;
    auto dimage = stab_image(dll);
    load(*dimage, 1, "d.dll");
    ASSERT_EQ(PROCNB, 2);
    EXPECT_EQ(PROC[2].NM, "DLLPROC");
    EXPECT_EQ(LINENBPREV, 2);
    ASSERT_EQ(LINENB, 4);
    EXPECT_EQ(RLINE[3].AD, 0x10001010u);
    EXPECT_EQ(RLINE[3].PX, 2);
    EXPECT_EQ(byte_at(*dimage, 0x10001000), code_pattern(1)[0]);
    EXPECT_EQ(view.calls, full_follow_up(1));
}

TEST_F(StabsLoader, CompilerGeneratedProceduresKeepTheirLinesUnarmed) {
    StabImageSpec spec;
    spec.code[0x40] = 0x90;
    spec.records = {
        so("Z:\\p\\"),
        so("m.bas"),
        // The very first procedure of the program is one: every line carries the header's number.
        fun("_ZN1TC1Ev:F7", 5, 0x00),
        sline(5, 0),
        sline(5, 6),
        rbrac(6),
        fun_end(0x0C),
        // An ordinary one.
        fun("WORK:F7", 10, 0x10),
        sline(10, 0),
        sline(11, 4),
        sline(12, 8),
        rbrac(8),
        fun_end(0x0C),
        // A procedure whose only line cannot be armed, with the header number of the line before:
        // nothing of the previous procedure may be taken for its own.
        fun("EMPTY:F7", 12, 0x40),
        sline(12, 0),
        rbrac(0),
        fun_end(0x04),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    ASSERT_EQ(PROCNB, 3);
    EXPECT_EQ(PROC[1].NU, -1);
    EXPECT_EQ(PROC[2].NU, 10);
    EXPECT_EQ(PROC[3].NU, 12);
    expect_lines({{TEXT + 0x00, 5, 1},
                  {TEXT + 0x06, 5, 1},
                  {TEXT + 0x10, 10, 2},
                  {TEXT + 0x14, 11, 2},
                  {TEXT + 0x18, 12, 2}});
    expect_armed_exactly_the_lines(*image, spec.code, {TEXT + 0x00, TEXT + 0x06});
}

TEST_F(StabsLoader, AnEmptyModuleLevelLeavesNothing) {
    StabImageSpec spec;
    spec.records = {
        so("Z:\\p\\"),
        so("m.bas"),
        fun("KEEP:F7", 2, 0x00),
        sline(2, 0),
        sline(3, 4),
        rbrac(4),
        fun_end(0x08),
        fun("{MODLEVEL}:f7", 1, 0x10),
        sline(1, 0),
        sline(9, 3),
        rbrac(7),
        fun_end(0x08),
        fun("{MODLEVEL}:f7", 1, 0x20),
        sline(1, 0),
        sline(9, 8),
        rbrac(8),
        fun_end(0x10),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    ASSERT_EQ(PROCNB, 2) << "the module level of 7 bytes is gone, the one of 8 stays";
    EXPECT_EQ(PROC[1].NM, "KEEP");
    EXPECT_EQ(PROC[2].NM, "{MODLEVEL}");
    EXPECT_EQ(PROC[2].DB, TEXT + 0x20);
    expect_lines({{TEXT + 0x00, 2, 1}, {TEXT + 0x04, 3, 1}, {TEXT + 0x20, 1, 2}, {TEXT + 0x28, 9, 2}});
    expect_armed_exactly_the_lines(*image, spec.code);
    EXPECT_EQ(PRCBEG, 3);
}

TEST_F(StabsLoader, ModulePairsAndIncludedSources) {
    StabImageSpec spec;
    spec.records = {
        // A folder without a drive: the record is ignored and the next one starts a pair.
        so("relative\\dir\\"),
        so("Z:\\Work\\"),
        so("first.bas"),
        fun("A:F7", 1, 0x00),
        sline(1, 0),
        sline(2, 4),
        fun_end(0x08),
        // An include by a relative name: the folder of the first source is put before it.
        {0x84, 0, 0, TEXT + 0x10, "Inc\\Defs.BI"},
        fun("B:F7", 3, 0x10),
        sline(3, 0),
        sline(4, 4),
        fun_end(0x08),
        {0xA2, 0, 0, 0, ""},
        fun("C:F7", 8, 0x20),
        sline(8, 0),
        fun_end(0x04),
        so_end(),
        // A second module, then the first file once more as a module of its own: found, the
        // folder entry is given back.
        so("Z:\\Work\\"),
        so("second.bas"),
        fun("D:F7", 1, 0x30),
        sline(1, 0),
        fun_end(0x04),
        {0x84, 0, 0, TEXT + 0x38, "Z:\\WORK\\INC\\DEFS.BI"},
        fun("E:F7", 5, 0x38),
        sline(5, 0),
        fun_end(0x04),
        {0xA2, 0, 0, 0, ""},
        so_end(),
        so("Z:\\Work\\"),
        so("first.bas"),
        fun("F:F7", 9, 0x40),
        sline(9, 0),
        fun_end(0x04),
        so_end(),
    };
    auto image = stab_image(spec);
    load(*image);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(SOURCENB, 2);
    EXPECT_EQ(SOURCE[0], "z:\\work\\first.bas");
    EXPECT_EQ(SOURCE[1], "z:\\work\\inc\\defs.bi");
    EXPECT_EQ(SOURCE[2], "z:\\work\\second.bas");
    const int want_sr[] = {0, 0, 1, 0, 2, 1, 0};
    ASSERT_EQ(PROCNB, 6);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PROC[i].SR, want_sr[i]) << PROC[i].NM;
    const int want_sx[] = {0, 0, 0, 1, 1, 0, 2, 1, 0};
    ASSERT_EQ(LINENB, 8);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(RLINE[i].SX, want_sx[i]) << "line entry " << i;
    EXPECT_EQ(DBGMASTER, 0) << "the last module was the first file again";
    EXPECT_EQ(view.calls, full_follow_up(0));
}

TEST_F(StabsLoader, RelocatesEverythingToTheLoadAddress) {
    StabImageSpec spec;
    spec.records = {so("Z:\\p\\"),
                    so("m.bas"),
                    fun("P:F7", 1, 0x10),
                    sym(0x26, "COUNT:V1", SYN_BASE + 0x2004),
                    sline(1, 0),
                    sline(2, 6),
                    rbrac(6),
                    fun_end(0x0A),
                    sym(0x28, "G:S1", SYN_BASE + 0x2008),
                    so_end()};
    const uint32_t at = 0x01230000;
    auto image = stab_image(spec, at);
    ASSERT_EQ(image->preferred_base(), SYN_BASE);
    load(*image);
    const uint32_t text = at + SYN_TEXT;
    ASSERT_EQ(PROCNB, 1);
    EXPECT_EQ(PROC[1].DB, text + 0x10);
    EXPECT_EQ(PROC[1].FN, text + 0x16);
    EXPECT_EQ(PROC[1].ED, text + 0x1A);
    ASSERT_EQ(LINENB, 2);
    EXPECT_EQ(RLINE[2].AD, text + 0x16);
    EXPECT_EQ(byte_at(*image, text + 0x16), 0xCC);
    EXPECT_EQ(RLINE[2].SV, spec.code[0x16]);
    EXPECT_EQ(VRB[3001].ADR, static_cast<int32_t>(at + 0x2004));
    EXPECT_EQ(VRB[1].ADR, static_cast<int32_t>(at + 0x2008));
}

TEST_F(StabsLoader, ReadsEachSectionOnceAndWritesTheBreakpointsInOneCall) {
    StabImageSpec spec;
    spec.code = code_pattern(0x2000);
    spec.records = {so("Z:\\p\\"), so("m.bas")};
    for (uint32_t p = 0; p < 40; ++p) {
        spec.records.push_back(
            fun("P" + std::to_string(p) + ":F7", static_cast<uint16_t>(100 * p + 1), p * 0x80));
        for (uint16_t k = 0; k < 25; ++k)
            spec.records.push_back(sline(static_cast<uint16_t>(100 * p + 1 + k), k * 4));
        spec.records.push_back(rbrac(24 * 4));
        spec.records.push_back(fun_end(0x70));
    }
    spec.records.push_back(so_end());
    auto image = stab_image(spec);
    load(*image);
    ASSERT_EQ(LINENB, 1000);
    // The headers (3 reads), .data for the compile information, .stab, .stabstr, .text.
    EXPECT_EQ(image->read_calls(), 7u);
    EXPECT_EQ(image->write_calls(), 1u);
    expect_armed_exactly_the_lines(*image, spec.code);
}

}  // namespace
}  // namespace sextant
