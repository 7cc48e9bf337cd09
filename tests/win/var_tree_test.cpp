// The variable and procedure trees on the main window's real tree controls: item placement and
// texts, the running variables shown there and refreshed, the listings on the clipboard, the
// procedure list with its check boxes and sort orders, the text search, the selection messages
// and the variable under the caret of a real source pane. No debuggee: memory is a test double.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "engine/memory_cache.h"
#include "engine/proc_tracking.h"
#include "host/map_memory.h"
#include "inspect/running_vars.h"
#include "inspect/var_select.h"
#include "inspect/var_select_win32.h"
#include "inspect/var_tree_win32.h"
#include "win/var_tree_view.h"

namespace sextant {
namespace {

using test::ControlView;
using test::ROOT_TEXTS;

// Start of the mapped page that stands in for the globals' storage: G lies at its first byte, and
// D's descriptor at DATA + 0x40.
constexpr uint32_t DATA = 0x40000;
constexpr uint32_t SK = 0x20000;
// Index of the record type in UDT, also passed as the type of G and R, which is how both expand
// into fields.
constexpr int32_t TINNER = 18;

// Gives an empty string when the clipboard can't be opened or holds no CF_TEXT. The text is copied
// before GlobalUnlock because the pointer holds only while locked; the handle stays the
// clipboard's and is not freed here.
std::string Clipboard() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The reply can carry state bits besides the one asked for, hence the second mask.
bool Expanded(HWND tree, TVHANDLE item) {
    return (SendMessageA(tree, TVM_GETITEMSTATE, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// Fixture that builds the symbol tables by hand and puts a memory map in place of a debuggee.
// Tables, running records, sinks and tree controls are all global, so SetUp clears what an earlier
// test may have left and TearDown clears it again.
class VarTree : public ::testing::Test {
protected:
    MapMemory memory;
    ControlView view;
    test::ScopedBoxes boxes;

    void SetUp() override {
        // First, since the trees filled and emptied below are controls of the main window.
        test::MainWindowCreations();
        UI_SET_MESSAGE_SINK(&boxes.sink);
        VIEW_SET_SINK(&view);
        view.trees_reset();
        TABLES_PREDEFINED();
        // Clears what the previous test put in the tables. The predefined types must outlast this
        // call: the expected texts still show type 1 as Integer.
        TABLES_RESET();
        VAR_RESET();
        PROCR_RESET();
        FLAGVERBOSE = 0;
        PROCSORT = 0;
        memory.map(DATA, 0x1000);
        // Maps memory on both sides of SK, 0x1F000 to 0x20FFF, because main's locals lie below it.
        memory.map(SK - 0x1000, 0x2000);
        DBGMEM_SET(&memory);
        MEMCACHE_DROP();

        // Fields of TINNER with type and offset: X at 0 and Y at 4, both type 1. LB and UB below
        // name this range of CUDT, and LG is the 8 bytes the two take.
        CUDT[1] = TCUDT{"X", 1, 0};
        CUDT[2] = TCUDT{"Y", 1, 4};
        CUDTNB = 2;
        UDT[TINNER] = TUDT();
        UDT[TINNER].NM = "TINNER";
        UDT[TINNER].LB = 1;
        UDT[TINNER].UB = 2;
        UDT[TINNER].LG = 8;
        UDTMAX = TINNER;
        SOURCE[0] = "z:\\work\\prog\\main.bas";
        SOURCE[1] = "z:\\work\\prog\\util.bas";
        SOURCENB = 1;
        PROCNB = 3;
        Proc(1, "main", 0, 1, 0x401000);
        Proc(2, "ZETA", 1, 11, 0x401100);
        Proc(3, "ALPHA", 1, 12, 0x401200);
        PROC[3].ST = 2;  // not followed
    }
    void TearDown() override {
        view.trees_reset();
        // The sinks and the memory are members of the fixture, so the global pointers to them must
        // be cleared before it is destroyed.
        VIEW_SET_SINK(nullptr);
        UI_SET_MESSAGE_SINK(nullptr);
        DBGMEM_SET(nullptr);
        MEMCACHE_DROP();
        VAR_RESET();
        PROCR_RESET();
        TABLES_RESET();
        PROCSORT = 0;
    }

    // Assigns a fresh TPROC first, so no field keeps a value from an earlier test. `result` is a
    // type index: 1 shows as Integer, 11 as Single, 12 as Double.
    static void Proc(int32_t p, const char* name, uint16_t source, int32_t result, uint32_t db) {
        PROC[p] = TPROC();
        PROC[p].NM = name;
        PROC[p].SR = source;
        PROC[p].RV = result;
        PROC[p].DB = db;
        PROC[p].ST = 1;
    }
    // `adr` is an absolute address for MEM_SHARED and an offset from the instance's SK for
    // MEM_LOCAL.
    static void Variable(int32_t i, const char* name, int32_t t, uint8_t mem, int32_t adr, int32_t arr = 0) {
        VRB[i] = TVRB();
        VRB[i].NM = name;
        VRB[i].TYP = t;
        VRB[i].MEM = mem;
        VRB[i].ADR = adr;
        VRB[i].ARR = arr;
    }
    // Globals G (a TINNER) and D (a dynamic array not dimensioned), then main with I and R.
    void Program() {
        // The tests rely on the record numbers that follow from this order: 1 G, 2 G.X, 3 G.Y, 4
        // D, 5 I, 6 R, 7 R.X, 8 R.Y.
        Variable(1, "G", TINNER, MEM_SHARED, static_cast<int32_t>(DATA));
        Variable(2, "D", 1, MEM_SHARED, static_cast<int32_t>(DATA + 0x40), ARR_DYNAMIC);
        VRBGBL = 2;
        Variable(3001, "I", 1, MEM_LOCAL, -4);
        Variable(3002, "R", TINNER, MEM_LOCAL, -12);
        PROC[1].VR = 3001;
        // Start of the next procedure's variables, which leaves 3001 and 3002 as main's.
        PROC[2].VR = 3003;
        memory.put_value<int32_t>(DATA, 3);
        memory.put_value<int32_t>(DATA + 4, 4);
        memory.put_value<int32_t>(SK - 4, 9);
        // R starts at SK - 12, so its Y is at SK - 8. R.X is left unwritten and is expected to
        // read 0.
        memory.put_value<int32_t>(SK - 8, 21);
        // The values went straight into the map, so cached copies have to go before anything reads
        // them.
        MEMCACHE_DROP();
        GLOBALS_LOAD(0);
        PROCRNB = 1;
        PROCR[1] = TPROCR();
        PROCR[1].SK = SK;
        PROCR[1].IDX = 1;
        // The globals took records 1 to 4, so main's begin at 5; this must be set before VAR_INI
        // appends them.
        PROCR[1].VR = VRRNB + 1;
        PROCR[1].TV = view.tree_add(Tree::VAR, 0, TREE_LAST, "main:Integer");
        VAR_INI(1, 3001, 3002);
        // The entry after the newest instance holds the first free record, here 9, and so closes
        // main's range.
        PROCR[2].VR = VRRNB + 1;
        PROCR[1].VR = 1;
        VAR_SH();
    }
};

TEST_F(VarTree, ItemsGoWhereTheyAreAskedAndANewChildCollapsesItsParent) {
    HWND tree = TVIEWVAR;
    HTREEITEM a = TREE_ADDITEM(nullptr, "a", nullptr, tree);
    HTREEITEM b = TREE_ADDITEM(nullptr, "b", TVI_LAST, tree);
    TREE_ADDITEM(nullptr, "c", TVI_FIRST, tree);
    TREE_ADDITEM(nullptr, "a2", a, tree);
    EXPECT_EQ(ROOT_TEXTS(tree), (std::vector<std::string>{"c", "a", "a2", "b"}));

    // TVM_EXPAND has an effect only on an item with children, so b gets one before it is expanded.
    TREE_ADDITEM(b, "b1", nullptr, tree);
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b));
    ASSERT_TRUE(Expanded(tree, reinterpret_cast<TVHANDLE>(b)));
    TREE_ADDITEM(b, "b0", TVI_FIRST, tree);
    EXPECT_FALSE(Expanded(tree, reinterpret_cast<TVHANDLE>(b)));
    EXPECT_EQ(TREE_LISTING(tree, b), (std::vector<std::string>{"b", "    b0", "    b1"}));

    TREE_UPDITEM(a, "renamed", tree);
    EXPECT_EQ(TREE_GETTEXT(tree, a), "renamed");
    TREE_UPDITEM(a, std::string(150, 'x'), tree);
    // Of 150 characters 98 come back, so longer texts are cut without an error.
    EXPECT_EQ(TREE_GETTEXT(tree, a), std::string(98, 'x'));
    // The seam's places are the control's.
    EXPECT_EQ(TREE_AFTER(TREE_LAST), TVI_LAST);
    EXPECT_EQ(TREE_AFTER(TREE_FIRST), TVI_FIRST);
}

TEST_F(VarTree, TheRunningVariablesShowInTheRealTreeAndCopyToTheClipboard) {
    Program();
    const std::vector<std::string> lines = {
        "Globals (shared/common) in : main ",
        "    G <Shared / TINNER>",
        "        X <Integer>=3",
        "        Y <Integer>=4",
        "    D [ Dyn array not defined]<Shared / Integer> No valid value",
        "main:Integer",
        "    I <Integer>=9",
        "    R <TINNER>",
        "        X <Integer>=0",
        "        Y <Integer>=21",
    };
    EXPECT_EQ(TREE_LISTING(TVIEWVAR, nullptr), lines);

    // Argument 2 copies the whole variable tree, each line ended by CR LF including the last; 3
    // copies from the selected item down.
    PROCVAR_LIST(2);
    std::string whole;
    for (const std::string& l : lines) whole += l + "\r\n";
    EXPECT_EQ(Clipboard(), whole);

    // The selected item and what is below it, from no indentation; a leaf is one line.
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(VRR[6].TV));
    PROCVAR_LIST(3);
    EXPECT_EQ(Clipboard(), "R <TINNER>\r\n    X <Integer>=0\r\n    Y <Integer>=21\r\n");
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(VRR[5].TV));
    PROCVAR_LIST(3);
    EXPECT_EQ(Clipboard(), "I <Integer>=9\r\n");

