// Dialogs from the in-memory template, their dialog-unit scale, the message loop's keyboard
// navigation of modeless dialogs, the open-file and font dialogs (answered by a timer on the test
// thread, as a user would), and the single-instance check. Real windows under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/wide_text_win32.h"
#include "ui/display_state.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "ui/single_instance_win32.h"
#include "ui/ui_controls_win32.h"
#include "ui/ui_dialogs_win32.h"
#include "ui/ui_fonts_win32.h"
#include "win/font_facts.h"
#include "win/ui_test_support.h"
#include "win/wide_folders.h"

namespace sextant {
namespace {

using test::TextOf;

// What the dialog procedure saw of its dialog on WM_INITDIALOG.
struct Seen {
    UI_SCALE scale;
    RECT client{};
    DWORD style = 0;
    DWORD exstyle = 0;
    std::wstring title;
    HWND first = nullptr, second = nullptr;
};
Seen seen;

INT_PTR CALLBACK EndsAt42(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        seen = Seen{};
        seen.scale = UI_DLGSCALE(dialog);
        GetClientRect(dialog, &seen.client);
        seen.style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
        seen.exstyle = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
        WCHAR title[64] = {};
        GetWindowTextW(dialog, title, 64);
        seen.title = title;
        PostMessageA(dialog, WM_APP, 0, 0);
        return TRUE;
    }
    if (message == WM_APP) {
        EndDialog(dialog, 42);
        return TRUE;
    }
    return FALSE;
}

TEST(Dialogs, ModalDialogFromTheTemplateReturnsItsEndResult) {
    // "Café" in the system code page comes out as UTF-16.
    INT_PTR result = UI_MDIALOG(EndsAt42, "Caf\xe9 box", nullptr, 10, 10, 120, 64);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(seen.title, L"Caf\u00e9 box");
    EXPECT_EQ(seen.style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(seen.exstyle & WS_EX_TOOLWINDOW);
    // 4 x 8 dialog units mapped to pixels give the scale; the client is the template size in units.
    EXPECT_GT(seen.scale.x, 0.5);
    EXPECT_GT(seen.scale.y, 0.5);
    EXPECT_NEAR(seen.client.right, 120 * seen.scale.x, 1.0);
    EXPECT_NEAR(seen.client.bottom, 64 * seen.scale.y, 1.0);
    EXPECT_EQ(seen.scale.X(10), std::lround(10 * seen.scale.x));
}

INT_PTR CALLBACK TwoButtons(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        UI_SCALE s = UI_DLGSCALE(dialog);
        seen.first = UI_BUTTON("One", dialog, 11, s.X(5), s.Y(5), s.X(40), s.Y(14));
        seen.second = UI_BUTTON("Two", dialog, 12, s.X(50), s.Y(5), s.X(40), s.Y(14));
        return FALSE;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(dialog);
        return TRUE;
    }
    return FALSE;
}

// The one message loop gives every modeless dialog its keyboard navigation.
TEST(Dialogs, MessageLoopMovesTheFocusInAModelessDialogWithTab) {
    HWND dialog = UI_DIALOG(TwoButtons, "Modeless", nullptr, 20, 20, 100, 40);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    SetForegroundWindow(dialog);
    SetActiveWindow(dialog);
    SetFocus(seen.first);
    ASSERT_EQ(GetActiveWindow(), dialog);
    ASSERT_EQ(GetFocus(), seen.first);
    PostMessageA(seen.first, WM_KEYDOWN, VK_TAB, 0);
    PostQuitMessage(7);
    EXPECT_EQ(UI_MSGLOOP(), 7);
    EXPECT_EQ(GetFocus(), seen.second);
    DestroyWindow(dialog);
}

// Answers the next common dialog titled `title` from a timer on this thread (the dialog's own modal
// loop dispatches it), then stops.
class DialogDriver {
public:
    DialogDriver(std::string title, std::function<void(HWND)> act) {
        current() = this;
        title_ = std::move(title);
        act_ = std::move(act);
        timer_ = SetTimer(nullptr, 0, 50, Tick);
    }
    ~DialogDriver() {
        KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    bool acted = false;

private:
    static DialogDriver*& current() {
        static DialogDriver* driver = nullptr;
        return driver;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogDriver* d = current();
        if (!d || d->acted) return;
        HWND dialog = FindWindowA("#32770", d->title_.c_str());
        if (!dialog || !IsWindowVisible(dialog)) return;
        d->acted = true;
        d->act_(dialog);
    }
    std::string title_;
    std::function<void(HWND)> act_;
    UINT_PTR timer_ = 0;
};

void Press(HWND dialog, int button) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

TEST(Dialogs, OpenFileCancelledGivesAnEmptyName) {
    std::vector<std::string> types;
    DialogDriver driver("Pick a program", [&](HWND dialog) {
        HWND combo = GetDlgItem(dialog, cmb1);
        int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            types.push_back(text);
        }
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(UI_GETFILENAME("Pick a program", "FBC *.exe|fbc.exe|All files|*.*||", nullptr, 0, ""), "");
    EXPECT_TRUE(driver.acted);
    // The "|" separated filter became the system's pairs.
    EXPECT_EQ(types, (std::vector<std::string>{"FBC *.exe", "All files"}));
}

TEST(Dialogs, OpenFileGivesSeveralNamesJoinedByBars) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "sextant_pick_test";
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* name : {"a.bas", "b.bas"}) {
        FILE* f = std::fopen((folder + "\\" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    DialogDriver driver("Pick sources", [](HWND dialog) {
        HWND name = GetDlgItem(dialog, cmb13);
        if (!name) name = GetDlgItem(dialog, edt1);
        SetWindowTextA(name, "\"a.bas\" \"b.bas\"");
        Press(dialog, IDOK);
    });
    std::string names = UI_GETFILENAME("Pick sources", "BAS|*.bas||", nullptr,
                                       OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, folder);
    EXPECT_TRUE(driver.acted);
    std::string expected_folder = folder;
    EXPECT_EQ(names, expected_folder + "|a.bas|b.bas");
    DeleteFileA((folder + "\\a.bas").c_str());
    DeleteFileA((folder + "\\b.bas").c_str());
    RemoveDirectoryA(folder.c_str());
}

// A folder outside the ANSI code page, as the user folders of Greek or Japanese systems are: the
// name chosen comes back whole, in UTF-8, from both open dialogs.
TEST(Dialogs, OpenFileGivesANameOutsideTheAnsiCodePage) {
    test::FixtureFolder folder(test::WIDE_PARTS());
    const std::string demo = folder.copy("demo.exe");
    ASSERT_FALSE(demo.empty());
    auto type = [](const std::wstring& text) {
        return [text](HWND dialog) {
            HWND name = GetDlgItem(dialog, cmb13);
            if (!name) name = GetDlgItem(dialog, edt1);
            SetWindowTextW(name, text.c_str());
            Press(dialog, IDOK);
        };
    };
    {
        DialogDriver driver("Pick a program", type(L"demo.exe"));
        EXPECT_EQ(UI_GETFILENAME("Pick a program", "pgm|*.exe||", nullptr, OFN_FILEMUSTEXIST, folder.path()),
                  demo);
        EXPECT_TRUE(driver.acted);
    }
    {
        DialogDriver driver("Select Exe file", type(TEXT_WIDE(demo)));
        EXPECT_EQ(GUI_VIEW().pick_file("Select Exe file", "pgm *.exe or .bas|*.exe;*.bas||"), demo);
        EXPECT_TRUE(driver.acted);
    }
}

// The font dialog starts from FONTHDL and, on OK, gives its face and size back in points. (DejaVu
// Sans is in every Wine prefix of the tests.)
TEST(Dialogs, FontDialogSetsFontNameAndSize) {
    FontHandle kept = std::move(FONTHDL);
    const std::string name = FONTNAME;
    const int32_t size = FONTSIZE;
    FONTHDL = UI_SET_FONT("DejaVu Sans", 14, FW_NORMAL, false, false, false);
    std::string shown;
    {
        DialogDriver cancel("Font", [](HWND dialog) { Press(dialog, IDCANCEL); });
        EXPECT_EQ(UI_FONTDLG(nullptr), 0);
        EXPECT_TRUE(cancel.acted);
        EXPECT_EQ(FONTNAME, name);
    }
    {
        DialogDriver ok("Font", [&](HWND dialog) {
            char face[64] = {}, size[16] = {};
            GetDlgItemTextA(dialog, cmb1, face, sizeof face);
            GetDlgItemTextA(dialog, cmb3, size, sizeof size);
            shown = std::string(face) + " " + size;
            Press(dialog, IDOK);
        });
        EXPECT_NE(UI_FONTDLG(nullptr), 0);
        EXPECT_TRUE(ok.acted);
        EXPECT_EQ(shown, "DejaVu Sans 14");
        EXPECT_EQ(FONTNAME, "DejaVu Sans");
        EXPECT_EQ(FONTSIZE, 14);
    }
    FONTHDL = std::move(kept);
    FONTNAME = name;
    FONTSIZE = size;
}

// A face set that is not installed: the font dialog opens on the installed stand-in the panes are
// drawn in, chosen in its list of faces, and OK makes that face the setting.
TEST(Dialogs, FontDialogOpensOnTheStandInOfAMissingFace) {
    ASSERT_FALSE(test::MainWindowCreations().empty());
    ASSERT_NE(WINDMAIN, nullptr);
    FONTNAME = "Sextant No Such Face";
    FONTSIZE = 10;
    FONT_APPLY();
    std::string shown;
    LRESULT chosen = CB_ERR;
    {
        DialogDriver ok("Font", [&](HWND dialog) {
            char face[64] = {};
            GetDlgItemTextA(dialog, cmb1, face, sizeof face);
            shown = face;
            chosen = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
            Press(dialog, IDOK);
        });
        EXPECT_NE(UI_FONTDLG(WINDMAIN), 0);
        EXPECT_TRUE(ok.acted);
    }
    LOGFONTA drawn{};
    GetObjectA(FONTHDL.get(), sizeof drawn, &drawn);
    EXPECT_EQ(shown, drawn.lfFaceName);
    EXPECT_TRUE(test::FixedFamilyInstalled(shown)) << shown;
    EXPECT_NE(chosen, CB_ERR) << shown;
    EXPECT_EQ(FONTNAME, shown);
    EXPECT_EQ(FONTSIZE, 10);
    FONTNAME = "Courier new";
    FONTSIZE = 8;
    FONT_APPLY();
}

// A second instance finds the mark of the first and asks whether to go on.
TEST(StartUp, SecondInstanceIsAskedWhetherToContinue) {
    HANDLE first = CreateSemaphoreA(nullptr, 0, 1, "Sextant");
    ASSERT_NE(first, nullptr);
    test::ScopedBoxes boxes;
    for (int answer : {SX_IDNO, SX_IDYES}) {
        boxes.sink.answer(answer);
        EXPECT_EQ(SINGLE_INSTANCE(), answer == SX_IDYES);
        std::vector<test::RecordedBox> asked = boxes.sink.take();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].caption, "Starting Sextant");
        EXPECT_EQ(asked[0].text, "An other occurence is already running.\rContinue ?");
        EXPECT_EQ(asked[0].flags, SX_MB_YESNO | SX_MB_ICONQUESTION | SX_MB_SYSTEMMODAL);
    }
    CloseHandle(first);
}

}  // namespace
}  // namespace sextant
