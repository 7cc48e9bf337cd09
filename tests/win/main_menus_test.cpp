// The pop-up menus of the main window read back through the window interface: every item in
// order with its label, the submenus, the shortcut table; the toolbar buttons, menu items and
// status bar parts that BUT_ENABLE and MENU_ENABLE set for a table of debugger states.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <map>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/threads.h"
#include "ui/dispatch_win32.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/menus.h"
#include "ui/menus_win32.h"
#include "ui/toolbar_state_win32.h"
#include "win/ui_test_support.h"

namespace sextant {
namespace {

std::string ItemText(HMENU menu, UINT position) {
    char text[256] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

bool Grayed(HMENU menu, UINT item, UINT by) { return (GetMenuState(menu, item, by) & MF_GRAYED) != 0; }

std::string StatusPart(int part) {
    char text[256] = {};
    SendMessageA(DBGSTATUS, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

class MainMenus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::MainWindowCreations(); }
    void SetUp() override {
        ASSERT_NE(WINDMAIN, nullptr);
        VIEW_SET_SINK(&GUI_VIEW());
        test::MainWindowBoxes().take();
    }
    void TearDown() override {
        // Back to a window with no program.
        RUNTYPE = RTOFF;
        PRUN = 0;
        STOPCODE = 0;
        PROCNB = 0;
        THREADNB = -1;
        BUT_ENABLE();
        MENU_ENABLE();
        SendMessageA(DBGSTATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("No Program"));
        for (int part = 1; part < 5; ++part)
            SendMessageA(DBGSTATUS, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(""));
        VIEW_SET_SINK(nullptr);
        EXPECT_TRUE(test::MainWindowBoxes().take().empty()) << "a message box was shown";
    }
};

TEST_F(MainMenus, EveryMenuHoldsItsItemsInOrder) {
    // MENUROOT is a bar holding the source-pane menu only.
    ASSERT_NE(MENUROOT, nullptr);
    ASSERT_EQ(GetMenuItemCount(MENUROOT), 1);
    EXPECT_EQ(ItemText(MENUROOT, 0), "Not seen");
    EXPECT_EQ(GetSubMenu(MENUROOT, 0), MENUEDIT);

    std::map<HMENU, UINT> next;  // position of the next item of each menu
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        HMENU menu = MENU_HANDLE(item.MENU);
        ASSERT_NE(menu, nullptr);
        const UINT at = next[menu]++;
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(item.MENU) << " position " << at << " " << item.TEXT);
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        ASSERT_TRUE(GetMenuItemInfoA(menu, at, TRUE, &info));
        switch (item.KIND) {
            case MENUITEMKIND::SEPARATOR:
                EXPECT_TRUE(info.fType & MFT_SEPARATOR);
                break;
            case MENUITEMKIND::SUBMENU:
                EXPECT_EQ(info.hSubMenu, MENU_HANDLE(item.SUB));
                EXPECT_EQ(ItemText(menu, at), item.TEXT);
                break;
            case MENUITEMKIND::PLAIN:
                EXPECT_EQ(info.wID, static_cast<UINT>(item.ID));
                EXPECT_EQ(ItemText(menu, at), item.TEXT);
                break;
            case MENUITEMKIND::OPTION: {
                EXPECT_EQ(info.wID, static_cast<UINT>(item.ID));
                EXPECT_EQ(info.hSubMenu, nullptr);
                const std::string label = ItemText(menu, at);
                // The editor's, the shown source's and the main source's names join three labels.
                if (item.ID == 584 || item.ID == 585 || item.ID == 586) {
                    const std::string key = SHCUT_TXT(item.KEY, 1);
                    EXPECT_EQ(label.substr(label.size() - key.size()), key);
                } else {
                    EXPECT_EQ(label, MENU_LABEL(item.TEXT, item.KEY));
                }
                break;
            }
        }
    }
    for (const auto& [menu, count] : next) EXPECT_EQ(GetMenuItemCount(menu), static_cast<int>(count));
    EXPECT_EQ(next.size(), 11u);

