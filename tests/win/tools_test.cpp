// The tools of the tools menu on the real main window: the editor stand-in started by "Launch IDE"
// from a folder with blanks and an ampersand, getting every loaded source as one argument and its
// own folder as working folder; the refusals before it; the system's text of error 5 and the range
// refusal of the input box; a number converted; the help opened through the program the system
// has for HTML pages (the stand-in, registered for the test and restored after), and a missing help
// told by a real sextant.exe in a folder without it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "debuginfo/tables.h"
#include "engine/start_debuggee_win32.h"
#include "sourceview/source_panes.h"
#include "ui/dispatch_win32.h"
#include "ui/settings_state.h"
#include "ui/tools.h"
#include "win/fixture_paths.h"
#include "win/modal_script.h"
#include "win/registry_value.h"
#include "win/sextant_process.h"
#include "win/ui_test_support.h"

namespace sextant::test {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return s;
}

// The words the stand-in recorded, its working folder last ("folder=..."); empty when it never ran.
std::string WaitArgs(const std::string& file) {
    PumpUntil([&] { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000);
    return Read(file);
}

// The editor stand-in copied into a folder of the test's own whose name needs quoting.
class StandIn {
public:
    StandIn() : folder_(TEMP_PATH("ed & co (1)")) {
        CreateDirectoryA(folder_.c_str(), nullptr);
        CopyFileA(FIXTURE_PATH("argrecord.exe").c_str(), exe().c_str(), FALSE);
        DeleteFileA(args().c_str());
    }
    ~StandIn() {
        DeleteFileA(args().c_str());
        DeleteFileA(exe().c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    std::string exe() const { return folder_ + "\\ed.exe"; }
    std::string args() const { return folder_ + "\\args.txt"; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowCreations();
        MainWindowBoxes().take();
        saved_sources = SOURCE;
        saved_nb = SOURCENB;
        saved_src = DBGSRC;
    }
    void TearDown() override {
        SOURCE = saved_sources;
        SOURCENB = saved_nb;
        DBGSRC = saved_src;
        IDEEXE.clear();
        MainWindowBoxes().take();
    }
    std::vector<std::string> saved_sources;
    int32_t saved_nb = -1;
    std::string saved_src;
};

TEST_F(Tools, LaunchIdeGivesTheEditorEverySourceAsOneQuotedArgument) {
    StandIn editor;
    const std::vector<std::string> files = {FIXTURE_PATH("modules.bas"), "C:\\my work & co\\mod part.bas",
                                            "C:\\odd\\\" & calc.exe & \".bi"};
    for (size_t i = 0; i < files.size(); ++i) SOURCE[i] = files[i];
    SOURCENB = 2;
    DBGSRC = SEXTANT_SOURCE_DIR "/tests/fixtures/demo/demo.bas";

    // Refused first: no editor, then no source.
    IDEEXE.clear();
    ASSERT_TRUE(DISPATCH(584));
    IDEEXE = editor.exe();
    const std::string source = DBGSRC;
    DBGSRC = "C:\\nowhere\\gone.bas";
    ASSERT_TRUE(DISPATCH(584));
    DBGSRC = source;
    ASSERT_TRUE(DISPATCH(584));
    const auto boxes = MainWindowBoxes().take();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "Launch Ide error");
    EXPECT_EQ(boxes[0].text, "[IDE]=<path><name ide.exe> not defined");
    EXPECT_EQ(boxes[1].caption, "Launch Ide error");
    EXPECT_EQ(boxes[1].text, "No source");
    EXPECT_EQ(boxes[2].caption, "Ready to edit");
    EXPECT_EQ(boxes[2].text, "file : " + source);

    const std::string recorded = WaitArgs(editor.args());
    EXPECT_EQ(recorded, files[0] + "\n" + files[1] + "\n" + files[2] + "\nfolder=" + editor.folder() + "\n");
}

TEST_F(Tools, TranslateWinMessageShowsTheSystemTextAndRefusesAnOutOfRangeCode) {
    std::string refused_title;
    ASSERT_TRUE(ModalScript::Run([] { DISPATCH(587); }, {[&](HWND box) {
                                     EXPECT_EQ(DialogTitle(box), "Window message number");
                                     Type(box, 101, "40000");
                                     Press(box, 103);
                                     refused_title = DialogTitle(box);
                                     Type(box, 101, "5");
                                     Press(box, 103);
                                 }}));
    EXPECT_EQ(refused_title, "min -32768,max 32767");
    auto boxes = MainWindowBoxes().take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Windows message");
    EXPECT_EQ(boxes[0].text.rfind("Code : 5\nMessage : ", 0), 0u) << boxes[0].text;
    EXPECT_NE(Lower(boxes[0].text).find("access denied"), std::string::npos) << boxes[0].text;

    // Cancelled: nothing shown.
    ASSERT_TRUE(ModalScript::Run([] { DISPATCH(587); }, {[](HWND box) { Press(box, 104); }}));
    EXPECT_TRUE(MainWindowBoxes().take().empty());
}

TEST_F(Tools, BinDecHexConvertsTheNumberTyped) {
    ASSERT_TRUE(ModalScript::Run([] { DISPATCH(588); }, {[](HWND box) {
                                     EXPECT_EQ(DialogTitle(box), "Input value HEX(&h) or DEC");
                                     Type(box, 101, "&hFF");
                                     Press(box, 103);
                                 }}));
    const auto boxes = MainWindowBoxes().take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Value in dec, hex and bin");
    EXPECT_EQ(boxes[0].text, "Dec= 255\nHex=FF\nBin=11111111");
}

TEST_F(Tools, HelpOpensItsFirstPageWithTheProgramTheSystemHasForHtml) {
    const std::string page = HELP_FILE(SEXTANT_FOLDER());
    ASSERT_NE(GetFileAttributesA(page.c_str()), INVALID_FILE_ATTRIBUTES) << page;
    const std::string kind = RegText(HKEY_CLASSES_ROOT, ".html", "");
    ASSERT_FALSE(kind.empty());
    const std::string command = kind + "\\shell\\open\\command";
    StandIn browser;
    {
        SavedRegValue saved(HKEY_CLASSES_ROOT, command, "");
        ASSERT_TRUE(RegSetText(HKEY_CLASSES_ROOT, command, "", "\"" + browser.exe() + "\" \"%1\""));
        ASSERT_TRUE(DISPATCH(581));
        const std::string recorded = WaitArgs(browser.args());
        EXPECT_EQ(Lower(recorded.substr(0, recorded.find('\n'))), Lower(page)) << recorded;
        EXPECT_TRUE(MainWindowBoxes().take().empty());
    }
    EXPECT_NE(RegText(HKEY_CLASSES_ROOT, command, "").find("%1"), std::string::npos);
    EXPECT_EQ(RegText(HKEY_CLASSES_ROOT, command, "").find("ed.exe"), std::string::npos);
}

TEST(ToolsProcess, AMissingHelpIsToldWithItsFullPath) {
    SextantCopy copy("nohelp");
    SextantRun run(copy, "");
    HWND main = run.main_window();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, 581, 0);
    HWND box = WaitForWindow(run.pid(), "#32770", "Starting help");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Lower(MessageBoxText(box)), Lower(copy.file("sextant_help\\index.html") + " not found"));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.close());
}

}  // namespace
}  // namespace sextant::test
