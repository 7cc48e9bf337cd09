// Just-in-time registration and the attach dialog on the real windows and the test prefix's real
// registry (each value put back as it was): Sextant registered in place of another debugger, read
// back, and that debugger restored exactly; a key that does not open refused with nothing
// written; a program picked from the process list, attached and stepped; a program crashing
// outside Sextant starting a real sextant.exe through the registered command, which stops on the
// crashing line.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <set>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/jit.h"
#include "engine/jit_registry_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/threads.h"
#include "sourceview/source_panes.h"
#include "ui/dispatch.h"
#include "ui/dispatch_win32.h"
#include "ui/jit_box_win32.h"
#include "ui/main_window_win32.h"
#include "ui/settings_state.h"
#include "win/fixture_paths.h"
#include "win/modal_script.h"
#include "win/registry_value.h"
#include "win/sextant_process.h"
#include "win/window_session.h"

namespace sextant::test {
namespace {

// Drives registration and attaching through real dialogs, registry keys and processes. Objects
// such as SavedJit and Outside carry the clean-up in their destructors, so an assertion that
// returns early still restores the key and ends the started program. Dialog steps are lambdas
// handed to ModalScript together with the action that opens the dialog; they fill locals that the
// test body checks afterwards. The tests before the last work on windows of this process, while
// the last one watches a separate process from outside, by enumerating windows and sending
// messages.
constexpr const char* KEY_WOW = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug";
constexpr const char* KEY_PLAIN = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug";
constexpr const char* OTHER = "winedbg --auto %ld %ld";

// The key Sextant uses: the first of its two paths that exists.
std::string JitKey() {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KEY_WOW, 0, KEY_READ, &k) == ERROR_SUCCESS) {
        RegCloseKey(k);
        return KEY_WOW;
    }
    // Returned without being tried, so a caller must still expect that it may not open.
    return KEY_PLAIN;
}

// The prefix's just-in-time values, put back when the test ends; in between the key holds what
// the test sets.
class SavedJit {
public:
    SavedJit()
        : key(JitKey()),
          debugger(HKEY_LOCAL_MACHINE, key, "Debugger"),
          autostart(HKEY_LOCAL_MACHINE, key, "Auto") {}
    std::string get(const char* name) const { return RegText(HKEY_LOCAL_MACHINE, key, name); }
    bool set(const char* name, const std::string& text) const {
        return RegSetText(HKEY_LOCAL_MACHINE, key, name, text);
    }
    // Declared before the two saved values because members are initialised in declaration order
    // and both are built from this path. Being const, it keeps naming the same key even after a
    // test deletes that key.
    const std::string key;

private:
    SavedRegValue debugger, autostart;
};

HWND Child(HWND dialog, int id) { return GetDlgItem(dialog, id); }

class JitBox : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowCreations();
        // Boxes left by an earlier test are dropped, since the tests count the ones they find.
        MainWindowBoxes().take();
        // With no previous debugger remembered, the first dialog has no restore button (control
        // 102). A value left by an earlier test would make it appear.
        JITPREV.clear();
        JITPREVAUTO.clear();
    }
    void TearDown() override {
        JITPREV.clear();
        JITPREVAUTO.clear();
        MainWindowBoxes().take();
    }
};

TEST_F(JitBox, SextantReplacesTheRegisteredDebuggerAndRestoresItExactly) {
    SavedJit saved;
    ASSERT_TRUE(saved.set("Debugger", OTHER));
    // Starting from "0" makes both changes visible: "1" after registering, "0" again after
    // restoring.
    ASSERT_TRUE(saved.set("Auto", "0"));
    std::string label;
    // Starts as the opposite of what is expected, so the check fails if the lambda never gets as
    // far as setting it.
    bool previous_offered = true;
    ASSERT_TRUE(ModalScript::Run([] { DISPATCH(594); }, {[&](HWND d) {
                                     EXPECT_EQ(DialogTitle(d), "Set/reset JIT debugger");
                                     label = TextOf(Child(d, 100));
                                     EXPECT_NE(Child(d, 101), nullptr);
                                     previous_offered = Child(d, 102) != nullptr;
                                     // A failed assertion here returns from the lambda only,
                                     // before the button is pressed, and not from the test.
                                     ASSERT_NE(Child(d, 103), nullptr);
                                     EXPECT_EQ(TextOf(Child(d, 103)), "Replace by : " + JIT_OWN_COMMAND());
                                     Press(d, 103);
                                 }}));
    EXPECT_EQ(label, std::string("Current : ") + OTHER);
    EXPECT_FALSE(previous_offered);
    EXPECT_EQ(saved.get("Debugger"), JIT_OWN_COMMAND());
    EXPECT_EQ(saved.get("Auto"), "1");
    // The replaced pair is remembered here, and the second dialog offers it for restoring.
    EXPECT_EQ(JITPREV, OTHER);
    EXPECT_EQ(JITPREVAUTO, "0");
    EXPECT_EQ(JIT_READ(), JIT_OWN_COMMAND());

    // Reopened: Sextant is current, the previous one offered; restoring it puts back both values.
    bool replace_offered = true;
    ASSERT_TRUE(ModalScript::Run([] { DISPATCH(594); }, {[&](HWND d) {
                                     label = TextOf(Child(d, 100));
                                     replace_offered = Child(d, 103) != nullptr;
                                     ASSERT_NE(Child(d, 102), nullptr);
                                     EXPECT_EQ(TextOf(Child(d, 102)),
                                               std::string("Restore previous JITdebugger : ") + OTHER);
                                     Press(d, 102);
                                 }}));
    // The label shows Sextant's command as JIT_LOWER gives it, although the registry holds it as
    // written.
    EXPECT_EQ(label, "Current : " + JIT_LOWER(JIT_OWN_COMMAND()));
    EXPECT_FALSE(replace_offered);
    EXPECT_EQ(saved.get("Debugger"), OTHER);
    EXPECT_EQ(saved.get("Auto"), "0");
    EXPECT_TRUE(MainWindowBoxes().take().empty());
}

