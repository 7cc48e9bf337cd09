// The DWARF loader on the listings the real objdump.exe printed for the DWARF fixtures, over the
// fixture images laid out as the debuggee holds them: the same tables as the stabs of the same C,
// the kinds of types, a DLL at another base, and listings that stop short or refer to nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "host/dwarf_listing_runner.h"
#include "host/fixture_images.h"
#include "host/loader_support.h"

namespace sextant {
namespace {

using namespace testing;

std::string lower_path(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

class DwarfLoader : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        OBJDUMP_SET_RUNNER(&runner);
    }
    void TearDown() override {
        OBJDUMP_SET_RUNNER(nullptr);
        LoaderTest::TearDown();
    }
    // Loads the fixture as the program image (or a DLL) at `base`, 0 for its own.
    std::unique_ptr<ImageMemory> load_fixture(const std::string& name, int32_t dllflag = 0,
                                              uint32_t base = 0) {
        auto image = fixture_image(name, base);
        if (image) load(*image, dllflag, "Z:\\bin\\" + name);
        return image;
    }
    int32_t global(const std::string& name) {
        for (int32_t k = 1; k <= VRBGBL; ++k)
            if (VRB[k].NM == name) return k;
        ADD_FAILURE() << "no global " << name;
        return 0;
    }
    int32_t proc(const std::string& name) {
        for (int32_t i = 1; i <= PROCNB; ++i)
            if (PROC[i].NM == name) return i;
        return 0;
    }

    ListingRunner runner;
};

struct ProcRow {
    std::string NM;
    uint32_t DB, FN, ED;
    int32_t NU, RV, PT;
    bool operator==(const ProcRow& o) const {
        return NM == o.NM && DB == o.DB && FN == o.FN && ED == o.ED && NU == o.NU && RV == o.RV && PT == o.PT;
    }
};
struct LineRow {
    uint32_t AD;
    int32_t NU;
    uint8_t SV;
    uint16_t PX;
    bool operator==(const LineRow& o) const { return AD == o.AD && NU == o.NU && SV == o.SV && PX == o.PX; }
};
std::ostream& operator<<(std::ostream& out, const ProcRow& p) {
    return out << p.NM << " " << std::hex << p.DB << " " << p.FN << " " << p.ED << std::dec << " line "
               << p.NU << " rv " << p.RV << " pt " << p.PT;
}
std::ostream& operator<<(std::ostream& out, const LineRow& l) {
    return out << std::hex << l.AD << std::dec << " line " << l.NU << " saved " << int(l.SV) << " proc "
               << l.PX;
}

std::vector<ProcRow> procs() {
    std::vector<ProcRow> rows;
    for (int32_t i = 1; i <= PROCNB; ++i)
        rows.push_back({PROC[i].NM, PROC[i].DB, PROC[i].FN, PROC[i].ED, PROC[i].NU, PROC[i].RV, PROC[i].PT});
    return rows;
}
std::vector<LineRow> lines() {
    std::vector<LineRow> rows;
    for (int32_t i = 1; i <= LINENB; ++i)
        rows.push_back({RLINE[i].AD, RLINE[i].NU, RLINE[i].SV, RLINE[i].PX});
    return rows;
}

// gcc gives its DWARF rows the numbers it gives its stabs: the same C, built both ways, has the
// same procedures and the same lines, armed the same way (headers numbered by continuation, a
// For's Next before its body, the NOPs where jumps land, closing braces), DWARF 2 or 5.
TEST_F(DwarfLoader, TheGccLayoutGivesTheTablesOfItsStabs) {
    auto stabs = fixture_image("gccflow.exe");
    ASSERT_TRUE(stabs);
    load(*stabs);
    const std::vector<ProcRow> want_procs = procs();
    const std::vector<LineRow> want_lines = lines();
    ASSERT_EQ(want_lines.size(), 37u);
    for (const char* build : {"gccflow_dwarf.exe", "gccflow_dwarf5.exe"}) {
        SCOPED_TRACE(build);
        TABLES_RESET();
        messages.shown.clear();
        // Subs are told from functions without the predefined Void's own mark.
        UDT[TYPE_VOID].INDEX = 0;
        auto image = load_fixture(build);
        ASSERT_TRUE(image);
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].caption << ": " << messages.shown[0].text;
        EXPECT_EQ(procs(), want_procs);
        EXPECT_EQ(lines(), want_lines);
        for (int32_t i = 1; i <= LINENB; ++i) EXPECT_EQ(byte_at(*image, RLINE[i].AD), 0xCC) << i;
        ASSERT_EQ(SOURCENB, 0);
        EXPECT_EQ(SOURCE[0], lower_path(ListingRunner::source_dir() + "/tests/fixtures/gccflow/gccflow.bas"));
        EXPECT_EQ(SRCCOMP[0], 2);
        EXPECT_EQ(view.calls, full_follow_up(0));
        // Two listings, each read once.
        EXPECT_EQ(runner.runs.size(), 2u);
        runner.runs.clear();
    }
}

