// The small decisions of the command dispatch: the closing question, the names a drop accepts,
// the menu of the recent executables, the restart test.
#include <gtest/gtest.h>

#include "ui/dispatch.h"

namespace sextant {
namespace {

// The second argument is the length of the notes: 4 characters bring no reminder and 5 do, so the
// limit lies between them. With both warnings, the running program comes first and the question
// stays last.
TEST(Dispatch, ClosingQuestionWarnsOfARunningProgramAndNotes) {
    EXPECT_EQ(CLOSE_TEXT(false, 0), "\nQuit debugger ?");
    EXPECT_EQ(CLOSE_TEXT(false, 4), "\nQuit debugger ?");
    EXPECT_EQ(CLOSE_TEXT(false, 5), "Don't forget to copy your notes.\n\n\nQuit debugger ?");
    EXPECT_EQ(CLOSE_TEXT(true, 0), "CAUTION PROGRAM STILL RUNNING.\n\n\nQuit debugger ?");
    EXPECT_EQ(CLOSE_TEXT(true, 5000),
              "CAUTION PROGRAM STILL RUNNING.\n\nDon't forget to copy your notes.\n\n\nQuit debugger ?");
    EXPECT_STREQ(CLOSE_CAPTION, "END OF  SEXTANT");
}

// Only the end of the name counts. A bare ".exe" passes although nothing stands before the dot,
// while a trailing blank or backslash, or a further extension such as ".txt", makes the name
// refused.
TEST(Dispatch, DropAcceptsExecutablesAndSourcesWhateverTheCase) {
    const std::pair<const char*, bool> cases[] = {
        {"Z:\\work\\demo.exe", true}, {"C:\\PROG.EXE", true}, {"a.Bas", true},    {".exe", true},
        {"notes.exe.txt", false},     {"demo.ex", false},     {"exe", false},     {"", false},
        {"demo.bas ", false},         {"demo.dll", false},    {"x.exe\\", false}, {"prog.bi", false},
    };
    for (const auto& [name, accepted] : cases) EXPECT_EQ(DRAG_ACCEPTS(name), accepted) << name;
}

// An item's ID is 1200 plus its slot number, not its place in the menu: with slots 0, 2 and 9
// filled, the second item is 1202 and the third 1209.
TEST(Dispatch, RecentMenuHasAnItemPerSlotInUse) {
    std::array<std::string, 10> slots;
    EXPECT_TRUE(LASTEXE_ITEMS(slots).empty());
    slots[0] = "Z:\\a.exe";
    slots[2] = "Z:\\c.exe";
    slots[9] = "Z:\\j.exe";
    auto items = LASTEXE_ITEMS(slots);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].ID, 1200);
    EXPECT_EQ(items[0].PATH, "Z:\\a.exe");
    EXPECT_TRUE(items[0].SEPARATOR_AFTER);
    EXPECT_EQ(items[1].ID, 1202);
    EXPECT_FALSE(items[1].SEPARATOR_AFTER);
    EXPECT_EQ(items[2].ID, 1209);
    EXPECT_EQ(items[2].PATH, "Z:\\j.exe");
    // No separator when slot 0 is empty: nothing to set apart.
    slots[0].clear();
    items = LASTEXE_ITEMS(slots);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].SEPARATOR_AFTER);
}

// Equal times are not enough: 0 stands for no file time, so the pair 0 and 0 is refused although
// its halves match.
TEST(Dispatch, RestartKeepsSourcesOnlyForAnUnchangedFile) {
    EXPECT_TRUE(RESTART_UNCHANGED(46000.5, 46000.5));
    EXPECT_FALSE(RESTART_UNCHANGED(46000.5, 46000.6));
    EXPECT_FALSE(RESTART_UNCHANGED(0, 0));        // never chosen
    EXPECT_FALSE(RESTART_UNCHANGED(46000.5, 0));  // the file is gone
}

// The number is written without padding zeros, 2.5 and not 2.500000.
TEST(Dispatch, FastRunTimerMessage) {
    EXPECT_EQ(FASTTIMER_MESSAGE(0), "Elapsed Time : 0");
    EXPECT_EQ(FASTTIMER_MESSAGE(2.5), "Elapsed Time : 2.5");
}

}  // namespace
}  // namespace sextant
