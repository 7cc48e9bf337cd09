// Bookmarks, notes, the find box and the focus box in the real main window: bookmarks walked in the
// pane shown and picked from the list across sources, the wrap-around question, the full table,
// notes of a selection or a line, the find box's word and its searches wrapping at both ends with
// and without the letter case, the focus box at the first and last lines, and the focus box
// following the executed line of a real program into another module.
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <regex>

#include "engine/line_dispatch_win32.h"
#include "inspect/var_select_win32.h"
#include "sourceview/bookmarks.h"
#include "sourceview/marks_win32.h"
#include "ui/command_ids.h"
#include "ui/display_state.h"
#include "ui/menus_win32.h"
#include "ui/small_dialogs_win32.h"
#include "win/pane_files.h"
#include "win/source_session.h"

namespace sextant::test {
namespace {

constexpr int CMD_FIND = CMD_FINDTEXT, CMD_TOGGLE = CMD_BMKTOGGLE, CMD_NEXT = CMD_BMKNEXT,
              CMD_PREVIOUS = CMD_BMKPREV, CMD_FOCUS = CMD_FOCUSLINES;

// "line 1" .. "line n", one per line.
std::string Numbered(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
// returned.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Sent and not posted, so the command has been carried out when this returns and its effects can
// be checked at once.
void Command(int id) { SendMessageA(WINDMAIN, WM_COMMAND, static_cast<WPARAM>(id), 0); }

void Caret(int32_t line, int32_t column = 0) {
    HWND pane = RICHEDITCUR;
    const auto at =
        static_cast<LONG>(SendMessageA(pane, EM_LINEINDEX, static_cast<WPARAM>(line), 0)) + column;
    // Equal ends place the caret without selecting anything. Line and column both count from 0.
    CHARRANGE range{at, at};
    SendMessageA(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

int32_t CaretLine() { return PANE_CARET_LINE(RICHEDITCUR); }

bool Grayed(int id) { return (GetMenuState(MENUEDIT, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0; }

std::string ListEntry(int i) {
    char text[300] = {};
    SendMessageA(BMKH, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}

std::string WindowText(HWND w) {
    // One place more for the terminating null. Returning c_str() cuts the string at the first
    // null, which also drops slack if the reported length was too large.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
    GetWindowTextA(w, text.data(), static_cast<int>(text.size()));
    return text.c_str();
}

// Presses a button of a box as a click does.
void Press(HWND box, int id) {
    // Sends the notification alone and does not change a check box, so its state has to be set
    // separately beforehand.
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

// Bookmarks, tables and sources are global and outlive a test, so they are emptied both before and
// after each one.
class Marks : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowCreations();
        SOURCEVIEW_INIT();
        UI_SET_MESSAGE_SINK(&boxes);
        TABLES_RESET();
        DSPTYP = DSPTYP_NORMAL;
        SOURCES_RESET(false);
        BMK_CLEAR();
        // The find test switches on the letter case, which would otherwise carry over into a later
        // test.
        CHKCASE = 0;
    }
    void TearDown() override {
        // Closes small windows that a test left open, for instance after a failed assertion.
        BX_CLOSING();
        BMK_CLEAR();
        TABLES_RESET();
        SOURCES_RESET(false);
        // The sink set in SetUp is a member of this fixture and dies with it, so the program must
        // be pointed back at the lasting one.
        UI_SET_MESSAGE_SINK(&MainWindowBoxes());
        SetWindowTextA(DBGEDIT1, "");
    }

    SourceBoxes boxes;
    PaneFiles files;
};

TEST_F(Marks, BookmarksWalkTheShownSourceAndTheListReachesAnother) {
    const std::string a = files.Source("marks_a.bas", Numbered(60)),
                      b = files.Source("marks_b.bas", Numbered(30));
    PaneFiles::Load({a, b});
    ASSERT_EQ(SHWTAB, 0);
    EXPECT_TRUE(Grayed(CMD_NEXT));
    // Set out of order on purpose: walking has to go by line number, so from 19 next leads to 39
    // and previous to 4, whatever was set first.
    for (int32_t line : {19, 4, 39}) {
        Caret(line, 2);
        Command(CMD_TOGGLE);
    }
    ASSERT_EQ(SendMessageA(BMKH, CB_GETCOUNT, 0, 0), 3);
    // The list keeps the order of setting and shows line numbers from 1, so the first entry is
    // index 19 written as [20].
    EXPECT_EQ(ListEntry(0), "BMK --> " + NameOf(a) + "[20] line 20");
    EXPECT_FALSE(Grayed(CMD_NEXT));
    EXPECT_FALSE(Grayed(CMD_PREVIOUS));

    Caret(19);
    Command(CMD_NEXT);
    EXPECT_EQ(CaretLine(), 39);
    Caret(19);
    Command(CMD_PREVIOUS);
    EXPECT_EQ(CaretLine(), 4);
    Command(CMD_NEXT);
    EXPECT_EQ(CaretLine(), 19);

    // Past the last one the user is asked, and yes goes to the first line.
    Caret(39);
    Command(CMD_NEXT);
    ASSERT_EQ(boxes.with("Goto next/prev bookmark").size(), 1u) << boxes.all();
    EXPECT_EQ(boxes.with("Goto next/prev bookmark")[0].text,
              "End/beginning of file reached\rDo you want to move at beginning/end ?");
    // The wrap goes to the first line of the source, not to its first bookmark at index 4.
    EXPECT_EQ(CaretLine(), 0);
    Caret(4);
    Command(CMD_PREVIOUS);
    EXPECT_EQ(CaretLine(), 60)
        << "yes on the way up goes to the last line, the empty one after the final break";

    // A bookmark of the other source is skipped by next, and reached through the list.
    EXRICHEDIT(1);
    Caret(9);
    Command(CMD_TOGGLE);
    EXRICHEDIT(0);
    Caret(20);
    Command(CMD_NEXT);
    EXPECT_EQ(CaretLine(), 39);
    const int entry = static_cast<int>(
        SendMessageA(BMKH, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(("BMK --> " + NameOf(b) + "[10] line 10").c_str())));
    ASSERT_GE(entry, 0);
    // CB_SETCURSEL does not notify the parent. The CBN_SELCHANGE that a user's pick would cause is
    // therefore sent by hand below.
    SendMessageA(BMKH, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageA(WINDMAIN, WM_COMMAND, MAKEWPARAM(ID_BOOKMARKS, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(BMKH));
    EXPECT_EQ(SHWTAB, 1);
    EXPECT_EQ(RICHEDITCUR.load(), RICHEDIT_FIND(1));
    EXPECT_EQ(CaretLine(), 9);

    // Toggling each again removes it; with the last one gone walking is grayed.
    Command(CMD_TOGGLE);
    // The toggle above removed the bookmark of the second source, where the pick had left the
    // caret. The other three belong to the first source, so it must be shown again.
    EXRICHEDIT(0);
    for (int32_t line : {4, 19, 39}) {
        Caret(line);
        Command(CMD_TOGGLE);
    }
    EXPECT_EQ(SendMessageA(BMKH, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Grayed(CMD_NEXT));
    EXPECT_TRUE(Grayed(CMD_PREVIOUS));
}

TEST_F(Marks, AnEleventhBookmarkIsRefusedAndChangesNothing) {
    PaneFiles::Load({files.Source("marks_full.bas", Numbered(20))});
    for (int32_t line = 0; line < BMKMAX; ++line) {
        Caret(line);
        Command(CMD_TOGGLE);
    }
    // An unmarked line that still lies within the 20 lines of the source, so the full table is
    // what refuses it.
    Caret(15);
    Command(CMD_TOGGLE);
    ASSERT_EQ(boxes.with("Set bookmark").size(), 1u);
    EXPECT_EQ(boxes.with("Set bookmark")[0].text, "No free slot, delete one existing");
    EXPECT_EQ(SendMessageA(BMKH, CB_GETCOUNT, 0, 0), BMKMAX);
    EXPECT_EQ(BMK_NEAREST(10, 0, true), 0) << "line 16 got no bookmark";
}

TEST_F(Marks, NotesStampTheSelectionOrTheCaretLine) {
    PaneFiles::Load({files.Source("marks_notes.bas", "Dim a As Integer\r\n  a = my_var + 1  \r\n")});
    const auto second = static_cast<LONG>(SendMessageA(RICHEDITCUR, EM_LINEINDEX, 1, 0));
    // In the second line two blanks, "a = " and so six characters come first, which puts the six
    // letters of my_var at 6 to 11; the end at 12 is exclusive.
    CHARRANGE word{second + 6, second + 12};  // "my_var"
    SendMessageA(RICHEDITCUR, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&word));
    Command(CMD_NOTESADD);
    Caret(0, 3);
    Command(CMD_NOTESADD);
    const std::regex stamp(R"(\r\n\[\d\d-\d\d-\d{4} \d\d:\d\d:\d\d\] )");
    const std::string notes = WindowText(DBGEDIT1);
    // The -1 picks the text between the stamps. The notes begin with a stamp, which makes the
    // first part an empty string.
    const std::vector<std::string> parts(std::sregex_token_iterator(notes.begin(), notes.end(), stamp, -1),
                                         std::sregex_token_iterator());
    EXPECT_EQ(parts, (std::vector<std::string>{"", "my_var", "Dim a As Integer"})) << notes;
}

TEST_F(Marks, FindStartsWithTheWordAndWrapsAtBothEnds) {
    const std::string text =
        "Dim x As Integer\r\na = my_var.field + 1\r\nPrint 2\r\nb = my_var.field\r\n"
        "c = MY_VAR.FIELD\r\nPrint 3\r\n";
    PaneFiles::Load({files.Source("marks_find.bas", text)});
    Caret(1, 8);  // inside my_var.field
    Command(CMD_FIND);
    HWND box = HFINDBX;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), "Findtext (Circular)");
    EXPECT_EQ(WindowText(GetDlgItem(box, 101)), "my_var.field");
    Command(CMD_FIND);
    EXPECT_EQ(HFINDBX, box) << "a second find box is not opened";

    auto found_line = [] {
        const CHARRANGE s = SELECTION_OF(RICHEDITCUR);
        // "my_var.field" has 12 characters, so a selection of that length counts as a hit. After a
        // wrap nothing is selected and the result is -1.
        return s.cpMax - s.cpMin == 12 ? CaretLine() : -1;
    };
    const int DOWN = CMD_FINDDOWN, UP = CMD_FINDUP, CASE = 137;
    Press(box, DOWN);
    EXPECT_EQ(found_line(), 3);
    Press(box, DOWN);
    EXPECT_EQ(found_line(), 4) << "letter case ignored";
    Press(box, DOWN);
    EXPECT_EQ(WindowText(box), "Bottom reached go to top");
    EXPECT_EQ(SELECTION_OF(RICHEDITCUR).cpMin, 0);
    Press(box, DOWN);
    EXPECT_EQ(found_line(), 1);
    EXPECT_EQ(WindowText(box), "Findtext (Circular)");

    SendMessageA(GetDlgItem(box, CASE), BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK changes the box without a click, so the click is sent afterwards to make the
    // dialog take notice.
    Press(box, CASE);
    Press(box, DOWN);
    EXPECT_EQ(found_line(), 3);
    Press(box, DOWN);
    EXPECT_EQ(WindowText(box), "Bottom reached go to top") << "the upper-case one is not found";

    Press(box, UP);
    EXPECT_EQ(WindowText(box), "Top reached go to bottom");
    Press(box, UP);
    EXPECT_EQ(found_line(), 3) << "upwards from the end";
    Press(box, UP);
    EXPECT_EQ(found_line(), 1);

    SendMessageA(box, WM_CLOSE, 0, 0);
    EXPECT_EQ(HFINDBX, nullptr);
}

// The focus box's text: lines first..last of Numbered, line `framed` between rows of dashes.
std::string Focus(int first, int last, int framed) {
    const std::string dashes = std::string(40, '-') + "\r\n";
    std::string text;
    for (int i = first; i <= last; ++i) {
        const std::string row = "line " + std::to_string(i + 1) + "\r\n";
        // Indices count from 0 and the texts from 1. A framed value outside the range, such as -1,
        // gives plain rows without dashes.
        text += i == framed ? dashes + row + dashes : row;
    }
    return text;
}

TEST_F(Marks, TheFocusBoxAtTheFirstAndLastLinesAndUpAndDown) {
    PaneFiles::Load({files.Source("marks_focus.bas", Numbered(40))});
    Caret(1);
    Command(CMD_FOCUS);
    HWND box = FOCUSBX;
    ASSERT_NE(box, nullptr);
    HWND edit = GetDlgItem(box, 101);
    EXPECT_EQ(WindowText(edit), Focus(0, 11, 1));
    Press(box, 993);  // UP
    EXPECT_EQ(WindowText(edit), Focus(0, 10, 0));
    Press(box, 993);
    EXPECT_EQ(WindowText(edit), Focus(0, 10, 0)) << "nothing above the first line";
    SendMessageA(box, WM_CLOSE, 0, 0);
    ASSERT_EQ(FOCUSBX, nullptr);

    // The pane's last line is the empty one after the final line break.
    Caret(39);
    Command(CMD_FOCUS);
    box = FOCUSBX;
    ASSERT_NE(box, nullptr);
    edit = GetDlgItem(box, 101);
    Press(box, 994);  // DOWN, to the empty last line
    const std::string last = WindowText(edit);
    Press(box, 994);
    EXPECT_EQ(WindowText(edit), last) << "nothing below the last line";
    EXPECT_EQ(last, Focus(37, 39, -1) + std::string(40, '-') + "\r\n\r\n" + std::string(40, '-') + "\r\n");
    BX_CLOSING();
    EXPECT_EQ(FOCUSBX, nullptr) << "closing the small windows closes the focus box";
}

// The framed line of the focus box.
std::string FramedLine(HWND box) {
    // Takes the row behind the first line of dashes, without its line break. The "?" returned when
    // there is no frame matches no expected source line.
    const std::string text = WindowText(GetDlgItem(box, 101));
    const std::string dashes = std::string(40, '-') + "\r\n";
    const size_t at = text.find(dashes);
    if (at == std::string::npos) return "?";
    const size_t start = at + dashes.size();
    return text.substr(start, text.find("\r\n", start) - start);
}

TEST(FocusFollowing, TheBoxFollowsTheExecutedLineIntoAnotherModule) {
    SourceSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("modules.exe"))) << s.state();
    Command(CMD_FOCUS);
    HWND box = FOCUSBX;
    ASSERT_NE(box, nullptr);
    Press(box, 992);
    // The caption names what the next press will do, so this text means that following is now on.
    EXPECT_EQ(WindowText(GetDlgItem(box, 992)), "No Exec following");
    const int32_t first = SHWTAB;
    bool other = false;
    // Steps until another source tab is shown, but at most 40 times, so a program that never
    // changes module ends in a failure and not in an endless loop.
    for (int k = 0; k < 40 && !other; ++k) {
        ASSERT_TRUE(s.command(RUN_STEP)) << s.state();
        other = SHWTAB != first;
        // CURLIG counts from 1 and pane lines from 0. RICHEDITCUR is read anew at each stop, so
        // after a change of module the box is compared with the new pane.
        EXPECT_EQ(FramedLine(box), PANE_LINE(RICHEDITCUR, CURLIG - 1, FOCUS_LINEMAX)) << "stop " << k;
    }
    EXPECT_TRUE(other) << "no step reached another module";

    Press(box, 992);
    EXPECT_EQ(WindowText(GetDlgItem(box, 992)), "Exec following");
    const std::string before = FramedLine(box);
    const int32_t line = CURLIG;
    ASSERT_TRUE(s.command(RUN_STEP)) << s.state();
    // The step has to reach another line, otherwise an unchanged box would prove nothing.
    ASSERT_NE(CURLIG.load(), line);
    EXPECT_EQ(FramedLine(box), before) << "no longer following";
    SendMessageA(box, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace sextant::test
