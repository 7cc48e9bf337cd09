// The command dispatch of the main window under Wine: shortcut keys against the state of their
// menu item (main window, trees, source panes), toolbar buttons, the closing question, dropped
// files and the recent executables reaching the start of a debuggee.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "engine/engine_state.h"
#include "engine/start_recent.h"
#include "inspect/running_vars.h"
#include "sourceview/source_panes_win32.h"
#include "ui/dispatch.h"
#include "ui/display_state.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/main_wndproc_win32.h"
#include "ui/menus_win32.h"
#include "ui/toolbar_state_win32.h"
#include "win/ui_test_support.h"

namespace sextant {
namespace {

using test::HeldKeys;

// A shortcut given to an entry for the life of the object.
class TempShortcut {
public:
    TempShortcut(HMENU menu, int32_t id, int32_t code) {
        for (int32_t i = 0; i < SHCUTNB; ++i) {
            TSHCUT& e = SHCUT[static_cast<size_t>(i)];
            if (e.SCIDNT == id && reinterpret_cast<HMENU>(e.SCMENU) == menu) {
                entry_ = i;
                saved_ = e.SCCUR;
                e.SCCUR = code;
                return;
            }
        }
        ADD_FAILURE() << "no entry for " << id;
    }
    ~TempShortcut() {
        if (entry_ >= 0) SHCUT[static_cast<size_t>(entry_)].SCCUR = saved_;
    }

private:
    int32_t entry_ = -1;
    int32_t saved_ = 0;
};

// A drop of `names` as the shell makes it: the handle is the caller's until DragFinish.
HDROP MakeDrop(const std::vector<std::string>& names) {
    size_t chars = 1;
    for (const std::string& n : names) chars += n.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* at = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& n : names) {
        std::memcpy(at, n.c_str(), n.size() + 1);
        at += n.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class MainCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::MainWindowCreations(); }
    void SetUp() override {
        ASSERT_NE(WINDMAIN, nullptr);
        VIEW_SET_SINK(&GUI_VIEW());
        boxes().take();
        boxes().answer(SX_IDNO);
    }
    void TearDown() override {
        boxes().answer(SX_IDOK);
        VIEW_SET_SINK(nullptr);
        EXPECT_TRUE(boxes().take().empty()) << "a message box was not checked";
    }
    static test::RecordingSink& boxes() { return test::MainWindowBoxes(); }
    static LRESULT Key(int vk) { return SendMessageA(WINDMAIN, WM_KEYDOWN, static_cast<WPARAM>(vk), 0); }
    // The boxes shown, by caption.
    static std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (const test::RecordedBox& b : boxes().take()) out.push_back(b.caption);
        return out;
    }
};

TEST_F(MainCommands, ShortcutFiresOnlyAnEnabledUncheckedItem) {
    TempShortcut timer(MENUTOOLS, CMD_FASTTIMER, SHCUT_CTRL + 'Q');
    {
        HeldKeys ctrl{VK_CONTROL};
        EXPECT_EQ(Key('Q'), -1);
    }
    auto shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Fast run timer");
    EXPECT_EQ(shown[0].text.rfind("Elapsed Time : ", 0), 0u);
    // The same command from its menu item.
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_FASTTIMER, 0);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Fast run timer"});

    // Without Ctrl the code differs: nothing.
    EXPECT_EQ(Key('Q'), 0);
    // A checked item does not fire.
    CheckMenuItem(MENUTOOLS, 599, MF_BYCOMMAND | MF_CHECKED);
    {
        HeldKeys ctrl{VK_CONTROL};
        EXPECT_EQ(Key('Q'), 0);
    }
    CheckMenuItem(MENUTOOLS, 599, MF_BYCOMMAND | MF_UNCHECKED);
    // "Next step" is gray with no program: S does nothing.
    EXPECT_EQ(Key('S'), 0);
    EXPECT_TRUE(Captions().empty());
}

TEST_F(MainCommands, ShortcutSearchStopsAtTheFirstEntryWithTheCode) {
    // "Hide log file" comes before "Show fast run timer" in the table and is gray (no log tab shown).
    ASSERT_TRUE(GetMenuState(MENUTOOLS, CMD_LOGHIDE, MF_BYCOMMAND) & MF_GRAYED);
    TempShortcut hide(MENUTOOLS, CMD_LOGHIDE, 'Q');
    TempShortcut timer(MENUTOOLS, CMD_FASTTIMER, 'Q');
    EXPECT_EQ(Key('Q'), 0);
    EXPECT_TRUE(Captions().empty());
}

