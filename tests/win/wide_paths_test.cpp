// Programs whose paths the ANSI interfaces cannot carry: in a folder named in Greek and Japanese,
// and in one whose path is over 300 characters. Each is opened as a user opens it (Sextant's own
// command line, a file dropped on the window, sextant-symbols), its source shown and stepped;
// where the system itself refuses to start a program at such a path, the refusal is what Sextant
// reports, never a missing file. Also the conversions every such path goes through.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/event_loop_win32.h"
#include "engine/kill_process_win32.h"
#include "engine/start_debuggee_win32.h"
#include "engine/wide_text_win32.h"
#include "sourceview/source_panes.h"
#include "ui/command_ids.h"
#include "ui/gui_view_win32.h"
#include "ui/main_window_win32.h"
#include "win/debug_session.h"
#include "win/fixture_paths.h"
#include "win/source_session.h"
#include "win/symbols_tool_run.h"
#include "win/ui_test_support.h"
#include "win/wide_folders.h"
#include "win/window_session.h"

namespace sextant {
namespace {

constexpr DWORD WAIT_MS = test::WINDOW_WAIT_MS;
const std::string TITLE = "Debugging (1.07-32bit) ";

using test::PumpUntil;

std::wstring TextW(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string TabLabel(HWND tabs, int tab) {
    wchar_t text[260] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    return TEXT_UTF8(text);
}

// --- The conversions ---------------------------------------------------------------------------

TEST(WideText, Utf8AndUtf16CarryEveryCharacter) {
    struct Case {
        const char* utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"plain\\path.exe", L"plain\\path.exe"},
        {"\xCE\x95\xCE\xBB\xCE\xBB", L"\u0395\u03BB\u03BB"},  // Greek
        {"\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},        // Japanese
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},                // beyond the basic plane: a surrogate pair
        {"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEXT_WIDE(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(TEXT_UTF8(c.wide), c.utf8) << c.utf8;
    }
    EXPECT_EQ(TEXT_UTF8(static_cast<const wchar_t*>(nullptr)), "");
    // An unpaired surrogate is replaced, not dropped with what follows.
    EXPECT_EQ(TEXT_UTF8(std::wstring(L"a\xD800"
                                     L"b")),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(WideText, AnsiNamesBecomeUtf8) {
    EXPECT_EQ(TEXT_ANSI_TO_UTF8("Z:\\src\\prog.bas"), "Z:\\src\\prog.bas");
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are those of code page 1252";
    EXPECT_EQ(TEXT_ANSI_TO_UTF8("caf\xE9\\\x80.bas"), "caf\xC3\xA9\\\xE2\x82\xAC.bas");
    // The debuggee's 8-bit text, which is no UTF-8, reaches the windows in the same code page.
    EXPECT_EQ(TEXT_WIDE("caf\xE9 \x80"), L"caf\u00E9 \u20AC");
}

TEST(WideText, LongPathsGetTheFormTheFileFunctionsTake) {
    test::FixtureFolder folder(test::LONG_PARTS());
    const std::string file = folder.copy("demo.exe");
    ASSERT_FALSE(file.empty());
    ASSERT_GT(file.size(), 300u);
    const std::wstring wide = PATH_WIDE(file);
    EXPECT_EQ(wide.rfind(L"\\\\?\\", 0), 0u);
    EXPECT_EQ(wide.substr(4), TEXT_WIDE(file));
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    // Forward slashes and a ".." are resolved first: the prefixed form takes them literally.
    std::string odd =
        folder.path() + "/../" + folder.path().substr(folder.path().find_last_of('\\') + 1) + "/demo.exe";
    EXPECT_EQ(PATH_WIDE(odd), wide);
    // Short paths stay as they are, relative ones too.
    EXPECT_EQ(PATH_WIDE("Z:\\a/b.exe"), L"Z:\\a/b.exe");
    EXPECT_EQ(PATH_WIDE("demo.exe"), L"demo.exe");
    size_t name = 0;
    EXPECT_EQ(PATH_FULL(file, &name), file);
    EXPECT_EQ(file.substr(name), "demo.exe");
}

// --- What the debuggee is given ------------------------------------------------------------------

// The command line the process was given, read from its own parameter block.
std::wstring CommandLineOf(HANDLE process) {
    struct BasicInformation {
        LONG exit_status;
        uint32_t peb;
        ULONG_PTR affinity;
        LONG priority;
        ULONG_PTR pid, parent;
    } info{};
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    if (!query || query(process, 0, &info, sizeof info, nullptr) != 0) return {};
    // 32-bit layouts: PEB.ProcessParameters at 0x10, its CommandLine (UNICODE_STRING) at 0x40.
    uint32_t parameters = 0;
    struct {
        uint16_t length, room;
        uint32_t buffer;
    } line{};
    if (!DEBUGGEE_READ(info.peb + 0x10, &parameters, sizeof parameters, process) ||
        !DEBUGGEE_READ(parameters + 0x40, &line, sizeof line, process))
        return {};
    std::wstring text(line.length / 2, L'\0');
    if (!DEBUGGEE_READ(line.buffer, text.data(), line.length, process)) return {};
    return text;
}

TEST(WidePathDebuggee, ProgramAndArgumentsReachItUnchanged) {
    test::FixtureFolder folder(test::WIDE_PARTS());
    const std::string demo = folder.copy("demo.exe");
    ASSERT_FALSE(demo.empty());
    const std::string args = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \"\xE6\x97\xA5 \xE6\x9C\xAC\"";
    test::DebugSession session;
    ASSERT_TRUE(session.start(demo, args));
    ASSERT_TRUE(session.run_to_exception().has_value());
    EXPECT_EQ(CommandLineOf(DBGHAND.get()), TEXT_WIDE("\"" + demo + "\" " + args));
    EXPECT_EQ(DEBUGGEE_EXE_NAME(), demo);
    EXPECT_EQ(DEBUGGEE_BINARY_TYPE(demo), std::optional<uint32_t>(SX_SCS_32BIT_BINARY));
}

// --- Sextant's own command line ------------------------------------------------------------------

struct Found {
    DWORD pid = 0;
    std::wstring cls;
    HWND window = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* f = reinterpret_cast<Found*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (pid != f->pid || !IsWindowVisible(window) || lstrcmpiW(cls, f->cls.c_str()) != 0) return TRUE;
    f->window = window;
    return FALSE;
}

HWND WindowOf(DWORD pid, const std::wstring& cls) {
    Found f{pid, cls, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

// The text of a message box of the process (its caption and its static text), "" when none.
std::string BoxOf(DWORD pid) {
    HWND box = WindowOf(pid, L"#32770");
    if (!box) return {};
    std::string text = TEXT_UTF8(TextW(box)) + ": ";
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(c, cls, 32);
        if (lstrcmpiW(cls, L"static") == 0) text += TEXT_UTF8(TextW(c));
    }
    return text;
}

// sextant.exe started as the shell starts it for a file given to it, ended with the test.
class SextantProcess {
public:
    explicit SextantProcess(const std::string& file) {
        const std::wstring exe = TEXT_WIDE(test::FIXTURE_PATH("sextant.exe"));
        std::wstring line = L"\"" + exe + L"\" \"" + TEXT_WIDE(file) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            TEXT_WIDE(test::FIXTURE_DIR()).c_str(), &startup, &started))
            return;
        process_.reset(started.hProcess);
        thread_.reset(started.hThread);
        pid = started.dwProcessId;
    }
    ~SextantProcess() {
        // The debuggee ends with its debugger.
        if (process_ && WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
            TerminateProcess(process_.get(), 1);
            WaitForSingleObject(process_.get(), 10000);
        }
    }
    SextantProcess(const SextantProcess&) = delete;
    SextantProcess& operator=(const SextantProcess&) = delete;

    // Waits until the main window's current-line label starts with `prefix`; a single-instance
    // question (another Sextant of the test run) is answered yes, any other box ends the wait.
    bool wait_line(const std::string& prefix) {
        const DWORD begin = GetTickCount();
        while (GetTickCount() - begin < WAIT_MS) {
            if (HWND main = WindowOf(pid, L"DEBUGGER")) {
                window = main;
                if (TEXT_UTF8(TextW(GetDlgItem(main, ID_CURLINE))).rfind(prefix, 0) == 0) return true;
            }
            box = BoxOf(pid);
            if (box.rfind("Starting Sextant", 0) == 0) {
                PostMessageW(WindowOf(pid, L"#32770"), WM_COMMAND, IDYES, 0);
            } else if (!box.empty()) {
                return false;
            }
            Sleep(50);
        }
        return false;
    }

    DWORD pid = 0;
    HWND window = nullptr;
    std::string box;  // the box that ended a wait

private:
    OwnedHandle process_, thread_;
};

void ExpectOpenedFromCommandLine(const std::vector<std::wstring>& parts) {
    test::FixtureFolder folder(parts);
    const std::string demo = folder.copy("demo.exe");
    ASSERT_FALSE(demo.empty());
    SextantProcess sextant(demo);
    ASSERT_NE(sextant.pid, 0u);
    if (!test::SYSTEM_STARTS(demo)) {
        // NOTE(2026-12-25): Wine 8 starts no program whose path reaches MAX_PATH.
        EXPECT_FALSE(sextant.wait_line("Current line ["));
        EXPECT_EQ(sextant.box.rfind("PROBLEM: no debugged pgm -->" + demo + "\n", 0), 0u) << sextant.box;
        return;
    }
    ASSERT_TRUE(sextant.wait_line("Current line [19]:Dim i As Integer")) << sextant.box;
    EXPECT_EQ(TextW(sextant.window), TEXT_WIDE(TITLE + demo));
    PostMessageW(sextant.window, WM_COMMAND, CMD_STEP, 0);
    EXPECT_TRUE(sextant.wait_line("Current line [20]:Dim message As String")) << sextant.box;
}

TEST(WidePathCommandLine, GreekAndJapaneseFolder) { ExpectOpenedFromCommandLine(test::WIDE_PARTS()); }

TEST(WidePathCommandLine, PathOverThreeHundredCharacters) { ExpectOpenedFromCommandLine(test::LONG_PARTS()); }

// --- A file dropped on the window ----------------------------------------------------------------

// A real drop handle as the shell makes it: the names in UTF-16.
HDROP WideDrop(const std::string& name) {
    const std::wstring wide = TEXT_WIDE(name);
    const size_t bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), wide.c_str(),
                (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class WidePathWindow : public test::WindowSession {
protected:
    void ExpectDropped(const std::vector<std::wstring>& parts) {
        test::FixtureFolder folder(parts);
        const std::string demo = folder.copy("demo.exe");
        ASSERT_FALSE(demo.empty());
        SendMessageW(WINDMAIN, WM_DROPFILES, reinterpret_cast<WPARAM>(WideDrop(demo)), 0);
        EXPECT_EQ(EXENAME, demo);
        if (!test::SYSTEM_STARTS(demo)) {
            // NOTE(2026-12-25): Wine 8 starts no program whose path reaches MAX_PATH.
            std::vector<test::RecordedBox> shown;
            PumpUntil([&] {
                for (test::RecordedBox& b : boxes().take()) shown.push_back(b);
                return !shown.empty();
            });
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, "PROBLEM");
            EXPECT_EQ(shown[0].text.rfind("no debugged pgm -->" + demo + "\n", 0), 0u) << shown[0].text;
            EXPECT_EQ(PRUN, 0);
            return;
        }
        ASSERT_TRUE(WaitStop(1)) << Boxes();
        EXPECT_EQ(CURLIG, 19);
        EXPECT_EQ(test::TextOf(HCURLINE), "Current line [19]:Dim i As Integer");
        EXPECT_EQ(TextW(WINDMAIN), TEXT_WIDE(TITLE + demo));
        EXPECT_EQ(TabLabel(HTAB1, 0).rfind("demo.bas", 0), 0u) << TabLabel(HTAB1, 0);
        SendMessageA(BUTSTEP, BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitStop(2)) << Boxes();
        EXPECT_EQ(CURLIG, 20);
        EXPECT_EQ(Boxes(), "");
    }
};

TEST_F(WidePathWindow, DroppedFromGreekAndJapaneseFolder) { ExpectDropped(test::WIDE_PARTS()); }

TEST_F(WidePathWindow, DroppedFromPathOverThreeHundredCharacters) { ExpectDropped(test::LONG_PARTS()); }

// The compiler wrote "d\xE9mo.bas" (code page 1252) in the records: the file is found, its tab
// and the table say its name right.
TEST_F(WidePathWindow, SourceNamedInTheAnsiCodePage) {
    if (GetACP() != 1252) GTEST_SKIP() << "the fixture's records are in code page 1252";
    TREAT_FILE_FROM(test::FIXTURE_PATH("ansiname.exe"), "");
    ASSERT_TRUE(WaitStop(1)) << Boxes();
    ASSERT_EQ(SOURCENB, 0);
    const std::string name = "d\xC3\xA9mo.bas";
    EXPECT_EQ(SOURCE[0].substr(SOURCE[0].size() - name.size()), name) << SOURCE[0];
    EXPECT_EQ(TabLabel(HTAB1, 0).rfind(name, 0), 0u) << TabLabel(HTAB1, 0);
    const std::u16string text = test::PANE_READ(RICHEDIT_FIND(0));
    EXPECT_NE(text.find(u"Sub ShowTotal(ByRef label As String)"), std::u16string::npos);
    EXPECT_EQ(test::TextOf(HCURLINE), "Current line [19]:Dim i As Integer");
    SendMessageA(BUTSTEP, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitStop(2)) << Boxes();
    EXPECT_EQ(CURLIG, 20);
    EXPECT_EQ(Boxes(), "");
}

// --- sextant-symbols -----------------------------------------------------------------------------

// The tool's lines without the carriage returns of its text mode.
std::string Lines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

void ExpectSymbols(const std::vector<std::wstring>& parts) {
    test::FixtureFolder folder(parts);
    const std::string demo = folder.copy("demo.exe");
    ASSERT_FALSE(demo.empty());
    test::ToolResult run = test::RunTool("\"" + demo + "\"");
    ASSERT_TRUE(run.started);
    run.out = Lines(run.out);
    run.err = Lines(run.err);
    if (!test::SYSTEM_STARTS(demo)) {
        // NOTE(2026-12-25): Wine 8 starts no program whose path reaches MAX_PATH.
        EXPECT_EQ(run.exit_code, 1u) << run.err;
        EXPECT_EQ(run.err.rfind("PROBLEM: no debugged pgm -->" + demo + " error :", 0), 0u) << run.err;
        return;
    }
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("Program " + demo + "\nStopped on the first line at ", 0), 0u) << run.out;
    // The source named by the debug records, found where the compiler was.
    EXPECT_NE(run.out.find("\\fixtures\\demo\\demo.bas  kind 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("SQUARE"), std::string::npos);
}

TEST(WidePathSymbols, GreekAndJapaneseFolder) { ExpectSymbols(test::WIDE_PARTS()); }

TEST(WidePathSymbols, PathOverThreeHundredCharacters) { ExpectSymbols(test::LONG_PARTS()); }

}  // namespace
}  // namespace sextant