TEST_F(JitBox, AKeyThatDoesNotOpenIsRefusedAndNothingIsWritten) {
    SavedJit saved;
    // Deleted for the test, made again before its values are put back.
    struct KeyBack {
        std::string key;
        // Locals are destroyed in reverse order, so this runs before the destructor of saved, also
        // when an assertion ends the test early. RegCreateKeyExA opens a key that already exists,
        // so nothing is lost if the deletion failed.
        ~KeyBack() {
            HKEY k = nullptr;
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr);
            if (k) RegCloseKey(k);
        }
    } back{saved.key};
    // RegDeleteKeyA refuses a key that has subkeys; the test then stops here with the key
    // untouched.
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, saved.key.c_str()), ERROR_SUCCESS);
    // JitKey falls back to this path without opening it, so the check shows only that the first
    // path is gone.
    ASSERT_EQ(JitKey(), KEY_PLAIN);
    std::string label;
    ASSERT_TRUE(ModalScript::Run([] { DISPATCH(594); }, {[&](HWND d) {
                                     label = TextOf(Child(d, 100));
                                     EXPECT_NE(Child(d, 101), nullptr);
                                     EXPECT_EQ(Child(d, 102), nullptr);
                                     Press(d, 103);
                                 }}));
    EXPECT_EQ(label, "Current : ");
    const auto boxes = MainWindowBoxes().take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "JIT debugger");
    EXPECT_EQ(boxes[0].text, "Failed registring, check the rights");
    HKEY k = nullptr;
    // The refused registration must not have created the key as a side effect.
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, saved.key.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    if (k) RegCloseKey(k);
    EXPECT_EQ(JITPREV, "");
}

// A program started outside the debugger, ended when the test ends.
class Outside {
public:
    explicit Outside(const std::string& line) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // CreateProcessA takes the command line through a non-const pointer, hence the local copy.
        std::string writable = line;
        if (CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                           nullptr, &startup, &info_)) {
            CloseHandle(info_.hThread);
            // Holding the process handle also keeps the system from giving the id to another
            // process while this object lives.
            process_.reset(info_.hProcess);
        }
    }
    ~Outside() {
        // A wait of 0 only polls: a program that has already ended is left alone.
        if (process_ && WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0)
            TerminateProcess(process_.get(), 1);
    }
    // 0 means the program did not start; the tests assert on it before going further.
    DWORD pid() const { return process_ ? info_.dwProcessId : 0; }
    HANDLE process() const { return process_.get(); }

private:
    PROCESS_INFORMATION info_{};
    OwnedHandle process_;
};

class Attach : public WindowSession {};

TEST_F(Attach, AProgramPickedFromTheProcessListIsAttachedAndStepped) {
    Outside loop("\"" + FIXTURE_PATH("engine_loop.exe") + "\" long");
    ASSERT_NE(loop.pid(), 0u);
    Sleep(300);  // into its loop
    std::string line;
    bool open_after_no = false, open_after_click = false;
    // The toolbar's attach button opens the list.
    ASSERT_TRUE(IsWindowEnabled(BUTATTCH));
    ASSERT_TRUE(ModalScript::Run(
        [] { SendMessageA(BUTATTCH, BM_CLICK, 0, 0); }, {[&](HWND d) {
            EXPECT_EQ(DialogTitle(d), "Attachment to a running process");
            HWND list = Child(d, 101);
            const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            int found = -1;
            // Each row carries its process id as item data, so the row is found by id and another
            // program of the same name cannot be taken for it.
            for (int i = 0; i < count; ++i)
                if (static_cast<DWORD>(SendMessageA(list, LB_GETITEMDATA, i, 0)) == loop.pid()) found = i;
            ASSERT_GE(found, 0);
            char text[256] = {};
            SendMessageA(list, LB_GETTEXT, found, reinterpret_cast<LPARAM>(text));
            line = text;
            // LB_SETCURSEL sends no notification to the dialog, so the click and double-click
            // messages are sent by hand below.
            SendMessageA(list, LB_SETCURSEL, found, 0);
            // A single click chooses nothing; "No" at the question keeps the list open.
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            open_after_click = IsWindow(d) && PRUN == 0;
            // The answer is set before the double click, because the question comes up while that
            // message is being handled.
            boxes().answer(SX_IDNO);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(101, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
            open_after_no = IsWindow(d) && PRUN == 0;
            boxes().answer(SX_IDYES);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(101, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        }}));
    EXPECT_EQ(line, ATTACH_LINE("engine_loop.exe", loop.pid()));
    EXPECT_TRUE(open_after_click);
    EXPECT_TRUE(open_after_no);
    const auto asked = boxes().take();
    // One question was answered No and one Yes; boxes shown later may add to the two.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, "Attach to this process ?");
    EXPECT_EQ(asked[0].text, line);

    ASSERT_TRUE(WaitStop(1)) << Boxes();
    EXPECT_EQ(FLAGATTACH.load(), 0) << "the first stop rebuilt the running procedures";
    EXPECT_TRUE(SAME_PATH(EXENAME, FIXTURE_PATH("engine_loop.exe"))) << EXENAME;
    // Stepped through the loop: the lines of Tick and of the loop around it.
    std::set<int32_t> lines;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Step([] { SendMessageA(WINDMAIN, WM_COMMAND, CMD_STEP, 0); })) << Boxes();
        lines.insert(CURLIG);
    }
    EXPECT_TRUE(lines.count(8) && lines.count(9)) << "Tick's lines";
    EXPECT_TRUE(lines.count(19)) << "the loop's line";
}

