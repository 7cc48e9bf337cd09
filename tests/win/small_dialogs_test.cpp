// The small dialogs as real windows in the real main window: the input box answered through its own
// controls, the list window of each kind with content (shortcut keys, processes, the compile log, a
// debuggee string with its wrapping button, registers and threads of a stopped fixture), quick edit
// saving and reloading a source file, and the closing of every open box.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/debuggee_memory.h"
#include "debuginfo/tables.h"
#include "engine/threads.h"
#include "sourceview/source_load_win32.h"
#include "sourceview/source_panes.h"
#include "ui/command_ids.h"
#include "ui/dispatch_win32.h"
#include "ui/display_state.h"
#include "ui/gui_view_win32.h"
#include "ui/help_texts.h"
#include "ui/main_window_win32.h"
#include "ui/shortcut_keys.h"
#include "ui/small_dialogs_win32.h"
#include "win/fixture_paths.h"
#include "win/source_session.h"
#include "win/ui_test_support.h"

namespace sextant::test {
namespace {

// The buffer has one byte more than the text, for the terminator that GetWindowTextA writes.
// Returning through c_str() drops that byte, which would otherwise count in size() and make each
// comparison with a literal fail.
std::string FieldText(HWND field) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(field)) + 1, '\0');
    GetWindowTextA(field, text.data(), static_cast<int>(text.size()));
    return text.c_str();
}

// Steps run inside the input box's modal loop, one per timer tick, on the box found active.
std::vector<std::function<void(HWND)>> steps;
// Index of the next step to run. Ask sets it to 0 and Tick advances it, so it equals steps.size()
// exactly when the whole script has run.
size_t step_at = 0;

// The timer belongs to no window, so the modal loop of the box itself calls this when it
// dispatches WM_TIMER. A tick that finds no active window, or only the main window, uses up no
// step and leaves it to a later tick.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = GetActiveWindow();
    if (!box || box == WINDMAIN || step_at >= steps.size()) return;
    // The index moves on before the step is called, so a tick arriving while the step pumps
    // messages takes the next step and does not run this one twice.
    steps[step_at++](box);
    if (step_at >= steps.size()) KillTimer(nullptr, id);
}

// INPUT_ASK returns only once its box has ended, so the last step of a script must close the box.
// The count check afterwards catches the opposite case, a box that closed while steps were still
// waiting.
std::string Ask(const std::string& value, uint8_t type, std::vector<std::function<void(HWND)>> script) {
    steps = std::move(script);
    step_at = 0;
    // Without a window SetTimer ignores the id passed and returns a new one, which is the id
    // KillTimer needs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);
    const std::string answer = INPUT_ASK("Value ?", value, type);
    // Needed when the box ended early: Tick stops the timer only after the last step, and a timer
    // left running would play the remaining steps on some later box.
    KillTimer(nullptr, timer);
    EXPECT_EQ(step_at, steps.size()) << "the box ended before its script";
    return answer;
}

void Type(HWND box, const char* text) { SetDlgItemTextA(box, 101, text); }
// SendMessageA returns after the click has been handled, so the effects of the button can be
// checked on the next line.
void Press(HWND box, int id) { SendMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0); }

class SmallDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowCreations();
        MainWindowBoxes().take();
    }
    void TearDown() override {
        BX_CLOSING();
        PumpMessages();
        // A StringMemory is a local of its test body and is already destroyed when TearDown runs,
        // so the pointer to it must not stay registered for the next test.
        DBGMEM_SET(nullptr);
    }
};

