// The settings dialog's decisions on what its controls hold: the delay typed, the trace boxes and
// the log radio buttons.
#include <gtest/gtest.h>

#include "ui/settings_dialog.h"

namespace sextant {
namespace {

// Text is read as a number from its start, then limited to the range: "120ms" gives 120, " 75.9"
// loses its fraction, and "abc" counts as 0 and becomes 50. The &h prefix is hexadecimal.
TEST(SettingsDialog, TheDelayIsAnIntegerBetween50And10000) {
    const struct {
        const char* typed;
        int32_t delay;
    } cases[] = {{"200", 200},   {"20", 50},       {"99999", 10000}, {"abc", 50},
                 {"", 50},       {"-300", 50},     {" 75.9", 75},    {"&h100", 256},
                 {"1e9", 10000}, {"10000", 10000}, {"50", 50},       {"120ms", 120}};
    for (const auto& c : cases) EXPECT_EQ(SETTINGS_AUTOSTEP(c.typed), c.delay) << c.typed;
}

// Procedures count 1 and lines add 2, so both give 3. The lines box alone gives 0.
TEST(SettingsDialog, LinesAreTracedOnlyWithProcedures) {
    EXPECT_EQ(SETTINGS_TRACE(false, false), 0);
    EXPECT_EQ(SETTINGS_TRACE(false, true), 0);
    EXPECT_EQ(SETTINGS_TRACE(true, false), 1);
    EXPECT_EQ(SETTINGS_TRACE(true, true), 3);
}

TEST(SettingsDialog, TheLogOutputIsTheFirstRadioCheckedAndShowsBack) {
    // The two functions must undo each other, or reopening the dialog would show another choice
    // than the one saved.
    for (uint8_t flag : {0, 1, 2, 3}) {
        bool checked[4] = {};
        checked[SETTINGS_LOG_RADIO(flag)] = true;
        EXPECT_EQ(SETTINGS_LOG(checked), flag);
    }
    const bool none[4] = {};
    EXPECT_EQ(SETTINGS_LOG(none), 0);
    EXPECT_EQ(SETTINGS_LOG_RADIO(7), 3);  // an unknown value shows "None"
}

TEST(SettingsDialog, TheFontAndHighlightButtonsShowTheSetting) {
    // The carriage return splits the caption into two lines.
    EXPECT_EQ(SETTINGS_FONT_TEXT("Courier new", 8), "Change font\rCourier new/8");
    EXPECT_EQ(SETTINGS_HGLT_TEXT(-1), "No HgLt keywords");
    EXPECT_EQ(SETTINGS_HGLT_TEXT(0), "HighLight keywords");
}

}  // namespace
}  // namespace sextant