// The window of a Sextant started by the system, found by its class in any process.
struct Found {
    HWND window = nullptr;
    DWORD pid = 0;
};
BOOL CALLBACK FindSextant(HWND window, LPARAM param) {
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    // TRUE lets EnumWindows go on to the next window. A hidden window is passed over, so the
    // caller keeps polling until it is shown.
    if (lstrcmpiA(cls, "DEBUGGER") != 0 || !IsWindowVisible(window)) return TRUE;
    auto* f = reinterpret_cast<Found*>(param);
    f->window = window;
    GetWindowThreadProcessId(window, &f->pid);
    return FALSE;
}

BOOL CALLBACK MatchLine(HWND child, LPARAM param) {
    char cls[32] = {}, text[512] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "static") != 0) return TRUE;
    // The control belongs to another process, where GetWindowTextA cannot read a control's text.
    // The timeout of 2000 ms keeps a hung Sextant from blocking the test.
    SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // If no control matches, the caller's string stays empty.
    if (std::string(text).rfind("Current line [", 0) != 0) return TRUE;
    *reinterpret_cast<std::string*>(param) = text;
    return FALSE;
}

TEST(JitStart, AProgramCrashingOutsideSextantStartsItAndStopsOnTheCrashingLine) {
    // Declared before saved, so the registry values are put back before the copy object is
    // destroyed.
    SextantCopy copy("jit");
    SavedJit saved;
    // Cuts the path at its last backslash: "C:\dir\sextant.exe" gives "C:\dir".
    const std::string folder = copy.exe().substr(0, copy.exe().rfind('\\'));
    ASSERT_TRUE(saved.set("Debugger", JIT_OWN(folder)));
    // With "1" the system starts the registered debugger without asking the user first.
    ASSERT_TRUE(saved.set("Auto", "1"));

    Outside crash("\"" + FIXTURE_PATH("crash.exe") + "\"");
    ASSERT_NE(crash.pid(), 0u);
    Found sextant;
    const DWORD begin = GetTickCount();
    // The unsigned difference stays right even if the tick counter wraps around during the wait.
    while (!sextant.window && GetTickCount() - begin < 30000) {
        EnumWindows(FindSextant, reinterpret_cast<LPARAM>(&sextant));
        Sleep(100);
    }
    ASSERT_NE(sextant.window, nullptr) << "the system did not start Sextant";
    // TerminateProcess needs the first right and the wait after it needs SYNCHRONIZE.
    OwnedHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, sextant.pid));
    // "#32770" is the window class of standard dialogs, message boxes included.
    HWND box = WaitForWindow(sextant.pid, "#32770", "EXCEPTION");
    ASSERT_NE(box, nullptr) << "no exception reported";
    const std::string text = MessageBoxText(box);
    // The space after the 5 keeps a line such as 50 from matching.
    EXPECT_NE(text.find("Line  : 5 "), std::string::npos) << text;
    EXPECT_NE(text.find("Proc  : POKE"), std::string::npos) << text;
    std::string current;
    EnumChildWindows(sextant.window, MatchLine, reinterpret_cast<LPARAM>(&current));
    EXPECT_EQ(current, "Current line [5]:*p = value");
    // The crashing program is let go: it ends with its failure, and Sextant is closed.
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    // Waited for before Sextant is terminated: by default a debugger's end takes its debuggee with
    // it, and the wait would then no longer show that the answer let the program go.
    EXPECT_EQ(WaitForSingleObject(crash.process(), 20000), WAIT_OBJECT_0);
    if (process) {
        TerminateProcess(process.get(), 0);
        WaitForSingleObject(process.get(), 10000);
    }
}

}  // namespace
}  // namespace sextant::test
