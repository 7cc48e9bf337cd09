// Starting a debuggee for real under Wine: a source compiled through the fbc stand-in and run, the
// compiler reached with the source's name as it is, the refusals (missing file, no compiler, 64-bit
// file, a launch that fails), the command-line forms, an attach to a running fixture, and a process
// that ends by itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "debuginfo/tables.h"
#include "engine/debuggee_win32.h"
#include "engine/line_dispatch_win32.h"
#include "engine/start_cmdline.h"
#include "engine/start_recent.h"
#include "engine/threads.h"
#include "win/debug_session.h"
#include "win/fixture_paths.h"
#include "win/start_test_sinks.h"

namespace sextant::test {
namespace {

// Binary mode keeps each byte as stored, so two programs can be compared exactly. A file that
// can't be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode leaves the "\r\n" the tests write as it is, and truncation drops whatever an earlier
// run left under that name.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A folder of its own in the temporary folder, outside the fixtures' bin (the stand-in compiles a
// known source by copying the prebuilt program next to it).
std::string WorkFolder(const std::string& name) {
    std::string folder = TEMP_PATH(name);
    // The call fails harmlessly when the folder already exists, so files of an earlier run may
    // still be in it; each test writes the ones it depends on.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

bool HasProc(const std::string& name) {
    // PROC is walked from 1 to PROCNB inclusive; with PROCNB at 0 the loop doesn't run and the
    // answer is false.
    for (int32_t p = 1; p <= PROCNB; ++p)
        if (PROC[p].NM == name) return true;
    return false;
}

// The smallest file the system takes for a 64-bit program: an MZ header pointing at a PE header
// whose optional header is PE32+ for x86-64.
std::string Pe32PlusFile() {
    std::vector<char> image(512, 0);
    image[0] = 'M';
    image[1] = 'Z';
    // Offset 0x3C of the MZ header holds the position of the PE signature, here 0x40, right after
    // the 64-byte MZ header. The file header follows the 4 signature bytes at 0x44, and the
    // optional header begins 20 bytes later, at 0x58.
    image[0x3C] = 0x40;
    const char sig[] = {'P', 'E', 0, 0};
    std::copy(sig, sig + 4, image.begin() + 0x40);
    // Fields are little-endian, low byte first: 0x64 then 0x86 reads back as 0x8664.
    image[0x44] = static_cast<char>(0x64);  // machine 0x8664
    image[0x45] = static_cast<char>(0x86);
    image[0x46] = 1;                        // one section
    image[0x54] = static_cast<char>(0xF0);  // size of the optional header
    image[0x56] = 0x22;                     // executable, large-address aware
    image[0x58] = 0x0B;                     // magic 0x20B: PE32+
    image[0x59] = 0x02;
    return std::string(image.begin(), image.end());
}

// "error N: <the system's text for N>" for a failure the system reported, "%1" in the text
// standing for `subject`.
void ExpectSystemError(const std::string& text, const std::string& subject = "") {
    size_t colon = text.find(": ");
    // These assertions come before the parsing because it relies on both positions. A failed one
    // leaves this helper only; the calling test goes on.
    ASSERT_EQ(text.rfind("error ", 0), 0u) << text;
    ASSERT_NE(colon, std::string::npos) << text;
    // For "error 193: text" the colon is at 9, so 3 characters are taken from position 6, giving
    // 193. The message itself starts at colon + 2.
    const uint32_t code = static_cast<uint32_t>(std::stoul(text.substr(6, colon - 6)));
    EXPECT_NE(code, 0u);
    char own[512] = {};
    // No insert arguments are passed, so the flag is needed to keep "%1" literally in the text;
    // the loop below fills it in.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, own,
                   sizeof own, nullptr);
    // The system's text ends with a line break that the engine's message doesn't carry, so it is
    // stripped before comparing.
    std::string expected(own);
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
    EXPECT_FALSE(expected.empty());
    // The search resumes after the inserted subject, so a "%1" inside the subject itself is never
    // replaced again and the loop ends.
    for (size_t at = expected.find("%1"); at != std::string::npos;
         at = expected.find("%1", at + subject.size()))
        expected.replace(at, 2, subject);
    EXPECT_EQ(text.substr(colon + 2), expected);
}

TEST_F(StartTest, SourceCompiledThroughTheCompilerThenStarted) {
    // Declared first so that it is released last: the log is written by the compilation and read
    // back further down, and another test process must not overwrite it in between.
    CompileLogLock log_lock;
    std::string folder = WorkFolder("compile_ok");
    std::string source = folder + "demo.bas";
    std::string exe = folder + "demo.exe";
    WriteFile(source, "Print \"Done\"\r\n");
    WriteFile(exe, "a stale executable");  // must go before the compiler runs
    FBCEXE = FIXTURE_PATH("fbc.exe");
    CMDLFBC = "-exx";

    ASSERT_TRUE(StartAndStop(source));
    std::vector<ShownBox> ready = boxes.with("Ready to debug");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].text, "Launch file --> " + exe);
    EXPECT_EQ(ReadFile(exe), ReadFile(FIXTURE_PATH("demo.exe")))
        << "the compiled program replaced the stale one";
    std::string log = ReadFile(COMPILE_LOG_PATH());
    EXPECT_NE(log.find("compiling:"), std::string::npos) << log;
    EXPECT_NE(log.find(source), std::string::npos) << log;

