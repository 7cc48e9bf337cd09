// Show/expand windows on show.exe with the real engine and real windows: records behind
// pointers, a list whose last node points back at the first, pointer levels ending in unmapped
// memory, stepping along an array's last dimension (and one with absurd bounds), the limit of ten
// windows, a function's result, and the windows of an instance closed when it ends.
#include <gtest/gtest.h>

#include "inspect/dump.h"
#include "inspect/dump_win32.h"
#include "inspect/shwexp_box_win32.h"
#include "inspect/watches.h"
#include "ui/settings_state.h"
#include "win/show_session.h"

namespace sextant {
namespace {

using test::TextOf;

class ShowExpand : public test::ShowSession {
protected:
    // A window on the variable `row`, as the menu opens it; its slot.
    int32_t Open(int32_t row) {
        Select(row);
        const int32_t before = SHWEXPNB;
        Command(535);
        return SHWEXPNB == before + 1 ? NewestWindow() : 0;
    }
    static std::string At(uint32_t address) { return std::to_string(address); }
};

TEST_F(ShowExpand, RecordsBehindPointersArePlainAndAListIsFollowedOneNodeAtATime) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const uint32_t node1 = VRR[Global("NODES", 1)].INI, node2 = node1 + 8, node3 = node1 + 16;

    const int32_t head = Open(Global("HEAD"));
    ASSERT_GT(head, 0) << Boxes();
    EXPECT_EQ(TextOf(WindowOf(head)), "Show/expand : HEAD");
    EXPECT_EQ(Lines(head),
              (std::vector<std::string>{"--> HEAD <* TNODE>=" + At(node1), "    VALUE <Integer>=10",
                                        "    NXT <* TNODE>=" + At(node2)}));

    // The next node in a window of its own, then the window's root replaced node by node: the
    // last node leads back to the first and each tree stays three lines long.
    Press(head, ID_SHW_NEW, LineNamed(head, "NXT"));
    const int32_t next = NewestWindow();
    ASSERT_NE(next, head);
    EXPECT_EQ(TextOf(WindowOf(next)), "Show/expand : NXT");
    EXPECT_EQ(Lines(next),
              (std::vector<std::string>{"--> NXT <* TNODE>=" + At(node2), "    VALUE <Integer>=20",
                                        "    NXT <* TNODE>=" + At(node3)}));
    const std::pair<const char*, uint32_t> walk[] = {{"30", node1}, {"10", node2}, {"20", node3}};
    for (const auto& [value, following] : walk) {
        Press(next, ID_SHW_REPLACE, LineNamed(next, "NXT"));
        ASSERT_EQ(SHWEXP[next].NB, 3);
        EXPECT_EQ(Lines(next)[1], std::string("    VALUE <Integer>=") + value);
        EXPECT_EQ(Lines(next)[2], "    NXT <* TNODE>=" + At(following));
    }
    EXPECT_EQ(SHWEXPNB, 2);
    EXPECT_TRUE(Boxes().empty());

    // A new debuggee closes them.
    const HWND first = WindowOf(head);
    ASSERT_TRUE(Start());
    EXPECT_EQ(SHWEXPNB, 0);
    EXPECT_FALSE(IsWindow(first));
}

TEST_F(ShowExpand, PointerLevelsEndInUnmappedMemoryAsZeroAndTenWindowsAreTheLimit) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const uint32_t wild = VRR[Global("WILD")].AD;
    const int32_t levels = Open(Global("PWILD"));
    ASSERT_GT(levels, 0);
    EXPECT_EQ(Lines(levels), (std::vector<std::string>{"--> PWILD <** Integer>=" + At(wild),
                                                       "    * Integer>=16", "        Integer>=0"}));
    const int32_t one = Open(Global("WILD"));
    ASSERT_GT(one, 0);
    EXPECT_EQ(Lines(one), (std::vector<std::string>{"--> WILD <* Integer>=16", "    Integer>=0"}));

    // "Arrange windows" moves window i to (500 + 20 i, 500 + 20 i); "Close all shw/exp" closes them.
    Press(one, ID_SHW_ARRANGE);
    for (int32_t i : {levels, one}) {
        RECT r{};
        GetWindowRect(WindowOf(i), &r);
        EXPECT_EQ(r.left, 500 + 20 * i);
        EXPECT_EQ(r.top, 500 + 20 * i);
    }
    const HWND first = WindowOf(levels);
    Press(one, ID_SHW_CLOSEALL);
    EXPECT_EQ(SHWEXPNB, 0);
    EXPECT_FALSE(IsWindow(first));

