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
#include "ui/command_ids.h"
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
        STOPCODE = STOP_STEP;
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
                if (item.ID == CMD_IDE || item.ID == CMD_QUICKEDIT || item.ID == CMD_COMPILE) {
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
    // Every pop-up menu exists and holds items.
    for (MENUID m : {MENUID::MENUEDIT, MENUID::MENUEDIT2, MENUID::MENUVAR, MENUID::MENUVAR2, MENUID::MENUVAR3,
                     MENUID::MENUVAR4, MENUID::MENUVAR5, MENUID::MENUWATCH, MENUID::MENUPROC,
                     MENUID::MENUTHREAD, MENUID::MENUTOOLS})
        EXPECT_GT(next[MENU_HANDLE(m)], 0u) << static_cast<int>(m);

    // A few labels as the user reads them, found by their command.
    EXPECT_EQ(MENU_GETTXT(MENUEDIT, CMD_CURSOR), "Run to Cursor");
    char label[256] = {};
    GetMenuStringA(MENUEDIT, CMD_BRKCOUNTER, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "Set/clear Breakpoint with counter\tCtrl+F3");
    GetMenuStringA(MENUEDIT, CMD_SHOWVAR, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "Show var\tCtrl+Left click");
    GetMenuStringA(MENUTOOLS, CMD_HELP, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "Help\tF1");
    EXPECT_EQ(ItemText(MENUEDIT, MENUPOS_ASMDATA), "ASM data");
}

// The command of each WM_COMMAND the main window receives while `act` runs; the commands are
// recorded, not carried out.
std::vector<int32_t>* sent_commands = nullptr;
WNDPROC main_proc = nullptr;
LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND && sent_commands) {
        sent_commands->push_back(LOWORD(wparam));
        return 0;
    }
    return CallWindowProcW(main_proc, window, message, wparam, lparam);
}

// Every default shortcut, pressed in the main window with its modifiers held, sends its own item's
// command and no other, once that item is enabled.
TEST_F(MainMenus, EveryShortcutFiresItsOwnCommand) {
    std::vector<int32_t> sent;
    main_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(WINDMAIN, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordCommands)));
    int32_t pressed = 0;
    for (int32_t i = 0; i < SHCUTNB; ++i) {
        const TSHCUT& e = SHCUT[static_cast<size_t>(i)];
        if (e.SCCUR == 0) continue;
        SCOPED_TRACE(MENU_GETTXT(reinterpret_cast<HMENU>(e.SCMENU), e.SCIDNT));
        HMENU menu = reinterpret_cast<HMENU>(e.SCMENU);
        const UINT state = GetMenuState(menu, static_cast<UINT>(e.SCIDNT), MF_BYCOMMAND);
        EnableMenuItem(menu, static_cast<UINT>(e.SCIDNT), MF_BYCOMMAND | MF_ENABLED);
        const TSHCUTPARTS parts = SHCUT_PARTS(e.SCCUR);
        std::vector<int> held;
        if (parts.CTRL) held.push_back(VK_CONTROL);
        if (parts.ALT) held.push_back(VK_MENU);
        if (parts.SHIFT) held.push_back(VK_SHIFT);
        sent.clear();
        sent_commands = &sent;
        LRESULT fired = 0;
        {
            test::HeldKeys keys(held);
            fired = SendMessageA(WINDMAIN, WM_KEYDOWN, static_cast<WPARAM>(parts.KEY), 0);
        }
        sent_commands = nullptr;
        EnableMenuItem(menu, static_cast<UINT>(e.SCIDNT), MF_BYCOMMAND | (state & (MF_GRAYED | MF_DISABLED)));
        EXPECT_EQ(fired, -1);
        EXPECT_EQ(sent, std::vector<int32_t>{e.SCIDNT});
        ++pressed;
    }
    SetWindowLongPtrW(WINDMAIN, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main_proc));
    EXPECT_GT(pressed, 0);
}

