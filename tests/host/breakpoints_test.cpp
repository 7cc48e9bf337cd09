// The user breakpoints' rules on a small table of lines: the set commands and their kinds, the
// limit, the test at a line with counters, temporary breakpoints and the run-to target, the
// deletions and their marks, the saved descriptions written and applied again, the dialog rows.
#include "engine/breakpoints.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch.h"
#include "engine/start_recent.h"

namespace sextant {
namespace {

// Runs the breakpoint rules against a small hand-built table of lines, with no debuggee. The
// fixture fills the global source, procedure and line tables and installs a recorder that stands
// in for both the view and the message boxes. Tests issue set commands on line indexes, simulate
// hits by passing addresses to the breakpoint test, then compare the breakpoint table, the stop
// code and the recorded calls. Tables must be reset before they are filled, and the sinks detached
// before the recorder goes away.
constexpr uint32_t EXE = 0x401000;

// Logs what the engine asks of the view and of the user, and replies from a prepared queue.
class Recorder : public ViewSink, public MessageSink {
public:
    std::vector<std::string> marks, titles, boxes, asked;
    std::deque<std::string> answers;
    int menus = 0;
    void brk_color(int32_t isrc, int32_t nline, int32_t, int32_t typ) override {
        marks.push_back(std::to_string(isrc) + "/" + std::to_string(nline) + ":" + std::to_string(typ));
    }
    void brk_manage(const std::string& title) override { titles.push_back(title); }
    std::string brk_input(const std::string& title, const std::string& initial) override {
        asked.push_back(title + "|" + initial);
        // With no answer queued, the initial value comes back, as if the user had accepted it.
        if (answers.empty()) return initial;
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
    void menu_enable() override { ++menus; }
    int show(const std::string& caption, const std::string& text, unsigned) override {
        boxes.push_back(caption + "|" + text);
        return SX_IDOK;
    }
};

// main in test.bas: entry line 5, lines 6..20 with code except 9; a second source lib.bas.
class Breakpoints : public ::testing::Test {
protected:
    Recorder rec;