    const int32_t total = Global("TOTAL");
    for (int n = 1; n <= SHWEXPMAX; ++n) ASSERT_GT(Open(total), 0) << n;
    EXPECT_EQ(SHWEXPNB, SHWEXPMAX);
    boxes().take();
    EXPECT_EQ(Open(total), 0);
    const std::vector<test::RecordedBox> refused = Taken();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Show/Expand variable or memory");
    EXPECT_EQ(refused[0].text, "Max number of windows reached (10\rClose one window and try again");
}

// "Set index" asks in the modal input box: answered from a timer of its modal loop.
const char* index_answer = nullptr;  // null: cancelled
bool index_asked = false;
void CALLBACK AnswerIndex(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = GetActiveWindow();
    if (!box || TextOf(box) != "Key the new value of index") return;
    KillTimer(nullptr, timer);
    index_asked = true;
    if (index_answer) SetDlgItemTextA(box, 101, index_answer);
    SendMessageA(GetDlgItem(box, index_answer ? 103 : 104), BM_CLICK, 0, 0);
}

TEST_F(ShowExpand, AnElementStepsAlongTheLastDimensionAndStopsAtItsBounds) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const int32_t cube = Global("CUBE", 1);
    VRR[cube].IX = {2, 3, 0, 0, 0};
    VAR_SH();
    const int32_t w = Open(cube);
    ASSERT_GT(w, 0);
    auto labels = [&] {
        return TextOf(reinterpret_cast<HWND>(SHWEXP[w].CU)) + "|" +
               TextOf(reinterpret_cast<HWND>(SHWEXP[w].MN)) + "|" +
               TextOf(reinterpret_cast<HWND>(SHWEXP[w].MX));
    };
    EXPECT_EQ(labels(), "Index cur : 0|Index min : 0|Index max : 1");
    EXPECT_EQ(Lines(w)[0], "--> CUBE <Integer>=0");
    Press(w, ID_SHW_PLUS);
    EXPECT_EQ(labels(), "Index cur : 1|Index min : 0|Index max : 1");
    EXPECT_EQ(Lines(w)[0], "--> CUBE <Integer>=23");  // cube(2, 3, 1)
    Press(w, ID_SHW_PLUS);
    EXPECT_EQ(SHWEXP[w].CURIDX, 1);
    EXPECT_EQ(Lines(w)[0], "--> CUBE <Integer>=23");
    Press(w, ID_SHW_MINUS);
    Press(w, ID_SHW_MINUS);
    EXPECT_EQ(SHWEXP[w].CURIDX, 0);
    EXPECT_EQ(Lines(w)[0], "--> CUBE <Integer>=0");

    // "Set index": a value outside the bounds and a cancelled box change nothing.
    const std::pair<const char*, int32_t> answers[] = {{"5", 0}, {nullptr, 0}, {"1", 1}};
    for (const auto& [answer, index] : answers) {
        SCOPED_TRACE(answer ? answer : "cancelled");
        index_answer = answer;
        index_asked = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, AnswerIndex);
        Press(w, ID_SHW_SETINDEX);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(index_asked);
        EXPECT_EQ(SHWEXP[w].CURIDX, index);
    }
    EXPECT_EQ(labels(), "Index cur : 1|Index min : 0|Index max : 1");
    EXPECT_EQ(Lines(w)[0], "--> CUBE <Integer>=23");

    // A descriptor whose bounds were overwritten: the window opens on its first element, steps
    // one element on, and "Update" finds the same storage.
    const int32_t huge = Global("HUGE", 1);
    const int32_t h = Open(huge);
    ASSERT_GT(h, 0) << Boxes();
    EXPECT_EQ(SHWEXP[h].MINIDX, -2000000000);
    EXPECT_EQ(SHWEXP[h].MAXIDX, 2000000000);
    const uint32_t first = VRP[h][1].AD;
    Press(h, ID_SHW_PLUS);
    EXPECT_EQ(VRP[h][1].AD, first + 4);
    Press(h, ID_SHW_UPDATE);
    EXPECT_EQ(SHWEXPNB, 2);
    EXPECT_EQ(VRP[h][1].AD, first + 4);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ShowExpand, AFunctionsResultIsShownASubsIsRefusedAndALocalsWindowClosesWithItsInstance) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(37, "TWICE"));
    const int32_t param = Open(Local("N"));
    ASSERT_GT(param, 0);
    EXPECT_EQ(Lines(param)[0], "--> N <Integer>=21");
    const HWND param_window = WindowOf(param);
    ASSERT_TRUE(StepOnce());
    ASSERT_EQ(CURLIG, 38);
    TreeView_SelectItem(TVIEWVAR, reinterpret_cast<HTREEITEM>(PROCR[PROCRNB].TV));
    Command(535);
    const int32_t result = NewestWindow();
    ASSERT_NE(result, param);
    const std::string title = TextOf(WindowOf(result));
    EXPECT_EQ(title.rfind("Show/expand : Proc=TWICE Return value address=", 0), 0u) << title;
    EXPECT_EQ(Lines(result).size(), 1u);
    EXPECT_NE(Lines(result)[0].find(" <Integer>=42"), std::string::npos) << Lines(result)[0];

    // Back in main: the parameter's window goes with its instance, the result's stays.
    ASSERT_TRUE(StepOnce());
    test::PumpMessages();
    EXPECT_FALSE(IsWindow(param_window));
    EXPECT_EQ(SHWEXPNB, 1);
    EXPECT_NE(SHWEXP[result].BX, 0u);

    ASSERT_TRUE(StepTo(41, "TOUCH"));
    boxes().take();
    TreeView_SelectItem(TVIEWVAR, reinterpret_cast<HTREEITEM>(PROCR[PROCRNB].TV));
    Command(535);
    const std::vector<test::RecordedBox> refused = Taken();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Return value");
    EXPECT_EQ(refused[0].text, "Select a function not a sub !!");
    EXPECT_EQ(SHWEXPNB, 1);
}

