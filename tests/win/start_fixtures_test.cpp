// The engine fixtures behave as their sources say, checked at the level of the debug events
// (before any engine logic): the exception each raises, the debug string, the library, the
// threads and the exit codes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "engine/debug_events_win32.h"
#include "engine/debuggee_win32.h"
#include "engine/dll_name_win32.h"
#include "win/debug_session.h"
#include "win/fixture_paths.h"

namespace sextant::test {
namespace {

constexpr uint32_t INTEGER_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t IMAGE_BASE = 0x400000;

struct FixtureRun {
    std::vector<ExceptionEvent> faults;  // every exception but breakpoints
    std::vector<std::string> strings;    // debug strings
    size_t threads_created = 0;
    size_t max_threads_alive = 0;
    std::vector<std::string> dlls;  // file names of the libraries loaded
    bool exited = false;
    uint32_t exit_code = 0;
};

// Runs the fixture to its end, passing every exception back to it.
FixtureRun RunFixture(const std::string& name, const std::string& args = "") {
    FixtureRun run;
    DebugSession s;
    EXPECT_TRUE(s.start(FIXTURE_PATH(name), args)) << name;
    DebugEvent event;
    while (!s.exited && s.next(event)) {
        uint32_t status = SX_DBG_CONTINUE;
        if (auto* e = std::get_if<ExceptionEvent>(&event.data); e && e->code != SX_EXCEPTION_BREAKPOINT) {
            run.faults.push_back(*e);
            status = SX_DBG_EXCEPTION_NOT_HANDLED;
        } else if (auto* d = std::get_if<DebugStringEvent>(&event.data)) {
            std::vector<char> text(d->length + 1, 0);
            DEBUGGEE_READ(d->address, text.data(), d->length);
            run.strings.emplace_back(text.data());
        } else if (std::get_if<CreateThreadEvent>(&event.data)) {
            ++run.threads_created;
        } else if (auto* l = std::get_if<LoadDllEvent>(&event.data)) {
            run.dlls.push_back(DLL_NAME(l->file.get(), 2));
        }
        run.max_threads_alive = std::max(run.max_threads_alive, s.threads.size());
        s.resume(status);
    }
    run.exited = s.exited;
    run.exit_code = s.exit_code;
    return run;
}

TEST(EngineFixtures, ExceptionsRaisedByTheirLines) {
    FixtureRun div = RunFixture("engine_divzero.exe");
    ASSERT_TRUE(div.exited);
    ASSERT_EQ(div.faults.size(), 2u) << "first chance, then second chance";
    EXPECT_EQ(div.faults[0].code, INTEGER_DIVIDE_BY_ZERO);
    EXPECT_GE(div.faults[0].address, IMAGE_BASE);
    EXPECT_EQ(div.exit_code, INTEGER_DIVIDE_BY_ZERO);

    FixtureRun null = RunFixture("engine_nullptr.exe");
    ASSERT_TRUE(null.exited);
    ASSERT_EQ(null.faults.size(), 2u);
    EXPECT_EQ(null.faults[0].code, SX_EXCEPTION_ACCESS_VIOLATION);
    ASSERT_GE(null.faults[0].nparams, 2u);
    EXPECT_EQ(null.faults[0].info[0], 1u) << "a write";
    EXPECT_EQ(null.faults[0].info[1], 0u) << "at address 0";
    EXPECT_GE(null.faults[0].address, IMAGE_BASE);

    // The call through the null procedure pointer faults at address 0 itself: no line holds it.
    FixtureRun crash = RunFixture("engine_crash.exe");
    ASSERT_TRUE(crash.exited);
    ASSERT_EQ(crash.faults.size(), 2u);
    EXPECT_EQ(crash.faults[0].code, SX_EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(crash.faults[0].address, 0u);
    // The access kind of an execution fault is 8 (a data-execution fault) or 0 (a read), never
    // only the 0 and 1 of reads and writes: a report indexing its texts by it must check it.
    ASSERT_GE(crash.faults[0].nparams, 2u);
    EXPECT_TRUE(crash.faults[0].info[0] == 0u || crash.faults[0].info[0] == 8u) << crash.faults[0].info[0];
    EXPECT_EQ(crash.exit_code, SX_EXCEPTION_ACCESS_VIOLATION);
}

TEST(EngineFixtures, DebugStringLibraryAndExitCodes) {
    FixtureRun str = RunFixture("engine_dbgstr.exe");
    ASSERT_TRUE(str.exited);
    EXPECT_EQ(str.strings, std::vector<std::string>{"hello from the debuggee"});
    EXPECT_EQ(str.exit_code, 0u);

    FixtureRun dll = RunFixture("engine_loaddll.exe");
    ASSERT_TRUE(dll.exited);
    EXPECT_TRUE(dll.faults.empty());
    EXPECT_EQ(dll.exit_code, 0u);
    auto is_version = [](const std::string& n) { return SAME_PATH(n, "version.dll"); };
    EXPECT_EQ(std::count_if(dll.dlls.begin(), dll.dlls.end(), is_version), 1);
    FixtureRun plain = RunFixture("engine_loop.exe");
    EXPECT_EQ(std::count_if(plain.dlls.begin(), plain.dlls.end(), is_version), 0)
        << "loaded by the program only";

    FixtureRun exitproc = RunFixture("engine_exitproc.exe");
    ASSERT_TRUE(exitproc.exited);
    EXPECT_EQ(exitproc.exit_code, 3u);

    FixtureRun loop = RunFixture("engine_loop.exe");
    ASSERT_TRUE(loop.exited);
    EXPECT_EQ(loop.exit_code, 0u);
}

TEST(EngineFixtures, Threads) {
    FixtureRun two = RunFixture("engine_thread2.exe");
    ASSERT_TRUE(two.exited);
    EXPECT_GE(two.threads_created, 1u);
    EXPECT_EQ(two.exit_code, 0u);

    FixtureRun sixty = RunFixture("engine_threads60.exe");
    ASSERT_TRUE(sixty.exited);
    EXPECT_GE(sixty.threads_created, 60u);
    EXPECT_GT(sixty.max_threads_alive, 51u) << "the sixty threads must be alive together";
    EXPECT_EQ(sixty.exit_code, 0u);
}

}  // namespace
}  // namespace sextant::test
