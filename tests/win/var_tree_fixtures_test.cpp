// The variable tree of real debuggees run by the real engine under Wine: the globals root and
// the instances with their variables in order and their texts; records expanded into fields,
// arrays with their indexes, dynamic arrays before and after they are dimensioned, strings;
// values changing as the program steps; one instance per level of a recursion, each return
// taking its own; a library's globals under their own root, gone when it is unloaded and back when
// it is loaded again; and the word under the caret of the source finding its variable.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/line_dispatch_win32.h"
#include "engine/proc_tracking.h"
#include "engine/start_debuggee_win32.h"
#include "engine/threads.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"
#include "inspect/var_tree_win32.h"
#include "win/fixture_paths.h"
#include "win/var_tree_view.h"

namespace sextant {
namespace {

using test::ControlView;
using test::ROOT_TEXTS;
using test::WAIT_PUMPING;

constexpr int WAIT_MS = 30000;  // anything the engine does here takes far less

class VarTreeFixtures : public ::testing::Test {
protected:
    test::RecordingSink boxes;
    ControlView view;

    void SetUp() override {
        test::MainWindowCreations();
        TABLES_PREDEFINED();  // as Sextant's start does
        UI_SET_MESSAGE_SINK(&boxes);
        VIEW_SET_SINK(&view);
        FLAGRESTART = -1;
        FLAGWTCH = 0;
        FLAGVERBOSE = 0;
    }
    void TearDown() override {
        if (PRUN != 0) {
            boxes.answer(SX_IDYES);  // "Kill current running Program ?"
            KILL_PROCESS(KILL_REASON_COMMAND);
        }
        EXPECT_TRUE(DEBUG_THREAD_END(WAIT_MS)) << "the debug thread did not end";
        VIEW_SET_SINK(nullptr);
        UI_SET_MESSAGE_SINK(nullptr);
    }