    // A step later only the changed line moves.
    memory.put_value<int32_t>(SK - 4, 10);
    MEMCACHE_DROP();
    VAR_SH();
    EXPECT_EQ(TREE_GETTEXT(TVIEWVAR, TREE_ITEM(VRR[5].TV)), "I <Integer>=10");

    // Collapse and expand every instance.
    PROC_EXPCOL(2);
    EXPECT_TRUE(Expanded(TVIEWVAR, PROCR[0].TV));
    EXPECT_TRUE(Expanded(TVIEWVAR, PROCR[1].TV));
    PROC_EXPCOL(1);
    EXPECT_FALSE(Expanded(TVIEWVAR, PROCR[1].TV));
}

TEST_F(VarTree, TheProcedureListIsSortedByFileOrByNameWithItsCheckBoxes) {
    // By file first, then by name: ALPHA comes before ZETA although it has the higher index in
    // PROC.
    PROC_SH();
    EXPECT_EQ(ROOT_TEXTS(TVIEWPRC),
              (std::vector<std::string>{"main.bas>> main:Integer", "util.bas>> ALPHA:Double",
                                        "util.bas>> ZETA:Single"}));
    // The state image index sits in bits 12 to 15 of the item state, so the shift turns it into
    // the number compared with ST.
    auto state = [](int32_t p) {
        return (SendMessageA(TVIEWPRC, TVM_GETITEMSTATE, PROC[p].TV, TVIS_STATEIMAGEMASK) &
                TVIS_STATEIMAGEMASK) >>
               12;
    };
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(state(3), 2);
    EXPECT_EQ(TREE_GETTEXT(TVIEWPRC, TREE_ITEM(PROC[2].TV)), "util.bas>> ZETA:Single");

    PROCSORT = 1;
    FLAGVERBOSE = 255;
    PROC_SH();
    FLAGVERBOSE = 0;
    // Now by name without regard to case: a plain byte comparison would put "main" after "ZETA".
    // The verbose flag appends DB in decimal, 0x401200 giving 4198912.
    EXPECT_EQ(ROOT_TEXTS(TVIEWPRC), (std::vector<std::string>{"ALPHA:Double   << util.bas [4198912]",
                                                              "main:Integer   << main.bas [4198400]",
                                                              "ZETA:Single   << util.bas [4198656]"}));
}

TEST_F(VarTree, TheSearchSelectsTheNextItemHoldingTheTextThenTheFirstRoot) {
    Program();
    PROCVAR_FIND("Y <");  // nothing selected: nothing happens
    EXPECT_EQ(TreeView_GetSelection(TVIEWVAR), nullptr);
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(VRR[2].TV));  // G.X
    PROCVAR_FIND("Y <");
    EXPECT_EQ(reinterpret_cast<TVHANDLE>(TreeView_GetSelection(TVIEWVAR)), VRR[3].TV);  // G.Y
    // The search starts after the selected item; otherwise it would find G.Y again and never reach
    // R.Y.
    PROCVAR_FIND("Y <");
    EXPECT_EQ(reinterpret_cast<TVHANDLE>(TreeView_GetSelection(TVIEWVAR)), VRR[8].TV);  // R.Y, inside main
    PROCVAR_FIND("y <");  // case sensitive: none after it
    EXPECT_EQ(reinterpret_cast<TVHANDLE>(TreeView_GetSelection(TVIEWVAR)), PROCR[0].TV);
}

