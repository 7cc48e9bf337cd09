// The settings dialog of the real sextant.exe, answered from outside: every setting it keeps is
// changed (paths, command lines, log output, tracing, tooltips, hovering, line position, a colour
// through the system colour dialog, highlighting, a shortcut), taken over by "Ok", written to
// sextant.ini when Sextant closes, and shown again by the dialog after a restart; the delay and the
// verbose mode, which are not kept, start at their defaults again.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "ui/settings_dialog_win32.h"
#include "win/sextant_process.h"

namespace sextant {
namespace {

using namespace settings_ids;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Calls into the other process's windows, never blocking for long.
LRESULT Send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wparam, lparam, SMTO_BLOCK, 10000, &result);
    return static_cast<LRESULT>(result);
}
HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
HWND InGroup(HWND dialog, int group, int id) { return GetDlgItem(GetDlgItem(dialog, group), id); }
void SetText(HWND dialog, int id, const std::string& text) {
    Send(Item(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
std::string GetText(HWND window) {
    char text[512] = {};
    Send(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}
// The text of item i of a combo box; asked in UTF-16, which crosses processes whole.
std::string ComboText(HWND combo, int i) {
    wchar_t text[128] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text),
                        SMTO_BLOCK, 10000, &result);
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c) narrow.push_back(static_cast<char>(*c));
    return narrow;
}
bool Checked(HWND button) { return Send(button, BM_GETCHECK) == BST_CHECKED; }
void Click(HWND button) { Send(button, BM_CLICK); }

HWND OpenSettings(const test::SextantRun& run) {
    HWND main = run.main_window();
    if (!main) return nullptr;
    PostMessageA(main, WM_COMMAND, 580, 0);
    return test::WaitForWindow(run.pid(), "#32770", "Settings");
}

TEST(SettingsDialogRestart, EverySettingKeptIsShownAgainAfterARestart) {
    test::SextantCopy copy("dialog");
    const std::string demo = test::FIXTURE_PATH("demo.exe");
    const std::string fbc = test::FIXTURE_PATH("fbc.exe");
    {
        test::SextantRun first(copy, "\"" + demo + "\"");
        HWND d = OpenSettings(first);
        ASSERT_NE(d, nullptr);
        SetText(d, CMPL, "-exx -w all");
        SetText(d, DBG, "arg1 \"arg two\"");
        SetText(d, FBC, fbc);
        SetText(d, IDE, copy.exe());
        SetText(d, DELAY, "700");
        Click(InGroup(d, LOG_GROUP, LOG_BOTH));
        Click(Item(d, TRACE_PROC));
        Click(Item(d, VERBOSE));
        Click(Item(d, TOOLTIPS));
        Click(Item(d, HOVER));
        Click(InGroup(d, POS_GROUP, POS_3));
        Click(Item(d, HGLT));
        // A shortcut: "Next step" (entry of command 101) becomes Ctrl+Q.
        const int entries = static_cast<int>(Send(Item(d, SHORTCUTS), CB_GETCOUNT));
        int step = -1;
        for (int i = 0; i < entries && step < 0; ++i) {
            if (ComboText(Item(d, SHORTCUTS), i) == "Next step") step = i;
        }
        ASSERT_GE(step, 0) << entries << " entries, the first " << ComboText(Item(d, SHORTCUTS), 0);
        Send(Item(d, SHORTCUTS), CB_SETCURSEL, static_cast<WPARAM>(step));
        Send(d, WM_COMMAND, MAKEWPARAM(SHORTCUTS, CBN_SELCHANGE),
             reinterpret_cast<LPARAM>(Item(d, SHORTCUTS)));
        Send(Item(d, KEY), WM_KEYDOWN, 'Q');
        Send(Item(d, CTRL), BM_SETCHECK, BST_CHECKED);
        Click(Item(d, APPLY));
        // The keyword colour through the system colour dialog.
        PostMessageA(Item(d, CLR_KEYWORD), BM_CLICK, 0, 0);
        HWND colours = test::WaitForWindow(first.pid(), "#32770", "Color");
        ASSERT_NE(colours, nullptr);
        SetText(colours, 706, "1");
        SetText(colours, 707, "2");
        SetText(colours, 708, "3");
        Click(Item(colours, IDOK));
        Click(Item(d, OK));
        ASSERT_TRUE(first.close());
    }
    DeleteFileA(copy.file("dbg_log_file.txt").c_str());
    const std::string written = "\r\n" + Read(copy.file("sextant.ini"));
    for (const std::string& line :
         {"[FBC]=" + fbc, std::string("[FCD]=-exx -w all"), "[IDE]=" + copy.exe(),
          std::string("[CMD]=arg1 \"arg two\""), std::string("[TTP]=FALSE"), std::string("[HOV]=FALSE"),
          std::string("[HLK]=TRUE"), std::string("[DPO]=2"), std::string("[CRK]=197121"),
          std::string("[LOG]=3"), std::string("[FLT]=1"),
          std::string("[SCK]=101,") + std::to_string(0xF000 + 'Q')})
        EXPECT_NE(written.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << written;

    test::SextantRun second(copy, "");
    HWND d = OpenSettings(second);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(GetText(Item(d, CMPL)), "-exx -w all");
    EXPECT_EQ(GetText(Item(d, DBG)), "arg1 \"arg two\"");
    EXPECT_EQ(GetText(Item(d, FBC)), fbc);
    EXPECT_EQ(GetText(Item(d, IDE)), copy.exe());
    EXPECT_TRUE(Checked(InGroup(d, LOG_GROUP, LOG_BOTH)));
    EXPECT_TRUE(Checked(Item(d, TRACE_PROC)));
    EXPECT_FALSE(Checked(Item(d, TRACE_LINE)));
    EXPECT_FALSE(Checked(Item(d, TOOLTIPS)));
    EXPECT_FALSE(Checked(Item(d, HOVER)));
    EXPECT_TRUE(Checked(InGroup(d, POS_GROUP, POS_3)));
    EXPECT_EQ(GetText(Item(d, HGLT)), "No HgLt keywords");
    // Not kept: the defaults again.
    EXPECT_EQ(GetText(Item(d, DELAY)), "200");
    EXPECT_FALSE(Checked(Item(d, VERBOSE)));
    // The shortcut entry shown first is entry 0 again; "Next step" shows Ctrl+Q.
    const int entries = static_cast<int>(Send(Item(d, SHORTCUTS), CB_GETCOUNT));
    for (int i = 0; i < entries; ++i) {
        if (ComboText(Item(d, SHORTCUTS), i) != "Next step") continue;
        Send(Item(d, SHORTCUTS), CB_SETCURSEL, static_cast<WPARAM>(i));
        Send(d, WM_COMMAND, MAKEWPARAM(SHORTCUTS, CBN_SELCHANGE),
             reinterpret_cast<LPARAM>(Item(d, SHORTCUTS)));
    }
    EXPECT_EQ(GetText(Item(d, KEY)), "Q");
    EXPECT_TRUE(Checked(Item(d, CTRL)));
    Click(Item(d, CANCEL));
    ASSERT_TRUE(second.close());
    DeleteFileA(copy.file("dbg_log_file.txt").c_str());
}

}  // namespace
}  // namespace sextant
