// Sextant's own command line under Wine: split as the system splits it, the file found whatever
// case its ending has, wherever a relative name points, however the shell quoted it, and the
// arguments reaching the debuggee as written.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/cmdline_words.h"
#include "engine/debuggee_win32.h"
#include "engine/start_recent.h"
#include "engine/threads.h"
#include "win/fixture_paths.h"
#include "win/start_test_sinks.h"

namespace sextant::test {
namespace {

std::string Narrow(const wchar_t* wide) {
    int need = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(need > 0 ? static_cast<size_t>(need) : 1, '\0');
    if (need > 0) WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), need, nullptr, nullptr);
    text.resize(text.find('\0'));
    return text;
}

// The arguments the system itself finds after a program name.
std::vector<std::string> SystemWords(const std::string& arguments) {
    std::string line = "prog.exe " + arguments;
    std::wstring wide(line.begin(), line.end());
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &count);
    std::vector<std::string> words;
    for (int k = 1; argv && k < count; ++k) words.push_back(Narrow(argv[k]));
    LocalFree(argv);
    return words;
}

TEST(StartCmdlineWine, WordsAreTheSystemsOwn) {
    const char* lines[] = {
        "one two\tthree",
        "\"C:\\my progs\\prog.exe\" \"one two\" three",
        "C:\\dir\\ x\\\\y \\\\\\",
        "\"ab\\\"c\" \"\\\\\" d",
        "a\\\\\\b d\"e f\"g h",
        "a\\\\\\\"b c d",
        "a\\\\\\\\\"b c\" d e",
        "\"C:\\my dir\\\\\" x",
        "\"C:\\my dir\\\" x",
        "\"\" x \"\"",
        "a \"b c",
        "\"a\"\"b c\" d",
        "\"\"\"a\"\"\" b",
        "a\"\"\"\"b c",
        "\"a\"\"\"\"b\" c",
        "x\\\"\"y z\" w",
        "C:\\\\\"my progs\"\\prog.exe x",
    };
    for (const char* line : lines) {
        std::vector<std::string> ours;
        for (const CMDLINE_WORD& w : CMDLINE_SPLIT(line)) ours.push_back(w.TEXT);
        EXPECT_EQ(ours, SystemWords(line)) << line;
    }
}

// A folder of the temporary folder with a copy of a fixture program in it.
std::string CopyFixture(const std::string& folder, const std::string& name, const std::string& fixture) {
    CreateDirectoryA(TEMP_PATH("").c_str(), nullptr);
    std::string path = TEMP_PATH("") + "\\" + folder;
    for (size_t k = path.find('\\', 3); k != std::string::npos; k = path.find('\\', k + 1))
        CreateDirectoryA(path.substr(0, k).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
    std::string file = path + "\\" + name;
    EXPECT_TRUE(CopyFileA(FIXTURE_PATH(fixture).c_str(), file.c_str(), FALSE)) << file;
    char full[MAX_PATH * 4] = {};
    GetFullPathNameA(file.c_str(), sizeof full, full, nullptr);
    return full;
}

// The strings main was given, read from its frame at the first stop.
std::vector<std::string> MainArguments() {
    std::vector<std::string> args;
    ThreadControl control;
    if (!DEBUGGEE_CONTROL(reinterpret_cast<HANDLE>(THREADHS.load()), control).ok) return args;
    uint32_t argc = 0, argv = 0;
    if (!DEBUGGEE_READ(control.Ebp + 8, &argc, 4).ok || !DEBUGGEE_READ(control.Ebp + 12, &argv, 4).ok)
        return args;
    for (uint32_t k = 0; k < argc && k < 16; ++k) {
        uint32_t at = 0;
        char text[256] = {};
        if (!DEBUGGEE_READ(argv + 4 * k, &at, 4).ok) break;
        DEBUGGEE_READ(at, text, sizeof text - 1);
        args.push_back(text);
    }
    return args;
}

// The current folder for the life of the object.
class InFolder {
public:
    explicit InFolder(const std::string& folder) {
        GetCurrentDirectoryA(sizeof saved_, saved_);
        EXPECT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
    }
    ~InFolder() { SetCurrentDirectoryA(saved_); }

private:
    char saved_[MAX_PATH * 4] = {};
};

class StartCmdlineFiles : public StartTest {
protected:
    // Starts from a command line and waits for the first stop of the program in main.
    bool StartLine(const std::string& line) {
        size_t before = view.stops();
        TREAT_FILE_FROM("", line);
        return view.wait_stop(before + 1);
    }
    void Kill() {
        boxes.answer("Kill current running Program ?", SX_IDYES);
        KILL_PROCESS(KILL_REASON_COMMAND);
        ASSERT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    }
};

TEST_F(StartCmdlineFiles, AQuotedPathInAFolderNamedLikeAProgramWithQuotedArguments) {
    const std::string exe = CopyFixture("v1.exe.d\\my progs", "Loop.EXE", "engine_loop.exe");
    ASSERT_TRUE(StartLine("\"" + exe + "\" one \"two three\"  a\\\"b")) << boxes.all().size();
    EXPECT_EQ(EXENAME, exe);
    EXPECT_EQ(CMDEXE[0], "one \"two three\"  a\\\"b");
    std::vector<std::string> args = MainArguments();
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[1], "one");
    EXPECT_EQ(args[2], "two three");
    EXPECT_EQ(args[3], "a\"b");
    EXPECT_EQ(boxes.count("Ready to debug"), 0u) << "an upper-case ending is an executable";
    EXPECT_EQ(boxes.count("File error"), 0u);
}