    EXPECT_EQ(EXENAME, exe);
    EXPECT_EQ(SAVEXE[0], exe);
    EXPECT_EQ(view.title, "Debugging (1.07-32bit) " + exe);
    EXPECT_EQ(view.tooltip, "Restart " + exe);
    // PRUN is -1 while a debuggee is held and 0 when there is none; the tests here rely on both
    // values.
    EXPECT_EQ(PRUN.load(), -1);
    EXPECT_EQ(RUNTYPE.load(), RTSTEP);
    EXPECT_TRUE(HasProc("SQUARE"));
    EXPECT_GT(LINENB, 0);
    EXPECT_TRUE(view.log_title.empty()) << "no compile log shown";
}

TEST_F(StartTest, NamesInTheSourcePathReachTheCompilerUnchanged) {
    CompileLogLock log_lock;
    // Characters a command interpreter would act on are plain characters of the name.
    std::string folder = WorkFolder("a&b^c");
    std::string source = folder + "x&y.bas";
    WriteFile(source, "#error quoted\r\n");
    FBCEXE = FIXTURE_PATH("fbc.exe");
    TREAT_FILE(source);
    // The full source path must come back in the error line. If the name had been cut at "&" or
    // had lost its "^", this search would find nothing.
    EXPECT_NE(view.log_text.find(source + "(1) error 102"), std::string::npos) << view.log_text;
}

TEST_F(StartTest, NoCompilerConfigured) {
    // SetUp clears FBCEXE and this test leaves it empty, which is what leads to the refusal.
    // Nothing is compiled, so no log lock is taken.
    std::string source = WorkFolder("nofbc") + "demo.bas";
    WriteFile(source, "Print 1\r\n");
    TREAT_FILE(source);
    std::vector<ShownBox> error = boxes.with("Compilation error");
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(error[0].text, "[FBC]=<path><fbc.exe> not in sextant.ini");
    EXPECT_EQ(PRUN.load(), 0);
}

