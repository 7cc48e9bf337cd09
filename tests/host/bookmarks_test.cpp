// The rules of bookmarks, the find box's word, notes and focus lines: toggling and the full table,
// the nearest bookmark of a source, the word around the caret at its edges, a note's stamp and the
// focus box's lines at the ends of a text.
#include <gtest/gtest.h>

#include "sourceview/bookmarks.h"

namespace sextant {
namespace {

// Checks the bookmark table and the text helpers of the source view. The table is global state, so
// the fixture empties it around each of its tests, which then fill it by toggling lines and read
// back slots, counts and neighbours. The label, word, note and focus helpers are tested on strings
// alone and need no fixture.
class Bookmarks : public ::testing::Test {
protected:
    void SetUp() override { BMK_RESET(); }
    void TearDown() override { BMK_RESET(); }
};

TEST_F(Bookmarks, ToggleTwiceRemovesAndAnEleventhFindsNoSlot) {
    const BMK_TOGGLED first = BMK_TOGGLE(7, 0);
    EXPECT_EQ(first.kind, BMK_TOGGLED::ADDED);
    EXPECT_EQ(first.slot, BMKMAX) << "a new bookmark takes the highest free slot";
    const BMK_TOGGLED again = BMK_TOGGLE(7, 0);
    EXPECT_EQ(again.kind, BMK_TOGGLED::REMOVED);
    EXPECT_EQ(again.slot, first.slot);
    EXPECT_EQ(BMKCPT, 0);

    // Source 1 fills the whole table, so the refusals below come from lack of room and must leave
    // the count as it is.
    for (int32_t l = 1; l <= BMKMAX; ++l) ASSERT_EQ(BMK_TOGGLE(l, 1).kind, BMK_TOGGLED::ADDED);
    EXPECT_EQ(BMK_TOGGLE(50, 1).kind, BMK_TOGGLED::FULL);
    EXPECT_EQ(BMKCPT, BMKMAX);
    // The same line of another source is another bookmark, and there is no room for it either.
    EXPECT_EQ(BMK_TOGGLE(1, 2).kind, BMK_TOGGLED::FULL);
    // Removal works on a full table and frees one slot, which the bookmark refused above then
    // takes.
    EXPECT_EQ(BMK_TOGGLE(3, 1).kind, BMK_TOGGLED::REMOVED);
    EXPECT_EQ(BMK_TOGGLE(1, 2).kind, BMK_TOGGLED::ADDED);
}

TEST_F(Bookmarks, NearestLooksOnlyAtTheSourceShown) {
    // Set out of order, so the nearest line cannot simply be the next slot.
    for (int32_t l : {40, 5, 20}) BMK_TOGGLE(l, 0);
    BMK_TOGGLE(30, 1);
    // The bookmark on the starting line itself does not count: from 20 the search gives 40
    // forwards and 5 backwards.
    EXPECT_EQ(BMK_NEAREST(20, 0, true), 40);
    EXPECT_EQ(BMK_NEAREST(20, 0, false), 5);
    EXPECT_EQ(BMK_NEAREST(40, 0, true), 0) << "nothing after the last one";
    EXPECT_EQ(BMK_NEAREST(5, 0, false), 0) << "nothing before the first one";
    EXPECT_EQ(BMK_NEAREST(21, 0, true), 40) << "the bookmark of another source is skipped";
    EXPECT_EQ(BMK_NEAREST(1, 2, true), 0);
}

TEST(BookmarkLabel, FileLineAndTheTextTrimmed) {
    EXPECT_EQ(BMK_LABEL("demo.bas", 12, "   print x  \r"), "BMK --> demo.bas[12] print x");
    // The text part is cut to 100 characters; the file name and line number are not counted.
    EXPECT_EQ(BMK_LABEL("a.bas", 3, std::string(120, 'z')), "BMK --> a.bas[3] " + std::string(100, 'z'));
}

TEST(FindWord, TheRunOfWordCharactersAroundTheCaret) {
    const std::string line = "a = my_var.field + 1";
    const int32_t first = static_cast<int32_t>(line.find('m'));
    const int32_t end = static_cast<int32_t>(line.find(" +"));
    // Carets 4 to 16 are tried; 16 stands just behind the last letter and still finds the word.
    // The dot counts as a word character.
    for (int32_t caret = first; caret <= end; ++caret)
        EXPECT_EQ(WTEXT_WORD(line, caret), "my_var.field") << "caret at " << caret;
    EXPECT_EQ(WTEXT_WORD(line, 2), "") << "blanks on both sides";
    EXPECT_EQ(WTEXT_WORD(line, 0), "a");
    EXPECT_EQ(WTEXT_WORD(line, static_cast<int32_t>(line.size())), "1");
    EXPECT_EQ(WTEXT_WORD("", 0), "");
    EXPECT_EQ(WTEXT_WORD("x(i2)", 99), "") << "a caret past the end is at the end";
}

TEST(Notes, StampedAndCut) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so month 11 is printed as 12.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 3;
    EXPECT_EQ(NOTE_TEXT("look here", when), "\r\n[12-05-2026 09:07:03] look here");
    // The limit covers the stamp and the leading line break too, not just the typed text.
    EXPECT_EQ(NOTE_TEXT(std::string(2000, 'n'), when).size(), NOTE_MAX);
}

TEST(FocusLines, ThreeBeforeTenAfterAndTheLineFramed) {
    const std::string dashes = std::string(40, '-') + "\r\n";
    // Lines arrive ending in a bare carriage return; the expected text has the line feed added.
    auto line = [](int32_t i) { return "L" + std::to_string(i) + "\r"; };
    std::string expected = "L0\r\n" + dashes + "L1\r\n" + dashes;
    for (int i = 2; i <= 11; ++i) expected += "L" + std::to_string(i) + "\r\n";
    EXPECT_EQ(FOCUS_TEXT(1, 30, line), expected);
    EXPECT_EQ(FOCUS_TEXT(30, 30, line), "L27\r\nL28\r\nL29\r\n" + dashes + "L30\r\n" + dashes);
    EXPECT_EQ(FOCUS_TEXT(0, 0, line), dashes + "L0\r\n" + dashes) << "a text of one line";
}

}  // namespace
}  // namespace sextant
