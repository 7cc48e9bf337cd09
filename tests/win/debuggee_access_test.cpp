// The debuggee-access layer against real fixture programs under the debugger: the start events,
// memory, thread contexts, suspend counts, termination, attach, library names, binary types.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <vector>

#include "core/debuggee_memory.h"
#include "engine/dll_name_win32.h"
#include "win/debug_session.h"
#include "win/fixture_paths.h"

namespace sextant::test {
namespace {

// Runs real fixture programs through the access layer and compares what it reports with what the
// programs are known to do. A debugger test keeps its DebugSession on the stack, brings the
// program to a stop, often through StopAtSystemBreakpoint, acts on it there and lets run_to_exit
// confirm the exit code. A received event stays pending until it is resumed, and next() refuses to
// wait meanwhile, so loops must continue each event before asking again. The layer works on the
// shared DBGHAND, so sessions follow one another and never overlap. The device-name and
// binary-type tests need no debuggee.
constexpr uint32_t IMAGE_BASE = 0x400000;

// Starts `name` and runs it to the system's initial breakpoint, which stays pending.
ExceptionEvent StopAtSystemBreakpoint(DebugSession& s, const std::string& name) {
    // The function returns a value, so the ASSERT macros, which expand to a bare return, cannot be
    // used. After a failed start the session is inactive, run_to_exception gives nothing at once
    // instead of waiting for its timeout, and the caller goes on with a default event.
    EXPECT_TRUE(s.start(FIXTURE_PATH(name))) << name;
    std::optional<ExceptionEvent> e = s.run_to_exception();
    EXPECT_TRUE(e.has_value());
    if (!e) return ExceptionEvent{};
    EXPECT_EQ(e->code, SX_EXCEPTION_BREAKPOINT);
    return *e;
}

// The thread that reported the pending exception, found by its instruction pointer.
HANDLE ThreadAt(const DebugSession& s, uint32_t eip) {
    // Goes through the handles the session noted from its create events, in order of thread id,
    // and skips a thread whose context cannot be read. The handle returned is borrowed from the
    // session. For a breakpoint, callers pass the event's address plus one.
    for (const auto& [tid, handle] : s.threads) {
        ThreadControl c;
        if (DEBUGGEE_CONTROL(handle, c).ok && c.Eip == eip) return handle;
    }
    return nullptr;
}

TEST(DebuggeeStart, ReportsImageLibrariesSystemBreakpointAndExitCode) {
    DebugSession s;
    // fbc.exe with a source that does not exist ends with its own exit code 1.
    ASSERT_TRUE(s.start(FIXTURE_PATH("fbc.exe"), "-v \"no_such_source.bas\""));
    DebugEvent event;
    ASSERT_TRUE(s.next(event));
    auto* created = std::get_if<CreateProcessEvent>(&event.data);
    ASSERT_NE(created, nullptr) << "first event kind " << event.data.index();
    EXPECT_EQ(created->base, IMAGE_BASE);
    ASSERT_TRUE(created->file.valid());
    EXPECT_GT(GetFileSize(created->file.get(), nullptr), 0u);
    EXPECT_TRUE(created->thread.valid());
    EXPECT_EQ(event.pid, s.pid);
    // Read from the debuggee's own header, so it needs the process alive; the range check on the
    // breakpoint address below uses it.
    uint32_t image_size = DebugSession::IMAGE_SIZE(created->base);
    EXPECT_GT(image_size, 0u);
    s.resume();

    std::optional<ExceptionEvent> first = s.run_to_exception();
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(s.dlls.empty()) << "no library loaded before the initial breakpoint";
    EXPECT_EQ(first->code, SX_EXCEPTION_BREAKPOINT);
    EXPECT_TRUE(first->first_chance);
    bool in_library = false;
    // The system's breakpoint must lie in one of the libraries announced so far and, as checked
    // next, outside the program's image.
    for (const ModuleRange& m : s.dlls) in_library = in_library || m.contains(first->address);
    EXPECT_TRUE(in_library) << std::hex << first->address << " is in no loaded library";
    EXPECT_FALSE(first->address >= IMAGE_BASE && first->address < IMAGE_BASE + image_size);

    std::optional<uint32_t> code = s.run_to_exit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 1u);
}

TEST(DebuggeeStart, ProgramRunsToItsEndUnderTheDebugFlags) {
    DebugSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("dllhost.exe")));
    // Nothing is pending here, so run_to_exit begins by waiting, and it continues the initial
    // breakpoint itself.
    std::optional<uint32_t> code = s.run_to_exit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