TEST_F(StartTest, MissingFilesAreRefused) {
    const std::string missing = FIXTURE_PATH("no_such_program.exe");
    TREAT_FILE(missing);
    TREAT_FILE_FROM("", "");               // no name on the command line
    TREAT_FILE_FROM("", "-p 1234 -e 88");  // an attach line without -g
    TREAT_FILE(FIXTURE_DIR());             // a folder is no file
    // EngineView::pick_file returns this string, and an empty one stands for a cancelled dialog.
    view.picked = "";
    TREAT_FILE(NOFILE_NAME);  // the file dialog cancelled
    EXPECT_EQ(view.pick_title, "Select Exe file");
    EXPECT_EQ(view.pick_filter, "pgm *.exe or .bas|*.exe;*.bas||");
    std::vector<ShownBox> errors = boxes.with("File error");
    // One box for each of the five calls, in call order: index 0 is the missing program, 1 and 2
    // the command lines, 3 the folder and 4 the cancelled dialog.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0].text, "No file or " + missing + " doesn't exist");
    EXPECT_EQ(errors[1].text, "No file or  doesn't exist");
    EXPECT_EQ(errors[2].text, "No file or  doesn't exist");
    EXPECT_EQ(errors[4].text, "No file or  doesn't exist");
    EXPECT_EQ(PRUN.load(), 0);
    // A wait of 0 ms succeeds only if no debug thread is running, so none of the refusals left one
    // behind.
    EXPECT_TRUE(DEBUG_THREAD_END(0));
}

TEST_F(StartTest, SixtyFourBitProgramIsRefused) {
    std::string file = WorkFolder("pe64") + "prog64.exe";
    WriteFile(file, Pe32PlusFile());
    // Checks the precondition first: if the system didn't classify the handmade file as 64-bit,
    // the refusal below would not be the one under test.
    std::optional<uint32_t> type = DEBUGGEE_BINARY_TYPE(file);
    ASSERT_TRUE(type.has_value()) << "the system does not take the file for a program";
    ASSERT_EQ(*type, SX_SCS_64BIT_BINARY);
    // A marker value: finding it intact afterwards shows that the refusal came before the engine
    // took over the new name.
    EXENAME = "unchanged";
    TREAT_FILE(file);
    std::vector<ShownBox> refused = boxes.with("Sextant 32bit");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, "can not be used for debugging 64bit exe...");
    // Only these bits are compared, so other flags on the box don't matter.
    EXPECT_EQ(refused[0].flags & (SX_MB_ICONERROR | SX_MB_SYSTEMMODAL), SX_MB_ICONERROR | SX_MB_SYSTEMMODAL);
    EXPECT_EQ(EXENAME, "unchanged");
    EXPECT_EQ(PRUN.load(), 0);
}

TEST_F(StartTest, UpperCaseExeIsDebuggedAsItIs) {
    std::string file = WorkFolder("upper") + "DEMO.EXE";
    ASSERT_TRUE(CopyFileA(FIXTURE_PATH("demo.exe").c_str(), file.c_str(), FALSE));
    // A compiler is configured on purpose, so that taking "DEMO.EXE" for a source would reach
    // compilation and show the "Ready to debug" box.
    FBCEXE = FIXTURE_PATH("fbc.exe");
    ASSERT_TRUE(StartAndStop(file));
    EXPECT_EQ(boxes.count("Ready to debug"), 0u) << "the executable went through compilation";
    EXPECT_TRUE(SAME_PATH(EXENAME, file)) << EXENAME;
    EXPECT_TRUE(HasProc("SQUARE"));
    EXPECT_EQ(ReadFile(file), ReadFile(FIXTURE_PATH("demo.exe"))) << "the chosen file was changed";
}

TEST_F(StartTest, ProgramThatCannotBeLaunched) {
    std::string file = WorkFolder("notpe") + "text.exe";
    WriteFile(file, "not a program at all");
    TREAT_FILE(file);
    // The launch fails on the debug thread; waiting for that thread to end makes the box and the
    // state final before they are checked.
    ASSERT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    std::vector<ShownBox> problem = boxes.with("PROBLEM");
    ASSERT_EQ(problem.size(), 1u);
    // The system's own words for the number, the file named where the system's text names one.
    const std::string head = "no debugged pgm -->" + file + "\nerror ";
    ASSERT_EQ(problem[0].text.rfind(head, 0), 0u) << problem[0].text;
    // The head ends with "error ", 6 characters, so stepping back 6 hands the helper a text that
    // starts with the prefix it requires.
    ExpectSystemError(problem[0].text.substr(head.size() - 6), file);
    EXPECT_EQ(problem[0].text.find("%1"), std::string::npos) << problem[0].text;
    // The program never ran: the window is not titled as debugging it.
    EXPECT_EQ(view.title, "DEBUG (1.07-32bit) ");
    EXPECT_EQ(PRUN.load(), 0);
}