TEST_F(SmallDialogs, TheInputBoxRefusesAValueOutOfRangeAndCancelGivesNothing) {
    std::string title;
    bool open_after_refusal = false;
    // Type 3 accepts 0 to 255. The first step enters 256, one too many, and the second runs on a
    // later tick, so finding the box still there shows that the refusal did not close it. Title
    // and visibility are copied out because the box is gone when Ask returns.
    const std::string answer = Ask("12", 3,
                                   {[](HWND box) {
                                        HWND edit = GetDlgItem(box, 101);
                                        EXPECT_EQ(FieldText(edit), "12");
                                        // Both start at 9, a value the edit field cannot report
                                        // for two characters, so 0 and 2 must come from the
                                        // message: the whole of "12" is selected and typing
                                        // replaces it.
                                        DWORD from = 9, to = 9;
                                        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                                     reinterpret_cast<LPARAM>(&to));
                                        EXPECT_EQ(from, 0u);
                                        EXPECT_EQ(to, 2u);
                                        EXPECT_EQ(GetFocus(), edit);
                                        EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE, 0);
                                        Type(box, "256");
                                        Press(box, 103);
                                    },
                                    [&](HWND box) {
                                        title = TextOf(box);
                                        open_after_refusal = IsWindowVisible(box) != FALSE;
                                        Type(box, "255");
                                        Press(box, 103);
                                    }});
    EXPECT_EQ(title, "min 0,max 255");
    EXPECT_TRUE(open_after_refusal);
    EXPECT_EQ(answer, "255");
    EXPECT_EQ(INPUTVAL, "255");

    // Type 1 is a signed 32-bit value, so 2147483648 is one above its maximum and is refused. The
    // second step enters 77, which is valid, but presses the cancel button 104; the empty answer
    // shows that the typed text is dropped.
    EXPECT_EQ(Ask("5", 1,
                  {[](HWND box) { Type(box, "2147483648"), Press(box, 103); },
                   [&](HWND box) { title = TextOf(box), Type(box, "77"), Press(box, 104); }}),
              "");
    EXPECT_EQ(title, "min -2147483648,max +2147483647");
}

TEST_F(SmallDialogs, TheListWindowShowsTheShortcutKeysOnceAtATime) {
    // The index is kept because the end of the test edits this same entry. 0 is a valid index,
    // hence the check for at least 0.
    const int32_t step = SHCUT_FIND('S');
    ASSERT_GE(step, 0);
    ASSERT_TRUE(DISPATCH(CMD_SHORTCUTLIST));
    ASSERT_NE(HELPBX, nullptr);
    HWND box = HELPBX;
    EXPECT_EQ(TextOf(box), "SHORTCUT KEYS LIST");
    const std::string text = FieldText(HEDIT1);
    // Key names are padded to 20 characters, so "S" and "Ctrl+F3" have their descriptions in the
    // same column.
    EXPECT_NE(text.find("S                   Next step\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Ctrl+F3             Set/clear Breakpoint with counter\r\n"), std::string::npos);
    EXPECT_NE(GetWindowLongA(HEDIT1, GWL_STYLE) & ES_READONLY, 0);
    DISPATCH(CMD_DLLLIST);
    EXPECT_EQ(HELPBX, box) << "one list window at a time";
    SendMessageA(box, WM_CLOSE, 0, 0);
    EXPECT_EQ(HELPBX, nullptr);
    EXPECT_FALSE(IsWindow(box));

    // A shortcut deleted is left out.
    const int32_t saved = SHCUT[static_cast<size_t>(step)].SCCUR;
    SHCUT[static_cast<size_t>(step)].SCCUR = 0;
    DISPATCH(CMD_SHORTCUTLIST);
    EXPECT_EQ(FieldText(HEDIT1).find("Next step"), std::string::npos);
    // The table is global and other tests read it, so the key is put back. The check before it is
    // an EXPECT, which lets this line run even when it fails.
    SHCUT[static_cast<size_t>(step)].SCCUR = saved;
}

TEST_F(SmallDialogs, ProcessesAndTheCompileLog) {
    DISPATCH(CMD_PROCESSLIST);
    ASSERT_NE(HELPBX, nullptr);
    const std::string processes = FieldText(HEDIT1);
    // rfind with position 0 can match only at the start, so this checks that the heading comes
    // first.
    EXPECT_EQ(processes.rfind("file Process name     ID  Nthread parent id\r\n", 0), 0u);
    // The row of the test program itself is the one process sure to be running: its name fitted to
    // 20 characters, two blanks, then its id fitted to 5.
    const std::string own =
        HELP_FIT("sextant-wintests.exe", 20) + "  " + HELP_FIT(std::to_string(GetCurrentProcessId()), 5);
    EXPECT_NE(processes.find(own), std::string::npos) << processes;
    SendMessageA(HELPBX, WM_CLOSE, 0, 0);

    GUI_VIEW().show_compile_log("Exe not created : Compilation log", "prog.bas(3) error 42\r\n");
    ASSERT_NE(HELPBX, nullptr);
    EXPECT_EQ(TextOf(HELPBX), "Exe not created : Compilation log");
    EXPECT_EQ(FieldText(HEDIT1), "prog.bas(3) error 42\r\n");
    // A second log replaces the window.
    GUI_VIEW().show_compile_log("Exe not created : Compilation log", "again\r\n");
    EXPECT_EQ(FieldText(HEDIT1), "again\r\n");
}