TEST_F(MainMenus, RelabellingKeepsTheShortcutAndFindsTheLastEntry) {
    // 561 is in three menus; MENU_UPDATE with a text relabels only the last, the thread menu's.
    const std::string var_before = MENU_GETTXT(MENUVAR, CMD_PROCLOC);
    const std::string proc_before = MENU_GETTXT(MENUPROC, CMD_PROCLOC);
    MENU_UPDATE(CMD_PROCLOC, "Show first proc (renamed)");
    EXPECT_EQ(MENU_GETTXT(MENUTHREAD, CMD_PROCLOC), "Show first proc (renamed)");
    EXPECT_EQ(MENU_GETTXT(MENUVAR, CMD_PROCLOC), var_before);
    EXPECT_EQ(MENU_GETTXT(MENUPROC, CMD_PROCLOC), proc_before);
    MENU_UPDATE(CMD_PROCLOC, "Show first proc of thread (source)");

    // An entry given a new key: its label shows it, the text stays.
    const int32_t entry = SHCUT_FIND('S');
    ASSERT_GE(entry, 0);
    SHCUT[static_cast<size_t>(entry)].SCCUR = SHCUT_CTRL + 'S';
    MENU_UPDATE(entry, "");
    EXPECT_EQ(ItemText(MENUEDIT, 1), "Next step\tCtrl+S");
    EXPECT_EQ(MENU_GETTXT(MENUEDIT, CMD_STEP), "Next step");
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
        EXPECT_EQ(Grayed(MENUEDIT, CMD_STEP, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUEDIT, CMD_KILL, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUVAR, CMD_FINDANY, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUVAR, CMD_COLLAPSE, MF_BYCOMMAND), !procs);
        EXPECT_EQ(Grayed(MENUPROC, CMD_PROCSORT, MF_BYCOMMAND), !procs);
        EXPECT_EQ(Grayed(MENUPROC, CMD_FOLLOWALL, MF_BYCOMMAND), !procs);
        // Manage Breakpoints stays gray until a breakpoint exists.
        EXPECT_TRUE(Grayed(MENUEDIT, CMD_BRKMANAGE, MF_BYCOMMAND));
        // The headers: "Array tracking" and "ASM data" (the registers of the current thread) follow
        // the debuggee; so do the tracking commands inside.
        EXPECT_EQ(Grayed(MENUVAR, MENUPOS_ARRAYTRACKING, MF_BYPOSITION), !running);
        EXPECT_FALSE(Grayed(MENUVAR5, CMD_ARRAYASSIGN, MF_BYCOMMAND));
        EXPECT_EQ(Grayed(MENUEDIT, MENUPOS_ASMDATA, MF_BYPOSITION), !running);
        EXPECT_EQ(Grayed(MENUEDIT2, CMD_REGISTERS, MF_BYCOMMAND), !running);
        EXPECT_EQ(Grayed(MENUEDIT2, CMD_ASMLINE, MF_BYCOMMAND), !running);  // the disassembly of a line
        EXPECT_EQ(Grayed(MENUEDIT2, CMD_LINEADR, MF_BYCOMMAND), !running);  // "Line Address"
        // Items no rule names keep their state: "Hide log file" gray since start-up.
        EXPECT_TRUE(Grayed(MENUTOOLS, CMD_LOGHIDE, MF_BYCOMMAND));
        EXPECT_FALSE(Grayed(MENUTOOLS, CMD_FASTTIMER, MF_BYCOMMAND));
        EXPECT_FALSE(Grayed(MENUTOOLS, CMD_ABOUT, MF_BYCOMMAND));
    }
}

TEST_F(MainMenus, WithNoProgramEveryRunItemAndButtonIsGray) {
    for (HWND b : RunButtons()) EXPECT_FALSE(IsWindowEnabled(b));
    for (int32_t id :
         {CMD_CURSOR, CMD_STEP, CMD_OVER, CMD_OUT, CMD_TOP, CMD_BOTTOM, CMD_RUN, CMD_FASTRUN, CMD_HALT,
          CMD_KILL, CMD_AUTO, CMD_AUTOMULTI, CMD_EXEMOD, CMD_BRKSET, CMD_BRKCOUNTER, CMD_BRKMANAGE})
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
