// The comparison rules of break on value: each width and signedness against its reference, every
// operator, floating values, texts, and the reference typed as text.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "engine/brkv.h"

namespace sextant {
namespace {

struct Compare {
    int32_t typ;
    int8_t op;
    const char* reference;
    uint64_t current;  // the bytes in memory, little-endian, of the type's width
    bool holds;
};
void PrintTo(const Compare& c, std::ostream* out) {
    *out << "type " << c.typ << " current 0x" << std::hex << c.current << " " << BRKV_OPTEXT(c.op) << " "
         << c.reference;
}

class BrkvCompare : public ::testing::TestWithParam<Compare> {};

TEST_P(BrkvCompare, TheCurrentValueIsComparedInTheTypesWidthAndSign) {
    const Compare& c = GetParam();
    TBRKV cond;
    cond.TYP = c.typ;
    cond.TST = c.op;
    cond.TTB = BRKV_BIT(c.op);
    cond.VAL = BRKV_VALUE(c.typ, c.reference);
    uint8_t bytes[8];
    std::memcpy(bytes, &c.current, sizeof bytes);
    EXPECT_EQ(BRKV_HOLDS(cond, bytes), c.holds);
}

const Compare COMPARES[] = {
    {2, BRKV_LT, "0", 0xFF, true},  // a Byte of -1 is below 0
    {2, BRKV_GT, "0", 0xFF, false},
    {3, BRKV_GT, "127", 0xFF, true},  // a Ubyte of 255 is above 127
    {2, BRKV_EQ, "-128", 0x80, true},
    {5, BRKV_LE, "-300", 0xFED4, true},  // Short -300
    {5, BRKV_GE, "-299", 0xFED4, false},
    {6, BRKV_GE, "60000", 0xEA60, true},  // Ushort 60000
    {1, BRKV_GT, "5", 6, true},
    {1, BRKV_GT, "5", 5, false},
    {1, BRKV_GE, "5", 5, true},
    {1, BRKV_NE, "5", 5, false},
    {1, BRKV_LT, "0", 0x80000000, true},                       // Integer -2147483648
    {8, BRKV_GT, "2147483647", 0x80000000, true},              // the same bits as a Uinteger
    {9, BRKV_LT, "-5000000002", 0xFFFFFFFED5FA0DFDull, true},  // Longint -5000000003
    {10, BRKV_GT, "9223372036854775807", 0x8000000000000000ull, true},
    {10, BRKV_EQ, "18446744073709551615", ~0ull, true},
    {2, BRKV_EQ, "1", 0x0101, true},  // only the byte of the value is read
};
INSTANTIATE_TEST_SUITE_P(Widths, BrkvCompare, ::testing::ValuesIn(COMPARES));

TEST(Brkv, FloatsCompareAsFloatingValuesAndAVoidNeverHolds) {
    TBRKV single;
    single.TYP = 11;
    single.TST = BRKV_GT;
    single.TTB = BRKV_BIT(BRKV_GT);
    single.VAL = BRKV_VALUE(11, "4");
    const float above = 4.5f, equal = 4.0f;
    EXPECT_TRUE(BRKV_HOLDS(single, reinterpret_cast<const uint8_t*>(&above)));
    EXPECT_FALSE(BRKV_HOLDS(single, reinterpret_cast<const uint8_t*>(&equal)));
    single.TST = BRKV_EQ;
    single.TTB = BRKV_BIT(BRKV_EQ);
    single.VAL = BRKV_VALUE(11, "1.1");
    const float tenth = 1.1f;
    EXPECT_TRUE(BRKV_HOLDS(single, reinterpret_cast<const uint8_t*>(&tenth))) << "the reference as a Single";
    EXPECT_EQ(BRKV_VALTEXT(11, single.VAL), "1.1");

    TBRKV dbl;
    dbl.TYP = 12;
    dbl.TST = BRKV_LE;
    dbl.TTB = BRKV_BIT(BRKV_LE);
    dbl.VAL = BRKV_VALUE(12, "-4.5");
    const double below = -5.25;
    EXPECT_TRUE(BRKV_HOLDS(dbl, reinterpret_cast<const uint8_t*>(&below)));

    TBRKV nothing;
    nothing.TYP = 7;
    nothing.TST = BRKV_EQ;
    nothing.TTB = BRKV_BIT(BRKV_EQ);
    const uint8_t zeros[8] = {};
    EXPECT_FALSE(BRKV_HOLDS(nothing, zeros));
}

TEST(Brkv, TextsCompareForEqualityOnlyAndReferencesKeepEveryDigit) {
    TBRKV text;
    text.TYP = 13;
    text.VST = "AAAA";
    text.TST = BRKV_NE;
    EXPECT_TRUE(BRKV_HOLDS_TEXT(text, "BAAA"));
    EXPECT_FALSE(BRKV_HOLDS_TEXT(text, "AAAA"));
    text.TST = BRKV_EQ;
    EXPECT_TRUE(BRKV_HOLDS_TEXT(text, "AAAA"));
    text.TST = BRKV_GT;
    EXPECT_FALSE(BRKV_HOLDS_TEXT(text, "ZZZZ")) << "no order between texts";

    EXPECT_EQ(BRKV_VALTEXT(10, BRKV_VALUE(10, "18446744073709551615")), "18446744073709551615");
    EXPECT_EQ(BRKV_VALTEXT(9, BRKV_VALUE(9, "-9223372036854775807")), "-9223372036854775807");
    EXPECT_EQ(BRKV_VALTEXT(2, BRKV_VALUE(2, "-7")), "-7");
    EXPECT_EQ(BRKV_BIT(BRKV_EQ), 0x20);
    EXPECT_EQ(BRKV_BIT(BRKV_LE), 0x01);
    EXPECT_EQ(BRKV_BIT(0), 0);
}

// Without an installed link, nothing stops; with one, it is asked only while a condition is set.
TEST(Brkv, TheLinkIsAskedOnlyWhileAConditionIsSet) {
    struct Counting : BrkvLink {
        int tests = 0;
        bool test() override { return ++tests > 0; }
        void owner_gone(uint32_t) override {}
    } link;
    BrkvLink* installed = BRKV_LINK();
    BRKV = TBRKV{};
    BRKV_LINK_SET(&link);
    EXPECT_FALSE(BRKV_ACTIVE());
    EXPECT_FALSE(BRKV_TEST());
    EXPECT_EQ(link.tests, 0);
    BRKV.ADR = 0x1000;
    EXPECT_TRUE(BRKV_ACTIVE());
    EXPECT_TRUE(BRKV_TEST());
    EXPECT_EQ(link.tests, 1);
    // A condition set with no link installed stops the run naming the link (the rooms' test).
    BRKV_LINK_SET(installed);
    BRKV = TBRKV{};
}

}  // namespace
}  // namespace sextant