// A debuggee string at 0x500000, and its wide form at 0x600000.
class StringMemory : public DebuggeeMemory {
public:
    // A read succeeds whole or fails with the buffer zeroed; nothing is copied in part. The narrow
    // area of the test below has 20306 bytes, so 4096 bytes at 0x504000 would end at offset 20480
    // and are refused. The lower bound is tested first because the unsigned subtraction would
    // wrap.
    bool read(uint32_t address, void* out, size_t size) override {
        std::memset(out, 0, size);
        const std::string* area = address >= 0x600000 ? &wide : &narrow;
        const uint32_t base = address >= 0x600000 ? 0x600000 : 0x500000;
        if (address < base || address - base + size > area->size()) return false;
        std::memcpy(out, area->data() + (address - base), size);
        return true;
    }
    bool write(uint32_t, const void*, size_t) override { return false; }
    std::string narrow, wide;
};

TEST_F(SmallDialogs, ADebuggeeStringWrapsOnRequest) {
    StringMemory memory;
    const std::string line(300, 'q');
    // The zero byte ends the string. The 20000 characters after it must not show up in the window.
    memory.narrow = line + "\r\nend" + std::string(1, '\0') + std::string(20000, 'z');
    // Each UTF-16 unit is appended as its two bytes in memory order, so U+0416 becomes 16 04.
    for (char16_t c : std::u16string(u"\u0416ide")) memory.wide.append(reinterpret_cast<const char*>(&c), 2);
    memory.wide.append(4, '\0');
    DBGMEM_SET(&memory);
    STRINGADR = 0x500000;
    HELP_OPEN(4, "String", 400, 260);
    ASSERT_NE(HELPBX, nullptr);
    EXPECT_EQ(FieldText(HEDIT1), line + "\r\nend");
    ASSERT_NE(HBUT, nullptr);
    EXPECT_EQ(TextOf(HBUT), "Wrapping");
    // ES_AUTOHSCROLL present means long lines are not wrapped. The button names what a click will
    // do, so it reads "Wrapping" in this state and "No Wrapping" in the other.
    EXPECT_NE(GetWindowLongA(HEDIT1, GWL_STYLE) & ES_AUTOHSCROLL, 0);
    SendMessageA(HBUT, BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(HBUT), "No Wrapping");
    EXPECT_EQ(WRAPFLAG, 1);
    // HEDIT1 is read afresh after the click, not kept in a local, so the checks apply to whichever
    // edit field is now current. Text and read-only style must survive the switch.
    EXPECT_EQ(GetWindowLongA(HEDIT1, GWL_STYLE) & ES_AUTOHSCROLL, 0);
    EXPECT_NE(GetWindowLongA(HEDIT1, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(FieldText(HEDIT1), line + "\r\nend");
    EXPECT_GT(SendMessageA(HEDIT1, EM_GETLINECOUNT, 0, 0), 2);  // the long line wraps
    SendMessageA(HBUT, BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(HBUT), "Wrapping");
    // Unwrapped, the text is two lines again: the 300 characters and "end".
    EXPECT_EQ(SendMessageA(HEDIT1, EM_GETLINECOUNT, 0, 0), 2);
    SendMessageA(HELPBX, WM_CLOSE, 0, 0);

    STRINGADR = 0x600000;
    HELP_OPEN(5, "Wstring");
    ASSERT_NE(HELPBX, nullptr);
    wchar_t wide[16] = {};
    // Read with the wide call because FieldText goes through the 8-bit code page, which may have
    // no Cyrillic letter.
    GetWindowTextW(HEDIT1, wide, 16);
    EXPECT_EQ(std::wstring(wide), L"\u0416ide");
}

TEST_F(SmallDialogs, RegistersAndThreadsOfAStoppedProgram) {
    SourceSession session;
    ASSERT_TRUE(session.start(FIXTURE_PATH("demo.exe"))) << session.state();
    ASSERT_TRUE(DISPATCH(CMD_REGISTERS));
    ASSERT_NE(HELPBX, nullptr);
    EXPECT_EQ(TextOf(HELPBX), "Show registers");
    const std::string regs = FieldText(HEDIT1);
    char id[16];
    std::snprintf(id, sizeof id, "%X",
                  static_cast<unsigned>(THREAD[static_cast<size_t>(THREADCUR.load())].ID));
    EXPECT_EQ(regs.rfind(std::string("Registers of current thread ") + id + " (1.07-32bit) \r\n\r\nEdi=", 0),
              0u)
        << regs;
    char eip[16];
    // The program is stopped before its current line executes, so Eip must equal that line's
    // address, shown in decimal fitted to 11 characters and then in hexadecimal.
    std::snprintf(eip, sizeof eip, "/ %X\r\n",
                  static_cast<unsigned>(RLINE[static_cast<size_t>(RLINEOLD.load())].AD));
    EXPECT_NE(regs.find(std::string("Eip=") + HELP_FIT(std::to_string(RLINE[RLINEOLD].AD), 11) + "  " + eip),
              std::string::npos)
        << regs;
    SendMessageA(HELPBX, WM_CLOSE, 0, 0);

    ASSERT_TRUE(DISPATCH(CMD_THREADLIST));
    const std::string threads = FieldText(HEDIT1);
    EXPECT_EQ(threads.rfind("ID=", 0), 0u) << threads;
    EXPECT_NE(threads.find(" : main(next execution)\r\n"), std::string::npos) << threads;
}

// Binary mode keeps CR LF as written, so the saved bytes can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SmallDialogs, QuickEditSavesAndReloadsTheShownSource) {
    SourceBoxes boxes;
    UI_SET_MESSAGE_SINK(&boxes);
    const std::string path = TEMP_PATH("quick.bas"), other = TEMP_PATH("other.bas");
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // LOAD_SOURCES reads them.
    std::ofstream(path, std::ios::binary) << "Dim a As Integer\r\nPrint a\r\n";
    std::ofstream(other, std::ios::binary) << "Sub S\r\nEnd Sub\r\n";
    TABLES_RESET();
    // SOURCENB is the index of the last source, not a count: 0 means one source, and the 1 set
    // further down means two.
    SOURCENB = 0;
    SOURCE[0] = path;
    SRCCOMP[0] = 0;
    LOAD_SOURCES(0);
    HWND pane = RICHEDITCUR;
    ASSERT_TRUE(DISPATCH(CMD_QUICKEDIT));
    ASSERT_NE(SAVEBX, nullptr);
    EXPECT_EQ(TextOf(SAVEBX), "Quick edit");
    EXPECT_NE(GetDlgItem(SAVEBX, 104), nullptr);  // one source: it can be compiled again alone
    EXPECT_EQ(GetWindowLongA(pane, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(DSPTYP, DSPTYP_SOURCE);

    SendMessageA(pane, EM_SETSEL, 0, 0);
    // The pane holds a line end as a single CR; the save must write it as CR LF, as the file check
    // below expects.
    SendMessageA(pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("' edited\r"));
    SendMessageA(GetDlgItem(SAVEBX, 103), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadFile(path), "' edited\r\nDim a As Integer\r\nPrint a\r\n");

    // The file is changed behind the pane's back, so the text seen after button 105 can only come
    // from reading it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "Print 2\r\n";
    SendMessageA(GetDlgItem(SAVEBX, 105), BM_CLICK, 0, 0);
    EXPECT_EQ(NARROW(PANE_READ(RICHEDITCUR)), "Print 2\r");
    SendMessageA(GetDlgItem(SAVEBX, 106), BM_CLICK, 0, 0);
    EXPECT_EQ(SAVEBX, nullptr);
    EXPECT_NE(GetWindowLongA(RICHEDITCUR, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(DSPTYP, DSPTYP_NORMAL);

    // A program of two sources has no "Save, Compile and Run"; BX_CLOSING closes the boxes.
    SOURCENB = 1;
    SOURCE[1] = other;
    ASSERT_TRUE(DISPATCH(CMD_QUICKEDIT));
    ASSERT_NE(SAVEBX, nullptr);
    EXPECT_EQ(GetDlgItem(SAVEBX, 104), nullptr);
    // The list window opens beside the quick edit box, so the single BX_CLOSING below has both to
    // close and the normal layout to bring back.
    DISPATCH(CMD_SHORTCUTLIST);
    ASSERT_NE(HELPBX, nullptr);
    BX_CLOSING();
    EXPECT_EQ(SAVEBX, nullptr);
    EXPECT_EQ(HELPBX, nullptr);
    EXPECT_EQ(DSPTYP, DSPTYP_NORMAL);

    TABLES_RESET();
    SOURCES_RESET(false);
    // The sink set at the start is a local of this test, so the shared one must be back in place
    // before it is destroyed.
    UI_SET_MESSAGE_SINK(&MainWindowBoxes());
    DeleteFileA(path.c_str());
    DeleteFileA(other.c_str());
}

}  // namespace
}  // namespace sextant::test