TEST(DebuggeeStart, MissingExecutableGivesTheSystemError) {
    // Called directly because DebugSession::start returns only true or false and would drop the
    // error code.
    CreatedDebuggee created = DEBUGGEE_CREATE(FIXTURE_PATH("no_such_program.exe"), "no_such_program.exe");
    EXPECT_FALSE(created.result.ok);
    EXPECT_EQ(created.result.error, static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(created.process.valid());
}

TEST(DebuggeeExceptions, AccessViolationCarriesKindAndAddressThenEndsTheProcess) {
    DebugSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("crash.exe")));
    std::vector<ExceptionEvent> faults;
    DebugEvent event;
    // Written out instead of using run_to_exit, which passes exceptions back without keeping them.
    while (!s.exited && s.next(event)) {
        auto* e = std::get_if<ExceptionEvent>(&event.data);
        if (e && e->code != SX_EXCEPTION_BREAKPOINT) faults.push_back(*e);
        // Passing the fault back unhandled is what brings the second-chance report. Continued as
        // handled, the same instruction would run again and fault again as a first chance, without
        // end.
        s.resume(e && e->code != SX_EXCEPTION_BREAKPOINT ? SX_DBG_EXCEPTION_NOT_HANDLED : SX_DBG_CONTINUE);
    }
    ASSERT_TRUE(s.exited);
    ASSERT_EQ(faults.size(), 2u) << "first chance, then second chance";
    for (const ExceptionEvent& f : faults) {
        EXPECT_EQ(f.code, SX_EXCEPTION_ACCESS_VIOLATION);
        // Asserted before info[0] and info[1] are read, since they carry meaning only when the
        // event came with two parameters.
        ASSERT_GE(f.nparams, 2u);
        EXPECT_EQ(f.info[0], 1u) << "a write";
        EXPECT_EQ(f.info[1], 0u) << "to address 0";
        EXPECT_EQ(f.address, faults[0].address);
        EXPECT_GE(f.address, IMAGE_BASE) << "in the program's own code";
    }
    EXPECT_TRUE(faults[0].first_chance);
    EXPECT_FALSE(faults[1].first_chance);
    // A process ended by an unhandled exception has the exception's code as its exit code.
    EXPECT_EQ(s.exit_code, SX_EXCEPTION_ACCESS_VIOLATION);
}

TEST(DebuggeeMemory, BreakpointByteWrittenAtEntryIsHitThenRestored) {
    DebugSession s;
    StopAtSystemBreakpoint(s, "demo.exe");
    ASSERT_NE(s.entry, 0u);
    ProcessMemory memory;
    uint8_t original = 0, check = 0;
    ASSERT_TRUE(memory.read(s.entry, &original, 1));
    // If the program already had 0xCC here, neither the read-back nor the trap would prove that
    // the write took effect.
    ASSERT_NE(original, 0xCC);
    const uint8_t cc = 0xCC;
    ASSERT_TRUE(memory.write(s.entry, &cc, 1));
    ASSERT_TRUE(memory.read(s.entry, &check, 1));
    EXPECT_EQ(check, 0xCC);

    // The byte is in the live code: the program traps on it at its entry point.
    s.resume();
    std::optional<ExceptionEvent> hit = s.run_to_exception();
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->code, SX_EXCEPTION_BREAKPOINT);
    EXPECT_EQ(hit->address, s.entry);

    // Put the byte back and the instruction pointer on it: the program then runs normally.
    ASSERT_TRUE(memory.write(s.entry, &original, 1));
    ASSERT_TRUE(memory.read(s.entry, &check, 1));
    EXPECT_EQ(check, original);
    // The event gives the address of the 0xCC itself, but the processor has already stepped over
    // that byte: for an entry at 0x401000 the event says 0x401000 and the thread stands at
    // 0x401001.
    HANDLE trapped = ThreadAt(s, s.entry + 1);
    ASSERT_NE(trapped, nullptr) << "no thread stands one past the entry point";
    // Without this the program would start at the second byte of its first instruction. The
    // original byte has to be back before the thread runs, or it would trap again.
    ASSERT_TRUE(DEBUGGEE_SET_EIP(trapped, s.entry).ok);
    std::optional<uint32_t> code = s.run_to_exit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