    // A few labels spelled out.
    EXPECT_EQ(ItemText(MENUEDIT, 0), "Run to Cursor\tC");
    EXPECT_EQ(ItemText(MENUEDIT, 15), "Set/clear Breakpoint with counter\tCtrl+F3");
    EXPECT_EQ(ItemText(MENUEDIT, 18), "Set/Clear tempo Breakpoint\tShift+F3");
    EXPECT_EQ(ItemText(MENUEDIT, 22), "Show var\tCtrl+Left click");
    EXPECT_EQ(ItemText(MENUEDIT, 30), "ASM data");
    EXPECT_EQ(ItemText(MENUEDIT2, 3), "Show registers for current thread)");
    EXPECT_EQ(ItemText(MENUTOOLS, 3), "Help\tF1");
    EXPECT_EQ(GetMenuItemCount(MENUTOOLS), 21);
    EXPECT_EQ(GetMenuItemCount(MENUEDIT), 35);
    EXPECT_EQ(GetMenuItemCount(MENUVAR), 23);
}

TEST_F(MainMenus, ShortcutTableHasAnEntryPerOptionInCreationOrder) {
    ASSERT_EQ(SHCUTNB, 112);
    int32_t i = 0;
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        if (item.KIND != MENUITEMKIND::OPTION) continue;
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        EXPECT_EQ(e.SCIDNT, item.ID) << i;
        EXPECT_EQ(e.SCCUR, item.KEY) << i;
        EXPECT_EQ(reinterpret_cast<HMENU>(e.SCMENU), MENU_HANDLE(item.MENU)) << i;
        ++i;
    }
    EXPECT_EQ(i, 112);
    // The default keys of the source-pane menu.
    EXPECT_EQ(SHCUT[0].SCCUR, 'C');
    EXPECT_EQ(SHCUT[1].SCIDNT, 101);
    EXPECT_EQ(SHCUT[1].SCCUR, 'S');
}

TEST_F(MainMenus, RelabellingKeepsTheShortcutAndFindsTheLastEntry) {
    // 561 is in three menus; MENU_UPDATE with a text relabels only the last, the thread menu's.
    const std::string var_before = MENU_GETTXT(MENUVAR, 561);
    const std::string proc_before = MENU_GETTXT(MENUPROC, 561);
    MENU_UPDATE(561, "Show first proc (renamed)");
    EXPECT_EQ(MENU_GETTXT(MENUTHREAD, 561), "Show first proc (renamed)");
    EXPECT_EQ(MENU_GETTXT(MENUVAR, 561), var_before);
    EXPECT_EQ(MENU_GETTXT(MENUPROC, 561), proc_before);
    MENU_UPDATE(561, "Show first proc of thread (source)");

    // An entry given a new key: its label shows it, the text stays.
    const int32_t entry = SHCUT_FIND('S');
    ASSERT_GE(entry, 0);
    SHCUT[static_cast<size_t>(entry)].SCCUR = SHCUT_CTRL + 'S';
    MENU_UPDATE(entry, "");
    EXPECT_EQ(ItemText(MENUEDIT, 1), "Next step\tCtrl+S");
    EXPECT_EQ(MENU_GETTXT(MENUEDIT, 101), "Next step");
    SHCUT[static_cast<size_t>(entry)].SCCUR = 'S';
    MENU_UPDATE(entry, "");
    EXPECT_EQ(ItemText(MENUEDIT, 1), "Next step\tS");
    EXPECT_FALSE(MENU_CHG(MENUEDIT, 9999, "nothing"));
}

// The run buttons in RUNBUTTON order.
std::vector<HWND> RunButtons() {
    return {BUTSTEP,    BUTSTEPP, BUTSTEPT, BUTSTEPB, BUTSTEPM, BUTAUTO,   BUTRUN,
            BUTFASTRUN, BUTCONT,  BUTFREE,  BUTSTOP,  BUTKILL,  BUTEXEMOD, BUTMINI};
}

TEST_F(MainMenus, ButtonsAndStatusFollowTheRunMode) {
    THREADNB = 0;
    THREAD[0].ID = 4321;
    THREADCUR = 0;
    PROCNB = 1;
    PROC[1].NM = "main";
    SOURCE[0] = "Z:\\fixtures\\demo.bas";
    PROC[1].SR = 0;
    PROCSV = 1;
    FASTTIMER = 0.25;

    const BUTSTATE E = BUTSTATE::ENABLED, D = BUTSTATE::DISABLED, K = BUTSTATE::KEPT;
    struct Step {
        int8_t runtype;
        int32_t stopcode;
        BUTSTATE group, halt, kill, exemod, mini;
        const char* status;  // part 0 afterwards
    };
    // In sequence, so that "kept" shows what the previous state left.
    const Step steps[] = {
        {RTOFF, 0, D, D, D, D, D, "No Program"},
        {RTRUN, 0, D, K, K, D, K, "Running"},  // halt, kill, mini stay disabled
        {RTSTEP, 3, E, E, E, E, E, "Waiting break"},
        {RTRUN, 0, D, K, K, D, K, "Running"},  // halt, kill, mini stay enabled
        {RTAUTO, 0, D, K, D, D, K, "Auto"},
        {RTSTEP, 6, E, E, E, E, E, "Waiting Halt by user"},
        {RTFRUN, 0, D, K, K, D, K, "FAST Running"},
        {RTFREE, 0, D, K, K, D, K, "Released"},
        {RTEND, 0, D, D, D, D, D, "Terminated"},
        {RTOFF, 0, D, D, D, D, D, "Terminated"},  // no program: the status is kept
    };
    SendMessageA(DBGSTATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("No Program"));
    const std::vector<HWND> buttons = RunButtons();
    std::vector<bool> before(buttons.size());
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "RUNTYPE " << int(s.runtype) << " STOPCODE " << s.stopcode);
        for (size_t i = 0; i < buttons.size(); ++i) before[i] = IsWindowEnabled(buttons[i]) != 0;
        RUNTYPE = s.runtype;
        STOPCODE = s.stopcode;
        BUT_ENABLE();
        auto expect = [&](size_t i, BUTSTATE state) {
            const bool enabled = IsWindowEnabled(buttons[i]) != 0;
            if (state == K)
                EXPECT_EQ(enabled, before[i]) << i;
            else
                EXPECT_EQ(enabled, state == E) << i;
        };
        for (size_t i = 0; i < 10; ++i) expect(i, s.group);
        expect(10, s.halt);
        expect(11, s.kill);
        expect(12, s.exemod);
        expect(13, s.mini);
        EXPECT_EQ(StatusPart(0), s.status);
        if (s.runtype == RTSTEP) {
            EXPECT_EQ(StatusPart(1), "Thread 4321");
            EXPECT_EQ(StatusPart(2), "demo.bas");
            EXPECT_EQ(StatusPart(3), "main");
            EXPECT_EQ(StatusPart(4), "0.25");
        }
    }
    // The buttons no rule names are never disabled by BUT_ENABLE.
    for (HWND b : {BUTFILE, BUTRRUNE, BUTLSTEXE, BUTTOOL, BUTUPDATE}) EXPECT_TRUE(IsWindowEnabled(b));
}

