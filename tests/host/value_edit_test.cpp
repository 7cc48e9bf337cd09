// The value editor's rules: the number a field opens with, the ranges of the wide types and the
// Boolean, the bytes written for each type, and the levels of a pointer code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/value_edit.h"
#include "inspect/value_ranges.h"

namespace sextant {
namespace {

// The whole text of a tree line goes in and the number after the equals sign comes out. An
// enumeration line loses its ">> BLUE" part, and a line without a value opens as 0. The second
// argument is true for the Boolean lines, where True and False become 1 and 0.
TEST(ValueEdit, TheFieldOpensWithThePlainNumberOfTheLine) {
    EXPECT_EQ(EDIT_FIELDTEXT("I <Shared / Integer>=123456", false), "123456");
    EXPECT_EQ(EDIT_FIELDTEXT("E <Shared / COLOUR>=6 >> BLUE", false), "6");
    EXPECT_EQ(EDIT_FIELDTEXT("D <Shared / Double>=-2.25", false), "-2.25");
    EXPECT_EQ(EDIT_FIELDTEXT("F <Shared / Boolean>=True", true), "1");
    EXPECT_EQ(EDIT_FIELDTEXT("F <Shared / Boolean>=False", true), "0");
    EXPECT_EQ(EDIT_FIELDTEXT("no value", false), "0");
}

TEST(ValueEdit, WideTypesAndTheBooleanHaveTheirRanges) {
    EXPECT_EQ(VALUE_REFUSAL("-1", 10), "min 0,max 18446744073709551615");
    EXPECT_EQ(VALUE_REFUSAL("18446744073709551615", 10), "");
    // -1e19 lies below the 64-bit minimum of about -9.22e18, so the refusal quotes both limits.
    EXPECT_EQ(VALUE_REFUSAL("-1e19", 9), "min -9223372036854775808,max 9223372036854775807");
    EXPECT_EQ(VALUE_REFUSAL("-9223372036854775807", 9), "");
    EXPECT_EQ(VALUE_REFUSAL("2", 16), "Authorized value only 0 or 1");
    EXPECT_EQ(VALUE_REFUSAL("1", 16), "");
    EXPECT_EQ(VALUE_REFUSAL("4294967296", 7), "min 0,max 4294967295");
    EXPECT_EQ(VALUE_REFUSAL("1e300", 12), "") << "a Double is not checked";
}

TEST(ValueEdit, EachTypeWritesItsWidth) {
    struct Write {
        int32_t type;
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // Bytes are listed lowest first: -300 is 0xFED4 and is written as D4 FE, and 2.5 as a Single
    // is 0x40200000. Type 25 is none of the codes above it and still writes four bytes.
    for (const Write& w :
         {Write{2, "-128", {0x80}}, Write{16, "0", {0}}, Write{5, "-300", {0xD4, 0xFE}},
          Write{1, "2147483647", {0xFF, 0xFF, 0xFF, 0x7F}}, Write{8, "4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
          Write{9, "-9223372036854775807", {1, 0, 0, 0, 0, 0, 0, 0x80}},
          Write{10, "18446744073709551615", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
          Write{11, "2.5", {0, 0, 0x20, 0x40}}, Write{12, "-0.5", {0, 0, 0, 0, 0, 0, 0xE0, 0xBF}},
          Write{25, "7", {7, 0, 0, 0}}})
        EXPECT_EQ(EDIT_BYTES(w.type, w.text), w.bytes) << w.type << " " << w.text;
}

// A small code is its own level count. For 201 and 222 the last digit is the count.
TEST(ValueEdit, PointerCodesGiveTheirLevels) {
    EXPECT_EQ(EDIT_LEVELS(0), 0);
    EXPECT_EQ(EDIT_LEVELS(2), 2);
    EXPECT_EQ(EDIT_LEVELS(201), 1);
    EXPECT_EQ(EDIT_LEVELS(222), 2);
}

}  // namespace
}  // namespace sextant