// The locals are where the code keeps them (ebp-relative), the compiler's temporaries are no
// variables, a parameter is 8 above the frame pointer.
TEST_F(DwarfLoader, LocalsAndParametersAreWhereTheCodeKeepsThem) {
    auto image = load_fixture("gccflow_dwarf.exe");
    ASSERT_TRUE(image);
    struct Want {
        const char* proc;
        const char* name;
        int32_t adr;
        uint8_t mem;
    } want[] = {{"TRIPLE", "N", 8, MEM_BYVAL},     {"TRIPLE", "T", -8, MEM_LOCAL},
                {"ADDUP", "N", 8, MEM_BYVAL},      {"ADDUP", "I", -12, MEM_LOCAL},
                {"CLASSIFY", "R", -12, MEM_LOCAL}, {"main", "K", -20, MEM_LOCAL}};
    for (const Want& w : want) {
        const int32_t p = proc(w.proc);
        ASSERT_NE(p, 0) << w.proc;
        bool found = false;
        for (uint32_t k = PROC[p].VR; k < PROC[p + 1].VR; ++k) {
            if (VRB[k].NM != w.name) continue;
            found = true;
            EXPECT_EQ(VRB[k].ADR, w.adr) << w.proc << "." << w.name;
            EXPECT_EQ(VRB[k].MEM, w.mem) << w.proc << "." << w.name;
            EXPECT_EQ(VRB[k].TYP, TYPE_INTEGER) << w.proc << "." << w.name;
        }
        EXPECT_TRUE(found) << w.proc << "." << w.name;
        for (uint32_t k = PROC[p].VR; k < PROC[p + 1].VR; ++k)
            EXPECT_EQ(VRB[k].NM.find("tmp"), std::string::npos);
    }
    EXPECT_EQ(VRB[global("TOTAL")].TYP, TYPE_INTEGER);
}

