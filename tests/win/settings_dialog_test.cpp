// The settings dialog as a real dialog over the real main window, answered through its own
// controls: "Ok" takes over the paths, command lines, trace, verbose, tooltips, hovering, delay,
// line position and log output; "Cancel" drops them but keeps what the immediate buttons applied
// (a colour chosen in the system colour dialog, highlighting); shortcuts typed, applied, refused on
// a conflict and deleted; the log file closed when the log is switched off.
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include "engine/engine_state.h"
#include "engine/start_recent.h"
#include "inspect/value_format.h"
#include "sourceview/keyword_scan.h"
#include "sourceview/source_panes.h"
#include "ui/dispatch.h"
#include "core/log_sink.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_dialog_win32.h"
#include "ui/settings_state.h"
#include "ui/shortcut_keys.h"
#include "win/fixture_paths.h"
#include "win/modal_script.h"
#include "win/ui_test_support.h"

namespace sextant::test {
namespace {

using namespace settings_ids;

// The radio buttons are children of their group window, and GetDlgItem searches direct children
// only, so the group is looked up first and the button inside it.
HWND InGroup(HWND dialog, int group, int id) { return GetDlgItem(GetDlgItem(dialog, group), id); }
void PressIn(HWND dialog, int group, int id) { SendMessageA(InGroup(dialog, group, id), BM_CLICK, 0, 0); }

// The system colour dialog answered with red, green and blue.
ModalScript::Step PickColour(int red, int green, int blue) {
    // The numbers are captured by copy because the step runs later, from a timer tick, when this
    // function has already returned. The title makes it wait until the colour dialog is visible;
    // pressing IDOK ends that dialog, so the press that opened it can return.
    return {"Color", [=](HWND colours) {
                Type(colours, 706, std::to_string(red));
                Type(colours, 707, std::to_string(green));
                Type(colours, 708, std::to_string(blue));
                Press(colours, IDOK);
            }};
}

// Gives the index in SHCUT of the entry for a command id, or -1 when there is none. Callers rule
// out -1 before they cast the result to size_t.
int32_t EntryOf(int32_t id) {
    for (int32_t i = 0; i < SHCUTNB; ++i)
        if (SHCUT[static_cast<size_t>(i)].SCIDNT == id) return i;
    return -1;
}

// The settings are globals shared by all tests, so each test starts from the values given here and
// hands the shared shortcut table and flags back afterwards.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowCreations();
        // Empties the recorded message boxes, so that a test counting them sees its own alone.
        MainWindowBoxes().take();
        saved_shortcuts = SHCUT;
        CMDLFBC = "-old", CMDEXE[0] = "old args", FBCEXE = "C:\\old\\fbc.exe", IDEEXE = "";
        // DSPOFS counts from 0 while the buttons count from 1: 4 is shown as POS_5, and choosing
        // POS_3 gives 2.
        FLAGTRACE = 0, FLAGVERBOSE = 0, FLAGTOOLTIP = -1, FLAGHOVER = -1, AUTOSTEP = 200, DSPOFS = 4;
        FLAGLOG = 0;
    }
    void TearDown() override {
        // Repeated here because a failed ASSERT leaves a test before its own cleanup, and a log
        // file still open could not be deleted by a later run.
        FLAGLOG = 0;
        DBG_PRT(LOG_CLOSE_ALL);
        for (int32_t i = 0; i < SHCUTNB; ++i)
            if (SHCUT[static_cast<size_t>(i)].SCCUR != saved_shortcuts[static_cast<size_t>(i)].SCCUR) {
                // The table entry goes back first and the menu label is updated after it. Without
                // the second step the menu would go on showing the shortcut the test had set.
                SHCUT[static_cast<size_t>(i)] = saved_shortcuts[static_cast<size_t>(i)];
                MENU_UPDATE(i, "");
            }
        // The Cancel test leaves this at -1, and SetUp does not assign it.
        HGLTFLAG = 0;
        FLAGTOOLTIP = -1, FLAGHOVER = -1, AUTOSTEP = 200, DSPOFS = 4, FLAGTRACE = 0, FLAGVERBOSE = 0;
    }
    std::array<TSHCUT, SHCUTMAX + 1> saved_shortcuts;
};

