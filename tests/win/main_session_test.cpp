// The demo program debugged through the main window's own commands: started by TREAT_FILE or by
// a dropped file, stepped with the step button, its shortcut key and its menu command, killed
// with the kill button and the kill shortcut; a source that does not build shows its compile log.
// The real engine, the real windows under Wine; the
// test's thread is the window thread and pumps messages while it waits.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/start_recent.h"
#include "sourceview/source_panes.h"
#include "ui/dispatch.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/small_dialogs_win32.h"
#include "win/fixture_paths.h"
#include "win/start_test_sinks.h"
#include "win/ui_test_support.h"
#include "win/window_session.h"

namespace sextant {
namespace {

using test::PumpUntil;
using test::StatusPart;

class MainSession : public test::WindowSession {
protected:
    bool Killed() {
        return PumpUntil([] { return PRUN == 0; }) && PumpUntil([] { return StatusPart(0) == "Terminated"; });
    }
};

TEST_F(MainSession, StepButtonShortcutAndMenuMoveTheCurrentLine) {
    TREAT_FILE_FROM(test::FIXTURE_PATH("demo.exe"), "");
    ASSERT_TRUE(WaitStop(1));
    // The first line of the program, shown and marked; the run buttons usable.
    EXPECT_EQ(CURLIG, 19);
    EXPECT_EQ(test::TextOf(HCURLINE), "Current line [19]:Dim i As Integer");
    EXPECT_EQ(StatusPart(0).rfind("Waiting", 0), 0u);
    EXPECT_EQ(StatusPart(3), "main");
    EXPECT_TRUE(IsWindowEnabled(BUTSTEP));
    EXPECT_TRUE(IsWindowEnabled(BUTKILL));
    EXPECT_EQ(GetMenuState(MENUEDIT, CMD_STEP, MF_BYCOMMAND), 0u);

    auto button = [] { SendMessageA(BUTSTEP, BM_CLICK, 0, 0); };
    ASSERT_TRUE(Step(button));
    EXPECT_EQ(CURLIG, 20);
    ASSERT_TRUE(Step([] { SendMessageA(WINDMAIN, WM_KEYDOWN, 'S', 0); }));
    EXPECT_EQ(CURLIG, 22);
    ASSERT_TRUE(Step([] { SendMessageA(WINDMAIN, WM_COMMAND, CMD_STEP, 0); }));
    EXPECT_EQ(CURLIG, 23);
    ASSERT_TRUE(Step(button));
    EXPECT_EQ(CURLIG, 24);
    // Into Square: its entry line is passed over, its first line shown.
    ASSERT_TRUE(Step(button));
    EXPECT_EQ(CURLIG, 10);
    EXPECT_EQ(StatusPart(3), "SQUARE");
    EXPECT_EQ(STOPCODE, STOP_STEP);

    // Kill from its button: the question answered yes, the debuggee ends.
    SendMessageA(BUTKILL, BM_CLICK, 0, 0);
    ASSERT_TRUE(Killed());
    bool asked = false;
    for (const test::RecordedBox& b : boxes().take())
        asked = asked || b.caption == "Kill current running Program ?";
    EXPECT_TRUE(asked);
    EXPECT_FALSE(IsWindowEnabled(BUTSTEP));
    EXPECT_FALSE(IsWindowEnabled(BUTKILL));
}

// A drop of one file as the shell makes it; the window owns it from then on.
void Drop(const std::string& file) {
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + file.size() + 2);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), file.c_str(), file.size() + 1);
    GlobalUnlock(memory);
    SendMessageA(WINDMAIN, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

TEST_F(MainSession, ADroppedOrRecentExecutableEndingInUpperCaseIsDebuggedAsItIs) {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string exe =
        std::string(temp) + "sextant_" + std::to_string(GetCurrentProcessId()) + "_DEMO.EXE";
    ASSERT_TRUE(CopyFileA(test::FIXTURE_PATH("demo.exe").c_str(), exe.c_str(), FALSE));
    Drop(exe);
    ASSERT_TRUE(WaitStop(1));
    EXPECT_TRUE(test::SAME_PATH(EXENAME, exe)) << EXENAME;
    EXPECT_EQ(CURLIG, 19);
    SendMessageA(WINDMAIN, WM_KEYDOWN, 'K', 0);
    ASSERT_TRUE(Killed());
    // The same program from the list of recent executables, where the drop put it.
    ASSERT_EQ(SAVEXE[0], EXENAME);
    SendMessageA(WINDMAIN, WM_COMMAND, CMD_LASTEXE, 0);
    ASSERT_TRUE(WaitStop(2));
    EXPECT_TRUE(test::SAME_PATH(EXENAME, exe)) << EXENAME;
    for (const test::RecordedBox& b : boxes().take()) EXPECT_NE(b.caption, "Ready to debug");
}

TEST_F(MainSession, ADroppedExecutableIsDebugged) {
    const std::string demo = test::FIXTURE_PATH("demo.exe");
    Drop(demo);
    ASSERT_TRUE(WaitStop(1));
    EXPECT_EQ(CURLIG, 19);
    EXPECT_TRUE(test::SAME_PATH(EXENAME, demo));
    // The kill shortcut while stopped.
    SendMessageA(WINDMAIN, WM_KEYDOWN, 'K', 0);
    ASSERT_TRUE(Killed());
}

std::string WindowText(HWND window) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A source that does not build: the compiler's log is shown in the list window under the title of
// a failed build, the stale executable is gone, and no debuggee starts.
TEST_F(MainSession, AFailedCompilationShowsItsLogAndStartsNothing) {
    test::CompileLogLock log_lock;
    const std::string folder = test::TEMP_PATH("compile_bad");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string source = folder + "\\broken.bas", exe = folder + "\\broken.exe";
    WriteText(source, "Dim a As Integer\r\n#error this does not build\r\n");
    WriteText(exe, "left from an earlier build");
    const std::string compiler = FBCEXE;
    FBCEXE = test::FIXTURE_PATH("fbc.exe");
    TREAT_FILE(source);
    FBCEXE = compiler;
    test::PumpMessages();

    EXPECT_EQ(GetFileAttributesA(exe.c_str()), INVALID_FILE_ATTRIBUTES)
        << "a stale executable would hide the failure";
    ASSERT_NE(HELPBX, nullptr) << "no compile log shown";
    EXPECT_TRUE(IsWindowVisible(HELPBX));
    EXPECT_EQ(WindowText(HELPBX), "Exe not created : Compilation log");
    const std::string shown = WindowText(HEDIT1);
    EXPECT_NE(shown.find("error 102: #error: this does not build"), std::string::npos) << shown;
    EXPECT_EQ(shown, ReadText(COMPILE_LOG_PATH()));
    for (const test::RecordedBox& b : boxes().take()) EXPECT_NE(b.caption, "Ready to debug");
    EXPECT_EQ(PRUN.load(), 0);
    EXPECT_TRUE(DEBUG_THREAD_END(0)) << "no debug thread";
    SendMessageA(HELPBX, WM_CLOSE, 0, 0);
    EXPECT_EQ(HELPBX, nullptr);
}

}  // namespace
}  // namespace sextant