// The tree asks for an item's tooltip while the mouse rests on it, as the tree control does.
void HoverOver(HWND owner, HWND tree, HTREEITEM item) {
    TreeView_EnsureVisible(tree, item);
    RECT r{};
    TreeView_GetItemRect(tree, item, &r, TRUE);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tree, &at);
    SetCursorPos(at.x, at.y);
    NMTVGETINFOTIPA tip{};
    tip.hdr.hwndFrom = tree;
    tip.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(tree));
    tip.hdr.code = TVN_GETINFOTIPA;
    tip.hItem = item;
    SendMessageA(owner, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
}

TEST_F(ShowExpand, HoveringAnItemOpensItsWindowOnceUntilTheMouseMovesToAnother) {
    FLAGHOVER = -1;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const HTREEITEM head = reinterpret_cast<HTREEITEM>(VRR[Global("HEAD")].TV);
    HoverOver(WINDMAIN, TVIEWVAR, head);
    ASSERT_TRUE(test::PumpUntil([] { return SHWEXPNB == 1; }, 5000));
    const int32_t w = NewestWindow();
    EXPECT_EQ(TextOf(WindowOf(w)), "Show/expand : HEAD");
    EXPECT_EQ(TreeView_GetSelection(TVIEWVAR), head);

    // The same item again opens nothing; a line of the window opens a window of its own.
    HoverOver(WINDMAIN, TVIEWVAR, head);
    test::PumpUntil([] { return false; }, 1200);
    EXPECT_EQ(SHWEXPNB, 1);
    HoverOver(WindowOf(w), TreeOf(w), reinterpret_cast<HTREEITEM>(VRP[w][LineNamed(w, "NXT")].TL));
    ASSERT_TRUE(test::PumpUntil([] { return SHWEXPNB == 2; }, 5000));
    EXPECT_EQ(TextOf(WindowOf(NewestWindow())), "Show/expand : NXT");

    // Switched off in the settings: no window.
    FLAGHOVER = 0;
    HoverOver(WINDMAIN, TVIEWVAR, reinterpret_cast<HTREEITEM>(VRR[Global("TOTAL")].TV));
    test::PumpUntil([] { return false; }, 1200);
    EXPECT_EQ(SHWEXPNB, 2);
    FLAGHOVER = -1;
}

TEST_F(ShowExpand, UpdateCorrectsTheBoundsOfTheSameStorageAndReplacesAWindowWhoseStorageMoved) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(59));
    const int32_t w = Open(Global("HUGE", 1));
    ASSERT_GT(w, 0) << Boxes();
    EXPECT_EQ(SHWEXP[w].MINIDX, 0);
    EXPECT_EQ(SHWEXP[w].MAXIDX, 1);
    // The bounds are overwritten in place: the same storage, its indexes corrected.
    ASSERT_TRUE(StepOnce());
    boxes().take();
    Press(w, ID_SHW_UPDATE);
    std::vector<test::RecordedBox> shown = Taken();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Redim has been executed");
    EXPECT_EQ(shown[0].text, "Updating min/max indexes and eventually current");
    EXPECT_EQ(SHWEXP[w].MINIDX, -2000000000);
    EXPECT_EQ(SHWEXP[w].MAXIDX, 2000000000);
    EXPECT_EQ(TextOf(reinterpret_cast<HWND>(SHWEXP[w].MN)), "Index min : -2000000000");
    // Nothing changed since: a plain rebuild.
    Press(w, ID_SHW_UPDATE);
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(SHWEXPNB, 1);
}

