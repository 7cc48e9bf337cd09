// The stabs loader on the fixture images built from tests/fixtures: the tables compared with
// what each fixture's .bas and compiler-form source say, and the image's bytes after loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "debuginfo/source_files.h"
#include "debuginfo/tables.h"
#include "host/fixture_images.h"
#include "host/loader_support.h"

namespace sextant {
namespace {

using namespace testing;

constexpr int ARR_DIMS1 = 1, ARR_DIMS3 = 3;

struct VarWant {
    const char* nm;
    uint8_t mem;
    const char* type;  // UDT name of TYP; null: not checked
    int32_t pt = 0;
    int arr = 0;  // 0 none, -1 dynamic, n: fixed with n dimensions
};

struct ProcWant {
    const char* nm;
    const char* symbol;  // its COFF symbol, giving DB
    int32_t nu;
    const char* rv;  // UDT name of the result type
    int32_t pt;
    std::vector<int32_t> lines;
    std::vector<VarWant> vars;
};

// The fixture's source folder as the debug records name it (Wine's Z: drive, backslashes).
std::string fixture_folder(const std::string& name, char separator = '\\') {
    std::string path = std::string("Z:") + SEXTANT_SOURCE_DIR + "/tests/fixtures/" + name + "/";
    std::replace(path.begin(), path.end(), '/', separator);
    return path;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class StabsFixtures : public LoaderTest {
protected:
    // Loads fixture `name` at `base` (0: its preferred base) and keeps a pristine copy at the
    // same base to compare the bytes with.
    ImageMemory& load_fixture(const std::string& name, int32_t dllflag = 0, uint32_t base = 0) {
        images.push_back(fixture_image(name, base));
        pristine.push_back(fixture_image(name, base));
        files.push_back(fixture_bytes(name));
        EXPECT_TRUE(images.back() && pristine.back());
        if (!images.back()) throw std::runtime_error("fixture missing");
        load(*images.back(), dllflag, name);
        return *images.back();
    }

    void expect_var(const TVRB& v, const VarWant& w) {
        SCOPED_TRACE(w.nm);
        EXPECT_EQ(v.NM, w.nm);
        EXPECT_EQ(v.MEM, w.mem);
        if (w.type) {
            ASSERT_GE(v.TYP, 0);
            ASSERT_LE(v.TYP, TYPESTORABLE);
            EXPECT_EQ(UDT[v.TYP].NM, w.type);
        }
        EXPECT_EQ(v.PT, w.pt);
        if (w.arr > 0) {
            ASSERT_GT(v.ARR, 0);
            EXPECT_EQ(ARR[v.ARR].DM, static_cast<uint32_t>(w.arr));
        } else {
            EXPECT_EQ(v.ARR, w.arr);
        }
    }

    // The procedures from PROC(first) on, their lines in order, their variables.
    void expect_procs(int32_t first, const std::vector<ProcWant>& want) {
        const std::vector<uint8_t>& file = files.back();
        const uint32_t base = images.back()->base();
        ASSERT_EQ(PROCNB - first + 1, static_cast<int32_t>(want.size()));
        for (size_t k = 0; k < want.size(); ++k) {
            const int32_t i = first + static_cast<int32_t>(k);
            const TPROC& p = PROC[i];
            const ProcWant& w = want[k];
            SCOPED_TRACE(w.nm);
            EXPECT_EQ(p.NM, w.nm);
            EXPECT_EQ(p.NU, w.nu);
            EXPECT_EQ(UDT[p.RV].NM, w.rv);
            EXPECT_EQ(p.PT, w.pt);
            EXPECT_EQ(p.ST, 1);
            const uint32_t rva = coff_symbol_rva(file, w.symbol);
            ASSERT_NE(rva, 0u) << w.symbol;
            EXPECT_EQ(p.DB, base + rva);
            EXPECT_LE(p.DB, p.FN);
            EXPECT_LE(p.FN, p.ED);
            std::vector<int32_t> numbers;
            uint32_t previous = 0;
            for (int32_t l = LINENBPREV + 1; l <= LINENB; ++l) {
                if (RLINE[l].PX != i) continue;
                if (numbers.empty()) {
                    EXPECT_EQ(RLINE[l].AD, p.DB) << "the first line is the entry";
                } else {
                    EXPECT_GT(RLINE[l].AD, previous);
                }
                EXPECT_LT(RLINE[l].AD, p.ED);
                previous = RLINE[l].AD;
                numbers.push_back(RLINE[l].NU);
            }
            EXPECT_EQ(numbers, w.lines);
            ASSERT_EQ(PROC[i + 1].VR - p.VR, w.vars.size());
            for (size_t v = 0; v < w.vars.size(); ++v) expect_var(VRB[p.VR + v], w.vars[v]);
        }
    }

    void expect_globals(const std::vector<VarWant>& want) {
        ASSERT_EQ(VRBGBL - VRBGBLPREV, static_cast<int32_t>(want.size()));
        for (size_t k = 0; k < want.size(); ++k) expect_var(VRB[VRBGBLPREV + 1 + k], want[k]);
    }

    // Every line of this loading saved the code byte of the file; the image differs from its
    // pristine copy exactly by a breakpoint byte on each armed line.
    void expect_bytes() {
        ImageMemory& now = *images.back();
        ImageMemory& before = *pristine.back();
        std::vector<bool> armed(now.size(), false);
        for (int32_t l = LINENBPREV + 1; l <= LINENB; ++l) {
            const uint32_t off = RLINE[l].AD - now.base();
            ASSERT_LT(off, now.size());
            EXPECT_EQ(RLINE[l].SV, *before.at(RLINE[l].AD)) << "line entry " << l;
            const uint32_t in_file = file_offset_of(files.back(), off);
            ASSERT_NE(in_file, 0u) << "line entry " << l << " outside the file's sections";
            EXPECT_EQ(RLINE[l].SV, files.back()[in_file]) << "line entry " << l;
            EXPECT_NE(RLINE[l].SV, 0xCC);
            if (PROC[RLINE[l].PX].NU != -1) armed[off] = true;
        }
        size_t wrong = 0;
        for (uint32_t off = 0; off < now.size(); ++off) {
            const uint8_t want = armed[off] ? 0xCC : *before.at(now.base() + off);
            if (*now.at(now.base() + off) != want && ++wrong < 10)
                ADD_FAILURE() << "byte at " << std::hex << now.base() + off;
        }
        EXPECT_EQ(wrong, 0u);
    }

    std::vector<std::unique_ptr<ImageMemory>> images, pristine;
    std::vector<std::vector<uint8_t>> files;
};

TEST_F(StabsFixtures, Demo) {
    load_fixture("demo.exe");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(view.calls, full_follow_up(0));
    expect_procs(
        1, {
               {"SQUARE",
                "_SQUARE@4",
                9,
                "Integer",
                0,
                {9, 10, 11, 12, 13},
                {{"N", MEM_BYVAL, "Integer"}, {"RESULT", MEM_LOCAL, "Integer"}}},
               {"SHOWTOTAL", "_SHOWTOTAL@4", 15, "Void", 0, {15, 16, 17}, {{"LABEL", MEM_BYREF, "String"}}},
               {"main",
                "_main",
                1,
                "Integer",
                0,
                {1, 19, 20, 22, 23, 24, 25, 26, 27},
                {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
                 {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
                 {"I", MEM_LOCAL, "Integer"},
                 {"MESSAGE", MEM_LOCAL, "String"}}},
           });
    expect_globals({{"TOTAL", MEM_SHARED, "Integer"}});
    expect_bytes();
    // SQUARE as assembled: its line labels and its block end, counted from the instructions.
    const TPROC& sq = PROC[1];
    const uint32_t offsets[] = {0, 14, 21, 31, 39};
    const uint8_t first_bytes[] = {0x55, 0xC7, 0x8B, 0x8B, 0x8B};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(RLINE[1 + k].AD, sq.DB + offsets[k]);
        EXPECT_EQ(RLINE[1 + k].SV, first_bytes[k]);
    }
    EXPECT_EQ(sq.FN, sq.DB + 39);
    EXPECT_EQ(sq.ED, sq.DB + 49);
    EXPECT_EQ(VRB[3002].ADR, -8);
    EXPECT_EQ(VRB[3007].ADR, -20);
    ASSERT_EQ(SOURCENB, 0);
    EXPECT_EQ(SOURCE[0], lower(fixture_folder("demo")) + "demo.bas");
    EXPECT_EQ(SRCCOMP[0], 0);
    EXPECT_EQ(DBGMAIN, 0);
}

TEST_F(StabsFixtures, ProceduresOfEveryKind) {
    ImageMemory& image = load_fixture("procs.exe");
    EXPECT_TRUE(messages.shown.empty());
    const VarWant this_ref{"THIS", MEM_BYREF, "TDLL"};
    std::vector<int32_t> main_lines = {1};
    for (int32_t n = 100; n <= 125; ++n)
        if (n != 110) main_lines.push_back(n);
    expect_procs(
        1,
        {
            {"TDLL Let (const.,TDLL)",
             "__ZN4TDLLaSERKS_@8",
             22,
             "Void",
             0,
             {22, 23, 24, 25},
             {this_ref, {"RHS", MEM_BYREF, "TDLL"}}},
            {"TDLL += (Integer)",
             "__ZN4TDLLpLEi@8",
             27,
             "Void",
             0,
             {27, 28, 29},
             {this_ref, {"N", MEM_BYVAL, "Integer"}}},
            {"TDLL.SUM (Get property)",
             "__ZN4TDLL10SUM__get__Ev@4",
             31,
             "Integer",
             0,
             {31, 32, 33},
             {this_ref}},
            {"GEO.DIST(Integer,Integer)",
             "__ZN3GEO4DISTEii@8",
             36,
             "Integer",
             0,
             {36, 37, 38, 39, 40, 41},
             {{"A", MEM_BYVAL, "Integer"}, {"B", MEM_BYVAL, "Integer"}, {"D", MEM_LOCAL, "Integer"}}},
            {"TWICE(Integer)", "__Z5TWICEi@4", 44, "Integer", 0, {44, 45, 46}, {{"A", MEM_BYVAL, "Integer"}}},
            {"TWICE(Double)", "__Z5TWICEd@8", 48, "Double", 0, {48, 49, 50}, {{"D", MEM_BYVAL, "Double"}}},
            {"FACT", "_FACT@4", 52, "Integer", 0, {52, 53, 54, 55}, {{"N", MEM_BYVAL, "Integer"}}},
            {"AVERAGE",
             "_AVERAGE@8",
             57,
             "Double",
             0,
             {57, 58, 59},
             {{"A", MEM_BYVAL, "Integer"}, {"B", MEM_BYVAL, "Integer"}}},
            {"GREETING", "_GREETING@4", 61, "String", 0, {61, 62, 63}, {{"WHO", MEM_BYREF, "String"}}},
            {"LARGEST",
             "_LARGEST@8",
             65,
             "Integer",
             1,
             {65, 66, 67, 68, 69, 70, 71, 72, 73},
             {{"P", MEM_BYVAL, "Integer", 1},
              {"N", MEM_BYVAL, "Integer"},
              {"BEST", MEM_LOCAL, "Integer", 1},
              {"I", MEM_LOCAL, "Integer"}}},
            {"MAKEVEC",
             "_MAKEVEC@16",
             75,
             "TVEC3",
             0,
             {75, 76, 77, 78, 79, 80, 81},
             {{"X", MEM_BYVAL, "Integer"},
              {"Y", MEM_BYVAL, "Integer"},
              {"Z", MEM_BYVAL, "Integer"},
              {"V", MEM_LOCAL, "TVEC3"}}},
            {"SWAP2",
             "_SWAP2@8",
             83,
             "Void",
             0,
             {83, 84, 85, 86, 87, 88},
             {{"A", MEM_BYREF, "Integer"}, {"B", MEM_BYREF, "Integer"}, {"T", MEM_LOCAL, "Integer"}}},
            // Line 93 has no code of its own (its record shares 94's address); 95 is the NOP.
            {"TALLY",
             "_TALLY@4",
             90,
             "Void",
             0,
             {90, 94, 96, 97, 98},
             {{"AMOUNT", MEM_BYVAL, "Integer"},
              {"CALLS", MEM_STATIC, "Integer"},
              {"SUM", MEM_STATIC, "Integer"},
              {"BEFORE", MEM_LOCAL, "Integer"}}},
            {"TDLL (Constructor) ", "__ZN4TDLLC1Ev@4", -1, "Void", 0, {14, 14}, {this_ref}},
            {"main",
             "_main",
             1,
             "Integer",
             0,
             main_lines,
             {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
              {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
              {"F", MEM_LOCAL, "Integer"},
              {"AVG", MEM_LOCAL, "Double"},
              {"MSG", MEM_LOCAL, "String"},
              {"NUMS", MEM_LOCAL, "Integer", 0, ARR_DIMS1},
              {"PBIG", MEM_LOCAL, "Integer", 1},
              {"VEC", MEM_LOCAL, "TVEC3"},
              {"P", MEM_LOCAL, "Integer"},
              {"Q", MEM_LOCAL, "Integer"},
              {"OBJ", MEM_LOCAL, "TDLL"},
              {"COPY", MEM_LOCAL, "TDLL"}}},
        });
    expect_globals({});
    expect_bytes();
    // TALLY as assembled: 93 and 94 at DB+7 (after the prologue), the NOP of line 95 at DB+15.
    const TPROC& tally = PROC[13];
    const TLINE* l94 = &RLINE[1];
    while (!(l94->PX == 13 && l94->NU == 94)) ++l94;
    EXPECT_EQ(l94->AD, tally.DB + 7);
    EXPECT_EQ(l94->SV, 0xA1) << "the code byte, not the breakpoint written for line 93";
    EXPECT_EQ(byte_at(image, tally.DB + 15), 0x90);
    EXPECT_EQ(l94[1].AD, tally.DB + 16);
    // The statics keep their absolute addresses.
    EXPECT_EQ(static_cast<uint32_t>(VRB[PROC[13].VR + 2].ADR),
              image.base() + coff_symbol_rva(files.back(), "_Lt_0049"));
}

TEST_F(StabsFixtures, RecordsEnumsArraysStringsPointers) {
    load_fixture("records.exe");
    EXPECT_TRUE(messages.shown.empty());
    std::vector<int32_t> fill_lines = {68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 80, 81, 82, 83, 84, 86};
    std::vector<int32_t> main_lines = {1};
    for (int32_t n = 88; n <= 114; ++n) main_lines.push_back(n);
    expect_procs(1, {
                        {"BUMP", "_BUMP@4", 60, "Void", 0, {60, 61, 62}, {{"N", MEM_BYVAL, "Integer"}}},
                        {"HALF", "_HALF@4", 64, "Integer", 0, {64, 65, 66}, {{"N", MEM_BYVAL, "Integer"}}},
                        {"FILL",
                         "_FILL@0",
                         68,
                         "Void",
                         0,
                         fill_lines,
                         {{"I", MEM_LOCAL, "Integer"},
                          {"J", MEM_LOCAL, "Integer"},
                          {"K", MEM_LOCAL, "Integer"},
                          {"TOTAL", MEM_LOCAL, "Integer"}}},
                        {"main",
                         "_main",
                         1,
                         "Integer",
                         0,
                         main_lines,
                         {{"__FB_ARGC__", MEM_BYVAL, "Integer"}, {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2}}},
                    });
    expect_globals({
        {"REC", MEM_SHARED, "TRECORD"},
        {"NUM", MEM_SHARED, "TNUMBER"},
        {"SCORES", MEM_SHARED, "Integer", 0, ARR_DIMS1},
        {"GRID", MEM_SHARED, "Integer", 0, ARR_DIMS3},
        {"VALUES", MEM_SHARED, "Integer", 0, ARR_DYNAMIC},
        {"GREETING", MEM_SHARED, "String"},
        {"ZNAME", MEM_SHARED, "Zstring"},
        {"FIXED", MEM_SHARED, "Fstring"},
        {"LIMIT", MEM_SHARED, "Integer"},
        {"COLOUR", MEM_SHARED, "TCOLOR"},
        {"PINT", MEM_SHARED, "Integer", 1},
        {"PPINT", MEM_SHARED, "Integer", 2},
        {"PPPINT", MEM_SHARED, "Integer", 3},
        {"PREC", MEM_SHARED, "TRECORD", 1},
        {"PSUB", MEM_SHARED, "Void", PT_SUB + 1},
        {"PFUN", MEM_SHARED, "Integer", PT_FUNCTION + 1},
        {"COUNTER", MEM_SHARED, "Integer"},
    });
    expect_bytes();

    auto type_of = [](const char* name) {
        for (int32_t t = TYPE_FIRSTUSER; t <= UDTMAX; ++t)
            if (UDT[t].NM == name) return t;
        ADD_FAILURE() << "no type " << name;
        return 0;
    };
    struct Field {
        const char* nm;
        int32_t typ;  // TYPE_BITFIELD or a UDT name's index
        uint32_t ofs, ofb, lg;
    };
    auto expect_fields = [](int32_t t, std::vector<Field> want) {
        ASSERT_EQ(UDT[t].UB - UDT[t].LB + 1, static_cast<int32_t>(want.size())) << UDT[t].NM;
        for (size_t k = 0; k < want.size(); ++k) {
            const TCUDT& c = CUDT[UDT[t].LB + static_cast<int32_t>(k)];
            SCOPED_TRACE(want[k].nm);
            EXPECT_EQ(c.NM, want[k].nm);
            EXPECT_EQ(c.TYP, want[k].typ);
            EXPECT_EQ(c.OFS, want[k].ofs);
            if (c.TYP == TYPE_BITFIELD) {
                EXPECT_EQ(c.OFB, want[k].ofb);
                EXPECT_EQ(c.LG, want[k].lg);
            }
        }
    };
    const int32_t flags = type_of("TFLAGS"), inner = type_of("TINNER"), colour = type_of("TCOLOR");
    EXPECT_EQ(UDT[flags].LG, 4);
    expect_fields(
        flags,
        {{"LO", TYPE_BITFIELD, 0, 0, 13}, {"MID", TYPE_BITFIELD, 1, 5, 3}, {"HI", TYPE_BITFIELD, 2, 0, 16}});
    const int32_t record = type_of("TRECORD");
    EXPECT_EQ(UDT[record].LG, 44);
    expect_fields(record, {{"FLAGS", flags, 0, 0, 0},
                           {"POS", inner, 4, 0, 0},
                           {"TITLE", TYPE_ZSTRING, 12, 0, 0},
                           {"CODE", TYPE_FSTRING, 22, 0, 0},
                           {"ID", 5, 32, 0, 0},
                           {"COUNT", TYPE_INTEGER, 36, 0, 0},
                           {"COLOUR", colour, 40, 0, 0}});
    expect_fields(type_of("TNUMBER"), {{"I", TYPE_INTEGER, 0, 0, 0}, {"B", 3, 0, 0, 0}});
    EXPECT_EQ(UDT[colour].EN, colour);
    ASSERT_EQ(UDT[colour].UB - UDT[colour].LB, 2);
    const char* items[] = {"RED", "GREEN", "BLUE"};
    const int32_t values[] = {0, 5, 6};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(CUDT[UDT[colour].LB + k].NM, items[k]);
        EXPECT_EQ(CUDT[UDT[colour].LB + k].VAL(), values[k]);
    }
    const TARR& grid = ARR[VRB[4].ARR];
    const TNLU bounds[] = {{1, 3}, {0, 2}, {0, 1}};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(grid.NLU[d].LB, bounds[d].LB);
        EXPECT_EQ(grid.NLU[d].UB, bounds[d].UB);
    }
    EXPECT_EQ(ARR[VRB[3].ARR].NLU[0].UB, 4);
    EXPECT_EQ(COMPINFO.rfind("$$__COMPILINFO__$$", 0), 0u) << COMPINFO;
}

TEST_F(StabsFixtures, ModulesIncludesAndAnEmptyModuleLevel) {
    ImageMemory& image = load_fixture("modules.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_procs(
        1, {
               {"DOUBLED", "_DOUBLED@4", 16, "Integer", 0, {16, 17, 18}, {{"N", MEM_BYVAL, "Integer"}}},
               {"main",
                "_main",
                1,
                "Integer",
                0,
                {1, 10, 11, 13, 14, 15, 16, 17, 18},
                {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
                 {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
                 {"KIND", MEM_LOCAL, "TSHAPE"},
                 {"N", MEM_LOCAL, "Integer"}}},
               {"CORNERS", "_CORNERS@4", 8, "Integer", 0, {8, 9, 10, 11, 12}, {{"S", MEM_BYVAL, "TSHAPE"}}},
               {"RECORD", "_RECORD@4", 14, "Void", 0, {14, 15, 16, 17}, {{"S", MEM_BYVAL, "TSHAPE"}}},
               {"{MODLEVEL}", "_fb_ctor__modpart", 1, "Void", 0, {1, 19}, {}},
               {"TRIPLE", "_TRIPLE@4", 4, "Integer", 0, {4, 5, 6}, {{"N", MEM_BYVAL, "Integer"}}},
           });
    expect_globals({{"TOTAL", MEM_SHARED, "Integer"},
                    {"COUNTER", MEM_COMMON, "Integer"},
                    {"LASTSHAPE", MEM_SHARED, "TSHAPE"}});
    expect_bytes();
    const std::string folder = lower(fixture_folder("modules"));
    ASSERT_EQ(SOURCENB, 3);
    EXPECT_EQ(SOURCE[0], folder + "modules.bas");
    EXPECT_EQ(SOURCE[1], folder + "shapes.bi");
    EXPECT_EQ(SOURCE[2], folder + "modpart.bas");
    EXPECT_EQ(SOURCE[3], folder + "modempty.bas");
    const uint16_t want_sr[] = {1, 0, 2, 2, 2, 3};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PROC[i].SR, want_sr[i - 1]) << PROC[i].NM;
    for (int32_t l = 1; l <= LINENB; ++l) EXPECT_EQ(RLINE[l].SX, PROC[RLINE[l].PX].SR) << "line entry " << l;
    EXPECT_EQ(DBGMAIN, 0);
    // The empty module level of modempty left no procedure and no breakpoint.
    const uint32_t empty = image.base() + coff_symbol_rva(files.back(), "_fb_ctor__modempty");
    EXPECT_NE(byte_at(image, empty), 0xCC);
    // The enumeration of the second module uses the items of the first.
    const int32_t second = VRB[3].TYP, first = VRB[PROC[2].VR + 2].TYP;
    EXPECT_NE(first, second);
    EXPECT_EQ(UDT[second].EN, first);
    EXPECT_EQ(UDT[second].LB, UDT[first].LB);
}

TEST_F(StabsFixtures, ADllLoadedAwayFromItsPreferredBase) {
    load_fixture("dllhost.exe");
    expect_procs(1, {{"main",
                      "_main",
                      1,
                      "Integer",
                      0,
                      {1, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21},
                      {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
                       {"__FB_ARGV__", MEM_BYVAL, "Zstring", 2},
                       {"LIB", MEM_LOCAL, "Void", 1},
                       {"ADD", MEM_LOCAL, "Integer", PT_FUNCTION + 1},
                       {"GREET", MEM_LOCAL, "Void", PT_SUB + 1},
                       {"SUM", MEM_LOCAL, "Integer"}}}});
    expect_bytes();
    const int32_t host_lines = LINENB;

    auto probe = fixture_image("fixdll.dll");
    ASSERT_TRUE(probe);
    const uint32_t moved = probe->preferred_base() + 0x00230000;
    ImageMemory& dll = load_fixture("fixdll.dll", 1, moved);
    ASSERT_NE(dll.base(), dll.preferred_base());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(view.calls, full_follow_up(1));
    EXPECT_EQ(LINENBPREV, host_lines);
    expect_procs(2, {
                        {"ADDNUMBERS",
                         "_ADDNUMBERS@8",
                         7,
                         "Integer",
                         0,
                         {7, 8, 9, 10},
                         {{"A", MEM_BYVAL, "Integer"}, {"B", MEM_BYVAL, "Integer"}}},
                        {"GREET",
                         "_GREET@4",
                         12,
                         "Void",
                         0,
                         {12, 13, 14, 15, 16, 17, 18},
                         {{"COUNT", MEM_BYVAL, "Integer"}, {"K", MEM_LOCAL, "Integer"}}},
                        {"{MODLEVEL}", "_fb_ctor__fixdll", 1, "Void", 0, {1, 20}, {}},
                    });
    expect_globals({{"CALLS", MEM_SHARED, "Integer"}});
    EXPECT_EQ(static_cast<uint32_t>(VRB[1].ADR), moved + coff_symbol_rva(files.back(), "_CALLS"));
    expect_bytes();
    ASSERT_EQ(SOURCENB, 1);
    EXPECT_EQ(SOURCE[1], lower(fixture_folder("fixdll")) + "fixdll.bas");
    EXPECT_EQ(PROC[2].SR, 1);
    EXPECT_EQ(PRCBEG, 5);
}

// The gcc back end's C compiled by gcc 12 with -gstabs+ -O0.
TEST_F(StabsFixtures, Gcc12Form) {
    load_fixture("gcc12.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_procs(
        1,
        {
            {"SCALE",
             "_SCALE@12",
             13,
             "Integer",
             0,
             {13, 14, 15, 16, 17},
             {{"P", MEM_BYVAL, nullptr}, {"FACTOR", MEM_BYVAL, nullptr}, {"SUM", MEM_LOCAL, nullptr}}},
            {"ACCUMULATE", "_ACCUMULATE@4", 19, "Void", 0, {19, 20, 21}, {{"VALUE", MEM_BYVAL, nullptr, 1}}},
            {"main",
             "_main",
             23,
             "Integer",
             0,
             {23, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35},
             {{"__FB_ARGC__", MEM_BYVAL, nullptr},
              {"__FB_ARGV__", MEM_BYVAL, nullptr, 2},
              {"PT", MEM_LOCAL, nullptr},
              {"I", MEM_LOCAL, nullptr},
              {"S", MEM_LOCAL, nullptr, 0, ARR_DYNAMIC},
              {"R", MEM_LOCAL, nullptr}}},
        });
    expect_globals({{"TOTAL", MEM_SHARED, nullptr}});
    expect_bytes();
    // The End Sub line (21) is at the NOP gcc puts at its label, and is where the body ends.
    const TPROC& acc = PROC[2];
    const TLINE& end_sub = RLINE[8];
    ASSERT_EQ(end_sub.PX, 2);
    EXPECT_EQ(end_sub.NU, 21);
    EXPECT_EQ(end_sub.SV, 0x90);
    EXPECT_EQ(acc.FN, end_sub.AD);
    // The End Function line (17) takes the address of the closing brace.
    EXPECT_EQ(PROC[1].FN, RLINE[5].AD);
    EXPECT_EQ(RLINE[5].SV, 0xC9) << "leave";
    ASSERT_EQ(SOURCENB, 1);
    EXPECT_EQ(SOURCE[0], fixture_folder("gcc12", '/') + "gcc12.bas");
    EXPECT_EQ(SOURCE[1], lower(fixture_folder("gcc12", '/')) + "gcc12.bas");
    EXPECT_EQ(SRCCOMP[0], 1);
    EXPECT_EQ(SRCCOMP[1], 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(PROC[i].SR, 1);
    EXPECT_EQ(DBGMAIN, 0);
    EXPECT_EQ(GENGCC, 1);
}

// The stabs of gcc 4.x, the form the gcc back end rules were made for.
TEST_F(StabsFixtures, Gcc4Form) {
    load_fixture("gcc4.exe");
    EXPECT_TRUE(messages.shown.empty());
    expect_procs(
        1, {
               {"COMBINE", "_COMBINE@4", 14, "Integer", 0, {14, 14, 15, 16}, {{"P", MEM_BYVAL, nullptr, 1}}},
               {"ADDUP", "_ADDUP@0", 18, "Void", 0, {18, 19, 20, 21, 22, 23}, {{"I", MEM_LOCAL, "Integer"}}},
               {"main",
                "_main",
                25,
                "Integer",
                0,
                {25, 25, 26, 28, 29, 30, 31, 32, 33, 34},
                {{"__FB_ARGC__", MEM_BYVAL, "Integer"},
                 {"__FB_ARGV__", MEM_BYVAL, nullptr, 2},
                 {"PR", MEM_LOCAL, "TPAIR"},
                 {"S", MEM_LOCAL, "String"}}},
           });
    expect_globals({{"TOTAL", MEM_SHARED, "Integer"}, {"TABLE", MEM_SHARED, "Integer", 0, ARR_DIMS1}});
    expect_bytes();
    // Sub: the closing brace's entry moves to the line before (End Sub). Function: the entry
    // before the brace takes the brace's address (End Function at the epilogue).
    EXPECT_EQ(PROC[2].FN, RLINE[10].AD);
    EXPECT_EQ(RLINE[10].SV, 0xC9);
    EXPECT_EQ(PROC[1].FN, RLINE[4].AD);
    EXPECT_EQ(RLINE[4].SV, 0xC9);
    ASSERT_EQ(SOURCENB, 1);
    EXPECT_EQ(SOURCE[0], fixture_folder("gcc4", '/') + "gcc4.bas");
    EXPECT_EQ(SOURCE[1], lower(fixture_folder("gcc4")) + "gcc4.bas");
    EXPECT_EQ(DBGMAIN, 0);
}

}  // namespace
}  // namespace sextant
