// Single steps through a program of the gcc back end under the engine: every line a BASIC reader
// expects, in the order it runs, through procedure headers numbered by gcc, a For loop whose Next
// lands before its body, While, Select Case and If/Else, to the program's end; the same C with
// stabs, with DWARF 2 and with DWARF 5 (read through objdump). Test thread.
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch_win32.h"
#include "win/engine_harness.h"
#include "win/gccflow_stops.h"

namespace sextant::test {
namespace {

using gccflow::ExpectedStops;
using gccflow::Stop;

class GccSteps : public ::testing::TestWithParam<const char*> {};

TEST_P(GccSteps, EveryLineOfTheGccLayoutStopsInTheOrderItRuns) {
    EngineHarness h;
    ASSERT_TRUE(h.start(GetParam()));
    int32_t i = h.wait_stop();
    ASSERT_GE(i, 1);
    EXPECT_EQ(RLINE[i].NU, 40) << "main's first statement, not its header";
    EXPECT_EQ(h.procr_names(), std::vector<std::string>{"main"});
    const std::vector<Stop> want = ExpectedStops();
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k + 1) + " to line " + std::to_string(want[k].nu));
        RUN_STEP();
        i = h.wait_stop();
        ASSERT_GE(i, 1);
        ASSERT_EQ(RLINE[i].NU, want[k].nu);
        const std::vector<std::string> procs = h.procr_names();
        ASSERT_FALSE(procs.empty());
        EXPECT_EQ(procs.back(), want[k].proc);
        EXPECT_EQ(h.bytes_check(), "");
    }
    // The last line runs the program to its end.
    RUN_STEP();
    EXPECT_TRUE(h.wait_end());
}

INSTANTIATE_TEST_SUITE_P(Builds, GccSteps,
                         ::testing::Values("gccflow.exe", "gccflow_dwarf.exe", "gccflow_dwarf5.exe"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace sextant::test