TEST_F(StartTest, CommandLineProgramInOwnFolderWithArguments) {
    size_t before = view.stops();
    TREAT_FILE_FROM("", "engine_loop.exe long run");
    ASSERT_TRUE(view.wait_stop(before + 1));
    EXPECT_TRUE(SAME_PATH(EXENAME, FIXTURE_PATH("engine_loop.exe"))) << EXENAME;
    // The text after the program name is kept as its arguments, without the separating space.
    EXPECT_EQ(CMDEXE[0], "long run");
    EXPECT_TRUE(HasProc("TICK"));
    // Stopped in main: its frame holds what the program was given.
    ASSERT_EQ(RLINE[view.last_stop()].PX, PROCNB) << "main is the last procedure";
    ThreadControl control;
    ASSERT_TRUE(DEBUGGEE_CONTROL(reinterpret_cast<HANDLE>(THREADHS.load()), control).ok);
    uint32_t argc = 0, argv = 0, arg1 = 0;
    // In a 32-bit frame the saved Ebp is at Ebp and the return address at Ebp + 4, so argc is at
    // Ebp + 8 and argv at Ebp + 12. This holds only once main has set up its frame.
    ASSERT_TRUE(DEBUGGEE_READ(control.Ebp + 8, &argc, 4).ok);
    ASSERT_TRUE(DEBUGGEE_READ(control.Ebp + 12, &argv, 4).ok);
    // Pointers take 4 bytes in the debuggee, so argv + 4 is the entry after the program name.
    ASSERT_TRUE(DEBUGGEE_READ(argv + 4, &arg1, 4).ok);
    char text[8] = {};
    // Five bytes cover "long" and its terminating zero.
    ASSERT_TRUE(DEBUGGEE_READ(arg1, text, 5).ok);
    // The program name, "long" and "run" make three.
    EXPECT_EQ(argc, 3u);
    EXPECT_STREQ(text, "long");
}

TEST_F(StartTest, CommandLineSourceSetsCompilerOptions) {
    CompileLogLock log_lock;
    std::string source = WorkFolder("cmdbas") + "broken.bas";
    WriteFile(source, "#error x\r\n");
    FBCEXE = FIXTURE_PATH("fbc.exe");
    // The extra spaces around the options must be trimmed: "  -gen gas " becomes "-gen gas". For a
    // source, the rest of the line goes to the compiler options.
    TREAT_FILE_FROM("", source + "  -gen gas ");
    EXPECT_EQ(CMDLFBC, "-gen gas");
    EXPECT_EQ(view.log_title, "Exe not created : Compilation log");
}

TEST_F(StartTest, ProcessEndsByItself) {
    ASSERT_TRUE(StartAndStop(FIXTURE_PATH("engine_exitproc.exe")));
    RUN_RUN();
    ASSERT_TRUE(WAIT_UNTIL([] { return PRUN == 0; }));
    // PRUN drops to 0 before the thread is necessarily finished, so its end is awaited before the
    // final state and boxes are read.
    ASSERT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    EXPECT_EQ(RUNTYPE.load(), RTEND);
    bool ended = false;
    // The whole text must match, so a box that adds an exit code wouldn't count.
    for (const ShownBox& b : boxes.all()) ended = ended || b.text == "END OF DEBUGGED PROCESS";
    EXPECT_TRUE(ended);
}