TEST_F(MainCommands, TreeKeysLookOnlyAtTheTreesMenu) {
    NMTVKEYDOWN key{};
    key.hdr.hwndFrom = TVIEWPRC;
    key.hdr.idFrom = ID_TREEPRC;
    key.hdr.code = TVN_KEYDOWN;
    key.wVKey = 'W';
    auto notify = [&](HWND tree, int id) {
        key.hdr.hwndFrom = tree;
        key.hdr.idFrom = static_cast<UINT_PTR>(id);
        return SendMessageA(WINDMAIN, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&key));
    };
    // A tools shortcut is not seen from a tree.
    TempShortcut timer(MENUTOOLS, CMD_FASTTIMER, 'W');
    EXPECT_EQ(notify(TVIEWPRC, ID_TREEPRC), 0);
    EXPECT_TRUE(Captions().empty());

    // "Toggle sort by module or by proc" from the procedure tree, once procedures are known.
    TempShortcut sort(MENUPROC, CMD_PROCSORT, 'W');
    PROCNB = 0;
    MENU_ENABLE();
    EXPECT_EQ(notify(TVIEWPRC, ID_TREEPRC), 0);  // gray
    PROCNB = 1;
    MENU_ENABLE();
    const int32_t sort_before = PROCSORT;
    EXPECT_EQ(notify(TVIEWPRC, ID_TREEPRC), -1);
    EXPECT_EQ(PROCSORT, 1 - sort_before);
    // The variable tree sees neither entry; the main window sees both and fires the first in the
    // table, the procedure menu's.
    EXPECT_EQ(notify(TVIEWVAR, ID_TREEVAR), 0);
    EXPECT_EQ(PROCSORT, 1 - sort_before);
    EXPECT_EQ(Key('W'), -1);
    EXPECT_EQ(PROCSORT, sort_before);
    EXPECT_TRUE(Captions().empty());
    PROCNB = 0;
    MENU_ENABLE();
    SendMessageA(TVIEWPRC, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

TEST_F(MainCommands, SourcePaneKeysReachTheShortcuts) {
    TempShortcut timer(MENUTOOLS, CMD_FASTTIMER, 'Q');
    MSGFILTER filter{};
    filter.nmhdr.hwndFrom = RICHEDITCUR;
    filter.nmhdr.idFrom = ID_SOURCEPANE;
    filter.nmhdr.code = EN_MSGFILTER;
    filter.msg = WM_KEYDOWN;
    filter.wParam = 'Q';
    // The pane still handles its event: the notification returns 0.
    EXPECT_EQ(SendMessageA(WINDMAIN, WM_NOTIFY, ID_SOURCEPANE, reinterpret_cast<LPARAM>(&filter)), 0);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Fast run timer"});
    EXPECT_EQ(GetFocus(), RICHEDITCUR);
}

TEST_F(MainCommands, UpdateButtonSwitchesAutomaticUpdateAndItsPicture) {
    ASSERT_TRUE(IsWindowEnabled(BUTUPDATE));
    const int32_t before = FLAGUPDATE;
    SendMessageA(BUTUPDATE, BM_CLICK, 0, 0);
    EXPECT_EQ(FLAGUPDATE, 1 - before);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(BUTUPDATE, BM_GETIMAGE, IMAGE_BITMAP, 0)),
              BMB[FLAGUPDATE == 1 ? 24 : 25].get());
    SendMessageA(BUTUPDATE, BM_CLICK, 0, 0);
    EXPECT_EQ(FLAGUPDATE, before);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(BUTUPDATE, BM_GETIMAGE, IMAGE_BITMAP, 0)),
              BMB[before == 1 ? 24 : 25].get());
}

TEST_F(MainCommands, NotesButtonShowsModifiedNotes) {
    SendMessageA(BUTNOTES, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(BMB[14].get()));
    SendMessageA(DBGEDIT1, EM_SETMODIFY, TRUE, 0);
    SendMessageA(WINDMAIN, WM_COMMAND, MAKEWPARAM(ID_NOTES, EN_CHANGE), reinterpret_cast<LPARAM>(DBGEDIT1));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(BUTNOTES, BM_GETIMAGE, IMAGE_BITMAP, 0)), BMB[21].get());
    SendMessageA(BUTNOTES, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(BMB[14].get()));
    SendMessageA(DBGEDIT1, EM_SETMODIFY, FALSE, 0);
}