TEST_F(StartCmdlineFiles, ARelativeNameIsTakenFromTheCurrentFolderFirst) {
    const std::string exe = CopyFixture("cwd\\my dir", "prog.exe", "engine_loop.exe");
    {
        InFolder here(TEMP_PATH("") + "\\cwd");
        ASSERT_TRUE(StartLine("\"my dir\\prog.exe\" x"));
    }
    EXPECT_EQ(EXENAME, exe);
    EXPECT_EQ(CMDEXE[0], "x");
    Kill();

    // Not in the current folder: Sextant's own folder (the fixtures') has it.
    {
        InFolder here(TEMP_PATH("") + "\\cwd");
        ASSERT_TRUE(StartLine("engine_loop.exe"));
    }
    EXPECT_TRUE(SAME_PATH(EXENAME, FIXTURE_PATH("engine_loop.exe"))) << EXENAME;
    Kill();

    // In neither: the name as typed is the one reported.
    {
        InFolder here(TEMP_PATH("") + "\\cwd");
        TREAT_FILE_FROM("", "\"no dir\\nothing.exe\"");
    }
    std::vector<ShownBox> missing = boxes.with("File error");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].text, "No file or no dir\\nothing.exe doesn't exist");
}

TEST_F(StartCmdlineFiles, AUnixPathIsFoundFromAnyDrive) {
    const std::string exe = CopyFixture("unix", "prog.exe", "engine_loop.exe");
    using ToUnix = char*(CDECL*)(const WCHAR*);
    auto to_unix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!to_unix) GTEST_SKIP() << "not running under Wine";
    std::wstring wide(exe.begin(), exe.end());
    char* unix_name = to_unix(wide.c_str());
    ASSERT_NE(unix_name, nullptr);
    const std::string unix_path = unix_name;
    HeapFree(GetProcessHeap(), 0, unix_name);
    ASSERT_EQ(unix_path.front(), '/');
    {
        // On C: the Unix path names no file of the drive.
        InFolder here("C:\\");
        ASSERT_TRUE(StartLine(unix_path + " u"));
    }
    EXPECT_TRUE(SAME_PATH(EXENAME, exe)) << EXENAME;
    EXPECT_EQ(CMDEXE[0], "u");
}

}  // namespace
}  // namespace sextant::test
