// Record types and enumerations from their stabs: sizes, components, bit fields, items, the sharing
// of identical enumerations, and the capacity messages of UDT and CUDT.
#include <gtest/gtest.h>

#include "stab_feed.h"
#include "support/table_checks.h"

namespace sextant {
namespace {

using TypeRecords = stabtest::StabTest;
using test::expect_fields;

// Feeds symbol strings to the reader through sym, then reads the tables back. A UDT entry gives a
// type's name, size and LB to UB, the range of CUDT slots that holds its components or enumeration
// items. The strings of one test build on each other: a later one refers to the type numbers of
// earlier ones, and each takes the next free CUDT slots. Messages the reader shows collect in
// messages.shown, in order.
TEST_F(TypeRecords, ComponentsAndBitFields) {
    // The records fixture's types (first module: stab type n has index n + 1).
    sym("TFLAGS:Tt19=s4LO:1,0,13;MID:1,13,3;HI:1,16,16;;");
    sym("TINNER:Tt20=s8X:1,0,32;Y:1,32,32;;");
    sym("TCOLOR:T21=eRED:0,GREEN:5,BLUE:6,;");
    // After the component's type come its start and length in bits, while the size after "s" is in
    // bytes: COLOUR starts at bit 320, which is offset 40 in a record of 44 bytes.
    sym("TRECORD:Tt22=s44FLAGS:19,0,32;POS:20,32,64;TITLE:4,96,80;CODE:14,176,72;ID:5,256,16;COUNT:1,288,32;"
        "COLOUR:21,320,32;;");
    // Both components start at bit 0, as in a union.
    sym("TNUMBER:Tt23=s4I:1,0,32;B:3,0,8;;");
    sym("TMIXED:Tt24=s12F:2,3,1;P:25=*1,32,32;S:26=*27=f7,64,32;;");
    sym("TSTRS:Tt28=s8S4:14,0,40;Z3:4,40,24;;");  // String * 4 and Zstring * 3
    EXPECT_EQ(UDT[20].NM, "TFLAGS");
    EXPECT_EQ(UDT[20].LG, 4);
    EXPECT_EQ(UDT[20].EN, 0);
    // The columns are name, type, byte offset, first bit within that byte and width. MID starts at
    // bit 13, so it is in byte 1 from bit 5, 3 bits wide.
    expect_fields(
        20,
        {{"LO", TYPE_BITFIELD, 0, 0, 13}, {"MID", TYPE_BITFIELD, 1, 5, 3}, {"HI", TYPE_BITFIELD, 2, 0, 16}});
    EXPECT_EQ(UDT[23].LG, 44);
    // Zstring * 10 and String * 9 hold characters, not bit fields.
    expect_fields(23, {{"FLAGS", 20, 0, 0, 0},
                       {"POS", 21, 4, 0, 0},
                       {"TITLE", TYPE_ZSTRING, 12, 0, 0},
                       {"CODE", TYPE_FSTRING, 22, 0, 0},
                       {"ID", 5, 32, 0, 0},
                       {"COUNT", 1, 36, 0, 0},
                       {"COLOUR", 22, 40, 0, 0}});
    expect_fields(24, {{"I", 1, 0, 0, 0}, {"B", 3, 0, 0, 0}});
    expect_fields(25, {{"F", TYPE_BITFIELD, 0, 3, 1}, {"P", 1, 4, 0, 0}, {"S", 7, 8, 0, 0}});
    expect_fields(29, {{"S4", TYPE_FSTRING, 0, 0, 0}, {"Z3", TYPE_ZSTRING, 5, 0, 0}});
    EXPECT_EQ(CUDT[UDT[25].LB + 1].PT, 1);
    // One pointer level plus 200 for a procedure whose result is type 7.
    EXPECT_EQ(CUDT[UDT[25].LB + 2].PT, 201);
    sym("REC:S22", 0x404000);
    EXPECT_EQ(VRB[1].TYP, 23);
    // UDTMAX is the highest index in use and not a count: type 28 sits at 29, and the numbers
    // skipped before it leave gaps.
    EXPECT_EQ(UDTMAX, 29);
    stabtest::expect_tables_sound();
}

TEST_F(TypeRecords, ComponentReadingStopsWhereTheTextIsCutShort) {
    // B has a start but no length, so it is dropped and A, already complete, stays.
    sym("TCUT:Tt20=s12A:1,0,32;B:1,32;;");
    EXPECT_EQ(UDT[21].NM, "TCUT");
    expect_fields(21, {{"A", 1, 0, 0, 0}});
    sym("TEMPTY:Tt22=s0;;");
    // An empty range has UB one below LB, so a loop from LB to UB does nothing.
    EXPECT_EQ(UDT[23].UB, UDT[23].LB - 1);
    sym("TMP$7:Tt24=s32DATA:25=*1,0,32;;");
    EXPECT_EQ(UDT[25].NM, "TMP$7");
    EXPECT_GT(UDT[25].LB, UDT[25].UB) << "a descriptor record of the gcc back end stores no component";
    // The one slot used is A of TCUT.
    EXPECT_EQ(CUDTNB, 1);
}

TEST_F(TypeRecords, EnumerationItems) {
    sym("TCOLOR:T21=eRED:0,GREEN:5,BLUE:6,;");
    sym("TNEG:T22=eLOW:-1,LOWER:-2147483648,;");
    const int t = 22;
    EXPECT_EQ(UDT[t].NM, "TCOLOR");
    // EN holds the index of the enumeration whose items are used, here its own; a record has 0.
    EXPECT_EQ(UDT[t].EN, t);
    EXPECT_EQ(UDT[t].LG, 4);
    ASSERT_EQ(UDT[t].UB - UDT[t].LB, 2);
    EXPECT_EQ(CUDT[UDT[t].LB].NM, "RED");
    EXPECT_EQ(CUDT[UDT[t].LB + 1].VAL(), 5);
    EXPECT_EQ(CUDT[UDT[t].UB].NM, "BLUE");
    EXPECT_EQ(CUDT[UDT[t].UB].VAL(), 6);
    EXPECT_EQ(CUDT[UDT[23].UB].VAL(), INT32_MIN);
    sym("COLOUR:S21", 0x404000);
    EXPECT_EQ(VRB[1].TYP, t);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TypeRecords, MalformedEnumerationGetsOneDummyItem) {
    // RED has no value, so no item can be read. The dummy keeps the range from being empty.
    sym("TBAD:T20=eRED");
    const int t = 21;
    ASSERT_EQ(UDT[t].NM, "TBAD");
    ASSERT_EQ(UDT[t].LB, UDT[t].UB);
    EXPECT_EQ(CUDT[UDT[t].LB].NM, "DUMMY");
    EXPECT_EQ(CUDT[UDT[t].LB].VAL(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Storing ENUM=TBAD");
    EXPECT_EQ(messages.shown[0].second, "Data not correctly formated ");
    sym("TSHORT:T22=eA:0,B;");
    EXPECT_EQ(UDT[23].UB - UDT[23].LB, 0) << "the items read before the cut stay";
}

TEST_F(TypeRecords, IdenticalEnumerationOfAnotherModuleSharesTheFirstOnesItems) {
    // The modules fixture: TSHAPE in modpart (type 17) and again in modules (type 19).
    sym("TSHAPE:T17=eCIRCLE:0,SQUARE:1,TRIANGLE:2,;");
    sym("LASTSHAPE:S17", 0x404000);
    TYPE_MODULE_END();
    // The first module used indexes up to 18, so type 17 of this one lands on 19, type 18 on 20,
    // and so on up to 23.
    const int32_t items = CUDTNB;
    sym("TOTHER:T17=eCIRCLE:0,SQUARE:1,TRIANGLE:2,;");  // another name
    // A match needs the same type name, the same item count and the same first and last item
    // names. The values are not compared, so TRIANGLE:3 still shares.
    sym("TSHAPE:T18=eCIRCLE:0,SQUARE:1,TRIANGLE:3,;");  // the same names, other values: shared
    sym("TSHAPE:T19=eCIRCLE:0,SQUARE:1,TRIANGLE:2,;");
    sym("TSHAPE:T20=eCIRCLE:0,SQUARE:1,HEXAGON:2,;");  // another last item
    sym("TSHAPE:T21=eCIRCLE:0,TRIANGLE:2,;");          // another item count
    sym("KIND:S19", 0x404004);
    EXPECT_EQ(UDT[18].EN, 18);
    EXPECT_EQ(UDT[19].EN, 19) << "TOTHER";
    EXPECT_EQ(UDT[20].EN, 18);
    EXPECT_EQ(UDT[21].EN, 18);
    EXPECT_EQ(UDT[21].LB, UDT[18].LB);
    EXPECT_EQ(UDT[21].UB, UDT[18].UB);
    EXPECT_EQ(UDT[22].EN, 22);
    EXPECT_EQ(UDT[23].EN, 23);
    EXPECT_EQ(CUDTNB, items + 3 + 3 + 2) << "the items of the shared copies are given back";
    // The variable keeps the index of its own module's copy, 21; the shared items are reached
    // through that entry's LB and UB.
    EXPECT_EQ(VRB[2].TYP, 21);
    stabtest::expect_tables_sound();
}

TEST_F(TypeRecords, TypesBeyondTheTableAreDroppedWithAMessage) {
    UDTMAX = 79990;
    // Type 30 would then be 79991 + 13 = 80004 and type 31 one more, both too high, while type 25
    // gives 79999 and fits.
    TYPE_MODULE_END();  // the next module's type 17 is 79991
    sym("TBIG:Tt30=s4A:1,0,32;;");
    sym("EBIG:T31=eA:0,;");
    EXPECT_EQ(UDTMAX, 79990) << "the count of types in use never passes the table";
    EXPECT_EQ(CUDTNB, 0);
    sym("TFITS:Tt25=s4A:1,0,32;;");
    EXPECT_EQ(UDT[79999].NM, "TFITS");
    sym("BIGV:S30", 0x404000);
    EXPECT_EQ(VRB[1].TYP, 0) << "a reference beyond the table reads as Unknown";
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0],
              (std::pair<std::string, std::string>{"Storing UDT", "Max limit reached 80000"}));
    EXPECT_EQ(messages.shown[1],
              (std::pair<std::string, std::string>{"Storing ENUM=EBIG", "Max limit reached 80000"}));
}

TEST_F(TypeRecords, ComponentsBeyondTheTableAreDroppedWithAMessage) {
    // One slot is left: A takes it, and B and C are dropped with a single message between them.
    CUDTNB = CUDTMAX - 1;
    sym("TFULL:Tt20=s12A:1,0,32;B:1,32,32;C:1,64,32;;");
    EXPECT_EQ(UDT[21].UB, CUDTMAX);
    EXPECT_EQ(UDT[21].UB - UDT[21].LB, 0);
    EXPECT_EQ(CUDT[CUDTMAX].NM, "A");
    // Frees the last slot again, so the enumeration meets the same limit after its first item.
    CUDTNB = CUDTMAX - 1;
    sym("EFULL:T22=eA:0,B:1,;");
    EXPECT_EQ(UDT[23].UB, CUDTMAX);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0],
              (std::pair<std::string, std::string>{"Storing CUDT", "Max limit reached 100000"}));
    EXPECT_EQ(messages.shown[1],
              (std::pair<std::string, std::string>{"Storing ENUM=EFULL", "Max limit reached 100000"}));
    stabtest::expect_tables_sound();
}

}  // namespace
}  // namespace sextant