TEST_F(MainCommands, ClosingAsksAndNoKeepsTheWindow) {
    SetWindowTextA(DBGEDIT1, "");
    SendMessageA(WINDMAIN, WM_CLOSE, 0, 0);
    auto shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "END OF  SEXTANT");
    EXPECT_EQ(shown[0].text, "\nQuit debugger ?");
    EXPECT_EQ(shown[0].flags & 0xFu, SX_MB_YESNO);
    EXPECT_EQ(shown[0].flags & 0xF0u, SX_MB_ICONWARNING);
    EXPECT_TRUE(IsWindow(WINDMAIN));
    EXPECT_TRUE(IsWindowVisible(WINDMAIN));

    // Notes of 5 characters or more are a reason to think twice; a running debuggee too.
    SetWindowTextA(DBGEDIT1, "12345");
    PRUN = -1;
    SendMessageA(WINDMAIN, WM_CLOSE, 0, 0);
    PRUN = 0;
    shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "CAUTION PROGRAM STILL RUNNING.\n\nDon't forget to copy your notes.\n\n\nQuit debugger ?");
    SetWindowTextA(DBGEDIT1, "1234");
    SendMessageA(WINDMAIN, WM_CLOSE, 0, 0);
    shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "\nQuit debugger ?");
    SetWindowTextA(DBGEDIT1, "");
    EXPECT_TRUE(IsWindow(WINDMAIN));
}

TEST_F(MainCommands, DroppedFilesAreCheckedThenStarted) {
    SendMessageA(WINDMAIN, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({"Z:\\a.exe", "Z:\\b.exe"})), 0);
    auto shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Drag and drop error");
    EXPECT_EQ(shown[0].text, "Select only one file");

    SendMessageA(WINDMAIN, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({"Z:\\notes.exe.txt"})), 0);
    shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Select only a .exe or .bas file");

    // An accepted name reaches the start of a debuggee, which finds no such file.
    const std::string missing = "Z:\\no\\such\\folder\\PROGRAM.EXE";
    SendMessageA(WINDMAIN, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({missing})), 0);
    shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "File error");
    EXPECT_EQ(shown[0].text, "No file or " + missing + " doesn't exist");
}

TEST_F(MainCommands, RecentExecutablesAndRestartReachTheStart) {
    const std::string saved = SAVEXE[3];
    const std::string missing = "Z:\\no\\such\\folder\\recent.exe";
    SAVEXE[3] = missing;
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_LASTEXE + 3, 0);
    auto shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "No file or " + missing + " doesn't exist");
    EXPECT_EQ(EXENAME, missing);
    // The restart starts EXENAME again.
    SendMessageA(BUTRRUNE, BM_CLICK, 0, 0);
    shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "No file or " + missing + " doesn't exist");
    // An empty slot starts nothing.
    SAVEXE[3].clear();
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_LASTEXE + 3, 0);
    EXPECT_TRUE(boxes().take().empty());
    SAVEXE[3] = saved;
    EXENAME.clear();
}

TEST_F(MainCommands, WatchTreeMenuSaysWhenNothingIsWatched) {
    SendMessageA(WINDMAIN, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(TVIEWWCH), MAKELPARAM(10, 10));
    auto shown = boxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Context menu for watched var list");
    EXPECT_EQ(shown[0].text, "Watched var list is empty\rNothing to do");
}

TEST_F(MainCommands, RunCommandsDoNothingWhileNoThreadIsStopped) {
    // A debuggee that runs: the run items are enabled (PRUN), the buttons are not, and a shortcut
    // must not resume a thread that is not stopped.
    PRUN = -1;
    RUNTYPE = RTRUN;
    BUT_ENABLE();
    MENU_ENABLE();
    ASSERT_FALSE(GetMenuState(MENUEDIT, CMD_STEP, MF_BYCOMMAND) & MF_GRAYED);
    const int32_t stopcode = STOPCODE;
    STOPCODE = STOP_BREAKMEM;
    EXPECT_EQ(Key('S'), -1);             // the item is enabled: the command is sent
    EXPECT_EQ(STOPCODE, STOP_BREAKMEM);  // and does nothing
    EXPECT_EQ(RUNTYPE, RTRUN);
    PRUN = 0;
    RUNTYPE = RTOFF;
    STOPCODE = stopcode;
    BUT_ENABLE();
    MENU_ENABLE();
    SendMessageA(DBGSTATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("No Program"));
}

}  // namespace
}  // namespace sextant
