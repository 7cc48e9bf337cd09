// The enable rules of the run buttons and menu items, the status texts of each run mode and stop
// reason, the item labels and the entry a relabelling uses.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "ui/menus.h"
#include "ui/shortcut_keys.h"
#include "ui/toolbar_state.h"

namespace sextant {
namespace {

BUTSTATE At(const TBUTRULE& r, RUNBUTTON b) { return r.BUT[static_cast<size_t>(b)]; }

const RUNBUTTON RUN_GROUP[] = {RUNBUTTON::STEP,   RUNBUTTON::OVER, RUNBUTTON::TOP, RUNBUTTON::BOTTOM,
                               RUNBUTTON::EXIT,   RUNBUTTON::AUTO, RUNBUTTON::RUN, RUNBUTTON::FASTRUN,
                               RUNBUTTON::CURSOR, RUNBUTTON::FREE};

// What every run mode must give, whatever the exact states: the run buttons move together and can
// be pressed only while the debuggee waits at a line, as can "Modify execution"; a debuggee that
// runs by itself can always be halted; with no debuggee, or after its end, nothing can be pressed.
TEST(ButtonRules, OnlyAStoppedDebuggeeCanBeResumedAndARunningOneCanBeHalted) {
    const int32_t modes[] = {RTRUN, RTSTEP, RTAUTO, RTOFF, RTFRUN, RTFREE, RTEND, 7, -1};
    for (int32_t mode : modes) {
        SCOPED_TRACE(mode);
        const TBUTRULE r = BUT_RULE(mode, STOP_STEP);
        const bool stopped = mode == RTSTEP;
        for (RUNBUTTON b : RUN_GROUP) EXPECT_EQ(At(r, b), At(r, RUNBUTTON::STEP)) << static_cast<int>(b);
        EXPECT_EQ(At(r, RUNBUTTON::STEP), stopped ? BUTSTATE::ENABLED : BUTSTATE::DISABLED);
        EXPECT_EQ(At(r, RUNBUTTON::EXEMOD), At(r, RUNBUTTON::STEP));
        EXPECT_EQ(r.STOPPED, stopped);
        const bool runs_by_itself = mode == RTRUN || mode == RTAUTO || mode == RTFRUN || mode == RTFREE;
        if (runs_by_itself) {
            EXPECT_NE(At(r, RUNBUTTON::HALT), BUTSTATE::DISABLED);
            EXPECT_NE(At(r, RUNBUTTON::MINI), BUTSTATE::DISABLED);
        }
        if (!stopped && !runs_by_itself) {
            for (size_t i = 0; i < r.BUT.size(); ++i) EXPECT_EQ(r.BUT[i], BUTSTATE::DISABLED) << i;
        }
        // Each mode that a debuggee is in says so in the status bar; with none it keeps its text.
        EXPECT_EQ(r.SETSTATUS, stopped || runs_by_itself || mode == RTEND);
        if (r.SETSTATUS) {
            EXPECT_FALSE(r.STATUS.empty());
        }
    }
}

// Each run button does what the menu item of the same action does: its command is that item's.
TEST(ButtonRules, EachRunButtonSendsTheCommandOfItsMenuItem) {
    const std::pair<RUNBUTTON, const char*> twins[] = {
        {RUNBUTTON::STEP, "Next step"},
        {RUNBUTTON::OVER, "Step over procs"},
        {RUNBUTTON::TOP, "Step top called proc"},
        {RUNBUTTON::BOTTOM, "Step bottom current proc"},
        {RUNBUTTON::EXIT, "Step out current proc"},
        {RUNBUTTON::AUTO, "Step auto"},
        {RUNBUTTON::RUN, "Run"},
        {RUNBUTTON::FASTRUN, "Fast Run"},
        {RUNBUTTON::CURSOR, "Run to Cursor"},
        {RUNBUTTON::HALT, "Halt running debuggee"},
        {RUNBUTTON::KILL, "Kill debuggee"},
        {RUNBUTTON::EXEMOD, "Modify execution"},
    };
    for (const auto& [button, text] : twins) {
        int32_t item = 0;
        for (const TMENUITEM& m : MENU_LAYOUT())
            if (m.MENU == MENUID::MENUEDIT && std::string(m.TEXT) == text) item = m.ID;
        EXPECT_EQ(RUNBUTTON_ID[static_cast<size_t>(button)], item) << text;
    }
    // No two buttons share a command.
    EXPECT_EQ(std::set<int32_t>(RUNBUTTON_ID.begin(), RUNBUTTON_ID.end()).size(), RUNBUTTON_ID.size());
}

// The status bar of a stop names the reason the engine gave; a code the engine never sets shows
// no reason.
TEST(StatusTexts, WaitingNamesEveryStopReason) {
    const std::pair<int32_t, const char*> cases[] = {
        {STOP_STEP, "Waiting "},
        {STOP_CURSOR, "Waiting cursor"},
        {STOP_TEMPOBREAK, "Waiting tempo break"},
        {STOP_BREAK, "Waiting break"},
        {STOP_BREAKVAR, "Waiting Break var"},
        {STOP_BREAKMEM, "Waiting Break mem"},
        {STOP_HALT, "Waiting Halt by user"},
        {STOP_ACCESS, "Waiting Access violation"},
        {STOP_NEWTHREAD, "Waiting New thread"},
        {STOP_EXCEPTION, "Waiting Exception"},
        {STOP_EXCEPTION + 1, "Waiting "},
        {STOPLIBEL_MAX, "Waiting "},
        {STOPLIBEL_MAX + 1, "Waiting "},  // outside the table
        {-3, "Waiting "},
        {1 << 30, "Waiting "},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(BUT_RULE(RTSTEP, code).STATUS, text) << code;
}

TEST(StatusTexts, StoppedPartsNameThreadSourceProcedureAndTimer) {
    TABLES_RESET();
    SOURCE[0] = "Z:\\work\\demo\\demo.bas";
    SOURCE[1] = "/work/demo/inc/util.bi";
    PROCNB = 2;
    PROC[1].NM = "main";
    PROC[1].SR = 0;
    PROC[2].NM = "PRINTSUM";
    PROC[2].SR = 1;
    auto parts = STATUS_STOPPED(1234, 1, 0.0);
    EXPECT_EQ(parts[0], "Thread 1234");
    EXPECT_EQ(parts[1], "demo.bas");
    EXPECT_EQ(parts[2], "main");
    EXPECT_EQ(parts[3], "0");
    parts = STATUS_STOPPED(7, 2, 12.3456789012345);
    EXPECT_EQ(parts[1], "util.bi");
    EXPECT_EQ(parts[2], "PRINTSUM");
    EXPECT_EQ(parts[3], "12.3456789");  // first 10 characters
    // A procedure index beyond the table leaves its parts empty.
    for (uint32_t p : {0u, 3u, 0xFFFFFFFFu}) {
        parts = STATUS_STOPPED(7, p, 1.5);
        EXPECT_EQ(parts[1], "") << p;
        EXPECT_EQ(parts[2], "") << p;
        EXPECT_EQ(parts[3], "1.5");
    }
    PROC[2].SR = 60000;  // a source index beyond SOURCE
    EXPECT_EQ(STATUS_STOPPED(7, 2, 0).at(1), "");
    TABLES_RESET();
}

// MENU_RULE as (menu, id or header position) -> enabled.
std::map<std::pair<MENUID, int32_t>, bool> Rules(const TDEBUGSTATE& s) {
    std::map<std::pair<MENUID, int32_t>, bool> out;
    for (const TMENURULE& r : MENU_RULE(s)) {
        const int32_t key = r.POS >= 0 ? -1000 - r.POS : r.ID;
        EXPECT_TRUE(out.emplace(std::make_pair(r.MENU, key), r.ENABLED).second)
            << "item set twice: " << static_cast<int>(r.MENU) << " " << key;
    }
    return out;
}

TEST(MenuRules, EveryRuleFollowsItsState) {
    using M = MENUID;
    const std::vector<int32_t> edit_running = {503, 101, 102, 103, 119, 118, 105, 116, 106, 113, 104,
                                               516, 117, 500, 520, 522, 521, 501, 515, 510, 511};
    const std::vector<int32_t> var_running = {533, 530, 547, 531, 535, 532, 534,
                                              544, 538, 540, 541, 545, 546, 548};
    const std::vector<int32_t> var_procs = {561, 539, 542, 543, 553, 133, 134};
    const std::vector<int32_t> threads = {560, 563, 564, 561, 566, 567, 568, 569, 572, 562, 570, 571, 565};
    const std::vector<int32_t> watches = {620, 629, 621, 628, 627, 630, 631, 623, 624, 625, 626, 622, 632};
    const std::vector<int32_t> procs = {561, 553, 552, 550, 551};

    struct Case {
        TDEBUGSTATE state;
        bool running, watched, procs, breaks;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, false, false, false, false},  // no program
        {{-1, 0, 0, 0}, true, false, false, false},  // created, nothing loaded yet
        {{-1, 0, 12, 0}, true, false, true, false},  // loaded
        {{-1, 3, 12, 2}, true, true, true, true},    // watches and breakpoints
        {{0, 3, 12, 2}, false, false, true, true},   // ended: the tables stay, the watches gray
        {{0, 0, 12, 1}, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state.PRUN << " " << c.state.WTCHCPT << " " << c.state.PROCNB
                                        << " " << c.state.BRKNB);
        auto rules = Rules(c.state);
        size_t expected = 0;
        auto check = [&](M menu, const std::vector<int32_t>& ids, bool enabled) {
            for (int32_t id : ids) {
                auto it = rules.find({menu, id});
                ASSERT_NE(it, rules.end()) << static_cast<int>(menu) << " " << id;
                EXPECT_EQ(it->second, enabled) << static_cast<int>(menu) << " " << id;
                ++expected;
            }
        };
        check(M::MENUEDIT, edit_running, c.running);
        check(M::MENUEDIT, {-1000 - MENUPOS_ASMDATA}, c.running);
        check(M::MENUEDIT2, {514, 517, 518, 519}, c.running);
        check(M::MENUTOOLS, {596}, c.running);
        check(M::MENUVAR, {-1000 - MENUPOS_SETWATCHED, -1000 - MENUPOS_ARRAYTRACKING}, c.running);
        check(M::MENUVAR, var_running, c.running);
        check(M::MENUTHREAD, threads, c.running);
        check(M::MENUWATCH, watches, c.watched);
        check(M::MENUPROC, procs, c.procs);
        check(M::MENUVAR, var_procs, c.procs);
        check(M::MENUEDIT, {502}, c.breaks);
        // Nothing else is touched: bookmarks, find, notes, the tools and the log items keep their state.
        EXPECT_EQ(rules.size(), expected);
    }
}

TEST(MenuRules, HeadersNameTheirSubmenus) {
    const std::map<int32_t, MENUID> expected = {{MENUPOS_SETWATCHED, MENUID::MENUVAR2},
                                                {MENUPOS_ARRAYTRACKING, MENUID::MENUVAR5},
                                                {MENUPOS_ASMDATA, MENUID::MENUEDIT2}};
    int headers = 0;
    for (const TMENURULE& r : MENU_RULE({-1, 0, 0, 0})) {
        if (r.POS < 0) continue;
        ++headers;
        EXPECT_EQ(r.SUB, expected.at(r.POS));
    }
    EXPECT_EQ(headers, 3);
    // The positions are those of the headers in the layout.
    for (const auto& [pos, sub] : expected) {
        int32_t at = -1;
        MENUID parent = sub == MENUID::MENUEDIT2 ? MENUID::MENUEDIT : MENUID::MENUVAR;
        for (const TMENUITEM& item : MENU_LAYOUT()) {
            if (item.MENU != parent) continue;
            ++at;
            if (item.KIND == MENUITEMKIND::SUBMENU && item.SUB == sub) break;
        }
        EXPECT_EQ(at, pos);
    }
}

TEST(MenuLabels, TextAndKey) {
    EXPECT_EQ(MENU_LABEL("Set/clear Breakpoint with counter", SHCUT_CTRL + 0x72),
              "Set/clear Breakpoint with counter\tCtrl+F3");
    EXPECT_EQ(MENU_LABEL("Next step", 'S'), "Next step\tS");
    EXPECT_EQ(MENU_LABEL("Manage Breakpoints", 0), "Manage Breakpoints");
    EXPECT_EQ(MENU_LABEL("Previous bookmark", SHCUT_SHIFT + 0x71), "Previous bookmark\tShift+F2");

    EXPECT_EQ(MENU_TEXTPART("Next step\tS"), "Next step");
    EXPECT_EQ(MENU_TEXTPART("Show var\tCtrl+Left click"), "Show var");
    EXPECT_EQ(MENU_TEXTPART("Plain"), "Plain");
    EXPECT_EQ(MENU_TEXTPART(std::string(150, 'x')), std::string(99, 'x'));
    EXPECT_EQ(MENU_TEXTPART(std::string(120, 'y') + "\tS"), std::string(99, 'y'));
}

TEST(MenuLabels, RelabellingUsesTheLastEntryOfAnId) {
    SHCUT_DEFAULTS([](MENUID m) { return static_cast<MENUHANDLE>(m) + 1; });
    ASSERT_EQ(SHCUTNB, 112);
    // 561 is in the variable, procedure and thread menus: the last entry is the thread menu's.
    const int32_t e561 = MENU_UPDATE_ENTRY(CMD_PROCLOC, "Locate");
    ASSERT_GE(e561, 0);
    EXPECT_EQ(SHCUT[static_cast<size_t>(e561)].SCMENU, static_cast<MENUHANDLE>(MENUID::MENUTHREAD) + 1);
    for (int32_t i = e561 + 1; i < SHCUTNB; ++i) EXPECT_NE(SHCUT[static_cast<size_t>(i)].SCIDNT, CMD_PROCLOC);
    const int32_t e553 = MENU_UPDATE_ENTRY(CMD_ASMPROC, "Asm");
    EXPECT_EQ(SHCUT[static_cast<size_t>(e553)].SCMENU, static_cast<MENUHANDLE>(MENUID::MENUPROC) + 1);
    EXPECT_EQ(SHCUT[static_cast<size_t>(MENU_UPDATE_ENTRY(CMD_CURSOR, "Run to Cursor"))].SCIDNT, CMD_CURSOR);
    // Without a text the key is the entry itself.
    EXPECT_EQ(MENU_UPDATE_ENTRY(5, ""), 5);
    EXPECT_EQ(MENU_UPDATE_ENTRY(CMD_RESTART, ""), 111);
    EXPECT_EQ(MENU_UPDATE_ENTRY(CMD_ATTACH, ""), -1);
    EXPECT_EQ(MENU_UPDATE_ENTRY(-1, ""), -1);
    EXPECT_EQ(MENU_UPDATE_ENTRY(CMD_SHOWVAR, "Show var"), -1);  // a plain item has no entry
    SHCUT_CLEAR();
}

}  // namespace
}  // namespace sextant
