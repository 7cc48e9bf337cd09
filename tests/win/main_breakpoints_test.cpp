// Breakpoints through the main window: the source-pane commands on the caret's line, the marks in
// the pane, the menu item of the dialog, and the dialog "Manage breakpoints" with its buttons.
// The real engine runs demo.exe; the test's thread is the window thread and pumps messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <atomic>
#include <functional>

#include "engine/breakpoints.h"
#include "ui/brk_manage_win32.h"
#include "ui/command_ids.h"
#include "ui/gui_view_win32.h"
#include "ui/menus_win32.h"
#include "win/fixture_paths.h"
#include "win/source_session.h"

namespace sextant::test {
namespace {

class CountingGuiView : public GuiView {
public:
    void dsp_change(int32_t line) override {
        events_before = DEBUG_EVENTS_DONE.load();
        GuiView::dsp_change(line);
        stops.fetch_add(1);
    }
    std::atomic<uint64_t> events_before{0};
    std::atomic<size_t> stops{0};
};

class MainBreakpoints : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowCreations();
        UI_SET_MESSAGE_SINK(&boxes);
        VIEW_SET_SINK(&view);
        FLAGRESTART = -1;
        HGLTFLAG = 0;
    }
    void TearDown() override {
        if (PRUN != 0) KILL_PROCESS(KILL_REASON_COMMAND);
        DEBUG_THREAD_END(SOURCE_WAIT_MS);
        PumpMessages();
        VIEW_SET_SINK(nullptr);
        UI_SET_MESSAGE_SINK(&MainWindowBoxes());
    }
    bool WaitStop(size_t count) {
        if (!PUMP_UNTIL([&] { return view.stops >= count; })) return false;
        return PUMP_UNTIL([&] { return DEBUG_EVENTS_DONE != view.events_before; });
    }
    // The caret on source line `number` of the pane shown, then the command (if any).
    static void OnLine(int32_t number, int id) {
        const auto start = static_cast<LONG>(SendMessageA(RICHEDITCUR, EM_LINEINDEX, number - 1, 0));
        CHARRANGE caret{start, start};
        SendMessageA(RICHEDITCUR, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        if (id != 0) SendMessageA(WINDMAIN, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    // The format of the first characters of line `number` in the pane shown.
    static CharFormat LineFormat(int32_t number) {
        const auto start = static_cast<int32_t>(SendMessageA(RICHEDITCUR, EM_LINEINDEX, number - 1, 0));
        return FORMAT_AT(RICHEDITCUR, start + 4, 6);
    }
    static bool Grayed(int id) {
        return (GetMenuState(MENUEDIT, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
    }

    SourceBoxes boxes;
    CountingGuiView view;
};

TEST_F(MainBreakpoints, MenuCommandsMarkTheLinesAndARunStopsThere) {
    TREAT_FILE_FROM(FIXTURE_PATH("demo.exe"), "");
    ASSERT_TRUE(WaitStop(1));
    EXPECT_TRUE(Grayed(CMD_BRKMANAGE)) << "no breakpoint yet";
    for (int id :
         {CMD_BRKSET, CMD_BRKTEMPO, CMD_BRKCOUNTER, CMD_BRKCHANGECOUNTER, CMD_BRKRESETCOUNTER, CMD_BRKENABLE})
        EXPECT_FALSE(Grayed(id)) << id;

    OnLine(11, CMD_BRKSET);
    ASSERT_EQ(BRKNB, 1);
    EXPECT_FALSE(Grayed(CMD_BRKMANAGE));
    CharFormat f = LineFormat(11);
    EXPECT_EQ(f.colour, CLRPERBRK);
    EXPECT_TRUE(f.bold && f.underline);
    OnLine(24, CMD_BRKTEMPO);
    EXPECT_EQ(LineFormat(24).colour, CLRTMPBRK);
    OnLine(12, 0);  // the caret there, then its shortcut F3
    SendMessageA(WINDMAIN, WM_KEYDOWN, VK_F3, 0);
    EXPECT_EQ(BRK_FIND(12, SHWTAB), 3);
    EXPECT_EQ(LineFormat(12).colour, CLRPERBRK);
    OnLine(12, CMD_BRKSET);
    EXPECT_EQ(BRK_FIND(12, SHWTAB), 0);
    OnLine(21, CMD_BRKSET);  // a blank line
    EXPECT_EQ(boxes.with("Break point Not possible").size(), 1u);
    EXPECT_EQ(BRKNB, 2);

    // Run: the temporary breakpoint stops, goes, and its line is left as the current line.
    const size_t before = view.stops;
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_RUN, 0);
    ASSERT_TRUE(WaitStop(before + 1));
    EXPECT_EQ(CURLIG, 24);
    EXPECT_EQ(BRKNB, 1);
    EXPECT_EQ(LineFormat(24).colour, CLRCURLINE);
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_RUN, 0);
    ASSERT_TRUE(WaitStop(before + 2));
    EXPECT_EQ(CURLIG, 11);
    EXPECT_EQ(LineFormat(11).colour, CLRCURLINE ^ CLRPERBRK);
    EXPECT_EQ(STOPCODE, STOP_BREAK);
    // Stepping off it, the line keeps its breakpoint colour.
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_STEP, 0);
    ASSERT_TRUE(WaitStop(before + 3));
    EXPECT_EQ(LineFormat(11).colour, CLRPERBRK);
    OnLine(11, CMD_BRKENABLE);
    EXPECT_EQ(LineFormat(11).colour, CLRBRKDISABLED);
    OnLine(11, CMD_BRKSET);  // a set command on a disabled one clears it
    EXPECT_EQ(BRKNB, 0);
    EXPECT_TRUE(LineFormat(11).automatic);
    EXPECT_TRUE(Grayed(CMD_BRKMANAGE));
}

// What the dialog showed and did, step by step, read on a timer inside its modal loop.
struct DialogScript {
    std::vector<std::string> seen;
    std::vector<std::function<void(HWND)>> steps;
    size_t next = 0;
};
DialogScript script;

std::string ItemText(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void CALLBACK DialogTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA("#32770", "Manage breakpoints");
    if (!dialog) return;
    // The last step closes the dialog: the timer goes first.
    if (script.next + 1 >= script.steps.size()) KillTimer(nullptr, timer);
    if (script.next < script.steps.size()) script.steps[script.next++](dialog);
}

TEST_F(MainBreakpoints, TheDialogShowsEachBreakpointAndItsButtonsAct) {
    TREAT_FILE_FROM(FIXTURE_PATH("demo.exe"), "");
    ASSERT_TRUE(WaitStop(1));
    OnLine(11, CMD_BRKSET);
    OnLine(16, CMD_BRKTEMPO);
    OnLine(24, CMD_BRKSET);
    OnLine(24, CMD_BRKENABLE);
    ASSERT_EQ(BRKNB, 3);

    auto click = [](int id) {
        return [id](HWND d) { SendMessageA(d, WM_COMMAND, static_cast<WPARAM>(id), 0); };
    };
    auto record = [](HWND d) {
        for (int r = 1; r <= 3; ++r)
            script.seen.push_back((GetWindowLongA(GetDlgItem(d, BRKMNG_LABEL + r), GWL_STYLE) & WS_VISIBLE)
                                      ? ItemText(d, BRKMNG_ENABLE + r) + ItemText(d, BRKMNG_LABEL + r)
                                      : "hidden");
    };
    script = DialogScript{};
    script.steps = {
        record,
        click(BRKMNG_ENABLE + 3),  // row 3 enabled again
        record,
        click(BRKMNG_DISALL),
        record,
        [](HWND) { script.seen.push_back(std::to_string(BRKOL[1].TYP) + std::to_string(BRKOL[2].TYP)); },
        click(BRKMNG_DELETE + 1),
        record,
        click(BRKMNG_ENBALL),
        record,
        click(BRKMNG_LABEL + 2),  // its line shown
        [](HWND) {
            CHARRANGE at{};
            SendMessageA(RICHEDITCUR, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
            script.seen.push_back(
                std::to_string(SendMessageA(RICHEDITCUR, EM_EXLINEFROMCHAR, 0, at.cpMin) + 1));
        },
        click(BRKMNG_DELALL)};
    SetTimer(nullptr, 0, 30, DialogTimer);
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_BRKMANAGE, 0);  // returns when the dialog is closed
    ASSERT_EQ(script.next, script.steps.size()) << "the dialog closed early";
    ASSERT_EQ(script.seen.size(), 17u);
    EXPECT_EQ(script.seen[0], "DSB demo.bas [11] cntr=0 >> result = n * n");
    EXPECT_EQ(script.seen[1], "DSB demo.bas [16] cntr=0 >> Print label; total");
    EXPECT_EQ(script.seen[2], "ENB demo.bas [24] cntr=0 >> total = total + Square(i)");
    EXPECT_EQ(script.seen[5].substr(0, 3), "DSB");
    for (int r = 6; r <= 8; ++r) EXPECT_EQ(script.seen[r].substr(0, 3), "ENB") << r;
    EXPECT_EQ(script.seen[9], "34") << "disable all: a permanent and a temporary one, disabled";
    EXPECT_EQ(script.seen[10], "hidden");
    EXPECT_EQ(script.seen[11].substr(0, 3), "ENB");
    EXPECT_EQ(script.seen[14].substr(0, 3), "DSB");
    EXPECT_EQ(script.seen[15].substr(0, 3), "DSB");
    EXPECT_EQ(script.seen[16], "16") << "a click on a row's text shows its line";
    EXPECT_EQ(BRKNB, 0) << "delete all";
    for (int32_t line : {11, 16, 24}) EXPECT_TRUE(LineFormat(line).automatic) << line;
    EXPECT_TRUE(Grayed(CMD_BRKMANAGE));
}

}  // namespace
}  // namespace sextant::test
