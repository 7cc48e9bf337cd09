// The memory dump's lines, copies and edited cells from given bytes: every display type and base,
// the columns of each type, unreadable bytes, a type with no hexadecimal form, the copy texts, and
// the bytes an edit writes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "inspect/dump.h"

namespace sextant {
namespace {

// -5, 200, -300 and 60000 each in 4 bytes, as globals lie in a program's data.
const uint8_t LINE[16] = {0xFB, 0, 0, 0, 0xC8, 0, 0, 0, 0xD4, 0xFE, 0, 0, 0x60, 0xEA, 0, 0};

// One row of the table below: the display type, the base (0 for decimal, DUMPHEX for hexadecimal)
// and the cells expected from LINE.
struct Shown {
    int32_t lvtyp;
    int32_t dec;
    std::vector<std::string> cells;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter of a
// failing case; without it the raw bytes of the struct would be printed.
void PrintTo(const Shown& s, std::ostream* out) { *out << "type " << s.lvtyp << (s.dec ? " hex" : ""); }

class DumpLine : public ::testing::TestWithParam<Shown> {
protected:
    // Type, base and column count are globals that outlive a test, so they are put back to type 1,
    // decimal, four columns for the tests that follow.
    void TearDown() override { DUMPDEC = 0, LVTYP = 1, LVNBCOL = 4; }
};

TEST_P(DumpLine, EachTypeSplitsTheSixteenBytesIntoItsCells) {
    const Shown& s = GetParam();
    // DUMP_LINE is given only an address and bytes, so the type, base and column count have to be
    // in the globals before the call.
    LVTYP = s.lvtyp;
    DUMPDEC = s.dec;
    LVNBCOL = DUMP_COLUMNS(s.lvtyp).COUNT;
    const TDUMPLINE line = DUMP_LINE(4096, LINE, sizeof LINE);
    EXPECT_EQ(line.CELLS, s.cells);
    EXPECT_FALSE(line.BADFORMAT);
    // The text column is the same for each type and base: zero bytes become dots, 0x60 is the
    // backquote, and bytes above 0x7F stay as they are.
    EXPECT_EQ(line.ASCII, std::string("\xFB...\xC8...\xD4\xFE..`\xEA..", 16));
}

// The same 16 bytes read at different widths and signs. The bytes 60 EA are 0xEA60: 60000 in the
// 4-byte type 1, but 60000 - 65536 = -5536 in the signed 2-byte type 5. In type 9 the first two
// values join into one cell, 200 * 2^32 + 251 = 858993459451.
const Shown SHOWN[] = {
    {2, 0, {"-5", "0", "0", "0", "-56", "0", "0", "0", "-44", "-2", "0", "0", "96", "-22", "0", "0"}},
    {3, 0, {"251", "0", "0", "0", "200", "0", "0", "0", "212", "254", "0", "0", "96", "234", "0", "0"}},
    {16, 0, {"-5", "0", "0", "0", "-56", "0", "0", "0", "-44", "-2", "0", "0", "96", "-22", "0", "0"}},
    {3,
     DUMPHEX,
     {"FB", "00", "00", "00", "C8", "00", "00", "00", "D4", "FE", "00", "00", "60", "EA", "00", "00"}},
    {5, 0, {"251", "0", "200", "0", "-300", "0", "-5536", "0"}},
    {6, DUMPHEX, {"00FB", "0000", "00C8", "0000", "FED4", "0000", "EA60", "0000"}},
    {1, 0, {"251", "200", "65236", "60000"}},
    {7, 0, {"251", "200", "65236", "60000"}},
    {8, DUMPHEX, {"000000FB", "000000C8", "0000FED4", "0000EA60"}},
    {9, 0, {"858993459451", "257698037825236"}},
    {10, DUMPHEX, {"000000C8000000FB", "0000EA600000FED4"}},
};
INSTANTIATE_TEST_SUITE_P(Types, DumpLine, ::testing::ValuesIn(SHOWN));

// A heading is the offset of its column within the 16 bytes of a line, counted from column 1:
// column 4 of 4 gives (4 - 1) * 4 = 12, column 2 of 2 gives 8.
TEST(Dump, ColumnsHeadingsAndCellAddressesFollowTheType) {
    EXPECT_EQ(DUMP_COLUMNS(2).COUNT, 16);
    EXPECT_EQ(DUMP_COLUMNS(5).WIDTH, 60);
    EXPECT_EQ(DUMP_COLUMNS(12).COUNT, 2);
    EXPECT_EQ(DUMP_COLUMNS(12).WIDTH, 180);
    EXPECT_EQ(DUMP_HEADING(16, 16), "+15");
    EXPECT_EQ(DUMP_HEADING(4, 4), "+12");
    EXPECT_EQ(DUMP_HEADING(2, 2), "+08");
    DUMPADR = 0x1000;
    LVNBCOL = 2;
    // The cell size comes from the column count, 16 / 2 = 8. In the address below, rows count from
    // 0 and columns from 1: row 2 adds 2 * 16 = 32 and column 2 adds one cell of 8.
    EXPECT_EQ(DUMP_CELLSIZE(), 8u);
    EXPECT_EQ(DUMP_CELLADR(2, 2), 0x1000u + 32 + 8);
    LVNBCOL = 4;
    DUMPADR = 0;
}

TEST(Dump, FloatsInHexLeaveTheLineEmptyAndUnreadableBytesShowNothing) {
    LVTYP = 11;
    LVNBCOL = 4;
    float values[4] = {1.5f, 0, -2.25f, 1e-3f};
    DUMPDEC = 0;
    TDUMPLINE line = DUMP_LINE(0, reinterpret_cast<uint8_t*>(values), 16);
    EXPECT_EQ(line.CELLS, (std::vector<std::string>{"1.5", "0", "-2.25", "0.001"}));
    DUMPDEC = DUMPHEX;
    // A refused format still gives one cell per column, each of them empty, so the line keeps its
    // shape.
    line = DUMP_LINE(0, reinterpret_cast<uint8_t*>(values), 16);
    EXPECT_TRUE(line.BADFORMAT);
    EXPECT_EQ(line.CELLS, (std::vector<std::string>{"", "", "", ""}));
    DUMPDEC = 0;

    // Readable up to the middle of the third cell: two cells, six characters.
    LVTYP = 1;
    // Ten bytes fill two cells of 4 and leave two bytes of the third, which therefore stays blank.
    // The text column still shows those two bytes, then blanks up to its 16 characters.
    line = DUMP_LINE(0, LINE, 10);
    EXPECT_FALSE(line.BADFORMAT);
    EXPECT_EQ(line.CELLS, (std::vector<std::string>{"251", "200", "", ""}));
    EXPECT_EQ(line.ASCII.substr(8), std::string("\xD4\xFE      ", 8));
}

TEST(Dump, CopiesOfLinesAndOfACell) {
    LVTYP = 1;
    LVNBCOL = 4;
    DUMPADR = 4096;
    std::vector<TDUMPLINE> lines{DUMP_LINE(4096, LINE, 16), DUMP_LINE(4112, LINE, 16)};
    // COPYBEG and COPYEND are indexes into lines, from 0. DUMPNONE as the column selects whole
    // lines; a column number, from 1, selects a single cell.
    COPYBEG = 0, COPYEND = 1, COPYCOL = DUMPNONE;
    const std::string one = "           4096 =         251        200      65236      60000  " +
                            std::string("\xFB...\xC8...\xD4\xFE..`\xEA..", 16) + "\r\n";
    // The address is right-aligned in the first 15 characters, so the second line is the first
    // with only that field replaced.
    const std::string two = "           4112" + one.substr(15);
    EXPECT_EQ(DUMP_COPYTEXT(lines), one + two);
    EXPECT_EQ(DUMP_COPYFIRST(), 4096u);
    EXPECT_EQ(DUMP_COPYLAST(), 4112u + 15);
    // Column 3 of the second line lies at 4112 + 2 * 4 = 4120. For a single cell the first and
    // last addresses are both its start, whereas whole lines end at their last byte, 4112 + 15.
    COPYBEG = COPYEND = 1, COPYCOL = 3;
    EXPECT_EQ(DUMP_COPYTEXT(lines), "4120 = 65236");
    EXPECT_EQ(DUMP_COPYFIRST(), 4120u);
    EXPECT_EQ(DUMP_COPYLAST(), 4120u);
    DUMP_RESET();
    EXPECT_EQ(DUMP_COPYTEXT(lines), "");
    EXPECT_EQ(DUMP_COPYFIRST(), 0u);
    EXPECT_EQ(DUMPADR, 0u);
}

TEST(Dump, AnEditedCellWritesTheTypesWidth) {
    struct Edit {
        int32_t lvtyp;
        const char* text;
        std::vector<uint8_t> bytes;
    };
    for (const Edit& e :
         {Edit{5, "70000", {0x70, 0x11}},  // the low 16 bits of 0x11170
          Edit{2, "-1", {0xFF}}, Edit{3, "255", {0xFF}}, Edit{1, "-2", {0xFE, 0xFF, 0xFF, 0xFF}},
          Edit{8, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
          Edit{9, "-9223372036854775807", {1, 0, 0, 0, 0, 0, 0, 0x80}},
          Edit{10, "18446744073709551615", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
          Edit{11, "1.5", {0, 0, 0xC0, 0x3F}}, Edit{12, "-2.25", {0, 0, 0, 0, 0, 0, 2, 0xC0}},
          Edit{16, "1", {1}}, Edit{6, "&HFFFF", {0xFF, 0xFF}}}) {
        // A new vector for each edit, so that the comparison covers the width of the type as well
        // as the value: "1" as type 16 must give one byte, "-2" as type 1 four.
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(DUMP_CELLBYTES(e.lvtyp, e.text, bytes)) << e.text;
        EXPECT_EQ(bytes, e.bytes) << e.lvtyp << " " << e.text;
    }
    std::vector<uint8_t> bytes;
    // Editing is stricter than display here: the table above shows type 16 cells such as -5 and
    // 96, but an edit takes only 0 and 1.
    EXPECT_FALSE(DUMP_CELLBYTES(16, "2", bytes)) << "a Boolean is 0 or 1";
    EXPECT_FALSE(DUMP_CELLBYTES(16, "-1", bytes));
}

TEST(Dump, AVariableDumpsInTheTypeOfItsValue) {
    bool descriptor = false;
    EXPECT_EQ(DUMP_TYPEOF(13, 0, false, descriptor), 2);
    EXPECT_TRUE(descriptor) << "a String's characters";
    EXPECT_EQ(DUMP_TYPEOF(4, 0, false, descriptor), 2);
    // The flag is still true from the call before, so this shows that DUMP_TYPEOF also writes it
    // when the answer is false.
    EXPECT_FALSE(descriptor);
    // One level of pointer outweighs the type number: the value dumped is the address itself,
    // shown as type 8. Type 25 below depends on the enumeration flag instead.
    EXPECT_EQ(DUMP_TYPEOF(12, 1, false, descriptor), 8) << "a pointer";
    EXPECT_EQ(DUMP_TYPEOF(25, 0, true, descriptor), 1) << "an enumeration";
    EXPECT_EQ(DUMP_TYPEOF(25, 0, false, descriptor), 8) << "a record";
    EXPECT_EQ(DUMP_TYPEOF(9, 0, false, descriptor), 9);
}

}  // namespace
}  // namespace sextant
