// The single-instance check made at start-up: a second check in a running Sextant asks whether
// to go on, and the answer decides.
#include <gtest/gtest.h>

#include "ui/single_instance_win32.h"
#include "win/start_test_sinks.h"

namespace sextant::test {
namespace {

TEST(SingleInstance, SecondInstanceAsksWhetherToGoOn) {
    ScriptedBoxes boxes;
    UI_SET_MESSAGE_SINK(&boxes);
    // The first check may already find another Sextant of the test run: answered yes.
    EXPECT_TRUE(SINGLE_INSTANCE());
    size_t before = boxes.count("Starting Sextant");

    boxes.answer("Starting Sextant", SX_IDNO);
    EXPECT_FALSE(SINGLE_INSTANCE());
    boxes.answer("Starting Sextant", SX_IDYES);
    EXPECT_TRUE(SINGLE_INSTANCE());
    UI_SET_MESSAGE_SINK(nullptr);

    std::vector<ShownBox> asked = boxes.with("Starting Sextant");
    ASSERT_EQ(asked.size(), before + 2);
    EXPECT_EQ(asked.back().text, "An other occurence is already running.\rContinue ?");
    EXPECT_EQ(asked.back().flags & (SX_MB_ICONQUESTION | SX_MB_SYSTEMMODAL),
              SX_MB_ICONQUESTION | SX_MB_SYSTEMMODAL);
}

}  // namespace
}  // namespace sextant::test
