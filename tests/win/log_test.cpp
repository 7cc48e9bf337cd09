// The log sink as Sextant uses it: procedure entries and returns and executed lines of the demo,
// debugged through the main window, in the log file and in the real log console; outputs closed
// when no longer selected; the log file shown in a tab of its own, hidden and deleted.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <iterator>

#include "debuginfo/tables.h"
#include "sourceview/source_panes_win32.h"
#include "ui/dispatch.h"
#include "ui/dispatch_win32.h"
#include "ui/log_console_win32.h"
#include "core/log_sink.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_state.h"
#include "win/fixture_paths.h"
#include "win/window_session.h"

namespace sextant {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything the console shows, its rows joined by line feeds with trailing blanks removed.
std::string ConsoleText(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(out, &info)) return {};
    std::string all;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::string row(static_cast<size_t>(info.dwSize.X), ' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterA(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
        row.resize(got);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        all += row + "\n";
    }
    return all;
}

std::string PaneText(int32_t index) {
    HWND pane = RICHEDIT_FIND(index);
    if (!pane) return {};
    std::string text(static_cast<size_t>(GetWindowTextLengthA(pane)) + 1, '\0');
    GetWindowTextA(pane, text.data(), static_cast<int>(text.size()));
    return text.c_str();
}

int TabCount() { return static_cast<int>(SendMessageA(HTAB1, TCM_GETITEMCOUNT, 0, 0)); }

class Log : public test::WindowSession {
protected:
    void SetUp() override {
        WindowSession::SetUp();
        log = test::TEMP_PATH("dbg_log_file.txt");
        DeleteFileA(log.c_str());
        LOG_FILE_SET(log);
        LOG_CONSOLE_SET(&LOG_CONSOLE());
    }
    void TearDown() override {
        WindowSession::TearDown();
        FLAGLOG = 0;
        FLAGTRACE = 0;
        DBG_PRT(LOG_CLOSE_ALL);
        LOG_CONSOLE_SET(nullptr);
        DeleteFileA(log.c_str());
    }
    // The demo started and stepped `steps` times through its first call of Square.
    void Debug(int steps) {
        TREAT_FILE_FROM(test::FIXTURE_PATH("demo.exe"), "");
        ASSERT_TRUE(WaitStop(1)) << Boxes();
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(Step([] { SendMessageA(WINDMAIN, WM_COMMAND, CMD_STEP, 0); })) << Boxes();
    }
    std::string log;
};

TEST_F(Log, ProcedureTracesAndLinesGoToTheFileAndTheConsole) {
    FLAGLOG = 3;
    FLAGTRACE = 3;
    Debug(9);
    ASSERT_TRUE(LOG_CONSOLE_OPEN());
    const std::string screen = ConsoleText(LOG_CONSOLE().output());
    DBG_PRT("end of test");
    const std::string file = Read(log);
    for (const std::string& text : {screen, file}) {
        SCOPED_TRACE(text);
        const size_t entry = text.find("NEW proc 1 SQUARE");
        EXPECT_NE(text.find("NEW proc 3 main"), std::string::npos);
        EXPECT_NE(text.find("Current line [20]:Dim message As String"), std::string::npos);
        EXPECT_GT(text.find("Current line [11]:result = n * n"), entry);
        EXPECT_GT(text.find("RETURN to proc main"), text.find("Current line [12]:Return result"));
    }
    // Lines end in CR LF; the file's first line is the date padded to 14 characters and the time.
    ASSERT_GT(file.size(), 24u);
    EXPECT_EQ(file[2], '-');
    EXPECT_EQ(file.substr(10, 4), "    ");
    EXPECT_EQ(file.substr(22, 2), "\r\n");
    EXPECT_NE(file.find("end of test\r\n"), std::string::npos);
    // The console carries its title and starts with the date and time after an empty line.
    char title[64] = {};
    GetConsoleTitleA(title, sizeof title);
    EXPECT_STREQ(title, "Sextant trace/log");
    EXPECT_EQ(screen.substr(0, 1), "\n");
    EXPECT_EQ(screen[3], '-');
}