    // Waits for the stop after `before` stops, once its debug event is continued.
    bool WaitStop(int before) {
        return WAIT_PUMPING([&] { return view.stops > before && view.stop_complete(); });
    }
    bool Start(const std::string& exe) {
        const int before = view.stops;
        TREAT_FILE(test::FIXTURE_PATH(exe));
        return WaitStop(before);
    }
    bool Step() {
        const int before = view.stops;
        RUN_STEP();
        return WaitStop(before);
    }
    int32_t Line() { return RLINE[view.last_line].NU; }
    // Steps until the current line is `line` in procedure `proc` (any when empty).
    bool StepTo(int32_t line, const std::string& proc = "", int limit = 300) {
        for (int k = 0; k < limit; ++k) {
            if (!Step()) return false;
            if (Line() == line && (proc.empty() || PROC[RLINE[view.last_line].PX].NM == proc)) return true;
        }
        return false;
    }
    bool RunTo(int32_t line) {
        const int before = view.stops;
        RUN_CURSOR(line - 1, RLINE[view.last_line].SX);
        return WaitStop(before) && Line() == line;
    }
    // The tree after a refresh, as a listing shows it.
    std::vector<std::string> Tree() {
        VAR_SH();
        return TREE_LISTING(TVIEWVAR, nullptr);
    }
    std::vector<std::string> Below(TVHANDLE item) {
        VAR_SH();
        return TREE_LISTING(TVIEWVAR, TREE_ITEM(item));
    }
    static std::string MainLabel() { return "ThID=" + std::to_string(THREAD[0].ID) + " main:Integer"; }
    // The row of a global or of main's variable by name.
    static int32_t Row(const std::vector<std::string>& names) {
        VAR_NAMES chain;
        for (size_t i = 0; i < names.size(); ++i) chain[i + 1] = names[i];
        const int32_t k = VAR_MAININSTANCE();
        int32_t row = VAR_SEARCH(k, chain, static_cast<int32_t>(names.size()), 0);
        if (row < 0) row = VAR_SEARCH(k, chain, static_cast<int32_t>(names.size()), 1);
        return row;
    }
    std::string Text(int32_t row) {
        return row > 0 ? TREE_GETTEXT(TVIEWVAR, TREE_ITEM(VRR[row].TV)) : "<none>";
    }
    static int Count(const std::vector<std::string>& roots, const std::string& text) {
        int n = 0;
        for (const std::string& r : roots) n += r == text;
        return n;
    }
};

TEST_F(VarTreeFixtures, TheDemoShowsItsGlobalsAndInstancesAndFollowsTheSteps) {
    ASSERT_TRUE(Start("demo.exe"));
    std::vector<std::string> tree = Tree();
    ASSERT_EQ(tree.size(), 7u);
    EXPECT_EQ(tree[0], "Globals (shared/common) in : main ");
    EXPECT_EQ(tree[1], "    TOTAL <Shared / Integer>=0");
    EXPECT_EQ(tree[2], MainLabel());
    EXPECT_EQ(tree[3], "    __FB_ARGC__ <Byval param / Integer>=1");
    EXPECT_EQ(tree[4].rfind("    __FB_ARGV__ <Byval param / ** Zstring>=", 0), 0u) << tree[4];
    EXPECT_EQ(tree[5].rfind("    I <Integer>=", 0), 0u) << tree[5];
    EXPECT_EQ(tree[6].rfind("    MESSAGE <String>=", 0), 0u) << tree[6];

    ASSERT_TRUE(StepTo(23));  // the string is assigned, the loop not begun
    tree = Tree();
    EXPECT_EQ(tree[5], "    I <Integer>=0");
    EXPECT_EQ(tree[6], "    MESSAGE <String>=Sum of squares:");

    // Into Square: its instance with its parameter, after main's.
    ASSERT_TRUE(StepTo(10, "SQUARE"));
    EXPECT_EQ(ROOT_TEXTS(TVIEWVAR), (std::vector<std::string>{"Globals (shared/common) in : main ",
                                                              MainLabel(), "SQUARE:Integer"}));
    EXPECT_EQ(Below(PROCR[2].TV)[1], "    N <Byval param / Integer>=1");
    ASSERT_TRUE(StepTo(12, "SQUARE"));
    EXPECT_EQ(Below(PROCR[2].TV),
              (std::vector<std::string>{"SQUARE:Integer", "    N <Byval param / Integer>=1",
                                        "    RESULT <Integer>=1"}));

    // Back in main the instance and its lines are gone; the global changed.
    ASSERT_TRUE(StepTo(25, "main"));
    EXPECT_EQ(ROOT_TEXTS(TVIEWVAR),
              (std::vector<std::string>{"Globals (shared/common) in : main ", MainLabel()}));
    EXPECT_EQ(PROCRNB, 1);
    EXPECT_EQ(VRRNB, 5);
    EXPECT_EQ(Tree()[1], "    TOTAL <Shared / Integer>=1");
    ASSERT_TRUE(StepTo(10, "SQUARE"));
    EXPECT_EQ(Below(PROCR[2].TV)[1], "    N <Byval param / Integer>=2");
    EXPECT_EQ(Tree()[5], "    I <Integer>=2");
}

TEST_F(VarTreeFixtures, ARecursionShowsOneInstancePerLevelAndEachReturnTakesItsOwn) {
    ASSERT_TRUE(Start("procs.exe"));
    // Down to the innermost call, Fact(1).
    int deepest = 0;
    for (int k = 0; k < 100 && deepest < 5; ++k) {
        ASSERT_TRUE(Step());
        deepest = Count(ROOT_TEXTS(TVIEWVAR), "FACT:Integer");
    }
    ASSERT_EQ(deepest, 5);
    VAR_SH();
    std::vector<std::string> ns;
    for (int32_t k = 1; k <= PROCRNB; ++k) {
        if (PROC[PROCR[k].IDX].NM != "FACT") continue;
        EXPECT_LT(PROCR[k].SK, PROCR[k - 1].SK) << "each call lies below its caller";
        ns.push_back(Text(PROCR[k].VR));
    }
    EXPECT_EQ(ns, (std::vector<std::string>{"N <Byval param / Integer>=5", "N <Byval param / Integer>=4",
                                            "N <Byval param / Integer>=3", "N <Byval param / Integer>=2",
                                            "N <Byval param / Integer>=1"}));
    // Each return takes the newest instance only: the counts go down one by one to none.
    std::vector<int> counts{deepest};
    for (int k = 0; k < 100 && counts.back() > 0; ++k) {
        ASSERT_TRUE(Step());
        const int now = Count(ROOT_TEXTS(TVIEWVAR), "FACT:Integer");
        if (now != counts.back()) counts.push_back(now);
        if (now == 4) {
            VAR_SH();
            const int32_t newest = PROC_FIND(THREAD[0].ID, 2);
            EXPECT_EQ(Text(PROCR[newest].VR), "N <Byval param / Integer>=2");
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(PROCR[PROCRNB + 1].VR, VRRNB + 1);
    VAR_SH();
    EXPECT_EQ(Text(Row({"F"})), "F <Integer>=120");
}

TEST_F(VarTreeFixtures, RecordsArraysStringsAndPointersShowAsTheProgramSetThem) {
    ASSERT_TRUE(Start("records.exe"));
    ASSERT_TRUE(RunTo(101));  // before ReDim
    VAR_SH();
    EXPECT_EQ(Text(Row({"VALUES"})), "VALUES [ Dyn array not defined]<Shared / Integer> No valid value");
    ASSERT_TRUE(RunTo(114));
    const std::vector<std::string> expected = {
        "Globals (shared/common) in : main ",
        "    REC <Shared / TRECORD>",
        "        FLAGS <TFLAGS>",
        "            LO <BITFIELD>=1000",
        "            MID <BITFIELD>=5",
        "            HI <BITFIELD>=30000",
        "        POS <TINNER>",
        "            X <Integer>=11",
        "            Y <Integer>=-22",
        "        TITLE <Zstring>=recordtit",
        "        CODE <Fstring>=ABCDEFGH",
        "        ID <Short>=7",
        "        COUNT <Integer>=123456",
        "        COLOUR <TCOLOR>=5 >> GREEN",
        "    NUM <Shared / TNUMBER>",
        "        I <Integer>=4660",
        "        B <Ubyte>=52",
        "    SCORES [ 0-4:0 ]<Shared / Integer>=10",
        "    GRID [ 1-3:1 0-2:0 0-1:0 ]<Shared / Integer>=100",
        "    VALUES [ Dyn 1-5:1 ]<Shared / Integer>=100",
        "    GREETING <Shared / String>=hello records",
        "    ZNAME <Shared / Zstring>=zeta",
        "    FIXED <Shared / Fstring>=fix",
        "    LIMIT <Shared / Integer>=42",
        "    COLOUR <Shared / TCOLOR>=6 >> BLUE",
    };
    std::vector<std::string> tree = Tree();
    ASSERT_GE(tree.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(tree[i], expected[i]) << "line " << i;
    const uint32_t limit = VRR[Row({"LIMIT"})].AD;
    EXPECT_EQ(Text(Row({"PINT"})), "PINT <Shared / * Integer>=" + std::to_string(limit));
    EXPECT_EQ(Text(Row({"PREC"})), "PREC <Shared / * TRECORD>=" + std::to_string(VRR[Row({"REC"})].AD));
    EXPECT_NE(Text(Row({"PSUB"})).find(" >> BUMP"), std::string::npos) << Text(Row({"PSUB"}));
    EXPECT_NE(Text(Row({"PFUN"})).find(" >> HALF"), std::string::npos) << Text(Row({"PFUN"}));
    EXPECT_EQ(Text(Row({"COUNTER"})), "COUNTER <Shared / Integer>=174");

    // Another element selected: the line and the address follow at the next refresh.
    const int32_t values = Row({"VALUES"}), grid = Row({"GRID"});
    VRR[values].IX[0] = 5;
    VRR[grid].IX = {3, 2, 1};
    VAR_SH();
    EXPECT_EQ(Text(values), "VALUES [ Dyn 1-5:5 ]<Shared / Integer>=500");
    EXPECT_EQ(Text(grid), "GRID [ 1-3:3 0-2:2 0-1:1 ]<Shared / Integer>=321");
    EXPECT_EQ(VRR[grid].AD, VRR[grid].INI + 17 * 4);
}

TEST_F(VarTreeFixtures, AProcedureShowsItsLocalsAndTheWordUnderTheCaretFindsThem) {
    ASSERT_TRUE(Start("records.exe"));
    ASSERT_TRUE(RunTo(82));  // inside Fill's inner scope
    ASSERT_EQ(PROC[PROCR[PROCRNB].IDX].NM, "FILL");
    EXPECT_EQ(Below(PROCR[PROCRNB].TV),
              (std::vector<std::string>{"FILL:Void", "    I <Integer>=0", "    J <Integer>=3",
                                        "    K <Integer>=2", "    TOTAL <Integer>=0"}));

    // The source pane holds the program; the caret on a name selects its line in the tree.
    std::ifstream file(SOURCE[0], std::ios::binary);
    ASSERT_TRUE(file) << SOURCE[0];
    std::stringstream text;
    text << file.rdbuf();
    HWND pane = RICHEDIT_PANE(0);
    ASSERT_NE(pane, nullptr);
    SetWindowTextA(pane, text.str().c_str());
    RICHEDITCUR = pane;
    auto caret_on = [&](int32_t line, int column) {
        const LRESULT start = SendMessageA(pane, EM_LINEINDEX, line - 1, 0);
        CHARRANGE at{static_cast<LONG>(start + column), static_cast<LONG>(start + column)};
        SendMessageA(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
    };
    caret_on(82, 22);  // "total" of "total = total + scores(i)": Fill's own
    int32_t row = VAR_TIP(1);
    ASSERT_GT(row, 0);
    EXPECT_EQ(Text(row), "TOTAL <Integer>=0");
    EXPECT_EQ(reinterpret_cast<TVHANDLE>(TreeView_GetSelection(TVIEWVAR)), VRR[row].TV);
    caret_on(92, 8);  // "y" of "rec.pos.y = -22": a field of a global
    row = VAR_TIP(1);
    ASSERT_GT(row, 0);
    EXPECT_EQ(Text(row), "Y <Integer>=-22");
    caret_on(99, 2);  // "scores(": the array itself
    row = VAR_TIP(1);
    ASSERT_GT(row, 0);
    EXPECT_EQ(VRB[VRR[row].VR].NM, "SCORES");
    EXPECT_TRUE(boxes.take().empty());
    SetWindowTextA(pane, "");
}

TEST_F(VarTreeFixtures, ALibrarysGlobalsHaveTheirOwnRootWhileItIsLoaded) {
    ASSERT_TRUE(Start("dllhost.exe"));
    const std::string dll_root = "Globals in : fixdll.dll";
    // Its load adds the root before main's instance; its module-level code then sets the global.
    ASSERT_TRUE(StepTo(20, "{MODLEVEL}"));
    std::vector<std::string> roots = ROOT_TEXTS(TVIEWVAR);
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0], dll_root);
    EXPECT_EQ(roots[1], MainLabel());
    ASSERT_TRUE(StepTo(12, "main"));
    EXPECT_EQ(Tree()[1], "    CALLS <Shared / Integer>=100");
    ASSERT_TRUE(StepTo(13, "main"));
    EXPECT_EQ(Tree()[1], "    CALLS <Shared / Integer>=101");

    // Unloaded: the root goes with its lines; loaded again: it comes back, set by its own code.
    ASSERT_TRUE(StepTo(17, "main"));
    EXPECT_EQ(Count(ROOT_TEXTS(TVIEWVAR), dll_root), 0);
    ASSERT_TRUE(StepTo(18, "main"));
    roots = ROOT_TEXTS(TVIEWVAR);
    EXPECT_EQ(Count(roots, dll_root), 1);
    EXPECT_EQ(roots.front(), dll_root);
    EXPECT_EQ(Tree()[1], "    CALLS <Shared / Integer>=100");
    EXPECT_EQ(PROCR[PROCRNB + 1].VR, VRRNB + 1);
}

}  // namespace
}  // namespace sextant
