// Selection and lookup of running variables: the selection description from a record, the variable
// at the top of a field's path, chains of names exactly one level per name, the word under the
// caret and its names, the search by caret line with its fallbacks, and file names from paths.
#include "inspect/var_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/memory_cache.h"
#include "engine/proc_tracking.h"
#include "host/map_memory.h"
#include "host/tree_sink.h"
#include "inspect/running_vars.h"

namespace sextant {
namespace {

constexpr uint32_t SK = 0x20000;
constexpr uint32_t DATA = 0x40000;
constexpr int32_t TINNER = 18, TREC = 19;

class VarSelect : public ::testing::Test {
protected:
    MapMemory memory;
    TreeSink view;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        VAR_RESET();
        PROCR_RESET();
        VARFIND = TVARFIND();
        memory.map(SK - 0x1000, 0x2000);
        memory.map(DATA, 0x1000);
        DBGMEM_SET(&memory);
        MEMCACHE_DROP();
        VIEW_SET_SINK(&view);

        field(1, "X", 1, 0);
        field(2, "Y", 1, 4);
        field(3, "POS", TINNER, 0);
        field(4, "X", 1, 8);  // a direct X of TREC besides POS.X
        field(5, "LIST", 1, 12, 1);
        CUDTNB = 5;
        type(TINNER, "TINNER", 1, 2, 8);
        type(TREC, "TREC", 3, 5, 20);
        UDTMAX = TREC;
        ARR[1].DM = 1;
        ARR[1].NLU[0] = {0, 1};
        ARRNB = 1;

        // The program: main (procedure 1) with a local R, and SUB1 (procedure 2) with its own R.
        PROCNB = 2;
        PROC[1].NM = "main";
        PROC[2].NM = "SUB1";
        variable(1, "G", TREC, MEM_SHARED, DATA);
        variable(2, "V.W", 1, MEM_SHARED, DATA + 0x100);  // a name holding a dot
        variable(3, "T", 1, MEM_SHARED, DATA + 0x104, 1);
        VRBGBL = 3;
        variable(3001, "R", TREC, MEM_LOCAL, -20);
        variable(3002, "R", TINNER, MEM_LOCAL, -8);
        variable(3003, "K", 1, MEM_LOCAL, -12);
        // Lines: 10 in main, 20 in SUB1, both in source 0.
        line(1, 10, 1);
        line(2, 20, 2);
        LINENB = 2;
    }
    void TearDown() override {
        VIEW_SET_SINK(nullptr);
        DBGMEM_SET(nullptr);
        MEMCACHE_DROP();
        VAR_RESET();
        PROCR_RESET();
        TABLES_RESET();
    }