TEST_F(Log, AnOutputNoLongerSelectedClosesAtTheCloseCommandOnly) {
    FLAGTRACE = 1;
    // Nothing selected: nothing opened.
    FLAGLOG = 0;
    DBG_PRT("dropped");
    EXPECT_FALSE(LOG_CONSOLE_OPEN());
    EXPECT_EQ(GetFileAttributesA(log.c_str()), INVALID_FILE_ATTRIBUTES);

    FLAGLOG = 3;
    DBG_PRT("both");
    ASSERT_TRUE(LOG_CONSOLE_OPEN());
    FLAGLOG = 2;
    DBG_PRT("file only, console still open");
    EXPECT_TRUE(LOG_CONSOLE_OPEN());
    DBG_PRT(LOG_CLOSE_ALL);
    EXPECT_FALSE(LOG_CONSOLE_OPEN());
    DBG_PRT("after close");
    const std::string file = Read(log);
    EXPECT_EQ(file.find("dropped"), std::string::npos);
    EXPECT_EQ(file.find(LOG_CLOSE_ALL), std::string::npos);
    // The file stayed open: one dated first line only.
    EXPECT_NE(file.find("both\r\nfile only, console still open\r\nafter close\r\n"), std::string::npos);
    EXPECT_EQ(file.find("both"), 24u);
}

TEST_F(Log, TheLogFileIsShownInOneTabHiddenAndDeleted) {
    FLAGLOG = 2;
    DBG_PRT("first line");
    const int tabs = TabCount();
    ASSERT_TRUE(DISPATCH(591));
    EXPECT_EQ(TabCount(), tabs + 1);
    const int32_t pane = SOURCENB + 1;
    EXPECT_NE(PaneText(pane).find("first line"), std::string::npos);
    EXPECT_EQ(SOURCE[static_cast<size_t>(pane)], "Log file");
    EXPECT_EQ(GetMenuState(MENUTOOLS, 597, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // Logging goes on in the same file; shown again, the tab is replaced.
    DBG_PRT("second line");
    ASSERT_TRUE(DISPATCH(591));
    EXPECT_EQ(TabCount(), tabs + 1);
    const std::string shown = PaneText(pane);
    EXPECT_LT(shown.find("first line"), shown.find("second line")) << shown;
    EXPECT_NE(shown.find("second line"), std::string::npos) << shown;

    ASSERT_TRUE(DISPATCH(597));
    EXPECT_EQ(TabCount(), tabs);
    EXPECT_NE(GetMenuState(MENUTOOLS, 597, MF_BYCOMMAND) & MF_GRAYED, 0u);

    ASSERT_TRUE(DISPATCH(590));
    EXPECT_EQ(GetFileAttributesA(log.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(FLAGLOG, 2);
    boxes().take();
    ASSERT_TRUE(DISPATCH(591));
    const auto asked = boxes().take();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Display dbg_log_file.txt");
    EXPECT_EQ(asked[0].text, "File doesn't exist");
    EXPECT_EQ(TabCount(), tabs);
}

// Ctrl+C in the log console asks the main window to close, through its closing question.
TEST_F(Log, CtrlCInTheLogConsoleAsksToCloseSextant) {
    FLAGLOG = 1;
    DBG_PRT("console open");
    ASSERT_TRUE(LOG_CONSOLE_OPEN());
    boxes().take();
    boxes().answer(SX_IDNO);
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    std::vector<test::RecordedBox> asked;
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            for (auto& b : boxes().take()) asked.push_back(b);
            return !asked.empty();
        },
        10000));
    EXPECT_EQ(asked[0].caption, CLOSE_CAPTION);
    EXPECT_TRUE(IsWindow(WINDMAIN)) << "declined: Sextant stays";
}

}  // namespace
}  // namespace sextant