TEST_F(MainMenus, MenuItemsFollowTheDebuggerState) {
    struct Case {
        int32_t prun;
        int32_t procnb;
    };
    for (const Case c : {Case{0, 0}, Case{-1, 0}, Case{-1, 5}, Case{0, 5}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "PRUN " << c.prun << " PROCNB " << c.procnb);
        PRUN = c.prun;
        PROCNB = c.procnb;
        MENU_ENABLE();
        const bool running = c.prun != 0, procs = c.procnb != 0;
        // Every item a rule names, read back; an item whose command has no operation stays gray.
        for (const TMENURULE& r : MENU_RULE(DEBUG_STATE_NOW())) {
            HMENU menu = MENU_HANDLE(r.MENU);
            if (r.POS >= 0) continue;
            EXPECT_EQ(Grayed(menu, r.ID, MF_BYCOMMAND), !(r.ENABLED && DISPATCH_HAS(r.ID)))
                << static_cast<int>(r.MENU) << " " << r.ID;
        }
        // Spelled out for commands that have their operation.
        EXPECT_EQ(Grayed(MENUEDIT, 101, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUEDIT, 113, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUVAR, 548, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUVAR, 133, MF_BYCOMMAND), !procs);
        EXPECT_EQ(Grayed(MENUPROC, 552, MF_BYCOMMAND), !procs);
        EXPECT_EQ(Grayed(MENUPROC, 550, MF_BYCOMMAND), !procs);
        // Manage Breakpoints stays gray until a breakpoint exists.
        EXPECT_TRUE(Grayed(MENUEDIT, 502, MF_BYCOMMAND));
        // The headers: "Array tracking" holds no command with an operation yet; "ASM data" holds the
        // registers of the current thread.
        EXPECT_TRUE(Grayed(MENUVAR, MENUPOS_ARRAYTRACKING, MF_BYPOSITION));
        EXPECT_EQ(Grayed(MENUEDIT, MENUPOS_ASMDATA, MF_BYPOSITION), !running);
        EXPECT_EQ(Grayed(MENUEDIT2, 519, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUEDIT2, 517, MF_BYCOMMAND), !running);  // the disassembly of a line
        EXPECT_EQ(Grayed(MENUEDIT2, 514, MF_BYCOMMAND), !running);  // "Line Address"
        // Items no rule names keep their state: "Hide log file" gray since start-up.
        EXPECT_TRUE(Grayed(MENUTOOLS, 597, MF_BYCOMMAND));
        EXPECT_FALSE(Grayed(MENUTOOLS, 599, MF_BYCOMMAND));
        EXPECT_FALSE(Grayed(MENUTOOLS, 583, MF_BYCOMMAND));
    }
}

TEST_F(MainMenus, WithNoProgramEveryRunItemAndButtonIsGray) {
    for (HWND b : RunButtons()) EXPECT_FALSE(IsWindowEnabled(b));
    for (int32_t id : {503, 101, 102, 103, 119, 118, 105, 116, 106, 113, 104, 516, 117, 500, 520, 502})
        EXPECT_TRUE(Grayed(MENUEDIT, id, MF_BYCOMMAND)) << id;
    for (const TMENUITEM& item : MENU_LAYOUT()) {
        if (item.KIND != MENUITEMKIND::OPTION) continue;
        if (item.MENU == MENUID::MENUTHREAD || item.MENU == MENUID::MENUWATCH ||
            item.MENU == MENUID::MENUPROC) {
            EXPECT_TRUE(Grayed(MENU_HANDLE(item.MENU), item.ID, MF_BYCOMMAND)) << item.ID;
        }
    }
}

}  // namespace
}  // namespace sextant