    static void field(int32_t j, const char* name, int32_t t, uint32_t ofs, int32_t arr = 0) {
        CUDT[j] = TCUDT();
        CUDT[j].NM = name;
        CUDT[j].TYP = t;
        CUDT[j].OFS = ofs;
        CUDT[j].ARR = arr;
    }
    static void type(int32_t t, const char* name, int32_t lb, int32_t ub, int32_t lg) {
        UDT[t] = TUDT();
        UDT[t].NM = name;
        UDT[t].LB = lb;
        UDT[t].UB = ub;
        UDT[t].LG = lg;
    }
    static void variable(int32_t i, const char* name, int32_t t, uint8_t mem, int64_t adr, int32_t arr = 0) {
        VRB[i] = TVRB();
        VRB[i].NM = name;
        VRB[i].TYP = t;
        VRB[i].MEM = mem;
        VRB[i].ADR = static_cast<int32_t>(adr);
        VRB[i].ARR = arr;
    }
    static void line(int32_t i, int32_t nu, uint16_t px) {
        RLINE[i] = TLINE();
        RLINE[i].NU = nu;
        RLINE[i].PX = px;
        RLINE[i].SX = 0;
    }
    // An instance of procedure p holding VRB[first..last], as the engine makes it.
    int32_t instance(uint32_t p, int32_t first, int32_t last) {
        const int32_t n = ++PROCRNB;
        PROCR[n] = TPROCR();
        PROCR[n].SK = SK;
        PROCR[n].IDX = p;
        PROCR[n].VR = VRRNB + 1;
        PROCR[n].TV = view.tree_add(Tree::VAR, 0, TREE_LAST, PROC[p].NM);
        VAR_INI(n, first, last);
        PROCR[n + 1].VR = VRRNB + 1;
        if (PROC[p].NM == "main") PROCR[n].VR = 1;
        return n;
    }
    // The globals, main running with R, and SUB1 running with R and K.
    void program() {
        GLOBALS_LOAD(0);          // G (POS, X, Y, X, LIST), V.W, T: records 1..8
        instance(1, 3001, 3001);  // main: R (POS, X, Y, X, LIST): 9..14
        instance(2, 3002, 3003);  // SUB1: R (X, Y), K: 15..18
    }
    static VAR_NAMES names(std::vector<std::string> list) {
        VAR_NAMES n;
        for (size_t i = 0; i < list.size(); ++i) n[i + 1] = list[i];
        return n;
    }
};

TEST_F(VarSelect, AFieldIsFilledWithItsOwnDescriptionAndTheVariableAtTheTopOfItsPath) {
    program();
    VARFIND_TVIEWVAR = 0x777;
    VAR_FILL(12);  // main's R.POS.Y
    EXPECT_EQ(VARFIND.NM, "Y");
    EXPECT_EQ(VARFIND.TY, 1);
    EXPECT_EQ(VARFIND.PR, 3001);
    EXPECT_EQ(VARFIND.AD, SK - 20 + 4);
    EXPECT_EQ(VARFIND.IV, 12);
    EXPECT_EQ(VARFIND.TV, OSHANDLE{0x777});
    EXPECT_EQ(VARFIND.TL, VRR[12].TV);

    VAR_FILL(7);  // V.W
    EXPECT_EQ(VARFIND.NM, "V.W");
    EXPECT_EQ(VARFIND.PR, 2);
    EXPECT_EQ(VAR_PARENT(VRR[13].TV), 9);
    EXPECT_EQ(VAR_PARENT(PROCR[1].TV), 0);  // an instance item is no variable
    EXPECT_EQ(VAR_ROW(VRR[16].TV), 16);
    EXPECT_EQ(VAR_ROW(0), 0);
    VARFIND_TVIEWVAR = 0;
}

TEST_F(VarSelect, EachNameOfAChainIsAFieldOneLevelBelowThePrevious) {
    program();
    struct Case {
        int32_t k;
        std::vector<std::string> chain;
        int32_t array;
        int32_t row;
    };
    const Case cases[] = {
        {1, {"R"}, 0, 9},   // main's R
        {2, {"R"}, 0, 15},  // SUB1's R
        {1, {"R", "POS", "Y"}, 0, 12},
        {1, {"R", "X"}, 0, 13},  // the direct X, not POS.X met first
        {2, {"R", "X"}, 0, 16},
        {1, {"R", "LIST"}, 1, 14},
        {1, {"R", "LIST"}, 0, -1},  // it is an array
        {1, {"T"}, 1, 8},           // a global, in main's range
        {1, {"T"}, 0, -1},
        {1, {"R", "Y"}, 0, -1},  // only POS has a Y
        {1, {"R", "POS", "X", "Z"}, 0, -1},
        {2, {"G"}, 0, -1},  // not in SUB1's range
        {1, {"r"}, 0, -1},  // names are compared exactly
        {1, {"G", "POS", "X"}, 0, 3},
        {0, {"G"}, 0, -1},  // main's instance took the globals into its own range
        {5, {"R"}, 0, -1},  // no such entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain.front() + " in " + std::to_string(c.k));
        EXPECT_EQ(VAR_SEARCH(c.k, names(c.chain), static_cast<int32_t>(c.chain.size()), c.array), c.row);
    }
    EXPECT_EQ(VAR_SEARCH(1, names({"R"}), 0, 0), -1);
    EXPECT_EQ(VAR_SEARCH(1, names({"R"}), 11, 0), -1);
}

TEST_F(VarSelect, TheWordUnderTheCaretIsTheNameAroundIt) {
    struct Case {
        const char* line;
        int32_t caret;
        const char* word;
    };
    const Case cases[] = {
        {"    total = total + Square(i)", 6, "TOTAL"},
        {"    total = total + Square(i)", 4, "TOTAL"},     // at the word's first character
        {"    total = total + Square(i)", 9, "TOTAL"},     // just after it
        {"    total = total + Square(i)", 22, "SQUARE("},  // a "(" right after the word is kept
        {"rec.pos.x = 11\r", 5, "REC.POS.X"},
        {"x = a(i).y", 9, ".Y"},  // a component of an element: refused later
        {"  ", 1, ""},
        {"", 0, ""},
        {"abc", 50, "ABC"},  // a caret past the end
        {"abc", -3, "ABC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VAR_TIPWORD(c.line, c.caret), c.word) << c.line << " at " << c.caret;
    // Only the first 200 characters of a line are looked at.
    const std::string long_line = std::string(199, ' ') + "abcdef";
    EXPECT_EQ(VAR_TIPWORD(long_line, 199), "A");
}

TEST_F(VarSelect, AWordSplitsIntoAtMostTenNamesAndALastParenthesisAsksForAnArray) {
    VAR_NAMES n;
    int32_t count = 0, array = 0;
    ASSERT_TRUE(VAR_TIPNAMES("REC.POS.X", n, count, array));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(n[1], "REC");
    EXPECT_EQ(n[3], "X");
    EXPECT_EQ(array, 0);
    ASSERT_TRUE(VAR_TIPNAMES("SCORES(", n, count, array));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(n[1], "SCORES");
    EXPECT_EQ(array, 1);
    ASSERT_TRUE(VAR_TIPNAMES("A.B.C.D.E.F.G.H.I.J.K.L", n, count, array));
    EXPECT_EQ(count, 10);
    EXPECT_EQ(n[10], "J");
    EXPECT_FALSE(VAR_TIPNAMES("", n, count, array));
    EXPECT_FALSE(VAR_TIPNAMES(".Y", n, count, array));
}

TEST_F(VarSelect, TheCaretLineSearchesItsProcedureThenTheMainProgramThenJoinsTwoNames) {
    program();
    // In SUB1's line its own R is found; in main's line main's R.
    EXPECT_EQ(VAR_TIPFIND(names({"R"}), 1, 0, 20, 0), 15);
    EXPECT_EQ(VAR_TIPFIND(names({"R"}), 1, 0, 10, 0), 9);
    // R.POS is not SUB1's: the main program's is found instead; a global too.
    EXPECT_EQ(VAR_TIPFIND(names({"R", "POS"}), 2, 0, 20, 0), 10);
    EXPECT_EQ(VAR_TIPFIND(names({"G", "POS", "X"}), 3, 0, 20, 0), 3);
    // A variable whose name holds a dot.
    EXPECT_EQ(VAR_TIPFIND(names({"V", "W"}), 2, 0, 20, 0), 7);
    // A line without code, another source, or no such name.
    EXPECT_EQ(VAR_TIPFIND(names({"K"}), 1, 0, 15, 0), -1);
    EXPECT_EQ(VAR_TIPFIND(names({"K"}), 1, 0, 20, 3), -1);
    EXPECT_EQ(VAR_TIPFIND(names({"NOPE"}), 1, 0, 20, 0), -1);
    // Once SUB1 returned, its line finds main's R.
    VAR_REMOVE(PROCR[2].VR, PROCR[3].VR - PROCR[2].VR);
    PROCRNB = 1;
    EXPECT_EQ(VAR_TIPFIND(names({"R"}), 1, 0, 20, 0), 9);
}

TEST_F(VarSelect, BeforeMainRunsTheMainImageGlobalsAreSearched) {
    EXPECT_EQ(VAR_MAININSTANCE(), -1);
    GLOBALS_LOAD(0);
    EXPECT_EQ(VAR_MAININSTANCE(), 0);
    EXPECT_EQ(VAR_TIPFIND(names({"T"}), 1, 1, 10, 0), 8);
    instance(1, 3001, 3001);
    EXPECT_EQ(VAR_MAININSTANCE(), 1);
}

TEST(NameExtract, TheFileNameIsWhatFollowsTheLastSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"Z:\\work\\tests\\fixtures\\demo\\demo.bas", "demo.bas"},
        {"c:/dir/sub/file.dll", "file.dll"},
        {"c:file.bas", "file.bas"},
        {"plain.bas", "plain.bas"},
        {"dir\\", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NAME_EXTRACT(c.first), c.second) << c.first;
}

}  // namespace
}  // namespace sextant
