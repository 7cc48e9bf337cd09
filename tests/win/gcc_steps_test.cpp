// Single steps through a program of the gcc back end under the engine: every line a BASIC reader
// expects, in the order it runs, through procedure headers numbered by gcc, a For loop whose Next
// lands before its body, While, Select Case and If/Else, to the program's end. Test thread.
#include <gtest/gtest.h>

#include "debuginfo/tables.h"
#include "engine/engine_state.h"
#include "engine/line_dispatch_win32.h"
#include "win/engine_harness.h"

namespace sextant::test {
namespace {

struct Stop {
    int32_t nu;
    const char* proc;  // the innermost running procedure
};

// The stops of one call of Classify(v), from its .bas: Case 1 holds v = 1, Case 2, 3 the others.
std::vector<Stop> ClassifyStops(int v) {
    std::vector<Stop> stops = {{23, "CLASSIFY"}, {24, "CLASSIFY"}, {25, "CLASSIFY"}};
    if (v == 1) {
        // r = 10, the jump out of the case (on the next Case line), r <= 15: Else.
        for (int32_t nu : {26, 27, 32, 35}) stops.push_back({nu, "CLASSIFY"});
    } else {
        // Case 2, 3's test, r = 20, the jump out at Case Else, r > 15: Then, the jump past Else.
        for (int32_t nu : {27, 28, 29, 32, 33, 34}) stops.push_back({nu, "CLASSIFY"});
    }
    stops.push_back({37, "CLASSIFY"});
    stops.push_back({38, "CLASSIFY"});
    return stops;
}

// Every stop of "Next step" from main's first line to the end, from the .bas.
std::vector<Stop> ExpectedStops() {
    std::vector<Stop> stops = {{41, "main"}, {42, "main"}, {15, "ADDUP"}, {16, "ADDUP"}};
    for (int i = 1; i <= 3; ++i) {
        stops.push_back({17, "ADDUP"});
        stops.push_back({18, "ADDUP"});
        for (int32_t nu : {9, 10, 11, 12}) stops.push_back({nu, "TRIPLE"});
        stops.push_back({19, "ADDUP"});
    }
    stops.push_back({20, "ADDUP"});
    for (int k = 1; k <= 3; ++k) {
        for (int32_t nu : {43, 44, 45}) stops.push_back({nu, "main"});
        for (const Stop& s : ClassifyStops(k)) stops.push_back(s);
        stops.push_back({46, "main"});
    }
    stops.push_back({43, "main"});
    stops.push_back({47, "main"});
    return stops;
}

TEST(GccSteps, EveryLineOfTheGccLayoutStopsInTheOrderItRuns) {
    EngineHarness h;
    ASSERT_TRUE(h.start("gccflow.exe"));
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

}  // namespace
}  // namespace sextant::test
