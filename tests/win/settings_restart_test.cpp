// sextant.exe started twice in a row from its own folder: the first run, debugging a program, writes
// the recent list and the window's place into sextant.ini; the second run starts there and writes
// them again, the first run's file kept as sextantsav.ini. A broken settings file still lets Sextant
// start, tells what it did not take, and is kept as the previous file. Real processes, real files.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "win/sextant_process.h"

namespace sextant {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string TitleOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool WaitTitle(HWND window, const std::string& part) {
    const DWORD begin = GetTickCount();
    while (Lower(TitleOf(window)).find(part) == std::string::npos) {
        if (GetTickCount() - begin > test::SEXTANT_WAIT_MS) return false;
        Sleep(50);
    }
    return true;
}

RECT RectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

struct LabelSearch {
    std::string part, found;
};

BOOL CALLBACK MatchLabel(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<LabelSearch*>(param);
    char cls[32] = {}, text[512] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "static") != 0) return TRUE;
    SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        nullptr);
    if (std::string(text).find(search->part) == std::string::npos) return TRUE;
    search->found = text;
    return FALSE;
}

// The text of the first static control below `main` that holds `part`; empty when none does.
std::string LabelHolding(HWND main, const std::string& part) {
    LabelSearch search{part, {}};
    EnumChildWindows(main, MatchLabel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(SettingsRestart, ASecondStartKeepsTheRecentListAndTheWindowPlace) {
    test::SextantCopy copy("restart");
    const std::string demo = test::FIXTURE_PATH("demo.exe");
    {
        test::SextantRun first(copy, "\"" + demo + "\"");
        HWND main = first.main_window();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(WaitTitle(main, "demo.exe")) << TitleOf(main);
        SetWindowPos(main, nullptr, 60, 70, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(first.close());
    }
    const std::string written = Read(copy.file("sextant.ini"));
    EXPECT_NE(Lower(written).find("[exe]=" + Lower(demo) + "\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n[WND]=60,70,860,670\r\n"), std::string::npos) << written;

    {
        test::SextantRun second(copy, "");
        HWND main = second.main_window();
        ASSERT_NE(main, nullptr);
        const RECT r = RectOf(main);
        EXPECT_EQ(r.left, 60);
        EXPECT_EQ(r.top, 70);
        EXPECT_EQ(r.right, 860);
        EXPECT_EQ(r.bottom, 670);
        ASSERT_TRUE(second.close());
    }
    EXPECT_EQ(Read(copy.file("sextantsav.ini")), written);
    const std::string again = Read(copy.file("sextant.ini"));
    EXPECT_NE(Lower(again).find("[exe]=" + Lower(demo) + "\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("\r\n[WND]=60,70,860,670\r\n"), std::string::npos) << again;
}

// The watch and the breakpoint kept for demo.exe come back when Sextant starts on it again: the
// breakpoint is set (its management box opens, as after every restore), the watch shows the global,
// and both are written back when Sextant closes.
TEST(SettingsRestart, TheWatchesAndBreakpointsOfTheProgramComeBackWithIt) {
    test::SextantCopy copy("kept");
    const std::string demo = test::FIXTURE_PATH("demo.exe");
    const std::string kept =
        "[EXE]=" + demo + "\r\n[WTC]=main/TOTAL,Integer/0/0\r\n[BRK]=demo.bas,24,3,1\r\n";
    std::ofstream(copy.file("sextant.ini"), std::ios::binary) << kept;
    {
        test::SextantRun run(copy, "\"" + demo + "\"");
        HWND manage = test::WaitForWindow(run.pid(), "#32770", "Restart debuggee, managing breakpoints");
        ASSERT_NE(manage, nullptr) << "the saved breakpoint was not set";
        PostMessageA(manage, WM_CLOSE, 0, 0);
        HWND main = run.main_window();
        ASSERT_NE(main, nullptr);
        // The debug thread shows the watch while the debuggee loads and stops: it may come after the
        // breakpoints' dialog.
        const DWORD begin = GetTickCount();
        while (LabelHolding(main, "TOTAL").empty() && GetTickCount() - begin < test::SEXTANT_WAIT_MS)
            Sleep(50);
        EXPECT_NE(LabelHolding(main, "TOTAL"), "") << "the saved watch is not shown";
        ASSERT_TRUE(run.close());
    }
    const std::string written = Read(copy.file("sextant.ini"));
    EXPECT_NE(written.find("\r\n[WTC]=main/TOTAL,Integer/0/0\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n[BRK]=demo.bas,24,3,1\r\n"), std::string::npos) << written;
}

TEST(SettingsRestart, ABrokenFileStillStartsSextantAndIsKeptAsThePreviousOne) {
    test::SextantCopy copy("broken");
    std::string broken = "[DPO]=9\r\n[FTS]=\x01\x02\r\n";
    for (int i = 0; broken.size() < (10u << 20); ++i) broken += static_cast<char>((i * 7919 + i / 13) % 256);
    broken += "\r\n[WND]=50,60,900,700\r\n";
    std::ofstream(copy.file("sextant.ini"), std::ios::binary)
        .write(broken.data(), static_cast<std::streamsize>(broken.size()));

    test::SextantRun run(copy, "");
    HWND box = test::WaitForWindow(run.pid(), "#32770", "Settings file");
    ASSERT_NE(box, nullptr);
    const std::string text = test::MessageBoxText(box);
    EXPECT_NE(text.find("line 1 : [DPO]=9  (2 or 4)"), std::string::npos) << text;
    EXPECT_NE(text.find("line 2 : [FTS]=??  (unreadable characters)"), std::string::npos) << text;
    EXPECT_NE(text.find("only the first 4194304 bytes were read"), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    HWND main = run.main_window();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(run.close());
    EXPECT_EQ(Read(copy.file("sextantsav.ini")), broken);
    const std::string written = Read(copy.file("sextant.ini"));
    EXPECT_NE(written.find("\r\n[DPO]=4\r\n"), std::string::npos) << written.substr(0, 400);
}

}  // namespace
}  // namespace sextant