TEST_F(ShowExpand, AnArrayReallocatedElsewhereGetsANewWindowOnUpdate) {
    TREAT_FILE_FROM(test::FIXTURE_PATH("watches.exe"), "");
    ASSERT_TRUE(WaitStop(view.stops + 1));
    ASSERT_TRUE(StepTo(17));
    const int32_t values = Global("VALUES", 1);
    VRR[values].IX[0] = 2;
    VAR_SH();
    const int32_t w = Open(values);
    ASSERT_GT(w, 0) << Boxes();
    const HWND old = WindowOf(w);
    ASSERT_TRUE(StepTo(21));  // ReDim values(0 To 999): the storage moved
    boxes().take();
    Press(w, ID_SHW_UPDATE);
    const std::vector<test::RecordedBox> shown = Taken();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Updating all by a new window");
    test::PumpMessages();
    EXPECT_FALSE(IsWindow(old));
    ASSERT_EQ(SHWEXPNB, 1);
    const int32_t now = NewestWindow();
    EXPECT_EQ(TextOf(WindowOf(now)), "Show/expand : VALUES");
    FBARRAY d;
    ASSERT_TRUE(FBARRAY_READ(VRR[values].INI, d));
    EXPECT_EQ(SHWEXP[now].ARRADR, d.PTR);
    EXPECT_EQ(SHWEXP[now].MAXIDX, 999);
    EXPECT_EQ(VRP[now][1].AD, d.PTR + 8);
}

TEST_F(ShowExpand, ALineBecomesAMemoryWatchAndAWatchOpensAWindowFromTheWatchTree) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const uint32_t node1 = VRR[Global("NODES", 1)].INI;
    const int32_t head = Open(Global("HEAD"));
    ASSERT_GT(head, 0);
    Press(head, ID_SHW_WATCH, LineNamed(head, "VALUE"));
    ASSERT_EQ(WTCHCPT, 1) << Boxes();
    EXPECT_EQ(WTCH[0].ADR, node1);
    const std::string label = TextOf(WTCHLBL[0]);
    EXPECT_NE(label.find("VALUE [" + std::to_string(node1) + "]"), std::string::npos) << label;
    EXPECT_NE(label.find("Integer>=10"), std::string::npos) << label;

    // "Show/expand variable" of the watch tree on that watch.
    TreeView_SelectItem(TVIEWWCH, reinterpret_cast<HTREEITEM>(WTCH[0].TVL));
    Command(628);
    ASSERT_EQ(SHWEXPNB, 2) << Boxes();
    const int32_t watched = NewestWindow();
    EXPECT_EQ(VRP[watched][1].AD, node1);
    EXPECT_NE(Lines(watched)[0].find("<Integer>=10"), std::string::npos) << Lines(watched)[0];
}

TEST_F(ShowExpand, ALineGoesToTheDumpAndMemoryFromTheDumpOpensAWindowOfItsType) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepTo(65));
    const uint32_t node1 = VRR[Global("NODES", 1)].INI, node2 = node1 + 8;
    const int32_t head = Open(Global("HEAD"));
    ASSERT_GT(head, 0) << Boxes();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(WindowOf(head), ID_SHW_DUMP)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(WindowOf(head), ID_SHW_EDIT)));
    Press(head, ID_SHW_DUMP, LineNamed(head, "NXT"));
    EXPECT_EQ(DUMPADR, node1 + 4) << "the dump starts at the line's own value";

    // The record at the first node, seen as its type from the dump.
    const int32_t node_type = VRP[head][LineNamed(head, "NXT")].TY;
    DUMPWINDOWS.SHOWEXPAND(node1, node_type, 0, "From dump");
    const int32_t memory = NewestWindow();
    ASSERT_NE(memory, head);
    EXPECT_EQ(TextOf(WindowOf(memory)), "Show/expand : From dump");
    const std::vector<std::string> lines = Lines(memory);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "    VALUE <Integer>=10");
    EXPECT_EQ(lines[2], "    NXT <* TNODE>=" + At(node2));
}

}  // namespace
}  // namespace sextant