TEST_F(VarTree, SelectingForACommandNeedsAVariableWithAnAddress) {
    Program();
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(PROCR[1].TV));
    EXPECT_EQ(VAR_FIND2(TVIEWVAR), -1);
    EXPECT_EQ(VAR_FIND(), 0);
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(VRR[4].TV));  // D
    EXPECT_EQ(VAR_FIND2(TVIEWVAR), -1);
    std::vector<test::RecordedBox> shown = boxes.sink.take();
    // Two boxes come from the root, one for each call, and the third from D.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "Variable selection error2");
    EXPECT_EQ(shown[0].text, "         Select only a variable");
    EXPECT_EQ(shown[2].caption, "Variable selection error");
    EXPECT_EQ(shown[2].text, "Dynamic array not yet sized !!");

    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(VRR[8].TV));  // R.Y
    EXPECT_EQ(VAR_FIND2(TVIEWVAR), 8);
    EXPECT_EQ(VARFIND.NM, "Y");
    // For a field, PR is the VRB index of the variable holding it, here R.
    EXPECT_EQ(VARFIND.PR, 3002);
    EXPECT_EQ(VARFIND.AD, SK - 12 + 4);
    EXPECT_EQ(VARFIND.TV, reinterpret_cast<OSHANDLE>(TVIEWVAR));
    // VAR_FIND gives the same record negated, while 0 was its answer to the refused selection.
    EXPECT_EQ(VAR_FIND(), -8);
    EXPECT_EQ(VAR_FIND2(TVIEWWCH), -1);  // the watch tree answers for itself
    EXPECT_TRUE(boxes.sink.take().empty());
}

