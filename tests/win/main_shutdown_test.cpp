// Closing the real sextant.exe: the closing question in a real message box, "No" keeps the window,
// "Yes" destroys it and the program ends with the quit code 0 after its shut-down sequence.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "win/sextant_process.h"

namespace sextant {
namespace {

using test::SEXTANT_WAIT_MS;
using test::WaitForWindow;

TEST(Shutdown, ClosingAsksNoKeepsTheWindowYesEndsTheProgram) {
    test::SextantCopy copy("shutdown");
    test::SextantRun run(copy, "");
    ASSERT_NE(run.process(), nullptr);
    const DWORD pid = run.pid();

    HWND main = run.main_window();
    ASSERT_NE(main, nullptr);

    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(pid, "#32770", "END OF  SEXTANT");
    ASSERT_NE(box, nullptr);
    const std::string text = test::MessageBoxText(box);
    EXPECT_NE(text.find("Quit debugger ?"), std::string::npos) << text;
    EXPECT_EQ(text.find("CAUTION PROGRAM STILL RUNNING."), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    const DWORD begin = GetTickCount();
    while (IsWindow(box) && GetTickCount() - begin < SEXTANT_WAIT_MS) Sleep(50);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(WaitForSingleObject(run.process(), 300), static_cast<DWORD>(WAIT_TIMEOUT));

    PostMessageA(main, WM_CLOSE, 0, 0);
    box = WaitForWindow(pid, "#32770", "END OF  SEXTANT");
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    ASSERT_EQ(WaitForSingleObject(run.process(), SEXTANT_WAIT_MS), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(run.process(), &code);
    EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace sextant