// Records, a union, an enumeration, arrays of one and two dimensions, a dynamic array, pointers,
// procedure pointers and a constant, from the program's own unit only (its second module and the
// C runtime's units are skipped), in both DWARF versions.
TEST_F(DwarfLoader, TheKindsOfTypesOfTheProgramsOwnUnit) {
    for (const char* build : {"dwarftypes.exe", "dwarftypes5.exe"}) {
        SCOPED_TRACE(build);
        TABLES_RESET();
        messages.shown.clear();
        auto image = load_fixture(build);
        ASSERT_TRUE(image);
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].caption << ": " << messages.shown[0].text;
        std::vector<std::string> names;
        for (int32_t i = 1; i <= PROCNB; ++i) names.push_back(PROC[i].NM);
        EXPECT_EQ(names, (std::vector<std::string>{"NOTE", "SQUARE", "main"}));
        EXPECT_EQ(SOURCENB, 0) << "the second module's source belongs to no procedure loaded";
        EXPECT_EQ(DBGMAIN, 0) << "the main source";

        const TVRB& rec = VRB[global("REC")];
        ASSERT_GT(rec.TYP, TYPE_LASTPREDEF);
        const TUDT& trec = UDT[rec.TYP];
        EXPECT_EQ(trec.NM, "TREC");
        EXPECT_EQ(trec.LG, 24);
        ASSERT_EQ(trec.UB - trec.LB, 3);
        struct Component {
            const char* name;
            uint32_t ofs;
            int32_t typ, pt;
        } components[] = {
            {"X", 0, TYPE_INTEGER, 0}, {"INNER", 4, -1, 0}, {"D", 8, 12, 0}, {"P", 16, TYPE_INTEGER, 1}};
        for (int32_t k = 0; k < 4; ++k) {
            const TCUDT& c = CUDT[trec.LB + k];
            EXPECT_EQ(c.NM, components[k].name);
            EXPECT_EQ(c.OFS, components[k].ofs) << c.NM;
            if (components[k].typ >= 0) {
                EXPECT_EQ(c.TYP, components[k].typ) << c.NM;
            }
            EXPECT_EQ(c.PT, components[k].pt) << c.NM;
        }
        const TUDT& inner = UDT[CUDT[trec.LB + 1].TYP];
        EXPECT_EQ(inner.NM, "TINNER");
        EXPECT_EQ(CUDT[inner.LB].TYP, 5);       // Short
        EXPECT_EQ(CUDT[inner.LB + 1].OFS, 2u);  // Byte after it

        const TUDT& uni = UDT[VRB[global("UNI")].TYP];
        EXPECT_EQ(uni.NM, "TUNI");
        EXPECT_EQ(CUDT[uni.LB].OFS, 0u);
        EXPECT_EQ(CUDT[uni.LB + 1].OFS, 0u);
        EXPECT_EQ(CUDT[uni.LB + 1].TYP, 11);  // Single

        const TVRB& row = VRB[global("ROW")];
        ASSERT_GT(row.ARR, 0);
        EXPECT_EQ(ARR[row.ARR].DM, 1u);
        EXPECT_EQ(ARR[row.ARR].NLU[0].UB, 4);
        const TVRB& grid = VRB[global("GRID")];
        ASSERT_GT(grid.ARR, 0);
        EXPECT_EQ(ARR[grid.ARR].DM, 2u);
        EXPECT_EQ(ARR[grid.ARR].NLU[0].UB, 2);
        EXPECT_EQ(ARR[grid.ARR].NLU[1].UB, 3);
        EXPECT_EQ(grid.TYP, TYPE_INTEGER);

        const TVRB& dyn = VRB[global("DYN")];
        EXPECT_EQ(dyn.ARR, ARR_DYNAMIC);
        EXPECT_EQ(dyn.TYP, TYPE_INTEGER);
        EXPECT_EQ(dyn.PT, 0);

        struct Pointer {
            const char* name;
            int32_t typ, pt;
        } pointers[] = {{"PP", TYPE_INTEGER, 2},
                        {"HOOK", TYPE_VOID, PT_SUB + 1},
                        {"CALC", TYPE_INTEGER, PT_FUNCTION + 1},
                        {"LIMIT", TYPE_INTEGER, 0}};
        for (const Pointer& p : pointers) {
            EXPECT_EQ(VRB[global(p.name)].TYP, p.typ) << p.name;
            EXPECT_EQ(VRB[global(p.name)].PT, p.pt) << p.name;
        }
        EXPECT_EQ(VRB[global("COLOUR")].TYP, 8) << "the enumeration's own type";
        EXPECT_EQ(PROC[proc("SQUARE")].RV, TYPE_INTEGER);
        EXPECT_EQ(PROC[proc("NOTE")].RV, TYPE_VOID);
        EXPECT_NE(PROC[proc("SQUARE")].RVADR, 0) << "fb$result$1";
    }
}

// A DLL loaded away from its preferred base: every address of the listing moves with it.
TEST_F(DwarfLoader, ADllAtAnotherBaseHasItsAddressesMoved) {
    auto own = fixture_image("dwarftypesdll.dll");
    ASSERT_TRUE(own);
    load(*own, 1, "Z:\\bin\\dwarftypesdll.dll");
    ASSERT_EQ(PROCNB, 1);
    const uint32_t db = PROC[1].DB, calls = static_cast<uint32_t>(VRB[global("CALLS")].ADR);
    const std::vector<LineRow> at_home = lines();
    const uint32_t home = own->base(), moved = 0x10000000;

    TABLES_RESET();
    auto image = load_fixture("dwarftypesdll.dll", 1, moved);
    ASSERT_TRUE(image);
    ASSERT_EQ(PROCNB, 1);
    EXPECT_EQ(PROC[1].NM, "TWICE");
    EXPECT_EQ(PROC[1].DB, db - home + moved);
    EXPECT_EQ(static_cast<uint32_t>(VRB[global("CALLS")].ADR), calls - home + moved);
    ASSERT_EQ(lines().size(), at_home.size());
    for (size_t k = 0; k < at_home.size(); ++k) {
        EXPECT_EQ(RLINE[k + 1].AD, at_home[k].AD - home + moved);
        EXPECT_EQ(byte_at(*image, RLINE[k + 1].AD), 0xCC);
    }
    EXPECT_EQ(SRCCOMP[SOURCENB], 2);
}

}  // namespace
}  // namespace sextant