    void SetUp() override {
        TABLES_PREDEFINED();
        TABLES_RESET();
        DISPATCH_RESET();
        // Descriptions left by an earlier test would otherwise be applied in this one.
        for (auto& e : BRKEXE[0]) e.clear();
        VIEW_SET_SINK(&rec);
        UI_SET_MESSAGE_SINK(&rec);
        SOURCENB = 1;
        SOURCE[0] = "C:\\work\\prog\\test.bas";
        SOURCE[1] = "C:\\work\\prog\\lib.bas";
        PROCNB = 1;
        PROC[1].NM = "main";
        PROC[1].DB = EXE;
        PROC[1].FN = EXE + 0x200;
        line(5, 0);
        for (int32_t nu = 6; nu <= 20; ++nu)
            if (nu != 9) line(nu, 0);
        line(3, 1);
    }
    void TearDown() override {
        // The sinks point at a member of the fixture, so they must not outlive it.
        VIEW_SET_SINK(nullptr);
        UI_SET_MESSAGE_SINK(nullptr);
    }
    static void line(int32_t nu, uint16_t sx) {
        // Indexes start at 1, which leaves 0 free to mean no line.
        const int32_t i = ++LINENB;
        RLINE[i] = TLINE{};
        RLINE[i].AD = EXE + 0x10 * static_cast<uint32_t>(nu) - 0x50 + (sx ? 0x1000 : 0);
        RLINE[i].NU = nu;
        RLINE[i].PX = 1;
        RLINE[i].SX = sx;
    }
    // Takes a line number counted from 1 and returns its index in RLINE; the cursor line counts
    // from 0, hence the subtraction.
    static int32_t at(int32_t nu, int32_t sx = 0) { return LINE_UNDER_CURSOR(nu - 1, sx); }
    static uint32_t ad(int32_t nu) { return RLINE[at(nu)].AD; }
    static std::vector<int> kinds() {
        std::vector<int> out;
        for (int32_t k = 1; k <= BRKNB; ++k)
            out.push_back(BRKOL[k].TYP * 100 + static_cast<int>(BRKOL[k].NLINE));
        return out;
    }
};

TEST_F(Breakpoints, SetCommandsToggleAndChangeKinds) {
    BRK_SET_ON(2, at(12));  // temporary
    EXPECT_EQ(kinds(), std::vector<int>{212});
    EXPECT_EQ(rec.menus, 1) << "the first breakpoint enables the dialog's menu item";
    BRK_SET_ON(1, at(12));  // becomes permanent
    EXPECT_EQ(kinds(), std::vector<int>{112});
    // Disabling adds 2 to the type, so a permanent 1 becomes 3 and a temporary 2 would become 4.
    BRK_SET_ON(4, at(12));  // disabled
    EXPECT_EQ(kinds(), std::vector<int>{312});
    BRK_SET_ON(2, at(12));  // any set command on a disabled one deletes it
    EXPECT_TRUE(kinds().empty());
    // One mark per command, in order: set, changed, disabled, cleared.
    EXPECT_EQ(rec.marks, (std::vector<std::string>{"0/12:2", "0/12:1", "0/12:3", "0/12:0"}));
    EXPECT_EQ(rec.menus, 2) << "the last one gone grays it again";

    BRK_SET_ON(1, at(7));
    BRK_SET_ON(1, at(7));  // the same kind again clears it
    EXPECT_TRUE(kinds().empty());
    // Enable/disable and the counter commands need a breakpoint on the line.
    for (int code : {4, 7, 8}) BRK_SET_ON(code, at(7));
    EXPECT_TRUE(kinds().empty());
    EXPECT_TRUE(rec.asked.empty());
}

TEST_F(Breakpoints, LinesWithoutCodeAndTheEleventhAreRefused) {
    EXPECT_EQ(BRK_LINE(8, 0), 0);  // line 9 has no code
    EXPECT_EQ(BRK_LINE(4, 0), 0);  // the entry line of main
    EXPECT_EQ(rec.boxes,
              std::vector<std::string>(2, "Break point Not possible|Inaccessible line (not executable)"));
    EXPECT_EQ(BRK_LINE(9, 0), at(10));
    for (int32_t nu : {6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}) BRK_SET_ON(1, at(nu));
    EXPECT_EQ(BRKNB, 10);
    EXPECT_EQ(rec.boxes.back(), "Max of brk reached (10)|Delete one and retry");
    EXPECT_EQ(BRK_FIND(17, 0), 0);
}

TEST_F(Breakpoints, ACounterLetsItsHitsPassUntilReset) {
    rec.answers = {"3"};
    BRK_SET_ON(3, at(10));
    ASSERT_EQ(BRKNB, 1);
    EXPECT_EQ(rec.asked, std::vector<std::string>{"Set value counter for a breakpoint|0"});
    EXPECT_EQ(BRKOL[1].TYP, BRKPERM);
    STOPCODE = STOP_STEP;
    // A counter of 3 lets three hits pass without touching the stop code; the fourth stops.
    for (int hit = 1; hit <= 3; ++hit) EXPECT_EQ(BRK_TEST(ad(10)), 0) << "hit " << hit;
    EXPECT_EQ(STOPCODE, STOP_STEP);
    EXPECT_EQ(BRK_TEST(ad(10)), -1);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    EXPECT_EQ(BRK_TEST(ad(10)), -1) << "it stops at every later hit";
    BRK_SET_ON(8, at(10));  // reset
    // The reset copies the saved initial value back into the running counter.
    EXPECT_EQ(BRKOL[1].COUNTER, 3u);
    for (int hit = 1; hit <= 3; ++hit) EXPECT_EQ(BRK_TEST(ad(10)), 0);
    EXPECT_EQ(BRK_TEST(ad(10)), -1);

    // Change: an empty answer keeps the initial value, another one replaces both.
    rec.answers = {"", "12abc"};
    BRK_SET_ON(7, at(10));
    // The hits above used the counter up again, hence 0 remaining beside the initial 3.
    EXPECT_EQ(rec.asked.back(), "Change value counter, remaining= 0 initial below|3");
    // The empty answer also restarts the running counter, from 0 back to 3.
    EXPECT_EQ(BRKOL[1].COUNTER, 3u);
    // Only the leading digits of "12abc" are taken.
    BRK_SET_ON(7, at(10));
    EXPECT_EQ(BRKOL[1].COUNTER, 12u);
    EXPECT_EQ(BRKOL[1].CNTRSAV, 12u);
    // The counter command on a line with a breakpoint clears it.
    BRK_SET_ON(3, at(10));
    EXPECT_EQ(BRKNB, 0);
    // No counter to reset.
    BRK_SET_ON(1, at(11));
    BRK_SET_ON(8, at(11));
    EXPECT_EQ(rec.boxes.back(), "Reset counter|No counter for this breakpoint");
}

TEST_F(Breakpoints, TemporaryDisabledAndTargetAtTheTest) {
    BRK_SET_ON(1, at(6));
    BRK_SET_ON(2, at(8));
    BRK_SET_ON(1, at(13));
    BRK_SET_ON(4, at(13));
    rec.marks.clear();
    // Passing a disabled breakpoint neither stops nor removes it.
    EXPECT_EQ(BRK_TEST(ad(13)), 0) << "a disabled one never stops";
    EXPECT_EQ(BRK_TEST(ad(8)), -1);
    EXPECT_EQ(STOPCODE, STOP_TEMPOBREAK);
    EXPECT_EQ(kinds(), (std::vector<int>{106, 313})) << "the temporary one goes, the later one moves down";
    EXPECT_EQ(rec.marks, std::vector<std::string>{"0/8:0"});
    EXPECT_EQ(BRK_TEST(ad(8)), 0);
    // The target wins over a breakpoint at the same address, and is consumed.
    BRK_TARGET(ad(6));
    EXPECT_EQ(BRK_ARMED(), (std::vector<uint32_t>{ad(6), ad(6)}));
    EXPECT_EQ(BRK_TEST(ad(6)), -1);
    EXPECT_EQ(STOPCODE, STOP_CURSOR);
    EXPECT_EQ(BRK_TARGET_AD(), 0u);
    // With the target used up, the same address now stops for the permanent breakpoint.
    EXPECT_EQ(BRK_TEST(ad(6)), -1);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    EXPECT_EQ(BRK_ARMED(), std::vector<uint32_t>{ad(6)});
}

TEST_F(Breakpoints, SavedDescriptionsComeBackWhereTheirLineStillHoldsCode) {
    BRKEXE[0][1] = "test.bas,12,3,3";
    BRKEXE[0][2] = "other.bas,4,0,1";  // not loaded: waits
    BRKEXE[0][3] = "test.bas,9,0,1";   // no code there any more: dropped
    BRKEXE[0][4] = "lib.bas,3,0,2";
    BRK_APPLY();
    // Of the four descriptions, only the two whose line has code in a loaded source become
    // breakpoints, in their saved order.
    ASSERT_EQ(BRKNB, 2);
    EXPECT_EQ(BRKOL[1].TYP, 3);
    EXPECT_EQ(BRKOL[1].NLINE, 12u);
    EXPECT_EQ(BRKOL[1].COUNTER, 3u);
    EXPECT_EQ(BRKOL[1].CNTRSAV, 3u);
    EXPECT_EQ(BRKOL[1].AD, ad(12));
    EXPECT_EQ(BRKOL[2].ISRC, 1);
    EXPECT_EQ(BRKOL[2].INDEX, at(3, 1));
    EXPECT_EQ(rec.titles, std::vector<std::string>{"Restart debuggee, managing breakpoints"});
    // Applied and dropped descriptions are emptied; only the waiting one keeps its slot.
    EXPECT_EQ(BRKEXE[0][1], "");
    EXPECT_EQ(BRKEXE[0][2], "other.bas,4,0,1");
    EXPECT_EQ(BRKEXE[0][3], "");

    BRK_SET_ON(1, at(20));
    // Live breakpoints are written from slot 1 on, so the waiting description in slot 2 has to
    // move behind them to slot 4.
    BRK_SAV();
    EXPECT_EQ(BRKEXE[0][1], "test.bas,12,3,3");
    EXPECT_EQ(BRKEXE[0][2], "lib.bas,3,0,2");
    EXPECT_EQ(BRKEXE[0][3], "test.bas,20,0,1");
    EXPECT_EQ(BRKEXE[0][4], "other.bas,4,0,1") << "a breakpoint still waiting for its source is kept";
    EXPECT_EQ(BRKEXE[0][5], "");
    BRK_SAV();
    EXPECT_EQ(BRKEXE[0][4], "other.bas,4,0,1");
    EXPECT_EQ(BRKEXE[0][5], "") << "saving twice adds nothing";

    // Nothing to apply: no dialog.
    TABLES_RESET();
    DISPATCH_RESET();
    rec.titles.clear();
    BRK_APPLY();
    EXPECT_TRUE(rec.titles.empty());
}

TEST_F(Breakpoints, AnUnloadedLibraryKeepsItsBreakpointsForItsNextLoad) {
    BRK_SET_ON(1, at(6));
    BRK_SET_ON(2, at(3, 1));
    // Occupies the last slot, so the library's breakpoint must be saved in the free one below it.
    BRKEXE[0][10] = "x.bas,1,0,1";
    const int32_t lib = at(3, 1);
    // The two arguments bound a range of line indexes; the library has a single line, so both are
    // the same.
    BRK_UNLOAD(lib, lib);
    EXPECT_EQ(kinds(), std::vector<int>{106});
    EXPECT_EQ(BRKEXE[0][9], "lib.bas,3,0,2");
    BRK_APPLY();
    // The library's lines are still in the table, so its breakpoint returns behind the one that
    // stayed.
    EXPECT_EQ(kinds(), (std::vector<int>{106, 203}));
    EXPECT_EQ(BRKEXE[0][9], "");
}

TEST_F(Breakpoints, DialogRowsAndTheAllCommands) {
    BRK_SET_ON(1, at(10));
    BRK_SET_ON(2, at(11));
    // Blanks and tabs around the source text are trimmed, and what remains is cut to 50
    // characters.
    EXPECT_EQ(BRK_ROW_LABEL(1, "\t   total = total + Square(i)   "),
              " test.bas [10] cntr=0 >> total = total + Square(i)");
    EXPECT_EQ(BRK_ROW_LABEL(2, std::string(80, 'a')), " test.bas [11] cntr=0 >> " + std::string(50, 'a'));
    BRK_ENABLE_ALL(false);
    // Each type moves up by 2 and later back, so permanent and temporary stay distinct while
    // disabled.
    EXPECT_EQ(kinds(), (std::vector<int>{310, 411}));
    BRK_ENABLE_ALL(true);
    EXPECT_EQ(kinds(), (std::vector<int>{110, 211}));
    rec.marks.clear();
    BRK_DEL_ALL();
    EXPECT_EQ(BRKNB, 0);
    EXPECT_EQ(rec.marks, (std::vector<std::string>{"0/11:0", "0/10:0"}));
}

}  // namespace
}  // namespace sextant