TEST(DebuggeeMemory, FailedReadIsZeroFilledAndKeepsTheError) {
    DebugSession s;
    StopAtSystemBreakpoint(s, "demo.exe");
    ProcessMemory memory;
    // Filled with a non-zero pattern so that the zeros expected below can only come from the
    // failed read.
    std::vector<uint8_t> buffer(64, 0xAB);
    EXPECT_FALSE(memory.read(0x10, buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0));
    EXPECT_NE(memory.last_error(), 0u);
    const uint8_t byte = 1;
    EXPECT_FALSE(memory.write(0x10, &byte, 1));

    // The image header reads through the seam as through the direct call.
    DBGMEM_SET(&memory);
    uint16_t mz = 0;
    EXPECT_TRUE(DBGMEM()->read(s.image_base, &mz, 2));
    // The bytes "M" (0x4D) and "Z" (0x5A) read as one little-endian word.
    EXPECT_EQ(mz, 0x5A4D);
    // The seam points at a local object, so it is cleared before that object goes. The checks
    // since DBGMEM_SET are EXPECT for the same reason: an ASSERT would return with the pointer
    // still set.
    DBGMEM_SET(nullptr);
}

TEST(DebuggeeThreads, ContextMovesTheInstructionPointerAndSuspendCountsAreKept) {
    DebugSession s;
    ExceptionEvent bp = StopAtSystemBreakpoint(s, "demo.exe");
    // At a breakpoint the instruction pointer is one past the 0xCC.
    HANDLE thread = ThreadAt(s, bp.address + 1);
    ASSERT_NE(thread, nullptr) << "no thread stands one past the initial breakpoint";
    ThreadControl before;
    ThreadRegisters regs;
    ASSERT_TRUE(DEBUGGEE_CONTROL(thread, before).ok);
    ASSERT_TRUE(DEBUGGEE_REGISTERS(thread, regs).ok);
    EXPECT_EQ(regs.Eip, before.Eip);
    EXPECT_EQ(regs.Esp, before.Esp);
    EXPECT_EQ(regs.Ebp, before.Ebp);
    EXPECT_NE(before.Esp, 0u);

    // The instruction pointer only visits the entry point. No event is continued before it is put
    // back, so nothing executes there, and the program can later go on from its breakpoint and end
    // with 0.
    ASSERT_TRUE(DEBUGGEE_SET_EIP(thread, s.entry).ok);
    ThreadControl moved;
    ASSERT_TRUE(DEBUGGEE_CONTROL(thread, moved).ok);
    EXPECT_EQ(moved.Eip, s.entry);
    // Moving the instruction pointer must leave the stack and frame pointers as they were.
    EXPECT_EQ(moved.Esp, before.Esp);
    EXPECT_EQ(moved.Ebp, before.Ebp);
    ASSERT_TRUE(DEBUGGEE_SET_EIP(thread, before.Eip).ok);

    struct Step {
        bool suspend;
        uint32_t previous;
    };
    // Each call returns the count from before it: suspending goes 0 to 1 and 1 to 2, giving 0 and
    // 1; resuming goes 2 to 1 and 1 to 0, giving 2 and 1. The steps must balance, or the thread
    // would stay suspended and run_to_exit would time out.
    for (Step step : {Step{true, 0}, Step{true, 1}, Step{false, 2}, Step{false, 1}}) {
        SuspendCount c = step.suspend ? DEBUGGEE_SUSPEND(thread) : DEBUGGEE_RESUME(thread);
        ASSERT_TRUE(c.result.ok);
        EXPECT_EQ(c.previous, step.previous) << (step.suspend ? "suspend" : "resume");
    }
    // A failure is (DWORD)-1 with its error, never a count of 0.
    SuspendCount bad = DEBUGGEE_SUSPEND(nullptr);
    EXPECT_FALSE(bad.result.ok);
    EXPECT_NE(bad.result.error, 0u);
    EXPECT_FALSE(DEBUGGEE_RESUME(nullptr).result.ok);

    std::optional<uint32_t> code = s.run_to_exit();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

// Either way of ending the debuggee, the whole process or its only thread, ends the process with
// the kill's exit code.
TEST(DebuggeeEnd, TheProcessOrItsOnlyThreadTerminatedEndsWith999) {
    struct Case {
        const char* name;
        // Only asks for the end. The breakpoint is still pending afterwards, and run_to_exit must
        // continue it before the exit event can be received.
        bool (*end)(DebugSession& s, const ExceptionEvent& system_breakpoint);
    };
    const Case cases[] = {
        {"the process", [](DebugSession&, const ExceptionEvent&) { return DEBUGGEE_TERMINATE().ok; }},
        {"its only thread",
         [](DebugSession& s, const ExceptionEvent& bp) {
             HANDLE thread = ThreadAt(s, bp.address + 1);
             return thread != nullptr && DEBUGGEE_TERMINATE_THREAD(thread).ok;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One session per case: its destructor resets DBGHAND at the end of the turn, before the
        // next case starts its own process.
        DebugSession s;
        ExceptionEvent bp = StopAtSystemBreakpoint(s, "demo.exe");
        ASSERT_TRUE(c.end(s, bp));
        std::optional<uint32_t> code = s.run_to_exit();
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, DEBUGGEE_KILL_CODE);
    }
}

// Attach to a fixture running outside the debugger: engine_loop.exe given an argument loops for
// minutes, calling Sleep.
class DebuggeeAttach : public ::testing::TestWithParam<bool> {};

TEST_P(DebuggeeAttach, SeesProcessThenThreadsThenLetsItGo) {
    const bool detach = GetParam();
    std::string path = FIXTURE_PATH("engine_loop.exe");
    // CreateProcessA may write into the command line, so it is passed as a modifiable string
    // through data().
    std::string line = "\"" + path + "\" long";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION pinfo{};
    ASSERT_TRUE(CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                               nullptr, nullptr, &startup, &pinfo));
    OwnedHandle process(pinfo.hProcess), thread(pinfo.hThread);
    // Whatever happens below, the looping program does not outlive the test.
    struct Ender {
        // Borrowed from the OwnedHandle above. Locals are destroyed in reverse order, so the
        // session declared later ends first, then this terminates the process, and only then is
        // the handle closed. If the process has already ended, the call has no effect.
        HANDLE process;
        ~Ender() { TerminateProcess(process, 1); }
    } ender{process.get()};
    // A timeout is the wanted result: the handle is signalled only once the process has ended.
    ASSERT_EQ(WaitForSingleObject(process.get(), 300), static_cast<DWORD>(WAIT_TIMEOUT))
        << "it should be running";

    DebugSession s;
    ASSERT_TRUE(s.attach(pinfo.dwProcessId));
    DebugEvent event;
    // On attach the system replays the process's state as events: the process first, then its
    // threads and libraries, and at last a breakpoint.
    ASSERT_TRUE(s.next(event));
    auto* created = std::get_if<CreateProcessEvent>(&event.data);
    ASSERT_NE(created, nullptr) << "first event kind " << event.data.index();
    EXPECT_EQ(created->base, IMAGE_BASE);
    s.resume();
    std::optional<ExceptionEvent> bp = s.run_to_exception();
    ASSERT_TRUE(bp.has_value());
    EXPECT_EQ(bp->code, SX_EXCEPTION_BREAKPOINT);
    EXPECT_FALSE(s.create_threads.empty()) << "no thread event before the attach breakpoint";
    // From the breakpoint on the executable's name is known.
    EXPECT_TRUE(SAME_PATH(DEBUGGEE_EXE_NAME(), path)) << DEBUGGEE_EXE_NAME();

    if (detach) {
        // The session's detach first continues the pending breakpoint, then lets the process go.
        ASSERT_TRUE(s.detach());
        // Released, it goes on looping; ended from outside it reports our code.
        EXPECT_EQ(WaitForSingleObject(process.get(), 300), static_cast<DWORD>(WAIT_TIMEOUT));
        ASSERT_TRUE(TerminateProcess(process.get(), 5));
    } else {
        ASSERT_TRUE(DEBUGGEE_TERMINATE().ok);
        // The exit event has to be received and continued by the debugger for the process to
        // finish, so this comes before the wait on its handle.
        ASSERT_TRUE(s.run_to_exit().has_value());
        EXPECT_EQ(s.exit_code, DEBUGGEE_KILL_CODE);
    }
    ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    // Asked only after the wait, since a running process would give STILL_ACTIVE. The code shows
    // who ended it: 5 for the test after a detach, the kill code for the debugger, 1 for Ender.
    ASSERT_TRUE(GetExitCodeProcess(process.get(), &code));
    EXPECT_EQ(code, detach ? 5u : DEBUGGEE_KILL_CODE);
}

INSTANTIATE_TEST_SUITE_P(DetachOrTerminate, DebuggeeAttach, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Detach" : "Terminate"; });

TEST(DllName, GivesTheRealPathOfAFixtureLibraryAtEachLoad) {
    DebugSession s;
    ASSERT_TRUE(s.start(FIXTURE_PATH("dllhost.exe")));
    std::vector<std::string> full, short_names;
    DebugEvent event;
    while (s.next(event)) {
        if (auto* d = std::get_if<LoadDllEvent>(&event.data)) {
            // Both names are taken while the load event is pending, because the file handle
            // belongs to the event and the next one replaces it. The two vectors stay parallel:
            // entry k of each describes the same load.
            full.push_back(DLL_NAME(d->file.get(), 1));
            short_names.push_back(DLL_NAME(d->file.get(), 0));
        }
        bool exception = std::holds_alternative<ExceptionEvent>(event.data);
        auto* e = std::get_if<ExceptionEvent>(&event.data);
        // The pointer e is non-null exactly when exception is true, so the test on the left guards
        // the dereference.
        s.resume(exception && e->code != SX_EXCEPTION_BREAKPOINT ? SX_DBG_EXCEPTION_NOT_HANDLED
                                                                 : SX_DBG_CONTINUE);
        if (s.exited) break;
    }
    ASSERT_TRUE(s.exited);
    int fixture_loads = 0;
    for (size_t k = 0; k < full.size(); ++k) {
        if (SAME_PATH(full[k], FIXTURE_PATH("fixdll.dll"))) {
            ++fixture_loads;
            EXPECT_EQ(short_names[k], "fixdll.dll");
        }
    }
    EXPECT_EQ(fixture_loads, 2) << "the host loads the library twice";
    ASSERT_FALSE(full.empty());
    // Compares the last 10 characters, the length of "\ntdll.dll": a path of 29 characters is cut
    // at 19. A shorter one is taken whole, as the unsigned subtraction would wrap around.
    EXPECT_TRUE(SAME_PATH(full[0].substr(full[0].size() >= 10 ? full[0].size() - 10 : 0), "\\ntdll.dll"))
        << full[0];
}

TEST(DllName, EmptyFileAndNoFileGiveTheirTexts) {
    std::string path = TEMP_PATH("empty.dll");
    // Opening and closing the stream leaves a file of zero bytes.
    std::ofstream(path, std::ios::binary).close();
    OwnedHandle file(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file.valid());
    EXPECT_EQ(DLL_NAME(file.get(), 1), "Empty file.");
    // The file was opened without delete sharing, so DeleteFileA would fail while this handle is
    // open.
    file.reset();
    DeleteFileA(path.c_str());
    EXPECT_EQ(DLL_NAME(nullptr, 1), "Empty filemap handle.");
}

TEST(DllName, DeviceNamesBecomeDrivePaths) {
    // The drives are given by the test, so the results do not depend on the machine. Volume1
    // stands first on purpose: a plain prefix match would turn the Volume10 path into
    // "C:0\prog\lib.dll".
    const std::vector<DriveDevice> drives = {{"C:", "\\Device\\HarddiskVolume1"},
                                             {"D:", "\\Device\\HarddiskVolume10"}};
    struct Case {
        const char* mapped;
        const char* drive_path;
    };
    const Case cases[] = {
        {"\\Device\\HarddiskVolume1\\prog\\lib.dll", "C:\\prog\\lib.dll"},
        // Volume1 is also the start of Volume10: the whole device name must match.
        {"\\Device\\HarddiskVolume10\\prog\\lib.dll", "D:\\prog\\lib.dll"},
        {"\\device\\harddiskvolume1\\a.dll", "C:\\a.dll"},
        // Wine's form carries the drive itself.
        {"\\??\\Z:\\work\\fixdll.dll", "Z:\\work\\fixdll.dll"},
        {"\\Device\\HarddiskVolume3\\a.dll", ""},
        {"\\Device\\HarddiskVolume1", ""},
        {"\\??\\", ""},
        {"", ""},
    };
    // An empty result means no drive path: an unknown device, a device with nothing after it, a
    // bare prefix or an empty name. The lower-case entry shows that device names match regardless
    // of case.
    for (const Case& c : cases) EXPECT_EQ(DEVICE_TO_DRIVE(c.mapped, drives), c.drive_path) << c.mapped;
}

// A 64-bit image reduced to its headers: enough for the system to tell its kind.
std::vector<uint8_t> Pe64Headers() {
    // Starts zeroed, so whatever is not set below, such as the number of sections, reads as 0.
    std::vector<uint8_t> pe(1024, 0);
    // Low byte first: 0x8664 is stored as 0x64, 0x86. The wider helpers build on this one, so they
    // keep the same order.
    auto put16 = [&](size_t at, uint16_t v) { pe[at] = v & 0xFF, pe[at + 1] = v >> 8; };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    auto put64 = [&](size_t at, uint64_t v) { put32(at, uint32_t(v)), put32(at + 4, uint32_t(v >> 32)); };
    pe[0] = 'M', pe[1] = 'Z';
    put32(0x3C, 0x80);
    // The optional header follows the 4-byte signature and the 20-byte file header, at 0x80 + 24 =
    // 0x98.
    const size_t nt = 0x80, opt = nt + 24;
    pe[nt] = 'P', pe[nt + 1] = 'E';
    put16(nt + 4, 0x8664);  // x86-64
    // 112 fixed bytes plus the 16 directory entries of 8 bytes announced at opt + 108. The headers
    // end at 0x98 + 240 = 392, inside the 0x200 bytes declared for them.
    put16(nt + 20, 240);    // optional header size
    put16(nt + 22, 0x22);   // executable, large-address aware
    put16(opt, 0x20B);      // PE32+
    put32(opt + 16, 0x1000);
    put64(opt + 24, 0x140000000ULL);
    put32(opt + 32, 0x1000), put32(opt + 36, 0x200);
    put16(opt + 40, 6), put16(opt + 48, 6);
    put32(opt + 56, 0x2000), put32(opt + 60, 0x200);
    put16(opt + 68, 3);  // console
    put64(opt + 72, 0x100000), put64(opt + 80, 0x1000), put64(opt + 88, 0x100000), put64(opt + 96, 0x1000);
    put32(opt + 108, 16);
    return pe;
}

TEST(BinaryType, TellsThirtyTwoFromSixtyFourBitAndRefusesTheRest) {
    std::string pe64 = TEMP_PATH("pe64.exe"), text = TEMP_PATH("text.exe");
    std::vector<uint8_t> bytes = Pe64Headers();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // system opens it.
    std::ofstream(pe64, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::ofstream(text, std::ios::binary) << "not a program\r\n";
    struct Case {
        std::string path;
        std::optional<uint32_t> type;
    };
    // Having no type covers a text file named .exe, a library, which is a valid image but not a
    // program, and a path that does not exist.
    const Case cases[] = {
        {FIXTURE_PATH("demo.exe"), SX_SCS_32BIT_BINARY},
        {pe64, SX_SCS_64BIT_BINARY},
        {text, std::nullopt},
        {FIXTURE_PATH("fixdll.dll"), std::nullopt},
        {FIXTURE_PATH("no_such_program.exe"), std::nullopt},
    };
    // EXPECT lets the loop finish after a mismatch, so the two temporary files are still deleted.
    for (const Case& c : cases) EXPECT_EQ(DEBUGGEE_BINARY_TYPE(c.path), c.type) << c.path;
    DeleteFileA(pe64.c_str());
    DeleteFileA(text.c_str());
}

}  // namespace
}  // namespace sextant::test