TEST_F(StartTest, AttachToARunningProgram) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION pinfo{};
    std::string line = "\"" + FIXTURE_PATH("engine_loop.exe") + "\" long";
    // CreateProcessA takes a non-const command line, hence a writable copy with its own
    // terminating zero. The quotes keep a path with spaces in one piece.
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    ASSERT_TRUE(CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                               nullptr, &startup, &pinfo));
    OwnedHandle process(pinfo.hProcess), thread(pinfo.hThread);
    Sleep(300);  // let it reach its loop

    size_t before = view.stops();
    ASSERT_TRUE(ATTACH_START(pinfo.dwProcessId));
    ASSERT_TRUE(view.wait_stop(before + 1));
    EXPECT_EQ(PRUN.load(), -1);
    EXPECT_TRUE(SAME_PATH(EXENAME, FIXTURE_PATH("engine_loop.exe"))) << EXENAME;
    EXPECT_EQ(SAVEXE[0], EXENAME);
    EXPECT_TRUE(HasProc("TICK"));
    EXPECT_EQ(FLAGATTACH.load(), 0) << "the first stop rebuilt the running procedures";
    int32_t line_at = view.last_stop();
    // last_stop() gives 0 when no stop was recorded, and valid indexes into RLINE run from 1 to
    // LINENB, so both bounds are checked before the access below.
    ASSERT_GE(line_at, 1);
    ASSERT_LE(line_at, LINENB);
    EXPECT_GE(RLINE[line_at].NU, 7);

    boxes.answer("Kill current running Program ?", SX_IDYES);
    EXPECT_EQ(KILL_PROCESS(KILL_REASON_COMMAND), -1);
    // The test waits on its own handle from CreateProcessA, so the check doesn't depend on any
    // handle the engine holds or closes.
    EXPECT_EQ(WaitForSingleObject(process.get(), WAIT_MS), WAIT_OBJECT_0);
}

TEST_F(StartTest, JustInTimeLineAttachesAndSignalsTheEvent) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION pinfo{};
    std::string line = "\"" + FIXTURE_PATH("engine_loop.exe") + "\" long";
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    ASSERT_TRUE(CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                               nullptr, &startup, &pinfo));
    OwnedHandle process(pinfo.hProcess), thread(pinfo.hThread);
    // Manual reset, initially unsignalled: once set, the event stays set, so the wait below
    // succeeds even if the signal came earlier.
    OwnedHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event.valid());
    Sleep(300);

    size_t before = view.stops();
    // The engine runs inside this test process, so the event's handle value is valid there as a
    // plain decimal number. The closing -g matters: without it an attach line is refused, as
    // MissingFilesAreRefused shows.
    std::string jit = "-p " + std::to_string(pinfo.dwProcessId) + " -e " +
                      std::to_string(reinterpret_cast<uintptr_t>(event.get())) + " -g";
    TREAT_FILE_FROM("", jit);
    EXPECT_EQ(WaitForSingleObject(event.get(), WAIT_MS), WAIT_OBJECT_0) << "the event was not signalled";
    ASSERT_TRUE(view.wait_stop(before + 1));
    EXPECT_EQ(DBGPROCID.load(), pinfo.dwProcessId);
    EXPECT_EQ(HATTACH.load(), 0u) << "signalled once";
    EXPECT_TRUE(HasProc("TICK"));
}

TEST_F(StartTest, AttachFailures) {
    // ATTACH_START reports success even for this id, because the failure only arises later on the
    // debug thread. That thread must end before the box is looked up.
    ASSERT_TRUE(ATTACH_START(NO_SUCH_PID));
    ASSERT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    std::vector<ShownBox> open = boxes.with("Attach error open");
    ASSERT_EQ(open.size(), 1u);
    ExpectSystemError(open[0].text);
    EXPECT_EQ(PRUN.load(), 0);

    // A process that already has a debugger refuses a second one.
    DebugSession other;
    // This session is the fixture's debugger and stays alive to the end of the test, so the
    // process can be opened but not attached to. The different caption tells the two failures
    // apart.
    ASSERT_TRUE(other.start(FIXTURE_PATH("engine_loop.exe"), "long"));
    ASSERT_TRUE(ATTACH_START(other.pid));
    ASSERT_TRUE(DEBUG_THREAD_END(WAIT_MS));
    std::vector<ShownBox> refused = boxes.with("Attachment error");
    ASSERT_EQ(refused.size(), 1u);
    ExpectSystemError(refused[0].text);
    EXPECT_EQ(PRUN.load(), 0);
}

}  // namespace
}  // namespace sextant::test