TEST_F(VarTree, TheWordUnderTheCaretOfASourcePaneSelectsItsVariable) {
    Program();
    RLINE[1] = TLINE();
    RLINE[1].NU = 2;
    RLINE[1].PX = 1;
    RLINE[1].SX = 0;
    LINENB = 1;
    HWND pane = RICHEDIT_PANE(0);
    ASSERT_NE(pane, nullptr);
    SetWindowTextA(pane, "Dim r As TINNER\r\nr.y = i + 1\r\n");
    RICHEDITCUR = pane;
    // Equal ends make the selection an empty one, which is a bare caret.
    auto caret_at = [&](int position) {
        CHARRANGE at{position, position};
        SendMessageA(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
    };
    // The first line has 15 characters and its break counts as one, so the second starts at 16 and
    // its "y" is at 18.
    caret_at(16 + 2);  // on the "y" of "r.y" (a line break counts as one character)
    EXPECT_EQ(VAR_TIP(1), 8);
    EXPECT_EQ(reinterpret_cast<TVHANDLE>(TreeView_GetSelection(TVIEWVAR)), VRR[8].TV);
    caret_at(16 + 6);  // "i"
    EXPECT_EQ(VAR_TIP(1), 5);
    caret_at(16 + 3);  // the blank after "r.y": the word before it
    EXPECT_EQ(VAR_TIP(1), 8);
    caret_at(4);  // "r" of the first line, which has no code: the main program's R
    EXPECT_EQ(VAR_TIP(1), 6);
    EXPECT_TRUE(boxes.sink.take().empty());
    caret_at(8);  // "As": no such variable
    EXPECT_EQ(VAR_TIP(1), -1);
    std::vector<test::RecordedBox> shown = boxes.sink.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Selection variable error");
    EXPECT_EQ(shown[0].text, "\"AS\" is not a running variable");
    SetWindowTextA(pane, "x = .y\r\n");
    caret_at(5);
    EXPECT_EQ(VAR_TIP(1), -1);
    shown = boxes.sink.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "\".Y\" : Empty string or incomplete name (udt components)");
    // The pane belongs to the main window and outlives this test, so its text is removed.
    SetWindowTextA(pane, "");
}

TEST_F(VarTree, TheFindBoxOpensOnceAndSearchesTheTree) {
    Program();
    PROCVAR_BOX();
    ASSERT_NE(HFINDBX, nullptr);
    // Kept in a local because HFINDBX is null once the box closes, and IsWindow still needs the
    // handle.
    HWND box = HFINDBX;
    EXPECT_EQ(test::TextOf(box), "Find any text (sensitive!!)");
    PROCVAR_BOX();
    EXPECT_EQ(HFINDBX, box);
    // A search with nothing selected does nothing, so it is started from the first root.
    SendMessageA(TVIEWVAR, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(PROCR[0].TV));
    SetDlgItemTextA(box, 101, "=21");
    // Sends what a click on button 102 would; the search text was put into control 101.
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(102, BN_CLICKED), 0);
    EXPECT_EQ(reinterpret_cast<TVHANDLE>(TreeView_GetSelection(TVIEWVAR)), VRR[8].TV);
    SendMessageA(box, WM_CLOSE, 0, 0);
    EXPECT_EQ(HFINDBX, nullptr);
    EXPECT_FALSE(IsWindow(box));
}

}  // namespace
}  // namespace sextant