TEST_F(SettingsDialog, OkTakesOverEverySettingOfTheDialog) {
    // Both start at the failing value, so they become true only if the step really saw the boxes
    // change.
    bool proc_checked_with_line = false, line_cleared_with_proc = false;
    ASSERT_TRUE(ModalScript::Run(
        SETTINGS_OPEN, {[&](HWND d) {
            // Checks inside a step are EXPECT, not ASSERT: an ASSERT would leave the step before
            // its closing press, and with no step left the dialog would stay open and Run would
            // never return.
            EXPECT_EQ(DialogTitle(d), "Settings");
            // The current values are shown.
            char text[300] = {};
            GetDlgItemTextA(d, CMPL, text, sizeof text);
            EXPECT_STREQ(text, "-old");
            GetDlgItemTextA(d, DELAY, text, sizeof text);
            EXPECT_STREQ(text, "200");
            EXPECT_TRUE(IsChecked(d, TOOLTIPS));
            // Asked by message through InGroup, since IsChecked looks among the direct children of
            // the dialog and would not find a button inside a group.
            EXPECT_EQ(SendMessageA(InGroup(d, LOG_GROUP, LOG_NONE), BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_EQ(SendMessageA(InGroup(d, POS_GROUP, POS_5), BM_GETCHECK, 0, 0), BST_CHECKED);

            Type(d, CMPL, "-exx");
            Type(d, DBG, "one \"two words\"");
            Type(d, FBC, "C:\\fb\\fbc.exe");
            Type(d, IDE, "C:\\Program Files\\ed\\ed.exe");
            Type(d, DELAY, "20");
            // The two trace boxes depend on each other: ticking the line trace ticks the procedure
            // trace too, and clearing the procedure trace clears the line trace. The third press,
            // with both clear, ticks both again, which gives FLAGTRACE 3.
            Press(d, TRACE_LINE);
            proc_checked_with_line = IsChecked(d, TRACE_PROC);
            Press(d, TRACE_PROC);
            line_cleared_with_proc = !IsChecked(d, TRACE_LINE);
            Press(d, TRACE_LINE);
            Press(d, VERBOSE);
            // Tooltips and hovering start ticked (-1), so one press each clears them to 0, while
            // verbose goes from 0 to 255.
            Press(d, TOOLTIPS);
            Press(d, HOVER);
            PressIn(d, POS_GROUP, POS_3);
            PressIn(d, LOG_GROUP, LOG_TOFILE);
            Press(d, OK);
        }}));
    EXPECT_TRUE(proc_checked_with_line);
    EXPECT_TRUE(line_cleared_with_proc);
    EXPECT_EQ(CMDLFBC, "-exx");
    EXPECT_EQ(CMDEXE[0], "one \"two words\"");
    EXPECT_EQ(FBCEXE, "C:\\fb\\fbc.exe");
    EXPECT_EQ(IDEEXE, "C:\\Program Files\\ed\\ed.exe");
    EXPECT_EQ(FLAGTRACE, 3);
    EXPECT_EQ(FLAGVERBOSE, 255);
    EXPECT_EQ(FLAGTOOLTIP, 0);
    EXPECT_EQ(FLAGHOVER, 0);
    // The typed 20 is below the smallest delay and is raised to 50, neither kept as typed nor
    // refused.
    EXPECT_EQ(AUTOSTEP, 50);
    EXPECT_EQ(DSPOFS, 2);
    EXPECT_EQ(FLAGLOG, 2);
}

TEST_F(SettingsDialog, CancelDropsTheFieldsButKeepsAColourAndTheHighlighting) {
    const uint32_t before = CLRCURLINE;
    std::string hglt_text;
    ASSERT_TRUE(ModalScript::Run(SETTINGS_OPEN, {[](HWND d) {
                                                     Type(d, CMPL, "-changed");
                                                     Type(d, DELAY, "5000");
                                                     // This press returns only when the colour dialog has
                                                     // ended. The script has already moved on to the next
                                                     // step, so PickColour is run by the colour dialog's
                                                     // own loop, nested inside this step.
                                                     Press(d, CLR_CURLINE);
                                                 },
                                                 PickColour(10, 20, 30),
                                                 {"Settings", [&](HWND d) {
                                                      // The button acts at once, and its new text has to
                                                      // be read before Cancel destroys the control.
                                                      Press(d, HGLT);
                                                      char text[64] = {};
                                                      GetDlgItemTextA(d, HGLT, text, sizeof text);
                                                      hglt_text = text;
                                                      Press(d, CANCEL);
                                                  }}}));
    // Red is the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(CLRCURLINE, 10u + 20u * 256 + 30u * 65536) << std::hex << before;
    EXPECT_EQ(HGLTFLAG, -1);
    EXPECT_EQ(hglt_text, "No HgLt keywords");
    EXPECT_EQ(CMDLFBC, "-old");
    EXPECT_EQ(AUTOSTEP, 200);
    // The colour outlives Cancel and TearDown does not restore it, so the test does.
    CLRCURLINE = before;
}

TEST_F(SettingsDialog, AShortcutTypedIsAppliedByAOrRefusedOnAConflictAndDeletedByDel) {
    // The index in SHCUT is also the index of the entry in the combo box, which is why it serves
    // for both below.
    const int32_t step = EntryOf(CMD_STEP);
    const int32_t run = EntryOf(105);
    ASSERT_GE(step, 0);
    ASSERT_GE(run, 0);
    // Read from the table rather than written out, so the conflict is provoked with whatever key
    // "Run" has at the moment.
    const int32_t run_code = SHCUT[static_cast<size_t>(run)].SCCUR;
    std::string shown_key;
    bool ctrl_after_refusal = true;
    ASSERT_TRUE(
        ModalScript::Run(SETTINGS_OPEN, {[&](HWND d) {
                             SendDlgItemMessageA(d, SHORTCUTS, CB_SETCURSEL, static_cast<WPARAM>(step), 0);
                             // CB_SETCURSEL does not notify the parent, so the selection change is
                             // sent by hand; without it the dialog would not learn that another
                             // entry was chosen.
                             SendMessageA(d, WM_COMMAND, MAKEWPARAM(SHORTCUTS, CBN_SELCHANGE),
                                          reinterpret_cast<LPARAM>(GetDlgItem(d, SHORTCUTS)));
                             // A key typed into the key field is named there, nothing stored yet.
                             SendDlgItemMessageA(d, KEY, WM_KEYDOWN, 'Q', 0);
                             char text[32] = {};
                             GetDlgItemTextA(d, KEY, text, sizeof text);
                             shown_key = text;
                             EXPECT_EQ(SHCUT[static_cast<size_t>(step)].SCCUR, 'S');
                             CheckDlgButton(d, CTRL, BST_CHECKED);
                             Press(d, APPLY);
                             EXPECT_EQ(SHCUT[static_cast<size_t>(step)].SCCUR, SHCUT_CTRL + 'Q');
                             // The same code again: an entry never conflicts with itself.
                             Press(d, APPLY);
                             EXPECT_EQ(SHCUT[static_cast<size_t>(step)].SCCUR, SHCUT_CTRL + 'Q');
                             // The code of "Run": refused, the entry shown as it was.
                             const TSHCUTPARTS parts = SHCUT_PARTS(run_code);
                             // The code is split because the dialog takes it in pieces: the key
                             // through the key field, Ctrl through its box.
                             SendDlgItemMessageA(d, KEY, WM_KEYDOWN, static_cast<WPARAM>(parts.KEY), 0);
                             CheckDlgButton(d, CTRL, parts.CTRL ? BST_CHECKED : BST_UNCHECKED);
                             Press(d, APPLY);
                             // The entry still holds Ctrl+Q, so a refused Apply must show Ctrl
                             // ticked again, even if the line above had cleared it.
                             ctrl_after_refusal = IsChecked(d, CTRL);
                             Press(d, CANCEL);
                         }}));
    EXPECT_EQ(shown_key, "Q");
    EXPECT_EQ(SHCUT[static_cast<size_t>(step)].SCCUR, SHCUT_CTRL + 'Q');
    EXPECT_TRUE(ctrl_after_refusal);
    const auto boxes = MainWindowBoxes().take();
    // Exactly one box: the refused Apply reported the conflict, and applying the same code twice
    // reported nothing.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Run"), std::string::npos) << boxes[0].text;
    // Kept after Cancel, and shown in the menu label.
    EXPECT_NE(MENU_GETTXT(MENUEDIT, CMD_STEP).find("Next step"), std::string::npos);
    char label[128] = {};
    // Read from the menu itself, where the label is the text, a tab and the shortcut's name.
    GetMenuStringA(MENUEDIT, CMD_STEP, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "Next step\tCtrl+Q");

    // Del in the key field deletes the shortcut of the entry shown (kept between openings).
    ASSERT_TRUE(ModalScript::Run(SETTINGS_OPEN, {[&](HWND d) {
                                     EXPECT_EQ(SendDlgItemMessageA(d, SHORTCUTS, CB_GETCURSEL, 0, 0), step);
                                     // Del takes effect without Apply, and the Cancel that follows
                                     // does not bring the shortcut back.
                                     SendDlgItemMessageA(d, KEY, WM_KEYDOWN, VK_DELETE, 0);
                                     Press(d, CANCEL);
                                 }}));
    // A code of 0 means no shortcut, and the label then loses its tab and key name as well.
    EXPECT_EQ(SHCUT[static_cast<size_t>(step)].SCCUR, 0);
    GetMenuStringA(MENUEDIT, CMD_STEP, label, sizeof label, MF_BYCOMMAND);
    EXPECT_STREQ(label, "Next step");
}

TEST_F(SettingsDialog, SwitchingTheLogFromFileToNoneClosesTheFile) {
    const std::string log = TEMP_PATH("settings_log.txt");
    // A file left by an earlier run would spoil the check at the end that none exists.
    DeleteFileA(log.c_str());
    LOG_FILE_SET(log);
    // The path and the flag are set before the first line is logged, because that line is what
    // opens the file.
    FLAGLOG = 2;
    DBG_PRT("open");
    // The log file is held open: it cannot go.
    ASSERT_FALSE(DeleteFileA(log.c_str()));
    ASSERT_TRUE(ModalScript::Run(SETTINGS_OPEN, {[](HWND d) {
                                     PressIn(d, LOG_GROUP, LOG_NONE);
                                     Press(d, OK);
                                 }}));
    EXPECT_EQ(FLAGLOG, 0);
    // Deleting succeeds only once the file is closed, so this proves the closing and also clears
    // the way for the check below that "Ok" alone creates no file.
    EXPECT_TRUE(DeleteFileA(log.c_str()));
    // From "None" to "File ": nothing is opened before a line is logged.
    ASSERT_TRUE(ModalScript::Run(SETTINGS_OPEN, {[](HWND d) {
                                     PressIn(d, LOG_GROUP, LOG_TOFILE);
                                     Press(d, OK);
                                 }}));
    EXPECT_EQ(FLAGLOG, 2);
    EXPECT_EQ(GetFileAttributesA(log.c_str()), INVALID_FILE_ATTRIBUTES);
    FLAGLOG = 0;
}

}  // namespace
}  // namespace sextant::test
