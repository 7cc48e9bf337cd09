// The reset before a new debuggee: engine state, tables, highlighting store and the window parts
// asked of the view, and the fatal closing that ends Sextant after a full table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/rooms.h"
#include "core/messages.h"
#include "core/view.h"
#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "sourceview/keyword_scan.h"

namespace sextant {
namespace {

// Checks that RE_INI brings the engine's global state back to its starting values and asks the
// view for the matching window resets, and that HARD_CLOSING reports, closes the window and exits.
// Dirty first spoils the shared globals, so a field RE_INI skips shows up as a wrong value. The
// recording view has to be installed before RE_INI runs; it turns its callbacks into strings the
// tests compare afterwards. FLAGRESTART, set just before the call, decides whether the source
// panes are kept.
class RecordingView : public ViewSink {
public:
    void status_text(int part, const std::string& text) override {
        calls.push_back("status" + std::to_string(part) + ":" + text);
    }
    void brk_reset() override { calls.push_back("brk_reset"); }
    void window_title(const std::string& text) override { calls.push_back("title:" + text); }
    void dump_reset() override { calls.push_back("dump_reset"); }
    void trees_reset() override { calls.push_back("trees_reset"); }
    void mini_leave() override { calls.push_back("mini_leave"); }
    void layout() override { calls.push_back("layout"); }
    void sources_reset(bool keep) override { calls.push_back(keep ? "sources_keep" : "sources_clear"); }
    void boxes_close() override { calls.push_back("boxes_close"); }
    void bookmarks_reset() override { calls.push_back("bookmarks_reset"); }
    void menus_reset() override { calls.push_back("menus_reset"); }
    std::vector<std::string> calls;
};

void Dirty() {
    TABLES_PREDEFINED();
    PRUN = -1;
    RUNTYPE = RTEND;
    FLAGKILL = -1;
    FLAGATTACH = -1;
    PROCIN = 0x12FF00;
    PROCBOT = 3;
    PROCTOP = 0xFFFFFFFFu;
    PROCNB = 12;
    LINENB = 340;
    VRBGBL = 7;
    VRBLOC = 3050;
    PROC[1].VR = 3010;
    UDTMAX = 40;
    CUDTNB = 30;
    ARRNB = 2;
    DLLNB = 1;
    SOURCENB = 3;
    PROCFN = 0x401000;
    // Entry 30 lies above UDTBEG (18 after the reset), so it has to be wiped, while predefined
    // entry 13 below it has to survive.
    UDT[30].TYP = 5;
    HGLT_RESET();
    // Set after HGLT_RESET so that RE_INI meets a grown store: 25001 elements for a maximum of
    // 25000, which must shrink to 20001 and 20000.
    HGLTDATA.resize(25001);
    HGLTMAX = 25000;
    HGLTPT = 77;
}

TEST(ReIni, ResetsTheEngineTablesAndWindowParts) {
    RecordingView view;
    VIEW_SET_SINK(&view);
    Dirty();
    FLAGRESTART = -1;
    RE_INI();
    // The view is a local, so the sink is detached before it goes out of scope.
    VIEW_SET_SINK(nullptr);

    EXPECT_EQ(PRUN.load(), 0);
    EXPECT_EQ(RUNTYPE.load(), RTOFF);
    EXPECT_EQ(FLAGKILL.load(), 0);
    EXPECT_EQ(FLAGATTACH.load(), 0);
    EXPECT_EQ(PROCIN.load(), 0u);
    EXPECT_EQ(PROCBOT.load(), 0u);
    EXPECT_EQ(PROCTOP.load(), 0u);
    EXPECT_EQ(PROCNB, 0);
    EXPECT_EQ(LINENB, 0);
    EXPECT_EQ(VRBGBL, 0);
    EXPECT_EQ(VRBLOC, 3000);
    EXPECT_EQ(PROC[1].VR, 3001u);
    EXPECT_EQ(UDTMAX, 0);
    EXPECT_EQ(CUDTNB, 0);
    EXPECT_EQ(ARRNB, 0);
    EXPECT_EQ(DLLNB, 0);
    EXPECT_EQ(SOURCENB, -1);
    EXPECT_EQ(PROCFN, 0u);
    EXPECT_EQ(FLAGMAIN, -1);
    EXPECT_EQ(UDTBEG, 18);
    EXPECT_EQ(UDT[30].TYP, 0);
    EXPECT_EQ(UDT[13].NM, "String");  // the predefined types stay
    EXPECT_EQ(HGLTPT, 0);
    EXPECT_EQ(HGLTMAX, 20000);
    EXPECT_EQ(HGLTDATA.size(), 20001u);

    // The whole list is compared, so an extra, missing or swapped call fails. Nothing after the
    // colon in "status0:" means that part was set to empty text.
    std::vector<std::string> expected = {"brk_reset",     "title:DEBUG (1.07-32bit) ",
                                         "dump_reset",    "trees_reset",
                                         "mini_leave",    "layout",
                                         "sources_clear", "status0:",
                                         "status1:",      "status2:",
                                         "status3:",      "status4:",
                                         "boxes_close",   "bookmarks_reset",
                                         "menus_reset"};
    EXPECT_EQ(view.calls, expected);
}

TEST(ReIni, RestartKeepsTheSourcePanes) {
    RecordingView view;
    VIEW_SET_SINK(&view);
    Dirty();
    FLAGRESTART = 3;
    RE_INI();
    VIEW_SET_SINK(nullptr);
    // The flag is global: left at 3, it would carry over into later tests in this process.
    FLAGRESTART = -1;
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "sources_keep"), view.calls.end());
    EXPECT_EQ(std::find(view.calls.begin(), view.calls.end(), "sources_clear"), view.calls.end());
    EXPECT_EQ(SOURCENB, -1);
}

class ClosingView : public ViewSink {
public:
    // EXPECT_EXIT runs its statement in a child process and matches only its stderr, so the call
    // is printed; a recorded list would be lost with the child.
    void close_main_window() override { std::fputs("[main window closed]\n", stderr); }
};

TEST(HardClosingDeathTest, ShowsTheMessageClosesTheWindowAndEndsWithZero) {
    // One pattern covers both texts, so the message must come out before the window closes. The
    // brackets are escaped because the pattern is a regular expression.
    EXPECT_EXIT(
        {
            static ClosingView view;
            VIEW_SET_SINK(&view);
            HARD_CLOSING("Init locals reached limit=17000");
        },
        ::testing::ExitedWithCode(0),
        "Need to close sextant: Sorry an unrecoverable problem occurs :\rInit locals reached limit=17000\r\r"
        "Report to dev please\n\\[main window closed\\]");
}

}  // namespace
}  // namespace sextant
