// The settings file in the real main window: keys read from sextant.ini and applied to the windows
// (font, pane background, the editor's menu item, the window's place), the highlighting key colouring
// a debugged program's keywords, and writing that keeps the previous file and survives a missing
// folder. The process's own settings folder (wintests_main.cpp) holds the files.
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <fstream>
#include <iterator>

#include "engine/start_recent.h"
#include "sourceview/keyword_scan.h"
#include "sourceview/source_panes.h"
#include "ui/command_ids.h"
#include "ui/display_state.h"
#include "ui/main_window_win32.h"
#include "ui/menus_win32.h"
#include "ui/settings_file_win32.h"
#include "ui/ui_fonts_win32.h"
#include "win/fixture_paths.h"
#include "win/source_session.h"
#include "win/ui_test_support.h"

namespace sextant::test {
namespace {

// Binary mode keeps each "\r\n" of the test strings as it stands; text mode would write it as
// "\r\r\n". The stream is a temporary, so the file is flushed and closed before INI_READ opens it.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, so the searches for a key then fail as
// ordinary expectations.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LOGFONTA FontOf(HFONT font) {
    LOGFONTA log{};
    GetObjectA(font, sizeof log, &log);
    return log;
}

// SCF_DEFAULT asks for the control's default format, so the answer does not depend on the
// selection.
std::string PaneFace(HWND pane) {
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(pane, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return format.szFaceName;
}

// The background a pane has: setting it answers the previous one.
COLORREF Background(HWND pane) {
    // With wParam 0 the control takes the colour in lParam, here black, so the second call has to
    // put the old one back.
    const auto old = static_cast<COLORREF>(SendMessageA(pane, EM_SETBKGNDCOLOR, 0, 0));
    SendMessageA(pane, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(old));
    return old;
}

class SettingsOnDisk : public ::testing::Test {
protected:
    // All tests share one settings folder and one list of recorded boxes. Leftovers would upset
    // the box counts and the check that a first write makes no previous file.
    void SetUp() override {
        MainWindowCreations();
        MainWindowBoxes().take();
        DeleteFileA(INI_PATH().c_str());
        DeleteFileA(INI_SAVEPATH().c_str());
    }
    void TearDown() override {
        DeleteFileA(INI_PATH().c_str());
        DeleteFileA(INI_SAVEPATH().c_str());
    }
};

TEST_F(SettingsOnDisk, KeysReadAreAppliedToTheWindows) {
    const std::string editor = FIXTURE_PATH("demo.exe");
    // [DPO] is the fifth line, which the message must name. The colour 15790320 is 0xF0F0F0. [WND]
    // holds left, top, right and bottom, so 30,40,100,100 asks for only 70 by 60; the window is
    // expected at 30,40 but 700 by 500.
    Write(INI_PATH(), "[IDE]=" + editor +
                          "\r\n[FTN]=DejaVu Sans\r\n[FTS]=14\r\n[CRE]=15790320\r\n"
                          "[DPO]=7\r\n[WND]=30,40,100,100\r\n");
    INI_READ();

    const LOGFONTA normal = FontOf(FONTHDL.get()), bold = FontOf(FONTBOLD.get());
    EXPECT_STREQ(normal.lfFaceName, "DejaVu Sans");  // installed in every prefix: used as it is
    EXPECT_FALSE(normal.lfItalic);
    EXPECT_EQ(bold.lfWeight, 600);
    EXPECT_EQ(FontOf(reinterpret_cast<HFONT>(SendMessageA(TVIEWVAR, WM_GETFONT, 0, 0))).lfHeight,
              normal.lfHeight);
    EXPECT_EQ(PaneFace(RICHEDIT_FIND(0)), "DejaVu Sans");
    EXPECT_EQ(Background(RICHEDIT_FIND(0)), 15790320u);
    EXPECT_EQ(Background(RICHEDIT_PANE(7)), 15790320u);  // and the panes made later
    EXPECT_EQ(MENU_GETTXT(MENUTOOLS, CMD_IDE), "Launch " + editor);
    RECT r{};
    GetWindowRect(WINDMAIN, &r);
    EXPECT_EQ(test::Box({r.left, r.top, r.right - r.left, r.bottom - r.top}), (test::Box{30, 40, 700, 500}));
    // The refused 7 leaves the offset at 4.
    EXPECT_EQ(DSPOFS, 4);
    const std::vector<RecordedBox> shown = MainWindowBoxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Settings file");
    EXPECT_NE(shown[0].text.find("line 5 : [DPO]=7  (2 or 4)"), std::string::npos) << shown[0].text;
}

TEST_F(SettingsOnDisk, TheHighlightingKeyColoursTheKeywordsOfTheProgramDebugged) {
    // 43520 is 0x00AA00, a green of 170, since a COLORREF holds red in its lowest byte.
    Write(INI_PATH(), "[HLK]=TRUE\r\n[CRK]=43520\r\n");
    INI_READ();
    EXPECT_EQ(HGLTFLAG, -1);
    SourceSession session;
    ASSERT_TRUE(session.start(FIXTURE_PATH("demo.exe"))) << session.state();
    HGLT_FINISH();
    HWND pane = RICHEDITCUR;
    // "Dim message As String", line 20: the keywords "Dim" and "As" in the file's colour.
    const auto at = static_cast<int32_t>(SendMessageA(pane, EM_LINEINDEX, 19, 0));
    EXPECT_EQ(FORMAT_AT(pane, at, 3).colour, 43520u);
    EXPECT_EQ(FORMAT_AT(pane, at + 12, 2).colour, 43520u);
    EXPECT_TRUE(FORMAT_AT(pane, at + 4, 7).automatic);
}

TEST_F(SettingsOnDisk, WritingKeepsThePreviousFileAndAMissingFolderLosesNothing) {
    // Each write uses its own size, so a file's content tells which write made it: after 9, 10 and
    // 11 the current file holds 11, the previous one 10.
    FONTSIZE = 9;
    INI_WRITE();
    const std::string first = Read(INI_PATH());
    // The line ends on both sides make the search match the whole line, so 9 cannot match 90.
    ASSERT_NE(first.find("\r\n[FTS]=9\r\n"), std::string::npos) << first;
    EXPECT_EQ(GetFileAttributesA(INI_SAVEPATH().c_str()), INVALID_FILE_ATTRIBUTES);
    FONTSIZE = 10;
    INI_WRITE();
    FONTSIZE = 11;
    INI_WRITE();
    EXPECT_NE(Read(INI_SAVEPATH()).find("\r\n[FTS]=10\r\n"), std::string::npos);
    EXPECT_NE(Read(INI_PATH()).find("\r\n[FTS]=11\r\n"), std::string::npos);
    EXPECT_EQ(GetFileAttributesA((INI_PATH() + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(MainWindowBoxes().take().empty());

    const std::string folder = INI_FOLDER;
    INI_FOLDER = folder + "\\missing";
    FONTSIZE = 12;
    INI_WRITE();
    // Restored before the checks, so that INI_PATH and INI_SAVEPATH name the real files again.
    INI_FOLDER = folder;
    const std::vector<RecordedBox> shown = MainWindowBoxes().take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Settings file");
    EXPECT_NE(shown[0].text.find("missing\\sextant.ini\nNot written, error : "), std::string::npos)
        << shown[0].text;
    // The failed write of 12 must leave both files as they were, 11 and 10.
    EXPECT_NE(Read(INI_PATH()).find("\r\n[FTS]=11\r\n"), std::string::npos);
    EXPECT_NE(Read(INI_SAVEPATH()).find("\r\n[FTS]=10\r\n"), std::string::npos);
    // FONTSIZE outlives the test and SetUp does not reset it.
    FONTSIZE = 8;
}

}  // namespace
}  // namespace sextant::test
